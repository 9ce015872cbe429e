enum E<T> {
    A = 1,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for E<T> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> = ::core::convert::TryFrom::try_from(any)?;
      let value = t.into_inner();
      if value == (Self::A as i128) {
        return::core::result::Result::Ok(Self::A);
      }::core::result::Result::Err(tlvkit::Error::UnknownEnumerated(value))
    }
  }
  impl<T> tlvkit::Tagged for E<T> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated;
  }
  impl<T> tlvkit::CheckDerConstraints for E<T> {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> as tlvkit::CheckDerConstraints>::check_constraints(any)
    }
  }
  impl<'ber, T> tlvkit::FromDer<'ber> for E<T> {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
      let (rem, any) = tlvkit::Any::from_der(bytes)?;
      <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  #[cfg(feature = "std")] impl<T> tlvkit::ToDer for E<T> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::A => Self::A as i128,
          }))
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::A => Self::A as i128,
          }), writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::A => Self::A as i128,
          }), writer)
    }
  }
  impl<T> tlvkit::ToStatic for E<T> {
    type Owned = E< <T as tlvkit::ToStatic>::Owned> ;
    fn to_static(&self) -> Self::Owned {
      match *self {
        E::A => {
          E::A
        }
      }
    }
  }
};
