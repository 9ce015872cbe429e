#[tag_implicit(APPLICATION 0)]
struct BindRequest<'a> {
    version: u32,
    name: &'a [u8],
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for BindRequest<'a> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut total_len = 0;
      total_len += tlvkit::ToDer::to_der_len(&self.version)?;
      total_len += tlvkit::ToDer::to_der_len(&self.name)?;
      ::core::result::Result::Ok(tlvkit::derive_support::element_len(tlvkit::Tag::new(tlvkit::Class::Application, 0).constructed(), total_len))
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let num_bytes = tlvkit::derive_support::content_len(tlvkit::Tag::new(tlvkit::Class::Application, 0).constructed(), tlvkit::ToDer::to_der_len(self)?);
      let header = tlvkit::Header::from_tag(tlvkit::Tag::new(tlvkit::Class::Application, 0).constructed(), tlvkit::Length::Definite(num_bytes));
      header.write_der_header(writer).map_err(::core::convert::Into::into)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut num_bytes = 0;
      num_bytes += tlvkit::ToDer::write_der_header(&self.version, writer)?;
      num_bytes += tlvkit::ToDer::write_der_content(&self.version, writer)?;
      num_bytes += tlvkit::ToDer::write_der_header(&self.name, writer)?;
      num_bytes += tlvkit::ToDer::write_der_content(&self.name, writer)?;
      ::core::result::Result::Ok(num_bytes)
    }
  }
};
