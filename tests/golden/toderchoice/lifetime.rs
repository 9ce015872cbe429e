enum GeneralName<'a> {
    #[tag_implicit(2)]
    DnsName(Ia5String<'a>),
    #[tag_explicit(4)]
    DirectoryName(Name<'a>),
    Other(tlvkit::Any<'a>),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for GeneralName<'a> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::DnsName(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2> ::new(__binding_0)), Self::DirectoryName(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 4> ::new(__binding_0)), Self::Other(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0),
      }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::DnsName(ref __binding_0) => tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2> ::new(__binding_0), writer), Self::DirectoryName(ref __binding_0) => tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 4> ::new(__binding_0), writer), Self::Other(ref __binding_0) => tlvkit::ToDer::write_der_header(__binding_0, writer),
      }
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::DnsName(ref __binding_0) => tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2> ::new(__binding_0), writer), Self::DirectoryName(ref __binding_0) => tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 4> ::new(__binding_0), writer), Self::Other(ref __binding_0) => tlvkit::ToDer::write_der_content(__binding_0, writer),
      }
    }
  }
};
