#[debug_derive]
#[repr(u8)]
enum E {
    A = 1,
}
// ---- expected ----
// debug: {output}
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for E {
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
  impl tlvkit::Tagged for E {
    const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated;
  }
  impl tlvkit::CheckDerConstraints for E {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> as tlvkit::CheckDerConstraints>::check_constraints(any)
    }
  }
  impl<'ber> tlvkit::FromDer<'ber> for E {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
      let (rem, any) = tlvkit::Any::from_der(bytes)?;
      <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for E {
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
  impl tlvkit::ToStatic for E {
    type Owned = E;
    fn to_static(&self) -> Self::Owned {
      match *self {
        E::A => {
          E::A
        }
      }
    }
  }
};
