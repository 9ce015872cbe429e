#[tag_implicit(APPLICATION 1)]
struct Counter(u32);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Counter {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let res: tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::APPLICATION
      }, 1> = ::core::convert::TryFrom::try_from(any)?;
      ::core::result::Result::Ok(Self(res.into_inner()))
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Counter> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber> tlvkit::Tagged for Counter {
    const TAG: tlvkit::Tag = <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
      tlvkit::Class::APPLICATION
    }, 1> as tlvkit::Tagged>::TAG;
  }
  impl<'ber> tlvkit::CheckDerConstraints for Counter {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::APPLICATION
      }, 1> as tlvkit::CheckDerConstraints>::check_constraints(any)
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Counter {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res: tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::APPLICATION
      }, 1> = ::core::convert::TryFrom::try_from(any)?;
      ::core::result::Result::Ok((rem, Self(res.into_inner())))
    }
  }
};
