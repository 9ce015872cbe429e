struct S<'a>(Any<'a>);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, 'a> TryFrom<Any<'ber>> for S<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      Ok(Self(any))
    }
  }
  use tlvkit::FromDer;
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for S<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      Ok((rem, Self(any)))
    }
  }
};
