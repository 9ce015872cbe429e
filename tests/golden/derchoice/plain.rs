enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for Time {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let header = &any.header;
      if <UtcTime as tlvkit::Choice>::can_decode(header) {
        let res = TryFrom::try_from(any)?;
        Ok(Self::Utc(res))
      } else if <GeneralizedTime as tlvkit::Choice>::can_decode(header) {
        let res = TryFrom::try_from(any)?;
        Ok(Self::General(res))
      } else {
        Err(tlvkit::Error::no_alternative(header).into())
      }
    }
  }
  impl tlvkit::Choice for Time {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (<UtcTime as tlvkit::Choice>::can_decode(header)) || (<GeneralizedTime as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for Time {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      Ok((rem, value))
    }
  }
  use tlvkit::CheckDerConstraints;
  impl<'ber> CheckDerConstraints for Time {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      let header = &any.header;
      if <UtcTime as tlvkit::Choice>::can_decode(header) {
        <UtcTime as CheckDerConstraints>::check_constraints(any)
      } else if <GeneralizedTime as tlvkit::Choice>::can_decode(header) {
        <GeneralizedTime as CheckDerConstraints>::check_constraints(any)
      } else {
        Err(tlvkit::Error::no_alternative(header))
      }
    }
  }
  use tlvkit::FromDer;
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Time {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (_, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      let header = &any.header;
      if <UtcTime as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = FromDer::from_der(bytes)?;
        Ok((rem, Self::Utc(res)))
      } else if <GeneralizedTime as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = FromDer::from_der(bytes)?;
        Ok((rem, Self::General(res)))
      } else {
        Err(tlvkit::nom::Err::Error(tlvkit::Error::no_alternative(header).into()))
      }
    }
  }
};
