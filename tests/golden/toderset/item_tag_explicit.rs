#[tag_explicit(APPLICATION 2)]
struct Pair {
    a: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Pair {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.a)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Pair {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::explicit(tlvkit::Tag::new(tlvkit::Class::Application, 2).constructed(), tlvkit::Tag::Set));
  }
};
