enum Never {}
// ---- expected ----
const _: () = {
  impl tlvkit::ToStatic for Never {
    type Owned = Never;
    fn to_static(&self) -> Self::Owned {
      match *self { }
    }
  }
};
