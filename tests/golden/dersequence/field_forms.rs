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
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Forms<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, version) = tlvkit::derive_support::ber_tagged_field::<u32, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 0> (i)?;
      let version = version.unwrap_or(1);
      let (i, issuer_id) = tlvkit::derive_support::ber_tagged_field::<BitString<'_> , tlvkit::Implicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 1> (i)?;
      let (i, extra) = <Option<u32> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, name) = < &'_ str as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          version, issuer_id, extra, name
        })
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Forms<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Forms<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Forms<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> , {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0>, tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<BitString<'a> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> , {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>, tlvkit::derive_support::check_choice_field::<u32>, tlvkit::derive_support::check_field::< &'a str>,])
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Forms<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, version) = tlvkit::derive_support::der_tagged_field::<u32, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 0> (i)?;
      let version = version.unwrap_or(1);
      let (i, issuer_id) = tlvkit::derive_support::der_tagged_field::<BitString<'_> , tlvkit::Implicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 1> (i)?;
      let (i, extra) = tlvkit::derive_support::der_field::<Option<u32> > (i)?;
      let (i, name) = tlvkit::derive_support::der_field::< &'_ str> (i)?;
      let _ = i;
      ::core::result::Result::Ok((rem, Self {
            version, issuer_id, extra, name
          }))
    }
  }
};
