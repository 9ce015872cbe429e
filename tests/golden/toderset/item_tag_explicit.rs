#[tag_explicit(APPLICATION 2)]
struct Pair {
    a: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::ToDer for Pair {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut total_len = 0;
      total_len += tlvkit::ToDer::to_der_len(&self.a)?;
      ::core::result::Result::Ok(tlvkit::derive_support::element_len(tlvkit::Tag::new(tlvkit::Class::Application, 2).constructed(), tlvkit::derive_support::element_len(tlvkit::Tag::Set, total_len)))
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let total_len = tlvkit::derive_support::content_len(tlvkit::Tag::new(tlvkit::Class::Application, 2).constructed(), tlvkit::ToDer::to_der_len(self)?);
      let num_bytes = tlvkit::derive_support::content_len(tlvkit::Tag::Set, total_len);
      let n = tlvkit::Header::from_tag(tlvkit::Tag::new(tlvkit::Class::Application, 2).constructed(), tlvkit::Length::Definite(total_len)).write_der_header(writer)?;
      let header = tlvkit::Header::from_tag(tlvkit::Tag::Set, tlvkit::Length::Definite(num_bytes));
      ::core::result::Result::Ok(n + header.write_der_header(writer)?)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut num_bytes = 0;
      num_bytes += tlvkit::ToDer::write_der_header(&self.a, writer)?;
      num_bytes += tlvkit::ToDer::write_der_content(&self.a, writer)?;
      ::core::result::Result::Ok(num_bytes)
    }
  }
};
