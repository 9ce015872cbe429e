// derive: BerSequence
struct S<T>
where
    T: Clone,
{
    a: Vec<T>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, T> TryFrom<Any<'ber>> for S<T> where T: Clone, Vec<T>: TryFrom<Any<'ber>> , T: TryFrom<Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, a) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          a
        })
    }
  }
  impl<'ber, T> tlvkit::Tagged for S<T> where T: Clone, Vec<T>: tlvkit::Tagged, T: tlvkit::Tagged {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
