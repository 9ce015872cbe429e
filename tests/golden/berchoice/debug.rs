#[debug_derive]
enum E {
    A(u32),
}
// ---- expected ----
// debug: {output}
const _: () = {
  extern crate tlvkit;
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for E {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let header = &any.header;
      if <u32 as tlvkit::Choice>::can_decode(header) {
        let res = TryFrom::try_from(any)?;
        Ok(Self::A(res))
      } else {
        Err(tlvkit::Error::no_alternative(header).into())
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
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      Ok((rem, value))
    }
  }
};
