// derive: ToStatic
// Vec<T> then T; a second T and a u32 add nothing.
struct S<T> {
    a: Vec<T>,
    b: T,
    c: u32,
}
// ---- expected ----
const _: () = {
  impl<T> tlvkit::ToStatic for S<T> where Vec<T>: tlvkit::ToStatic, T: tlvkit::ToStatic {
    type Owned = S< <T as tlvkit::ToStatic>::Owned> ;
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
