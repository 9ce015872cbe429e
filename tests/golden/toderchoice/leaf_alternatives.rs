// Alternatives of Rust's own types, which the runtime may lack: bounded
// under `for<'__x>` on every impl and checked at their types by
// `_field_types`; INTEGER and user types get no bound.
enum Value {
    Int(u32),
    Float(f64),
    #[tag_explicit(1)]
    Key([u8; 4]),
    #[tag_implicit(2)]
    Letter(char),
    Other(Other),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] fn _field_types() where f64: tlvkit::ToDer, [u8; 4]: tlvkit::ToDer, char: tlvkit::ToDer, Other: tlvkit::ToDer, { }
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Value where for<'__x> f64: tlvkit::ToDer, for<'__x> [u8; 4]: tlvkit::ToDer, for<'__x> char: tlvkit::ToDer {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      match *self {
        Self::Int(ref __binding_0) => pass.field(__binding_0), Self::Float(ref __binding_0) => pass.field(__binding_0), Self::Key(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> ::new(__binding_0)), Self::Letter(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2> ::new(__binding_0)), Self::Other(ref __binding_0) => pass.field(__binding_0),
      }
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Value where for<'__x> f64: tlvkit::ToDer, for<'__x> [u8; 4]: tlvkit::ToDer, for<'__x> char: tlvkit::ToDer {
    tlvkit::__to_der_by_fields!();
  }
};
