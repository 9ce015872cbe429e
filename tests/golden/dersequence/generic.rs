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
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::ber_next::<T> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, b: match tlvkit::derive_support::ber_next::<Option<T> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, c: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<G<T> > where T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , Option<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, T> tlvkit::Tagged for G<T> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, T> tlvkit::CheckDerConstraints for G<T> where T: tlvkit::CheckDerConstraints, Option<T>: tlvkit::CheckDerConstraints {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::<T>, tlvkit::derive_support::check_choice_field::<T>, tlvkit::derive_support::check_field::<u32>,])
    }
  }
  impl<'ber, T> tlvkit::FromDer<'ber, tlvkit::Error> for G<T> where T: tlvkit::FromDer<'ber, tlvkit::Error> , Option<T>: tlvkit::FromDer<'ber, tlvkit::Error> {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::der_next::<T> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, b: match tlvkit::derive_support::der_next::<Option<T> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, c: match tlvkit::derive_support::der_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
