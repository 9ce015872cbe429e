// The encoder declares no 'ber of its own, so nothing conflicts.
struct S<'ber> {
    a: Any<'ber>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'ber> tlvkit::ToDer for S<'ber> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut total_len = 0;
      total_len += tlvkit::ToDer::to_der_len(&self.a)?;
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
      num_bytes += tlvkit::ToDer::write_der_header(&self.a, writer)?;
      num_bytes += tlvkit::ToDer::write_der_content(&self.a, writer)?;
      ::core::result::Result::Ok(num_bytes)
    }
  }
};
