// derive: ToStatic
// Lifetimes render first in the impl parameters, whatever their place.
struct S<T: Clone, 'a> {
    a: &'a T,
}
// ---- expected ----
const _: () = {
  impl<'a, T: Clone> tlvkit::ToStatic for S<'a, T> where &'a T: tlvkit::ToStatic, T: tlvkit::ToStatic {
    type Owned = S<'static, <T as tlvkit::ToStatic>::Owned> ;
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
