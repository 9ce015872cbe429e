// Tags of the four classes, explicit and implicit, mandatory and optional:
// a mandatory one wraps a reference to the field, an optional one maps the
// Option; untagged fields are written as themselves.
struct Tagged<'a> {
    #[tag_explicit(0)]
    context_explicit: u32,
    #[tag_implicit(1)]
    #[optional]
    context_implicit: Option<u32>,
    #[tag_explicit(APPLICATION 2)]
    #[optional]
    application_explicit: Option<Any<'a>>,
    #[tag_implicit(APPLICATION 3)]
    application_implicit: bool,
    #[tag_explicit(PRIVATE 4)]
    private_explicit: Vec<u8>,
    #[tag_implicit(PRIVATE 5)]
    #[optional]
    private_implicit: Option<BitString<'a>>,
    #[tag_explicit(UNIVERSAL 16)]
    #[optional]
    universal_explicit: Option<u32>,
    #[tag_implicit(UNIVERSAL 6)]
    universal_implicit: Oid<'a>,
    plain: u32,
    #[optional]
    plain_optional: Option<u32>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<'a> tlvkit::ToDer for Tagged<'a> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      let _guard = tlvkit::nesting::enter()?;
      let mut total_len = 0;
      total_len += tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> ::new(&self.context_explicit))?;
      total_len += tlvkit::ToDer::to_der_len(&self.context_implicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> ::new))?;
      total_len += tlvkit::ToDer::to_der_len(&self.application_explicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::APPLICATION
          }, 2> ::new))?;
      total_len += tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 3> ::new(&self.application_implicit))?;
      total_len += tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::PRIVATE
        }, 4> ::new(&self.private_explicit))?;
      total_len += tlvkit::ToDer::to_der_len(&self.private_implicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::PRIVATE
          }, 5> ::new))?;
      total_len += tlvkit::ToDer::to_der_len(&self.universal_explicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::UNIVERSAL
          }, 16> ::new))?;
      total_len += tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 6> ::new(&self.universal_implicit))?;
      total_len += tlvkit::ToDer::to_der_len(&self.plain)?;
      total_len += tlvkit::ToDer::to_der_len(&self.plain_optional)?;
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
      num_bytes += tlvkit::ToDer::write_der(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> ::new(&self.context_explicit), writer)?;
      num_bytes += tlvkit::ToDer::write_der(&self.context_implicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> ::new), writer)?;
      num_bytes += tlvkit::ToDer::write_der(&self.application_explicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::APPLICATION
          }, 2> ::new), writer)?;
      num_bytes += tlvkit::ToDer::write_der(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 3> ::new(&self.application_implicit), writer)?;
      num_bytes += tlvkit::ToDer::write_der(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::PRIVATE
        }, 4> ::new(&self.private_explicit), writer)?;
      num_bytes += tlvkit::ToDer::write_der(&self.private_implicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::PRIVATE
          }, 5> ::new), writer)?;
      num_bytes += tlvkit::ToDer::write_der(&self.universal_explicit.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::UNIVERSAL
          }, 16> ::new), writer)?;
      num_bytes += tlvkit::ToDer::write_der(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 6> ::new(&self.universal_implicit), writer)?;
      num_bytes += tlvkit::ToDer::write_der_header(&self.plain, writer)?;
      num_bytes += tlvkit::ToDer::write_der_content(&self.plain, writer)?;
      num_bytes += tlvkit::ToDer::write_der_header(&self.plain_optional, writer)?;
      num_bytes += tlvkit::ToDer::write_der_content(&self.plain_optional, writer)?;
      ::core::result::Result::Ok(num_bytes)
    }
  }
};
