struct S<'a, 'b: 'a> {
    a: &'a [u8],
    b: Any<'b>,
}
// ---- expected ----
const _: () = {
  impl<'a, 'b: 'a> tlvkit::ToStatic for S<'a, 'b> {
    type Owned = S<'static, 'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        S {
          a: ref __binding_0, b: ref __binding_1,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          S {
            a: _0, b: _1,
          }
        }
      }
    }
  }
};
