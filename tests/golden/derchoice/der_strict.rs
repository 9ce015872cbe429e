// from_der is the DER check, then the conversion: one verdict.
#[der_strict]
enum Value<'a> {
    #[tag_explicit(0)]
    Nested(Inner<'a>),
    Int(u32),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  fn _field_types() where Inner<'static> : tlvkit::FromDer<'static>, { }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Value<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<Inner<'a> , _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Nested(t.into_inner()))
      } else if <u32 as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Int(res))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl<'a> tlvkit::Choice for Value<'a> {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed()) || (<u32 as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber, 'a> tlvkit::BerDecode<'ber> for Value<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber, 'a> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<Value<'a> > where 'ber: 'a, <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl<'a> tlvkit::Choice for tlvkit::derive_support::Box<Value<'a> > {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Value<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.header.check_der()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed() {
        <tlvkit::TaggedValue::<Inner<'a> , tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if <u32 as tlvkit::Choice>::can_decode(header) {
        <u32 as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else {
        ::core::result::Result::Err(tlvkit::Error::no_alternative(header))
      }
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Value<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      <Self as tlvkit::CheckDerConstraints>::check_constraints(&any).map_err(tlvkit::nom::Err::Error).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
};
