#[tag_implicit(APPLICATION 0)]
struct BindRequest<'a> {
    version: u32,
    name: &'a [u8],
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::derive_support::DerFields for BindRequest<'a> {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.version)?;
      total_len += pass.field(&self.name)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for BindRequest<'a> {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::new(tlvkit::Class::Application, 0).constructed()));
  }
};
