enum Never {}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for Never {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let header = &any.header;
      {
        Err(tlvkit::Error::no_alternative(header).into())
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
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      Ok((rem, value))
    }
  }
};
