enum Either<T: Clone, U = u8>
where
    U: Copy,
{
    #[tag_explicit(0)]
    Left(T),
    Right(Vec<U>),
    Fixed(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<T: Clone, U> tlvkit::ToDer for Either<T, U> where U: Copy, T: tlvkit::ToDer, Vec<U> : tlvkit::ToDer, U: tlvkit::ToDer {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Left(ref __binding_0) => tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0)), Self::Right(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0), Self::Fixed(ref __binding_0) => tlvkit::ToDer::to_der_len(__binding_0),
      }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Left(ref __binding_0) => tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0), writer), Self::Right(ref __binding_0) => tlvkit::ToDer::write_der_header(__binding_0, writer), Self::Fixed(ref __binding_0) => tlvkit::ToDer::write_der_header(__binding_0, writer),
      }
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      let _guard = tlvkit::nesting::enter()?;
      match *self {
        Self::Left(ref __binding_0) => tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0), writer), Self::Right(ref __binding_0) => tlvkit::ToDer::write_der_content(__binding_0, writer), Self::Fixed(ref __binding_0) => tlvkit::ToDer::write_der_content(__binding_0, writer),
      }
    }
  }
};
