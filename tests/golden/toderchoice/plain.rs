enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::ToDer for Time {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Utc(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0), Self::General(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0),
      }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Utc(ref __binding_0) => tlvkit::ToDer::write_der_header(__binding_0, writer), Self::General(ref __binding_0) => tlvkit::ToDer::write_der_header(__binding_0, writer),
      }
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Utc(ref __binding_0) => tlvkit::ToDer::write_der_content(__binding_0, writer), Self::General(ref __binding_0) => tlvkit::ToDer::write_der_content(__binding_0, writer),
      }
    }
  }
};
