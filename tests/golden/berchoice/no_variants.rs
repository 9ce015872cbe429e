enum Never {}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Never {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl tlvkit::Choice for Never {
    fn can_decode(_header: &tlvkit::Header) -> bool {
      false
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for Never {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<Never> where <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl tlvkit::Choice for tlvkit::derive_support::Box<Never> {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
};
