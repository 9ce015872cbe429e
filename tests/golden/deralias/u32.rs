struct S(u32);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for S {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let res = TryFrom::try_from(any)?;
      Ok(Self(res))
    }
  }
  impl<'ber> tlvkit::Tagged for S {
    const TAG: tlvkit::Tag = <u32 as tlvkit::Tagged>::TAG;
  }
  use tlvkit::{
    CheckDerConstraints, Tagged
  };
  impl<'ber> CheckDerConstraints for S {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      any.tag().assert_eq(Self::TAG)?;
      <u32>::check_constraints(any)
    }
  }
  use tlvkit::FromDer;
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for S {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(Self::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = TryFrom::try_from(any)?;
      Ok((rem, Self(res)))
    }
  }
};
