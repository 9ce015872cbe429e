enum GeneralName<'a> {
    #[tag_implicit(2)]
    DnsName(Ia5String<'a>),
    #[tag_explicit(4)]
    DirectoryName(Name<'a>),
    Other(tlvkit::Any<'a>),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] fn _field_types() where Name<'static> : tlvkit::ToDer, { }
  #[cfg(feature = "std")] impl<'a> tlvkit::derive_support::DerFields for GeneralName<'a> {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      match *self {
        Self::DnsName(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2> ::new(__binding_0)), Self::DirectoryName(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 4> ::new(__binding_0)), Self::Other(ref __binding_0) => pass.field(__binding_0),
      }
    }
  }
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for GeneralName<'a> {
    tlvkit::__to_der_by_fields!();
  }
};
