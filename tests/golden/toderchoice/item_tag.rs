// The outer header from the alternative's length, then its whole element.
#[tag_explicit(2)]
enum Value {
    Int(u32),
    #[tag_implicit(0)]
    Flag(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Value {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      match *self {
        Self::Int(ref __binding_0) => pass.field(__binding_0), Self::Flag(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0)),
      }
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Value {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::new(tlvkit::Class::ContextSpecific, 2).constructed()));
  }
};
