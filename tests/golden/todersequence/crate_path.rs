// The encoder's block opens with the cfg'd impl: the `use` goes before it.
#[crate_path(asn1rt)]
struct S {
    a: u32,
}
// ---- expected ----
const _: () = {
  use asn1rt as tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for S {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.a)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for S {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Sequence));
  }
};
