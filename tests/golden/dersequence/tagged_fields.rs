// The constraint check of tagged fields: an optional one is present when
// the next element carries its class and number, and is checked under its
// tag (EXPLICIT: the inner element; IMPLICIT: the element re-tagged).
struct Tagged<'a> {
    #[tag_explicit(0)]
    context_explicit: u32,
    #[tag_implicit(1)]
    #[optional]
    context_implicit: Option<u32>,
    #[tag_explicit(APPLICATION 2)]
    #[optional]
    application_explicit: Option<Any<'a>>,
    #[tag_implicit(APPLICATION 3)]
    application_implicit: bool,
    #[tag_explicit(PRIVATE 4)]
    private_explicit: Vec<u8>,
    #[tag_implicit(PRIVATE 5)]
    #[optional]
    private_implicit: Option<BitString<'a>>,
    #[tag_explicit(UNIVERSAL 16)]
    #[optional]
    universal_explicit: Option<u32>,
    #[tag_implicit(UNIVERSAL 6)]
    universal_implicit: Oid<'a>,
    plain: u32,
    #[optional]
    plain_optional: Option<u32>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Tagged<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        context_explicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), context_implicit: match tlvkit::derive_support::ber_next_tagged::<u32, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, application_explicit: match tlvkit::derive_support::ber_next_tagged::<Any<'_> , tlvkit::Explicit, {
          tlvkit::Class::APPLICATION
        }, 2> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, application_implicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<bool, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 3> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), private_explicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<Vec<u8> , tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 4> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), private_implicit: match tlvkit::derive_support::ber_next_tagged::<BitString<'_> , tlvkit::Implicit, {
          tlvkit::Class::PRIVATE
        }, 5> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, universal_explicit: match tlvkit::derive_support::ber_next_tagged::<u32, tlvkit::Explicit, {
          tlvkit::Class::UNIVERSAL
        }, 16> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, universal_implicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<Oid<'_> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 6> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), plain: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, plain_optional: match tlvkit::derive_support::ber_next::<Option<u32> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Tagged<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Tagged<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Tagged<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> >, tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> , {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>, tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::APPLICATION
          }, 2> , {
            tlvkit::Class::APPLICATION
          }, 2>, tlvkit::derive_support::check_field::<tlvkit::TaggedValue::<bool, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 3> >, tlvkit::derive_support::check_field::<tlvkit::TaggedValue::<Vec<u8> , tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 4> >, tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<BitString<'a> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::PRIVATE
          }, 5> , {
            tlvkit::Class::PRIVATE
          }, 5>, tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::UNIVERSAL
          }, 16> , {
            tlvkit::Class::UNIVERSAL
          }, 16>, tlvkit::derive_support::check_field::<tlvkit::TaggedValue::<Oid<'a> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 6> >, tlvkit::derive_support::check_field::<u32>, tlvkit::derive_support::check_choice_field::<u32>,])
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Tagged<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        context_explicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::der_next::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), context_implicit: match tlvkit::derive_support::der_next_tagged::<u32, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, application_explicit: match tlvkit::derive_support::der_next_tagged::<Any<'_> , tlvkit::Explicit, {
          tlvkit::Class::APPLICATION
        }, 2> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, application_implicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::der_next::<tlvkit::TaggedValue::<bool, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 3> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), private_explicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::der_next::<tlvkit::TaggedValue::<Vec<u8> , tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 4> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), private_implicit: match tlvkit::derive_support::der_next_tagged::<BitString<'_> , tlvkit::Implicit, {
          tlvkit::Class::PRIVATE
        }, 5> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, universal_explicit: match tlvkit::derive_support::der_next_tagged::<u32, tlvkit::Explicit, {
          tlvkit::Class::UNIVERSAL
        }, 16> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, universal_implicit: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::der_next::<tlvkit::TaggedValue::<Oid<'_> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 6> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), plain: match tlvkit::derive_support::der_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, plain_optional: match tlvkit::derive_support::der_next::<Option<u32> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
