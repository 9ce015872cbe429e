// A SET: identifier 31, the fields in declaration order, with the field
// rules of ToDerSequence.
struct Flags<'a> {
    id: u32,
    #[tag_implicit(0)]
    #[optional]
    name: Option<&'a str>,
    #[default(false)]
    critical: bool,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for Flags<'a> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let mut total_len = 0;
      total_len += self.id.to_der_len()?;
      total_len += tlvkit::ToDer::to_der_len(&self.name.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new))?;
      if <bool as core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        total_len += tlvkit::ToDer::to_der_len(&self.critical)?;
      }
      if total_len<127 {
        Ok(2 + total_len)
      } else {
        let n = tlvkit::Length::Definite(total_len).to_der_len()?;
        Ok(1 + n + total_len)
      }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let mut empty = std::io::empty();
      let num_bytes = self.write_der_content(&mut empty)?;
      let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Tag::Set, tlvkit::Length::Definite(num_bytes),);
      header.write_der_header(writer).map_err(Into::into)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let mut num_bytes = 0;
      num_bytes += self.id.write_der_header(writer)?;
      num_bytes += self.id.write_der_content(writer)?;
      num_bytes += tlvkit::ToDer::write_der(&self.name.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new), writer)?;
      if <bool as core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        num_bytes += tlvkit::ToDer::write_der(&self.critical, writer)?;
      }
      Ok(num_bytes)
    }
  }
};
