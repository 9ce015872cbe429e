#[debug_derive]
enum E {
    A(u32),
}
// ---- expected ----
// debug: {output}
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for E {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if <u32 as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::A(res))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl tlvkit::Choice for E {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (<u32 as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for E {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<E> where <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl tlvkit::Choice for tlvkit::derive_support::Box<E> {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
};
