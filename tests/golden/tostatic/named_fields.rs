// Named fields: every field borrowed in the pattern and converted in order.
struct Rec<'a> {
    a: Any<'a>,
    b: u32,
}
// ---- expected ----
const _: () = {
  impl<'a> tlvkit::ToStatic for Rec<'a> {
    type Owned = Rec<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        Rec {
          a: ref __binding_0, b: ref __binding_1,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          Rec {
            a: _0, b: _1,
          }
        }
      }
    }
  }
};
