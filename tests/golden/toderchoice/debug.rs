#[debug_derive]
enum E {
    A(u32),
}
// ---- expected ----
// debug: {output}
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for E {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      match *self {
        Self::A(ref __binding_0) => pass.field(__binding_0),
      }
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for E {
    tlvkit::__to_der_by_fields!();
  }
};
