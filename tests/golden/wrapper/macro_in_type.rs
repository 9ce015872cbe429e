// derive: ToStatic
// A macro may expand to anything: it counts as mentioning every parameter.
struct S<'a, T, U> {
    a: my_type!(u8),
    b: &'a u8,
}
// ---- expected ----
const _: () = {
  impl<'a, T, U> tlvkit::ToStatic for S<'a, T, U> where my_type!(u8): tlvkit::ToStatic, T: tlvkit::ToStatic, U: tlvkit::ToStatic {
    type Owned = S<'static, <T as tlvkit::ToStatic>::Owned, <U as tlvkit::ToStatic>::Owned> ;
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
