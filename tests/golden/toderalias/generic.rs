struct Wrap<T>(T);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<T> tlvkit::derive_support::DerFields for Wrap<T> where T: tlvkit::ToDer {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      pass.field(&self.0)
    }
  }
  #[cfg(feature = "std")] impl<T> tlvkit::ToDer for Wrap<T> where T: tlvkit::ToDer {
    tlvkit::__to_der_by_fields!();
  }
};
