enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Time {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      match *self {
        Self::Utc(ref __binding_0) => pass.field(__binding_0), Self::General(ref __binding_0) => pass.field(__binding_0),
      }
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Time {
    tlvkit::__to_der_by_fields!();
  }
};
