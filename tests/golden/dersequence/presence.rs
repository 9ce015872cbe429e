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
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Presence<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, mandatory) = tlvkit::FromBer::from_ber(i)?;
      let (i, maybe) = tlvkit::FromBer::from_ber(i)?;
      let (i, not_marked) = tlvkit::FromBer::from_ber(i)?;
      let (i, flag) = tlvkit::FromBer::from_ber(i)?;
      let flag: ::core::option::Option<_> = flag;
      let flag = flag.unwrap_or(false);
      let (i, rest) = tlvkit::FromBer::from_ber(i)?;
      let (i, anything) = tlvkit::FromBer::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          mandatory, maybe, not_marked, flag, rest, anything
        })
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Presence<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Presence<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Presence<'a> where 'ber: 'a {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let rem = &any.data;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <u32 as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if <u32 as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <u32 as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if <bool as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <bool as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if <bool as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <bool as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (rem, any) = tlvkit::Any::from_der(rem)?;
        <tlvkit::Any<'a> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
        rem
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (rem, any) = tlvkit::Any::from_der(rem)?;
        <Any<'a> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
        rem
      };
      ::core::result::Result::Ok(())
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Presence<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, mandatory) = tlvkit::FromDer::from_der(i)?;
          let (i, maybe) = tlvkit::FromDer::from_der(i)?;
          let (i, not_marked) = tlvkit::FromDer::from_der(i)?;
          let (i, flag) = tlvkit::FromDer::from_der(i)?;
          let flag: ::core::option::Option<_> = flag;
          let flag = flag.unwrap_or(false);
          let (i, rest) = tlvkit::FromDer::from_der(i)?;
          let (i, anything) = tlvkit::FromDer::from_der(i)?;
          let _ = i;
          ::core::result::Result::Ok(Self {
              mandatory, maybe, not_marked, flag, rest, anything
            })
        }) ();
      match res {
        ::core::result::Result::Ok(value) => ::core::result::Result::Ok((rem, value)), ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => ::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::derive_support::short_content(n).into())), ::core::result::Result::Err(e) => ::core::result::Result::Err(e),
      }
    }
  }
};
