// Over `Any` too: an explicit tag around an open type.
#[tag_explicit(0)]
struct Wrapped<'a>(Any<'a>);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Wrapped<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let res: tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 0> = ::core::convert::TryFrom::try_from(any)?;
      ::core::result::Result::Ok(Self(res.into_inner()))
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Wrapped<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Wrapped<'a> {
    const TAG: tlvkit::Tag = <tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Explicit, {
      tlvkit::Class::CONTEXT_SPECIFIC
    }, 0> as tlvkit::Tagged>::TAG;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Wrapped<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      <tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 0> as tlvkit::CheckDerConstraints>::check_constraints(any)
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Wrapped<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res: tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 0> = ::core::convert::TryFrom::try_from(any)?;
      ::core::result::Result::Ok((rem, Self(res.into_inner())))
    }
  }
};
