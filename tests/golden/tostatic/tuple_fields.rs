struct Pair<'a>(pub Any<'a>, u8, Option<Any<'a>>);
// ---- expected ----
const _: () = {
  impl<'a> tlvkit::ToStatic for Pair<'a> {
    type Owned = Pair<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        Pair(ref __binding_0, ref __binding_1, ref __binding_2,) => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          let _2 = __binding_2.to_static();
          Pair(_0, _1, _2,)
        }
      }
    }
  }
};
