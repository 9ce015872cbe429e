struct Wrap<T>(T);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<T> tlvkit::ToDer for Wrap<T> where T: tlvkit::ToDer {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      tlvkit::ToDer::to_der_len(&self.0)
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_header(&self.0, writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      tlvkit::ToDer::write_der_content(&self.0, writer)
    }
  }
};
