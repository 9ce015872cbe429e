// The debug print is "TS: ", the rendering and a newline.
#[debug_derive]
struct D<'a> {
    a: Any<'a>,
}
// ---- expected ----
// debug: TS: {output}
const _: () = {
  impl<'a> tlvkit::ToStatic for D<'a> {
    type Owned = D<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        D {
          a: ref __binding_0,
        } => {
          let _0 = __binding_0.to_static();
          D {
            a: _0,
          }
        }
      }
    }
  }
};
