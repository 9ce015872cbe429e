// Field attributes on an alias are read by no decoder, so the encoder
// ignores them too; a tag belongs in the wrapped type.
struct Wrapped<'a>(
    #[tag_explicit(1)] TaggedValue<&'a str, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 0>,
);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for Wrapped<'a> {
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
