#[debug_derive]
struct D {
    a: u32,
}
// ---- expected ----
// debug: {output}
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for D {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.a)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for D {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Sequence));
  }
};
