// A field equal to its default is left out, untagged or tagged; the
// comparison names the field's type.
struct Defaults {
    #[default(false)]
    critical: bool,
    #[tag_explicit(0)]
    #[default(V1)]
    version: u32,
    #[tag_implicit(APPLICATION 1)]
    #[optional]
    #[default(Kind::A)]
    kind: Kind,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] fn _field_types() where Kind: tlvkit::ToDer, { }
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Defaults {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      if <bool as::core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        total_len += pass.field(&self.critical)?;
      }
      if <u32 as::core::cmp::PartialEq>::ne(&self.version, &(V1)) {
        total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(&self.version))?;
      }
      if <Kind as::core::cmp::PartialEq>::ne(&self.kind, &(Kind::A)) {
        total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 1> ::new(&self.kind))?;
      }::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Defaults {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Sequence));
  }
};
