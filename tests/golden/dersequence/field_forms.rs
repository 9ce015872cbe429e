struct Forms<'a> {
    #[tag_explicit(0)]
    #[default(1)]
    version: u32,
    #[tag_implicit(1)]
    #[optional]
    issuer_id: Option<BitString<'a>>,
    #[optional]
    extra: Option<u32>,
    name: &'a str,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, 'a> TryFrom<Any<'ber>> for Forms<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, version) = {
        if i.is_empty() {
          (i, None)
        } else {
          let (_, header): (_, tlvkit::Header) = FromBer::from_ber(i)?;
          if header.tag().0 == 0 &&header.class() == tlvkit::Class::ContextSpecific {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 0>) = FromBer::from_ber(i)?;
            (i, Some(t.into_inner()))
          } else {
            (i, None)
          }
        }
      };
      let version: Option<_> = version;
      let version = version.unwrap_or(1);
      let (i, issuer_id) = {
        if i.is_empty() {
          (i, None)
        } else {
          let (_, header): (_, tlvkit::Header) = FromBer::from_ber(i)?;
          if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 1>) = FromBer::from_ber(i)?;
            (i, Some(t.into_inner()))
          } else {
            (i, None)
          }
        }
      };
      let (i, extra) = FromBer::from_ber(i)?;
      let (i, name) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          version, issuer_id, extra, name
        })
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Forms<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  use tlvkit::{
    CheckDerConstraints, Tagged
  };
  impl<'ber, 'a> CheckDerConstraints for Forms<'a> where 'ber: 'a {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      any.tag().assert_eq(Self::TAG)?;
      let rem = &any.data;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = FromDer::from_der(rem)?;
        if header.tag().0 == 0 &&header.class() == tlvkit::Class::ContextSpecific {
          let (rem, any) = Any::from_der(rem)?;
          <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> as CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = FromDer::from_der(rem)?;
        if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
          let (rem, any) = Any::from_der(rem)?;
          <tlvkit::TaggedValue::<BitString<'a> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> as CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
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
      let (rem, any) = Any::from_der(rem)?;
      < &'a str as CheckDerConstraints>::check_constraints(&any)?;
      Ok(())
    }
  }
  use tlvkit::FromDer;
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Forms<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(Self::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, version) = {
            if i.is_empty() {
              (i, None)
            } else {
              let (_, header): (_, tlvkit::Header) = FromDer::from_der(i)?;
              if header.tag().0 == 0 &&header.class() == tlvkit::Class::ContextSpecific {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                    tlvkit::Class::CONTEXT_SPECIFIC
                  }, 0>) = FromDer::from_der(i)?;
                (i, Some(t.into_inner()))
              } else {
                (i, None)
              }
            }
          };
          let version: Option<_> = version;
          let version = version.unwrap_or(1);
          let (i, issuer_id) = {
            if i.is_empty() {
              (i, None)
            } else {
              let (_, header): (_, tlvkit::Header) = FromDer::from_der(i)?;
              if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                    tlvkit::Class::CONTEXT_SPECIFIC
                  }, 1>) = FromDer::from_der(i)?;
                (i, Some(t.into_inner()))
              } else {
                (i, None)
              }
            }
          };
          let (i, extra) = FromDer::from_der(i)?;
          let (i, name) = FromDer::from_der(i)?;
          let _ = i;
          Ok(Self {
              version, issuer_id, extra, name
            })
        }) ();
      match res {
        Ok(value) => Ok((rem, value)), Err(tlvkit::nom::Err::Incomplete(n)) => Err(tlvkit::nom::Err::Error(tlvkit::Error::Incomplete(n).into())), Err(e) => Err(e),
      }
    }
  }
};
