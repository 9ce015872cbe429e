// The runtime through a re-export: the block opens with a `use` of the
// path instead of `extern crate tlvkit;`, and nothing else changes.
#[crate_path(crate::rt)]
struct S<'a> {
    a: &'a [u8],
}
// ---- expected ----
const _: () = {
  use crate::rt as tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for S<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::ber_next::< &'_ [u8]> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<S<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for S<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for S<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::< &'a [u8]>,])
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for S<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::der_next::< &'_ [u8]> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
