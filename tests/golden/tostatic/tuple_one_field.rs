// A tuple struct: trailing commas in pattern and construction.
pub struct Wrapper<'a>(&'a [u8]);
// ---- expected ----
const _: () = {
  impl<'a> tlvkit::ToStatic for Wrapper<'a> {
    type Owned = Wrapper<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        Wrapper(ref __binding_0,) => {
          let _0 = __binding_0.to_static();
          Wrapper(_0,)
        }
      }
    }
  }
};
