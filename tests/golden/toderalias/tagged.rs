// Field attributes on an alias are read by no decoder, so the encoder
// ignores them too; a tag belongs in the wrapped type.
struct Wrapped<'a>(
    #[tag_explicit(1)] TaggedValue<&'a str, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 0>,
);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::derive_support::DerFields for Wrapped<'a> {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      pass.field(&self.0)
    }
  }
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for Wrapped<'a> {
    tlvkit::__to_der_by_fields!();
  }
};
