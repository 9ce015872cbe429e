// Tagged needs nothing of the alternatives' types: its impl has no bounds.
#[tag_explicit(4)]
enum Either<T> {
    Left(T),
    #[tag_explicit(1)]
    Right(u8),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Either<T> where <T as::core::convert::TryFrom<tlvkit::Any<'ber>>>::Error: ::core::convert::Into<tlvkit::Error> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let any = any.explicit_choice_ber(<Self as tlvkit::Tagged>::TAG)?;
      let header = &any.header;
      if <T as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any).map_err(<_ as::core::convert::Into<tlvkit::Error>>::into)?;
        ::core::result::Result::Ok(Self::Left(res))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<u8, _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Right(t.into_inner()))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl<T> tlvkit::Tagged for Either<T> {
    const TAG: tlvkit::Tag = tlvkit::Tag::new(tlvkit::Class::ContextSpecific, 4).constructed();
  }
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Either<T> > where <Self as::core::ops::Deref>::Target: ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = tlvkit::Error> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, T> tlvkit::CheckDerConstraints for Either<T> where T: tlvkit::CheckDerConstraints {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      let any = &any.explicit_choice_der(<Self as tlvkit::Tagged>::TAG)?;
      let header = &any.header;
      if <T as tlvkit::Choice>::can_decode(header) {
        <T as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        <tlvkit::TaggedValue::<u8, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else {
        ::core::result::Result::Err(tlvkit::Error::no_alternative(header))
      }
    }
  }
  impl<'ber, T> tlvkit::FromDer<'ber, tlvkit::Error> for Either<T> where T: tlvkit::FromDer<'ber, tlvkit::Error> {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, outer) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      let any = outer.explicit_choice_der(<Self as tlvkit::Tagged>::TAG).map_err(tlvkit::nom::Err::Error).map_err(tlvkit::nom::Err::convert)?;
      let bytes = outer.data;
      let header = &any.header;
      let parsed: tlvkit::ParseResult<'ber, Self, tlvkit::Error> = if <T as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Left(res)))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        let (rem, t): (_, tlvkit::TaggedValue::<u8, _, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Right(t.into_inner())))
      } else {
        ::core::result::Result::Err(tlvkit::nom::Err::Error(::core::convert::Into::into(tlvkit::Error::no_alternative(header))))
      };
      let (_, value) = parsed?;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
