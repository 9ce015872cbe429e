enum Tagged {
    #[tag_explicit(0)]
    Ctx(u32),
    #[tag_implicit(APPLICATION 1)]
    App(bool),
    #[tag_explicit(private 0x10)]
    Private(Time),
    #[tag_implicit(Universal 65535)]
    Universal(Null),
    Plain(u32),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] fn _field_types() where Time: tlvkit::ToDer, Null: tlvkit::ToDer, { }
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Tagged {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      match *self {
        Self::Ctx(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0)), Self::App(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 1> ::new(__binding_0)), Self::Private(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 16> ::new(__binding_0)), Self::Universal(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 65535> ::new(__binding_0)), Self::Plain(ref __binding_0) => pass.field(__binding_0),
      }
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Tagged {
    tlvkit::__to_der_by_fields!();
  }
};
