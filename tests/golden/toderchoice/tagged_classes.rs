enum Tagged {
    #[tag_explicit(0)]
    Ctx(u32),
    #[tag_implicit(APPLICATION 1)]
    App(bool),
    #[tag_explicit(private 0x10)]
    Private(Time),
    #[tag_implicit(Universal 65535)]
    Universal(Null),
    Plain(u32),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::ToDer for Tagged {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Ctx(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0)), Self::App(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 1> ::new(__binding_0)), Self::Private(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 16> ::new(__binding_0)), Self::Universal(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 65535> ::new(__binding_0)), Self::Plain(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0),
      }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Ctx(ref __binding_0) => tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0), writer), Self::App(ref __binding_0) => tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 1> ::new(__binding_0), writer), Self::Private(ref __binding_0) => tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 16> ::new(__binding_0), writer), Self::Universal(ref __binding_0) => tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 65535> ::new(__binding_0), writer), Self::Plain(ref __binding_0) => tlvkit::ToDer::write_der_header(__binding_0, writer),
      }
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Ctx(ref __binding_0) => tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0), writer), Self::App(ref __binding_0) => tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 1> ::new(__binding_0), writer), Self::Private(ref __binding_0) => tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 16> ::new(__binding_0), writer), Self::Universal(ref __binding_0) => tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 65535> ::new(__binding_0), writer), Self::Plain(ref __binding_0) => tlvkit::ToDer::write_der_content(__binding_0, writer),
      }
    }
  }
};
