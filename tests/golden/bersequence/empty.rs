struct Empty {}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for Empty {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let _ = i;
      Ok(Self { })
    }
  }
  impl<'ber> tlvkit::Tagged for Empty {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
