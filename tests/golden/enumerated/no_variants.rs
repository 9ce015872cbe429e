enum Never {}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Never {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> = ::core::convert::TryFrom::try_from(any)?;
      let value = t.into_inner();
      ::core::result::Result::Err(tlvkit::Error::UnknownEnumerated(value))
    }
  }
  impl tlvkit::Tagged for Never {
    const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated;
  }
  impl tlvkit::CheckDerConstraints for Never {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> as tlvkit::CheckDerConstraints>::check_constraints(any)
    }
  }
  impl<'ber> tlvkit::FromDer<'ber> for Never {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
      let (rem, any) = tlvkit::Any::from_der(bytes)?;
      <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any)?;
      ::core::result::Result::Ok((rem, value))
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
