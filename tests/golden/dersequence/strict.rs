// Strict: content after the last field and a component equal to its
// DEFAULT are refused by the parser and the check alike; the fields keep
// their own types' rules.
#[der_strict]
struct Strict<'a> {
    #[tag_explicit(0)]
    #[default(1)]
    version: u32,
    #[default(false)]
    critical: bool,
    #[optional]
    name: Option<&'a str>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Strict<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        version: ::core::option::Option::unwrap_or(match tlvkit::derive_support::ber_next_tagged::<u32, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }, 1), critical: ::core::option::Option::unwrap_or(match tlvkit::derive_support::ber_next::< ::core::option::Option<bool> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }, false), name: match tlvkit::derive_support::ber_next::<Option<&'_ str> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Strict<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Strict<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Strict<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let rem = &any.data;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if header.tag().0 == 0 &&header.class() == tlvkit::Class::ContextSpecific {
          if tlvkit::derive_support::is_default::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> , _> (rem, &tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
              tlvkit::Class::CONTEXT_SPECIFIC
            }, 0> ::new(1)) {
            return::core::result::Result::Err(tlvkit::Error::DerConstraintFailed(tlvkit::DerConstraint::DefaultEncoded));
          }
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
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
          if tlvkit::derive_support::is_default::<bool, _> (rem, &(false)) {
            return::core::result::Result::Err(tlvkit::Error::DerConstraintFailed(tlvkit::DerConstraint::DefaultEncoded));
          }
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <bool as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem = tlvkit::derive_support::check_choice_field::< &'a str> (rem)?;
      if ! rem.is_empty() {
        return::core::result::Result::Err(tlvkit::Error::TrailingData);
      }::core::result::Result::Ok(())
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Strict<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, version) = tlvkit::derive_support::der_tagged_field::<u32, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 0> (i)?;
      let version: ::core::option::Option<_> = version;
      if let::core::option::Option::Some(value) = &version {
        if <u32 as::core::cmp::PartialEq>::eq(value, &(1)) {
          return::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::Error::DerConstraintFailed(tlvkit::DerConstraint::DefaultEncoded).into()));
        }
      }
      let version = version.unwrap_or(1);
      let (i, critical) = tlvkit::derive_support::der_field::< ::core::option::Option<bool> > (i)?;
      let critical: ::core::option::Option<_> = critical;
      if let::core::option::Option::Some(value) = &critical {
        if <bool as::core::cmp::PartialEq>::eq(value, &(false)) {
          return::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::Error::DerConstraintFailed(tlvkit::DerConstraint::DefaultEncoded).into()));
        }
      }
      let critical = critical.unwrap_or(false);
      let (i, name) = tlvkit::derive_support::der_field::<Option<&'_ str> > (i)?;
      if ! i.is_empty() {
        return::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::Error::TrailingData.into()));
      }::core::result::Result::Ok((rem, Self {
            version, critical, name
          }))
    }
  }
};
