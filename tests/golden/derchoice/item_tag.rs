// The choice's own tag: Tagged instead of Choice, the runtime's BER
// decoding, and every decoder works on the one element inside it.
#[tag_explicit(APPLICATION 3)]
enum Credentials<'a> {
    #[tag_implicit(0)]
    Simple(&'a [u8]),
    Name(Utf8String<'a>),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Credentials<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let any = any.explicit_choice_ber(<Self as tlvkit::Tagged>::TAG)?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 {
        let t: tlvkit::TaggedValue::< &'a [u8], _, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Simple(t.into_inner()))
      } else if <Utf8String<'a> as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Name(res))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl<'a> tlvkit::Tagged for Credentials<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::new(tlvkit::Class::Application, 3).constructed();
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Credentials<'a> > where 'ber: 'a, <Self as::core::ops::Deref>::Target: ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Credentials<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      let any = &any.explicit_choice_der(<Self as tlvkit::Tagged>::TAG)?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 {
        <tlvkit::TaggedValue::< &'a [u8], tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if <Utf8String<'a> as tlvkit::Choice>::can_decode(header) {
        <Utf8String<'a> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else {
        ::core::result::Result::Err(tlvkit::Error::no_alternative(header))
      }
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Credentials<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, outer) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      let any = outer.explicit_choice_der(<Self as tlvkit::Tagged>::TAG).map_err(tlvkit::nom::Err::Error).map_err(tlvkit::nom::Err::convert)?;
      let bytes = outer.data;
      let header = &any.header;
      let parsed: tlvkit::ParseResult<'ber, Self, tlvkit::Error> = if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 {
        let (rem, t): (_, tlvkit::TaggedValue::< &'a [u8], _, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0>) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Simple(t.into_inner())))
      } else if <Utf8String<'a> as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Name(res)))
      } else {
        ::core::result::Result::Err(tlvkit::nom::Err::Error(::core::convert::Into::into(tlvkit::Error::no_alternative(header))))
      };
      let (_, value) = parsed?;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
