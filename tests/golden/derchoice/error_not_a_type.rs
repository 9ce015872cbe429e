#[error(1 + 2)]
enum E {
    #[tag_implicit(1)]
    A(u32),
    B(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for E {
    type Error = 1 + 2;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, 1 + 2> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 {
        let t: tlvkit::TaggedValue::<u32, _, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::A(t.into_inner()))
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::B(res))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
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
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber> tlvkit::CheckDerConstraints for E {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 {
        <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        <bool as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else {
        ::core::result::Result::Err(tlvkit::Error::no_alternative(header))
      }
    }
  }
  gen impl<'ber> tlvkit::FromDer<'ber, 1 + 2> for @ Self where {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, 1 + 2> {
      let _guard = tlvkit::nesting::enter_parser::<1 + 2> ()?;
      let (_, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 {
        let (rem, t): (_, tlvkit::TaggedValue::<u32, _, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>) = tlvkit::FromDer::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
        ::core::result::Result::Ok((rem, Self::A(t.into_inner())))
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = tlvkit::FromDer::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
        ::core::result::Result::Ok((rem, Self::B(res)))
      } else {
        ::core::result::Result::Err(tlvkit::nom::Err::Error(::core::convert::Into::into(tlvkit::Error::no_alternative(header))))
      }
    }
  }
};
