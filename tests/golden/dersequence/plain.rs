struct Pair {
    a: u32,
    b: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Pair {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, b: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Pair> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber> tlvkit::Tagged for Pair {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber> tlvkit::CheckDerConstraints for Pair {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::<u32>, tlvkit::derive_support::check_field::<u32>,])
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Pair {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::der_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, b: match tlvkit::derive_support::der_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
