// derive: ToStatic
// ToStatic adds no parameters, so 'ber is an ordinary lifetime here.
struct S<'ber> {
    a: Any<'ber>,
}
// ---- expected ----
const _: () = {
  impl<'ber> tlvkit::ToStatic for S<'ber> {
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
