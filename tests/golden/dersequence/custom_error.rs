#[error(MyError)]
struct E {
    #[map_err(MyError::Bad)]
    a: u32,
    b: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for E {
    type Error = MyError;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, MyError> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, a) = FromBer::from_ber(i).map_err(| err | err.map(MyError::Bad)).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let (i, b) = FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let _ = i;
      Ok(Self {
          a, b
        })
    }
  }
  impl<'ber> tlvkit::Tagged for E {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  use tlvkit::{
    CheckDerConstraints, Tagged
  };
  impl<'ber> CheckDerConstraints for E {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      any.tag().assert_eq(Self::TAG)?;
      let rem = &any.data;
      let (rem, any) = Any::from_der(rem)?;
      <u32 as CheckDerConstraints>::check_constraints(&any)?;
      let (rem, any) = Any::from_der(rem)?;
      <u32 as CheckDerConstraints>::check_constraints(&any)?;
      Ok(())
    }
  }
  use tlvkit::FromDer;
  impl<'ber> tlvkit::FromDer<'ber, MyError> for E {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, MyError> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(Self::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> core::result::Result<Self, tlvkit::nom::Err<MyError>> {
          let i = any.data;
          let (i, a) = FromDer::from_der(i).map_err(| err | err.map(MyError::Bad))?;
          let (i, b) = FromDer::from_der(i).map_err(nom::Err::convert)?;
          let _ = i;
          Ok(Self {
              a, b
            })
        }) ();
      match res {
        Ok(value) => Ok((rem, value)), Err(tlvkit::nom::Err::Incomplete(n)) => Err(tlvkit::nom::Err::Error(tlvkit::Error::Incomplete(n).into())), Err(e) => Err(e),
      }
    }
  }
};
