// Generic alternatives: from_der states the check and conversion it calls.
#[der_strict]
#[error(MyError)]
enum Either<T> {
    Left(T),
    #[tag_explicit(1)]
    Right(u8),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Either<T> where <T as::core::convert::TryFrom<tlvkit::Any<'ber>>>::Error: ::core::convert::Into<MyError> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = MyError;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, MyError> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if <T as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any).map_err(<_ as::core::convert::Into<MyError>>::into)?;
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
  impl<T> tlvkit::Choice for Either<T> where T: tlvkit::Choice {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (<T as tlvkit::Choice>::can_decode(header)) || (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed())
    }
  }
  impl<'ber, T> tlvkit::BerDecode<'ber> for Either<T> where Self: ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = MyError> , T: tlvkit::BerDecode<'ber> {
    type Error = MyError;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, MyError> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber, T> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<Either<T> > where <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = MyError> , T: tlvkit::BerDecode<'ber> {
    type Error = MyError;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, MyError> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl<T> tlvkit::Choice for tlvkit::derive_support::Box<Either<T> > where T: tlvkit::Choice {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
  impl<'ber, T> tlvkit::CheckDerConstraints for Either<T> where T: tlvkit::CheckDerConstraints {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.header.check_der()?;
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
  impl<'ber, T> tlvkit::FromDer<'ber, MyError> for Either<T> where Self: tlvkit::CheckDerConstraints + ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = MyError> , T: tlvkit::FromDer<'ber, MyError> {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, MyError> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      <Self as tlvkit::CheckDerConstraints>::check_constraints(&any).map_err(tlvkit::nom::Err::Error).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
