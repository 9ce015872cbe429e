enum Either<T: Clone, U = u8>
where
    U: Copy,
{
    #[tag_explicit(0)]
    Left(T),
    Right(Vec<U>),
    Fixed(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, T: Clone, U> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Either<T, U> where <Vec<U> as::core::convert::TryFrom<tlvkit::Any<'ber>>>::Error: ::core::convert::Into<tlvkit::Error> , U: Copy, T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , Vec<U> : ::core::convert::TryFrom<tlvkit::Any<'ber>> , U: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<T, _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Left(t.into_inner()))
      } else if <Vec<U> as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any).map_err(<_ as::core::convert::Into<tlvkit::Error>>::into)?;
        ::core::result::Result::Ok(Self::Right(res))
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Fixed(res))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl<T: Clone, U> tlvkit::Choice for Either<T, U> where U: Copy, T: tlvkit::Choice, Vec<U> : tlvkit::Choice, U: tlvkit::Choice {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed()) || (<Vec<U> as tlvkit::Choice>::can_decode(header)) || (<bool as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber, T: Clone, U> tlvkit::BerDecode<'ber> for Either<T, U> where Self: ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = tlvkit::Error> , U: Copy, T: tlvkit::BerDecode<'ber> , Vec<U> : tlvkit::BerDecode<'ber> , U: tlvkit::BerDecode<'ber> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber, T: Clone, U> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<Either<T, U> > where <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> , U: Copy, T: tlvkit::BerDecode<'ber> , Vec<U> : tlvkit::BerDecode<'ber> , U: tlvkit::BerDecode<'ber> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl<T: Clone, U> tlvkit::Choice for tlvkit::derive_support::Box<Either<T, U> > where U: Copy, T: tlvkit::Choice, Vec<U> : tlvkit::Choice, U: tlvkit::Choice {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
};
