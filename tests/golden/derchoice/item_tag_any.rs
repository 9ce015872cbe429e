// Under an item tag, a choice whose only alternative takes every element
// still checks the outer element before handing on its content.
#[tag_explicit(1)]
enum Open<'a> {
    Other(Any<'a>),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Open<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let any = any.explicit_choice_ber(<Self as tlvkit::Tagged>::TAG)?;
      {
        ::core::result::Result::Ok(Self::Other(any))
      }
    }
  }
  impl<'a> tlvkit::Tagged for Open<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::new(tlvkit::Class::ContextSpecific, 1).constructed();
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Open<'a> > where 'ber: 'a, <Self as::core::ops::Deref>::Target: ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Open<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      let any = &any.explicit_choice_der(<Self as tlvkit::Tagged>::TAG)?;
      {
        <Any<'a> as tlvkit::CheckDerConstraints>::check_constraints(any)
      }
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Open<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, outer) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      outer.explicit_choice_der(<Self as tlvkit::Tagged>::TAG).map_err(tlvkit::nom::Err::Error).map_err(tlvkit::nom::Err::convert)?;
      let bytes = outer.data;
      let parsed: tlvkit::ParseResult<'ber, Self, tlvkit::Error> = {
        let (rem, res) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Other(res)))
      };
      let (_, value) = parsed?;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
