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
  use tlvkit::Any;
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for CrlReason {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> = TryFrom::try_from(any)?;
      let value = t.into_inner();
      if value == (Self::Unspecified as i128) {
        return Ok(Self::Unspecified);
      }
      if value == (Self::KeyCompromise as i128) {
        return Ok(Self::KeyCompromise);
      }
      if value == (Self::RemoveFromCrl as i128) {
        return Ok(Self::RemoveFromCrl);
      }
      if value == (Self::Negative as i128) {
        return Ok(Self::Negative);
      }
      if value == (Self::Computed as i128) {
        return Ok(Self::Computed);
      }
      Err(tlvkit::Error::UnknownEnumerated(value))
    }
  }
  impl tlvkit::Tagged for CrlReason {
    const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated;
  }
  use tlvkit::CheckDerConstraints;
  impl CheckDerConstraints for CrlReason {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
      <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> as CheckDerConstraints>::check_constraints(any)
    }
  }
  use tlvkit::FromDer;
  impl<'ber> tlvkit::FromDer<'ber> for CrlReason {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
      let (rem, any) = tlvkit::Any::from_der(bytes)?;
      <Self as CheckDerConstraints>::check_constraints(&any)?;
      let value = <Self as TryFrom<Any<'ber>>>::try_from(any)?;
      Ok((rem, value))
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
