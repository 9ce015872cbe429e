// derive: ToStatic
struct S<T: Iterator> {
    item: T::Item,
}
// ---- expected ----
const _: () = {
  impl<T: Iterator> tlvkit::ToStatic for S<T> where T::Item: tlvkit::ToStatic, T: tlvkit::ToStatic {
    type Owned = S< <T as tlvkit::ToStatic>::Owned> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        S {
          item: ref __binding_0,
        } => {
          let _0 = __binding_0.to_static();
          S {
            item: _0,
          }
        }
      }
    }
  }
};
