struct S<'a>(tlvkit::Any<'a>);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, 'a> TryFrom<Any<'ber>> for S<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let res = TryFrom::try_from(any)?;
      Ok(Self(res))
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for S<'a> {
    const TAG: tlvkit::Tag = <tlvkit::Any<'a> as tlvkit::Tagged>::TAG;
  }
  use tlvkit::{
    CheckDerConstraints, Tagged
  };
  impl<'ber, 'a> CheckDerConstraints for S<'a> where 'ber: 'a {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      any.tag().assert_eq(Self::TAG)?;
      <tlvkit::Any<'a> >::check_constraints(any)
    }
  }
  use tlvkit::FromDer;
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for S<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(Self::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = TryFrom::try_from(any)?;
      Ok((rem, Self(res)))
    }
  }
};
