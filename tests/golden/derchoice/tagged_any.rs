enum E<'a> {
    #[tag_implicit(0)]
    Zero(Any<'a>),
    #[tag_explicit(1)]
    One(Any<'a>),
    Rest(Any<'a>),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for E<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 {
        let t: tlvkit::TaggedValue::<Any<'a> , _, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Zero(t.into_inner()))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<Any<'a> , _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::One(t.into_inner()))
      } else {
        ::core::result::Result::Ok(Self::Rest(any))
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
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber, 'a> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<E<'a> > where 'ber: 'a, <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl<'a> tlvkit::Choice for tlvkit::derive_support::Box<E<'a> > {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for E<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 {
        <tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        <tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else {
        <Any<'a> as tlvkit::CheckDerConstraints>::check_constraints(any)
      }
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for E<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (_, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 {
        let (rem, t): (_, tlvkit::TaggedValue::<Any<'a> , _, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0>) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Zero(t.into_inner())))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        let (rem, t): (_, tlvkit::TaggedValue::<Any<'a> , _, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::One(t.into_inner())))
      } else {
        let (rem, res) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Rest(res)))
      }
    }
  }
};
