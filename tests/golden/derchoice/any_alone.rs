enum E<'a> {
    Other(Any<'a>),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber, 'a> TryFrom<Any<'ber>> for E<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      {
        Ok(Self::Other(any))
      }
    }
  }
  impl<'a> tlvkit::Choice for E<'a> {
    fn can_decode(_header: &tlvkit::Header) -> bool {
      true
    }
  }
  impl<'ber, 'a> tlvkit::BerDecode<'ber> for E<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      Ok((rem, value))
    }
  }
  use tlvkit::CheckDerConstraints;
  impl<'ber, 'a> CheckDerConstraints for E<'a> where 'ber: 'a {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      {
        <Any<'a> as CheckDerConstraints>::check_constraints(any)
      }
    }
  }
  use tlvkit::FromDer;
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for E<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      {
        let (rem, res) = FromDer::from_der(bytes)?;
        Ok((rem, Self::Other(res)))
      }
    }
  }
};
