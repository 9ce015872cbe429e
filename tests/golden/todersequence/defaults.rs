// A field equal to its default is left out, untagged or tagged; the
// comparison names the field's type.
struct Defaults {
    #[default(false)]
    critical: bool,
    #[tag_explicit(0)]
    #[default(V1)]
    version: u32,
    #[tag_implicit(APPLICATION 1)]
    #[optional]
    #[default(Kind::A)]
    kind: Kind,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::ToDer for Defaults {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut total_len = 0;
      if <bool as::core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        total_len += tlvkit::ToDer::to_der_len(&self.critical)?;
      }
      if <u32 as::core::cmp::PartialEq>::ne(&self.version, &(V1)) {
        total_len += tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(&self.version))?;
      }
      if <Kind as::core::cmp::PartialEq>::ne(&self.kind, &(Kind::A)) {
        total_len += tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 1> ::new(&self.kind))?;
      }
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
      if <bool as::core::cmp::PartialEq>::ne(&self.critical, &(false)) {
        num_bytes += tlvkit::ToDer::write_der(&self.critical, writer)?;
      }
      if <u32 as::core::cmp::PartialEq>::ne(&self.version, &(V1)) {
        num_bytes += tlvkit::ToDer::write_der(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(&self.version), writer)?;
      }
      if <Kind as::core::cmp::PartialEq>::ne(&self.kind, &(Kind::A)) {
        num_bytes += tlvkit::ToDer::write_der(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 1> ::new(&self.kind), writer)?;
      }::core::result::Result::Ok(num_bytes)
    }
  }
};
