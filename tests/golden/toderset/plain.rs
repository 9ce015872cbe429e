// A SET: identifier 31, the fields in declaration order, with the field
// rules of ToDerSequence.
struct Flags<'a> {
    id: u32,
    #[tag_implicit(0)]
    #[optional]
    name: Option<&'a str>,
    #[default(false)]
    critical: bool,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::derive_support::DerFields for Flags<'a> {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.id)?;
      total_len += pass.field(&self.name.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new))?;
      if <bool as::core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        total_len += pass.field(&self.critical)?;
      }::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for Flags<'a> {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Set));
  }
};
