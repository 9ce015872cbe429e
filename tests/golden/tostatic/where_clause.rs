struct S<T>
where
    T: Clone,
{
    value: T,
}
// ---- expected ----
const _: () = {
  impl<T> tlvkit::ToStatic for S<T> where T: Clone, T: tlvkit::ToStatic {
    type Owned = S< <T as tlvkit::ToStatic>::Owned> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        S {
          value: ref __binding_0,
        } => {
          let _0 = __binding_0.to_static();
          S {
            value: _0,
          }
        }
      }
    }
  }
};
