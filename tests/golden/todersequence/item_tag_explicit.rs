#[tag_explicit(1)]
struct Wrapped {
    a: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Wrapped {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.a)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Wrapped {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::explicit(tlvkit::Tag::new(tlvkit::Class::ContextSpecific, 1).constructed(), tlvkit::Tag::Sequence));
  }
};
