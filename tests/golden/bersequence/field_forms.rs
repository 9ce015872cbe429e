// Every field form: plain, optional, defaulted, and tagged in all four
// classes, explicit and implicit, with the smallest and largest numbers.
struct Forms<'a> {
    plain: u32,
    #[optional]
    opt: Option<u32>,
    #[default(7)]
    dflt: u32,
    #[tag_explicit(0)]
    ctx0: u32,
    #[tag_implicit(APPLICATION 65535)]
    app: u32,
    #[tag_explicit(universal 16)]
    #[optional]
    uni_opt: Option<Any<'a>>,
    #[tag_implicit(PRIVATE 3)]
    #[default(Vec::new())]
    priv_dflt: Vec<u8>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Forms<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        plain: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, opt: match tlvkit::derive_support::ber_next::<Option<u32> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, dflt: ::core::option::Option::unwrap_or(match tlvkit::derive_support::ber_next::< ::core::option::Option<u32> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }, 7), ctx0: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), app: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 65535> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), uni_opt: match tlvkit::derive_support::ber_next_tagged::<Any<'_> , tlvkit::Explicit, {
          tlvkit::Class::UNIVERSAL
        }, 16> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, priv_dflt: ::core::option::Option::unwrap_or(match tlvkit::derive_support::ber_next_tagged::<Vec<u8> , tlvkit::Implicit, {
            tlvkit::Class::PRIVATE
          }, 3> (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }, Vec::new()),
      };
      let _ = i;
      ::core::result::Result::Ok(value)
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
};
