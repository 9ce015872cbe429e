// No fields, no lifetimes: Owned is the type itself.
struct U;
// ---- expected ----
const _: () = {
  impl tlvkit::ToStatic for U {
    type Owned = U;
    fn to_static(&self) -> Self::Owned {
      match *self {
        U => {
          U
        }
      }
    }
  }
};
