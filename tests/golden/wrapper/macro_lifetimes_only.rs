// derive: ToStatic
struct S<'a> {
    a: bytes!('a),
}
// ---- expected ----
const _: () = {
  impl<'a> tlvkit::ToStatic for S<'a> where bytes!('a): tlvkit::ToStatic {
    type Owned = S<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        S {
          a: ref __binding_0,
        } => {
          let _0 = __binding_0.to_static();
          S {
            a: _0,
          }
        }
      }
    }
  }
};
