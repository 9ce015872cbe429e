struct Point {
    x: u32,
    y: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for Point {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.x)?;
      total_len += pass.field(&self.y)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Point {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Sequence));
  }
};
