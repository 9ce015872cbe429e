struct r#Type {
    r#type: u8,
    r#match: u16,
}
// ---- expected ----
const _: () = {
  impl tlvkit::ToStatic for r#Type {
    type Owned = r#Type;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        r#Type {
          r#type: ref __binding_0, r#match: ref __binding_1,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          r#Type {
            r#type: _0, r#match: _1,
          }
        }
      }
    }
  }
};
