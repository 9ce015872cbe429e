struct G<T> {
    a: T,
    b: Option<T>,
    c: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, T> TryFrom<Any<'ber>> for G<T> where T: TryFrom<Any<'ber>> , Option<T>: TryFrom<Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, a) = FromBer::from_ber(i)?;
      let (i, b) = FromBer::from_ber(i)?;
      let (i, c) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          a, b, c
        })
    }
  }
  impl<'ber, T> tlvkit::Tagged for G<T> where T: tlvkit::Tagged, Option<T>: tlvkit::Tagged {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  use tlvkit::{
    CheckDerConstraints, Tagged
  };
  impl<'ber, T> CheckDerConstraints for G<T> where T: CheckDerConstraints, Option<T>: CheckDerConstraints {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      any.tag().assert_eq(Self::TAG)?;
      let rem = &any.data;
      let (rem, any) = Any::from_der(rem)?;
      <T as CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = FromDer::from_der(rem)?;
        if <T as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = Any::from_der(rem)?;
          <T as CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let (rem, any) = Any::from_der(rem)?;
      <u32 as CheckDerConstraints>::check_constraints(&any)?;
      Ok(())
    }
  }
  use tlvkit::FromDer;
  impl<'ber, T> tlvkit::FromDer<'ber, tlvkit::Error> for G<T> where T: tlvkit::FromDer<'ber, tlvkit::Error> , Option<T>: tlvkit::FromDer<'ber, tlvkit::Error> {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(Self::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, a) = FromDer::from_der(i)?;
          let (i, b) = FromDer::from_der(i)?;
          let (i, c) = FromDer::from_der(i)?;
          let _ = i;
          Ok(Self {
              a, b, c
            })
        }) ();
      match res {
        Ok(value) => Ok((rem, value)), Err(tlvkit::nom::Err::Incomplete(n)) => Err(tlvkit::nom::Err::Error(tlvkit::Error::Incomplete(n).into())), Err(e) => Err(e),
      }
    }
  }
};
