// derive: ToStatic
// Defaults are dropped from both parameter lists.
struct S<T = u8, const N: usize = 4> {
    a: [T; N],
}
// ---- expected ----
const _: () = {
  impl<T, const N: usize> tlvkit::ToStatic for S<T, N> where [T; N]: tlvkit::ToStatic, T: tlvkit::ToStatic {
    type Owned = S< <T as tlvkit::ToStatic>::Owned, N> ;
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
