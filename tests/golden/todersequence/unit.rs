struct Unit;
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::ToDer for Unit {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut total_len = 0;
      if total_len<127 {
        ::core::result::Result::Ok(2 + total_len)
      } else {
        let n = tlvkit::Length::Definite(total_len).to_der_len()?;
        ::core::result::Result::Ok(1 + n + total_len)
      }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let num_bytes = tlvkit::derive_support::content_len(tlvkit::Sequence::TAG, tlvkit::ToDer::to_der_len(self)?);
      let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Sequence::TAG, tlvkit::Length::Definite(num_bytes),);
      header.write_der_header(writer).map_err(::core::convert::Into::into)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut num_bytes = 0;
      ::core::result::Result::Ok(num_bytes)
    }
  }
};
