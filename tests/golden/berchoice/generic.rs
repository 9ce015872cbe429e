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
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber, T: Clone, U> TryFrom<Any<'ber>> for Either<T, U> where <Vec<U> as TryFrom<Any<'ber>>>::Error: Into<tlvkit::Error> , U: Copy, T: TryFrom<Any<'ber>> , Vec<U> : TryFrom<Any<'ber>> , U: TryFrom<Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<T, _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> = TryFrom::try_from(any)?;
        Ok(Self::Left(t.into_inner()))
      } else if <Vec<U> as tlvkit::Choice>::can_decode(header) {
        let res = TryFrom::try_from(any).map_err(<_ as Into<tlvkit::Error>>::into)?;
        Ok(Self::Right(res))
      } else if <bool as tlvkit::Choice>::can_decode(header) {
        let res = TryFrom::try_from(any)?;
        Ok(Self::Fixed(res))
      } else {
        Err(tlvkit::Error::no_alternative(header).into())
      }
    }
  }
  impl<T: Clone, U> tlvkit::Choice for Either<T, U> where U: Copy, T: tlvkit::Choice, Vec<U> : tlvkit::Choice, U: tlvkit::Choice {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed()) || (<Vec<U> as tlvkit::Choice>::can_decode(header)) || (<bool as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber, T: Clone, U> tlvkit::BerDecode<'ber> for Either<T, U> where Self: TryFrom<Any<'ber>, Error = tlvkit::Error> , U: Copy, T: tlvkit::BerDecode<'ber> , Vec<U> : tlvkit::BerDecode<'ber> , U: tlvkit::BerDecode<'ber> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      Ok((rem, value))
    }
  }
};
