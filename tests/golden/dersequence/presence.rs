// The constraint check takes an element for an untagged field the way the
// decoders do: an Option<X> or a defaulted field only when the next element
// carries its type's tag, Option<Any> whenever one is left, a mandatory
// field always. Absent fields consume nothing.
struct Presence<'a> {
    mandatory: u32,
    #[optional]
    maybe: Option<u32>,
    not_marked: core::option::Option<bool>,
    #[default(false)]
    flag: bool,
    rest: Option<tlvkit::Any<'a>>,
    #[optional]
    anything: Option<Any<'a>>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, 'a> TryFrom<Any<'ber>> for Presence<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, mandatory) = FromBer::from_ber(i)?;
      let (i, maybe) = FromBer::from_ber(i)?;
      let (i, not_marked) = FromBer::from_ber(i)?;
      let (i, flag) = FromBer::from_ber(i)?;
      let flag: Option<_> = flag;
      let flag = flag.unwrap_or(false);
      let (i, rest) = FromBer::from_ber(i)?;
      let (i, anything) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          mandatory, maybe, not_marked, flag, rest, anything
        })
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Presence<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  use tlvkit::{
    CheckDerConstraints, Tagged
  };
  impl<'ber, 'a> CheckDerConstraints for Presence<'a> where 'ber: 'a {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      any.tag().assert_eq(Self::TAG)?;
      let rem = &any.data;
      let (rem, any) = Any::from_der(rem)?;
      <u32 as CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = FromDer::from_der(rem)?;
        if <u32 as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = Any::from_der(rem)?;
          <u32 as CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = FromDer::from_der(rem)?;
        if <bool as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = Any::from_der(rem)?;
          <bool as CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = FromDer::from_der(rem)?;
        if <bool as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = Any::from_der(rem)?;
          <bool as CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (rem, any) = Any::from_der(rem)?;
        <tlvkit::Any<'a> as CheckDerConstraints>::check_constraints(&any)?;
        rem
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (rem, any) = Any::from_der(rem)?;
        <Any<'a> as CheckDerConstraints>::check_constraints(&any)?;
        rem
      };
      Ok(())
    }
  }
  use tlvkit::FromDer;
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Presence<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(Self::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, mandatory) = FromDer::from_der(i)?;
          let (i, maybe) = FromDer::from_der(i)?;
          let (i, not_marked) = FromDer::from_der(i)?;
          let (i, flag) = FromDer::from_der(i)?;
          let flag: Option<_> = flag;
          let flag = flag.unwrap_or(false);
          let (i, rest) = FromDer::from_der(i)?;
          let (i, anything) = FromDer::from_der(i)?;
          let _ = i;
          Ok(Self {
              mandatory, maybe, not_marked, flag, rest, anything
            })
        }) ();
      match res {
        Ok(value) => Ok((rem, value)), Err(tlvkit::nom::Err::Incomplete(n)) => Err(tlvkit::nom::Err::Error(tlvkit::Error::Incomplete(n).into())), Err(e) => Err(e),
      }
    }
  }
};
