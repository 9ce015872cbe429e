#[tag_implicit(APPLICATION 0)]
struct IpAddress<'a>(&'a [u8]);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::derive_support::DerFields for IpAddress<'a> {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 0> ::new(&self.0))
    }
  }
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for IpAddress<'a> {
    tlvkit::__to_der_by_fields!();
  }
};
