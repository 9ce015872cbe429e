// Tags of the four classes, explicit and implicit, mandatory and optional:
// a mandatory one wraps a reference to the field, an optional one maps the
// Option; untagged fields are written as themselves.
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
  #[cfg(feature = "std")] impl<'a> tlvkit::derive_support::DerFields for Tagged<'a> {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> ::new(&self.context_explicit))?;
      total_len += pass.field(&self.context_implicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> ::new))?;
      total_len += pass.field(&self.application_explicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::APPLICATION
          }, 2> ::new))?;
      total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 3> ::new(&self.application_implicit))?;
      total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::PRIVATE
        }, 4> ::new(&self.private_explicit))?;
      total_len += pass.field(&self.private_implicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::PRIVATE
          }, 5> ::new))?;
      total_len += pass.field(&self.universal_explicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::UNIVERSAL
          }, 16> ::new))?;
      total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 6> ::new(&self.universal_implicit))?;
      total_len += pass.field(&self.plain)?;
      total_len += pass.field(&self.plain_optional)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for Tagged<'a> {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Sequence));
  }
};
