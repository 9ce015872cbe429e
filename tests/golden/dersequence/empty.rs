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
  use tlvkit::{
    CheckDerConstraints, Tagged
  };
  impl<'ber> CheckDerConstraints for Empty {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      any.tag().assert_eq(Self::TAG)?;
      let rem = &any.data;
      Ok(())
    }
  }
  use tlvkit::FromDer;
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Empty {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(Self::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let _ = i;
          Ok(Self { })
        }) ();
      match res {
        Ok(value) => Ok((rem, value)), Err(tlvkit::nom::Err::Incomplete(n)) => Err(tlvkit::nom::Err::Error(tlvkit::Error::Incomplete(n).into())), Err(e) => Err(e),
      }
    }
  }
};
