// The outer header from the alternative's length, then its whole element.
#[tag_explicit(2)]
enum Value {
    Int(u32),
    #[tag_implicit(0)]
    Flag(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::ToDer for Value {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let content = match *self {
        Self::Int(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0), Self::Flag(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0)),
      }?;
      tlvkit::Tag::new(tlvkit::Class::ContextSpecific, 2).constructed().explicit_choice_len(content)
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let content = match *self {
        Self::Int(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0), Self::Flag(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0)),
      }?;
      tlvkit::Tag::new(tlvkit::Class::ContextSpecific, 2).constructed().write_explicit_choice_header(content, writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Int(ref __binding_0) => tlvkit::ToDer::write_der(__binding_0, writer), Self::Flag(ref __binding_0) => tlvkit::ToDer::write_der(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0), writer),
      }
    }
  }
};
