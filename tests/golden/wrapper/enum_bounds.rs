// derive: ToStatic
// Bounds are collected over every variant in declaration order.
enum E<A, B> {
    X(B),
    Y { a: A, b: B },
    Z,
}
// ---- expected ----
const _: () = {
  impl<A, B> tlvkit::ToStatic for E<A, B> where B: tlvkit::ToStatic, A: tlvkit::ToStatic {
    type Owned = E< <A as tlvkit::ToStatic>::Owned, <B as tlvkit::ToStatic>::Owned> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        E::X(ref __binding_0,) => {
          let _0 = __binding_0.to_static();
          E::X(_0,)
        }
        E::Y {
          a: ref __binding_0, b: ref __binding_1,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          E::Y {
            a: _0, b: _1,
          }
        }
        E::Z => {
          E::Z
        }
      }
    }
  }
};
