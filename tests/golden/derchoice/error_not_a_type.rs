#[error(1 + 2)]
enum E {
    #[tag_implicit(1)]
    A(u32),
    B(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for E {
    type Error = 1 + 2;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, 1 + 2> {
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 {
        let t: tlvkit::TaggedValue::<u32, _, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> = TryFrom::try_from(any)?;
        Ok(Self::A(t.into_inner()))
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        let res = TryFrom::try_from(any)?;
        Ok(Self::B(res))
      } else {
        Err(tlvkit::Error::no_alternative(header).into())
      }
    }
  }
  impl tlvkit::Choice for E {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1) || (<bool as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for E {
    type Error = 1 + 2;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, 1 + 2> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      Ok((rem, value))
    }
  }
  use tlvkit::CheckDerConstraints;
  impl<'ber> CheckDerConstraints for E {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 {
        <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> as CheckDerConstraints>::check_constraints(any)
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        <bool as CheckDerConstraints>::check_constraints(any)
      } else {
        Err(tlvkit::Error::no_alternative(header))
      }
    }
  }
  use tlvkit::FromDer;
  gen impl<'ber> tlvkit::FromDer<'ber, 1 + 2> for @ Self where {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, 1 + 2> {
      let (_, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 {
        let (rem, t): (_, tlvkit::TaggedValue::<u32, _, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>) = FromDer::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
        Ok((rem, Self::A(t.into_inner())))
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = FromDer::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
        Ok((rem, Self::B(res)))
      } else {
        Err(tlvkit::nom::Err::Error(tlvkit::Error::no_alternative(header).into()))
      }
    }
  }
};
