struct E();
// ---- expected ----
const _: () = {
  impl tlvkit::ToStatic for E {
    type Owned = E;
    fn to_static(&self) -> Self::Owned {
      match *self {
        E() => {
          E()
        }
      }
    }
  }
};
