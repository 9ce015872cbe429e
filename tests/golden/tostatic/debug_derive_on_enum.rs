#[debug_derive(anything)]
enum E {
    A(u8),
    B,
}
// ---- expected ----
// debug: TS: {output}
const _: () = {
  impl tlvkit::ToStatic for E {
    type Owned = E;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        E::A(ref __binding_0,) => {
          let _0 = __binding_0.to_static();
          E::A(_0,)
        }
        E::B => {
          E::B
        }
      }
    }
  }
};
