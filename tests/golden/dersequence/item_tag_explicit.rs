// An explicit item tag wraps the SEQUENCE in an outer element.
#[tag_explicit(1)]
struct Wrapped {
    a: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Wrapped {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let (i, any) = tlvkit::Any::from_ber(any.data).map_err(tlvkit::from_nom_error::<_, tlvkit::Error>)?;
      if ! i.is_empty() {
        return::core::result::Result::Err(tlvkit::Error::TrailingData.into());
      }
      any.tag().assert_eq(tlvkit::Tag::Sequence)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Wrapped> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber> tlvkit::Tagged for Wrapped {
    const TAG: tlvkit::Tag = tlvkit::Tag::new(tlvkit::Class::ContextSpecific, 1).constructed();
  }
  impl<'ber> tlvkit::CheckDerConstraints for Wrapped {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      any.header.check_der()?;
      let (rem, any) = tlvkit::Any::from_der(any.data)?;
      if ! rem.is_empty() {
        return::core::result::Result::Err(tlvkit::Error::TrailingData);
      }
      any.tag().assert_eq(tlvkit::Tag::Sequence)?;
      let rem = &any.data;
      let rem = tlvkit::derive_support::check_field::<u32> (rem)?;
      ::core::result::Result::Ok(())
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Wrapped {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let (i, any) = tlvkit::Any::from_der(any.data).map_err(tlvkit::nom::Err::convert)?;
      if ! i.is_empty() {
        return::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::Error::TrailingData.into()));
      }
      any.header.assert_tag(tlvkit::Tag::Sequence).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::der_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
