struct Empty {}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Empty {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let _ = i;
      ::core::result::Result::Ok(Self { })
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Empty> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber> tlvkit::Tagged for Empty {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber> tlvkit::CheckDerConstraints for Empty {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let rem = &any.data;
      ::core::result::Result::Ok(())
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Empty {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let _ = i;
          ::core::result::Result::Ok(Self { })
        }) ();
      match res {
        ::core::result::Result::Ok(value) => ::core::result::Result::Ok((rem, value)), ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => ::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::derive_support::short_content(n).into())), ::core::result::Result::Err(e) => ::core::result::Result::Err(e),
      }
    }
  }
};
