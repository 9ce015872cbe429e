// An alias writes the wrapped value as itself, tags included.
struct Version(u32);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Version {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      pass.field(&self.0)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Version {
    tlvkit::__to_der_by_fields!();
  }
};
