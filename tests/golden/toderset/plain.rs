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
      let _guard = tlvkit::nesting::enter()?;
      let mut total_len = 0;
      total_len += tlvkit::ToDer::to_der_len(&self.id)?;
      total_len += tlvkit::ToDer::to_der_len(&self.name.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new))?;
      if <bool as::core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        total_len += tlvkit::ToDer::to_der_len(&self.critical)?;
      }
      if total_len<127 {
        ::core::result::Result::Ok(2 + total_len)
      } else {
        let n = tlvkit::Length::Definite(total_len).to_der_len()?;
        ::core::result::Result::Ok(1 + n + total_len)
      }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let num_bytes = tlvkit::derive_support::content_len(tlvkit::Tag::Set, tlvkit::ToDer::to_der_len(self)?);
      let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Tag::Set, tlvkit::Length::Definite(num_bytes),);
      header.write_der_header(writer).map_err(::core::convert::Into::into)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut num_bytes = 0;
      num_bytes += tlvkit::ToDer::write_der_header(&self.id, writer)?;
      num_bytes += tlvkit::ToDer::write_der_content(&self.id, writer)?;
      num_bytes += tlvkit::ToDer::write_der(&self.name.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new), writer)?;
      if <bool as::core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        num_bytes += tlvkit::ToDer::write_der(&self.critical, writer)?;
      }::core::result::Result::Ok(num_bytes)
    }
  }
};
