// Only the item's own attribute switches the print on.
#[my::debug_derive]
struct D {
    #[debug_derive]
    a: u8,
}
// ---- expected ----
const _: () = {
  impl tlvkit::ToStatic for D {
    type Owned = D;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        D {
          a: ref __binding_0,
        } => {
          let _0 = __binding_0.to_static();
          D {
            a: _0,
          }
        }
      }
    }
  }
};
