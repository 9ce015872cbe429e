struct Pair {
    x: u32,
    y: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for Pair {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, x) = FromBer::from_ber(i)?;
      let (i, y) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          x, y
        })
    }
  }
  impl<'ber> tlvkit::Tagged for Pair {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
