enum CrlReason {
    Unspecified = 0,
    KeyCompromise = 1,
    RemoveFromCrl = 8,
    Negative = -3,
    Computed = 1 << 4,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for CrlReason {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> = ::core::convert::TryFrom::try_from(any)?;
      let value = t.into_inner();
      if value == (Self::Unspecified as i128) {
        return::core::result::Result::Ok(Self::Unspecified);
      }
      if value == (Self::KeyCompromise as i128) {
        return::core::result::Result::Ok(Self::KeyCompromise);
      }
      if value == (Self::RemoveFromCrl as i128) {
        return::core::result::Result::Ok(Self::RemoveFromCrl);
      }
      if value == (Self::Negative as i128) {
        return::core::result::Result::Ok(Self::Negative);
      }
      if value == (Self::Computed as i128) {
        return::core::result::Result::Ok(Self::Computed);
      }::core::result::Result::Err(tlvkit::Error::UnknownEnumerated(value))
    }
  }
  impl tlvkit::Tagged for CrlReason {
    const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated;
  }
  impl tlvkit::CheckDerConstraints for CrlReason {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> as tlvkit::CheckDerConstraints>::check_constraints(any)
    }
  }
  impl<'ber> tlvkit::FromDer<'ber> for CrlReason {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
      let (rem, any) = tlvkit::Any::from_der(bytes)?;
      <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for CrlReason {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::Unspecified => Self::Unspecified as i128, Self::KeyCompromise => Self::KeyCompromise as i128, Self::RemoveFromCrl => Self::RemoveFromCrl as i128, Self::Negative => Self::Negative as i128, Self::Computed => Self::Computed as i128,
          }))
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::Unspecified => Self::Unspecified as i128, Self::KeyCompromise => Self::KeyCompromise as i128, Self::RemoveFromCrl => Self::RemoveFromCrl as i128, Self::Negative => Self::Negative as i128, Self::Computed => Self::Computed as i128,
          }), writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::Unspecified => Self::Unspecified as i128, Self::KeyCompromise => Self::KeyCompromise as i128, Self::RemoveFromCrl => Self::RemoveFromCrl as i128, Self::Negative => Self::Negative as i128, Self::Computed => Self::Computed as i128,
          }), writer)
    }
  }
  impl tlvkit::ToStatic for CrlReason {
    type Owned = CrlReason;
    fn to_static(&self) -> Self::Owned {
      match *self {
        CrlReason::Unspecified => {
          CrlReason::Unspecified
        }
        CrlReason::KeyCompromise => {
          CrlReason::KeyCompromise
        }
        CrlReason::RemoveFromCrl => {
          CrlReason::RemoveFromCrl
        }
        CrlReason::Negative => {
          CrlReason::Negative
        }
        CrlReason::Computed => {
          CrlReason::Computed
        }
      }
    }
  }
};
