#[repr(u8)]
enum Kind {
    A = 1,
    B = 2,
}
// ---- expected ----
const _: () = {
  impl tlvkit::ToStatic for Kind {
    type Owned = Kind;
    fn to_static(&self) -> Self::Owned {
      match *self {
        Kind::A => {
          Kind::A
        }
        Kind::B => {
          Kind::B
        }
      }
    }
  }
};
