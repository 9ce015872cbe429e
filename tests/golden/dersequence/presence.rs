// The constraint check takes an element for an untagged field the way the
// decoders do: an Option<X> or a defaulted field only when the next element
// carries its type's tag, Option<Any> whenever one is left, a mandatory
// field always. Absent fields consume nothing.
struct Presence<'a> {
    mandatory: u32,
    #[optional]
    maybe: Option<u32>,
    not_marked: core::option::Option<bool>,
    #[default(false)]
    flag: bool,
    rest: Option<tlvkit::Any<'a>>,
    #[optional]
    anything: Option<Any<'a>>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Presence<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        mandatory: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, maybe: match tlvkit::derive_support::ber_next::<Option<u32> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, not_marked: match tlvkit::derive_support::ber_next::<core::option::Option<bool> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, flag: ::core::option::Option::unwrap_or(match tlvkit::derive_support::ber_next::< ::core::option::Option<bool> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }, false), rest: match tlvkit::derive_support::ber_next::<Option<tlvkit::Any<'_>> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, anything: match tlvkit::derive_support::ber_next::<Option<Any<'_>> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Presence<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Presence<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Presence<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::<u32>, tlvkit::derive_support::check_choice_field::<u32>, tlvkit::derive_support::check_choice_field::<bool>, tlvkit::derive_support::check_choice_field::<bool>, tlvkit::derive_support::check_any_field::<tlvkit::Any<'a> >, tlvkit::derive_support::check_any_field::<Any<'a> >,])
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Presence<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        mandatory: match tlvkit::derive_support::der_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, maybe: match tlvkit::derive_support::der_next::<Option<u32> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, not_marked: match tlvkit::derive_support::der_next::<core::option::Option<bool> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, flag: ::core::option::Option::unwrap_or(match tlvkit::derive_support::der_next::< ::core::option::Option<bool> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }, false), rest: match tlvkit::derive_support::der_next::<Option<tlvkit::Any<'_>> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, anything: match tlvkit::derive_support::der_next::<Option<Any<'_>> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
