struct Buf<'a, const N: usize> {
    data: [&'a u8; N],
}
// ---- expected ----
const _: () = {
  impl<'a, const N: usize> tlvkit::ToStatic for Buf<'a, N> {
    type Owned = Buf<'static, N> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        Buf {
          data: ref __binding_0,
        } => {
          let _0 = __binding_0.to_static();
          Buf {
            data: _0,
          }
        }
      }
    }
  }
};
