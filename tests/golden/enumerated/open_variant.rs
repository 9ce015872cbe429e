// The open variant takes every value not listed and encodes the one it
// holds; the listed values are the discriminants as the repr type has them.
#[repr(u32)]
enum ResultCode {
    Success = 0,
    Busy = 0x33,
    Big = 1 << 31,
    Other(u32),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for ResultCode {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> = ::core::convert::TryFrom::try_from(any)?;
      let value = t.into_inner();
      if value == ({
          const __DISCRIMINANT: u32 = 0;
          __DISCRIMINANT as i128
        }) {
        return::core::result::Result::Ok(Self::Success);
      }
      if value == ({
          const __DISCRIMINANT: u32 = 0x33;
          __DISCRIMINANT as i128
        }) {
        return::core::result::Result::Ok(Self::Busy);
      }
      if value == ({
          const __DISCRIMINANT: u32 = 1 <<31;
          __DISCRIMINANT as i128
        }) {
        return::core::result::Result::Ok(Self::Big);
      }
      match <u32 as::core::convert::TryFrom<i128>>::try_from(value) {
        ::core::result::Result::Ok(v) => ::core::result::Result::Ok(Self::Other(v)), ::core::result::Result::Err(_) => ::core::result::Result::Err(tlvkit::Error::UnknownEnumerated(value)),
      }
    }
  }
  impl tlvkit::Tagged for ResultCode {
    const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated;
  }
  impl tlvkit::CheckDerConstraints for ResultCode {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 10> as tlvkit::CheckDerConstraints>::check_constraints(any)
    }
  }
  impl<'ber> tlvkit::FromDer<'ber> for ResultCode {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
      let (rem, any) = tlvkit::Any::from_der(bytes)?;
      <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for ResultCode {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
      tlvkit::ToDer::to_der_len(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::Success => {
              const __DISCRIMINANT: u32 = 0;
              __DISCRIMINANT as i128
            }, Self::Busy => {
              const __DISCRIMINANT: u32 = 0x33;
              __DISCRIMINANT as i128
            }, Self::Big => {
              const __DISCRIMINANT: u32 = 1 <<31;
              __DISCRIMINANT as i128
            }, Self::Other(v) => v as i128,
          }))
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_header(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::Success => {
              const __DISCRIMINANT: u32 = 0;
              __DISCRIMINANT as i128
            }, Self::Busy => {
              const __DISCRIMINANT: u32 = 0x33;
              __DISCRIMINANT as i128
            }, Self::Big => {
              const __DISCRIMINANT: u32 = 1 <<31;
              __DISCRIMINANT as i128
            }, Self::Other(v) => v as i128,
          }), writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
      tlvkit::ToDer::write_der_content(&tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 10> ::new(match *self {
            Self::Success => {
              const __DISCRIMINANT: u32 = 0;
              __DISCRIMINANT as i128
            }, Self::Busy => {
              const __DISCRIMINANT: u32 = 0x33;
              __DISCRIMINANT as i128
            }, Self::Big => {
              const __DISCRIMINANT: u32 = 1 <<31;
              __DISCRIMINANT as i128
            }, Self::Other(v) => v as i128,
          }), writer)
    }
  }
  impl tlvkit::ToStatic for ResultCode {
    type Owned = ResultCode;
    fn to_static(&self) -> Self::Owned {
      match *self {
        ResultCode::Success => {
          ResultCode::Success
        }
        ResultCode::Busy => {
          ResultCode::Busy
        }
        ResultCode::Big => {
          ResultCode::Big
        }
        ResultCode::Other(ref __binding_0,) => {
          let _0 = __binding_0.to_static();
          ResultCode::Other(_0,)
        }
      }
    }
  }
};
