struct G<T> {
    a: T,
    b: Option<T>,
    c: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for G<T> where T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , Option<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, a) = tlvkit::FromBer::from_ber(i)?;
      let (i, b) = tlvkit::FromBer::from_ber(i)?;
      let (i, c) = tlvkit::FromBer::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a, b, c
        })
    }
  }
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<G<T> > where T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , Option<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber, T> tlvkit::Tagged for G<T> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, T> tlvkit::CheckDerConstraints for G<T> where T: tlvkit::CheckDerConstraints, Option<T>: tlvkit::CheckDerConstraints {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let rem = &any.data;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <T as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if <T as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <T as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <u32 as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      ::core::result::Result::Ok(())
    }
  }
  impl<'ber, T> tlvkit::FromDer<'ber, tlvkit::Error> for G<T> where T: tlvkit::FromDer<'ber, tlvkit::Error> , Option<T>: tlvkit::FromDer<'ber, tlvkit::Error> {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, a) = tlvkit::FromDer::from_der(i)?;
          let (i, b) = tlvkit::FromDer::from_der(i)?;
          let (i, c) = tlvkit::FromDer::from_der(i)?;
          let _ = i;
          ::core::result::Result::Ok(Self {
              a, b, c
            })
        }) ();
      match res {
        ::core::result::Result::Ok(value) => ::core::result::Result::Ok((rem, value)), ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => ::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::derive_support::short_content(n).into())), ::core::result::Result::Err(e) => ::core::result::Result::Err(e),
      }
    }
  }
};
