// derive: ToStatic
// Item predicates stand before the added bounds.
struct S<'a, T: 'a>
where
    T: Clone,
    'a: 'static,
{
    a: Option<&'a T>,
}
// ---- expected ----
const _: () = {
  impl<'a, T: 'a> tlvkit::ToStatic for S<'a, T> where T: Clone, 'a: 'static, Option<&'a T>: tlvkit::ToStatic, T: tlvkit::ToStatic {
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
