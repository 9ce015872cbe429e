enum Never {}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for Never {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> = TryFrom::try_from(any)?;
      let value = t.into_inner();
      Err(tlvkit::Error::UnknownEnumerated(value))
    }
  }
  impl tlvkit::Tagged for Never {
    const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated;
  }
  use tlvkit::CheckDerConstraints;
  impl CheckDerConstraints for Never {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> as CheckDerConstraints>::check_constraints(any)
    }
  }
  use tlvkit::FromDer;
  impl<'ber> tlvkit::FromDer<'ber> for Never {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
      let (rem, any) = tlvkit::Any::from_der(bytes)?;
      <Self as CheckDerConstraints>::check_constraints(&any)?;
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any)?;
      Ok((rem, value))
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for Never {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self { }))
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self { }), writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self { }), writer)
    }
  }
  impl tlvkit::ToStatic for Never {
    type Owned = Never;
    fn to_static(&self) -> Self::Owned {
      match *self { }
    }
  }
};
