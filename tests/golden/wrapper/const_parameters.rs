// derive: ToStatic
// Const parameters are written as arguments but never bounded.
struct S<const N: usize, const M: u8> {
    a: [u8; N],
}
// ---- expected ----
const _: () = {
  impl<const N: usize, const M: u8> tlvkit::ToStatic for S<N, M> {
    type Owned = S<N, M> ;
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
