// Owned has the lifetimes 'static and the type parameter as its own Owned.
struct S<'a, T> {
    a: &'a T,
    b: Vec<T>,
    c: u8,
}
// ---- expected ----
const _: () = {
  impl<'a, T> tlvkit::ToStatic for S<'a, T> where &'a T: tlvkit::ToStatic, T: tlvkit::ToStatic, Vec<T>: tlvkit::ToStatic {
    type Owned = S<'static, <T as tlvkit::ToStatic>::Owned> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        S {
          a: ref __binding_0, b: ref __binding_1, c: ref __binding_2,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          let _2 = __binding_2.to_static();
          S {
            a: _0, b: _1, c: _2,
          }
        }
      }
    }
  }
};
