// derive: BerSequence
// The request's <'ber> comes first, then the item's own parameters.
struct S<'a, T> {
    a: Any<'a>,
    b: T,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, 'a, T> TryFrom<Any<'ber>> for S<'a, T> where 'ber: 'a, T: TryFrom<Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, a) = FromBer::from_ber(i)?;
      let (i, b) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          a, b
        })
    }
  }
  impl<'ber, 'a, T> tlvkit::Tagged for S<'a, T> where T: tlvkit::Tagged {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
