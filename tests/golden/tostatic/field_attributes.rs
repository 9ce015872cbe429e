// Field attributes and visibility do not show in patterns.
#[derive(Debug)]
pub struct S<'a> {
    /// docs
    #[optional]
    pub a: Option<Any<'a>>,
    pub(crate) b: u8,
}
// ---- expected ----
const _: () = {
  impl<'a> tlvkit::ToStatic for S<'a> {
    type Owned = S<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        S {
          a: ref __binding_0, b: ref __binding_1,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          S {
            a: _0, b: _1,
          }
        }
      }
    }
  }
};
