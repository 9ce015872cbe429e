#[tag_implicit(APPLICATION 0)]
struct IpAddress<'a>(&'a [u8]);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for IpAddress<'a> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 0> ::new(&self.0))
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 0> ::new(&self.0), writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 0> ::new(&self.0), writer)
    }
  }
};
