// Alternatives of Rust's own types, which the runtime may lack: bounded
// under `for<'__x>` on every impl and checked at their types by
// `_field_types`; INTEGER and user types get no bound.
enum Value {
    Int(u32),
    Float(f64),
    #[tag_explicit(1)]
    Key([u8; 4]),
    #[tag_implicit(2)]
    Letter(char),
    Other(Other),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  fn _field_types() where f64: tlvkit::FromDer<'static>, [u8; 4]: tlvkit::FromDer<'static>, char: tlvkit::Tagged, Other: tlvkit::FromDer<'static>, { }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Value where for<'__x> f64: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> [u8; 4]: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if <u32 as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Int(res))
      } else if <f64 as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Float(res))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<[u8; 4], _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Key(t.into_inner()))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 2 {
        let t: tlvkit::TaggedValue::<char, _, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 2> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Letter(t.into_inner()))
      } else if <Other as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Other(res))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl tlvkit::Choice for Value where for<'__x> f64: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> [u8; 4]: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (<u32 as tlvkit::Choice>::can_decode(header)) || (<f64 as tlvkit::Choice>::can_decode(header)) || (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed()) || (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 2) || (<Other as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for Value where for<'__x> f64: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> [u8; 4]: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<Value> where for<'__x> f64: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> [u8; 4]: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints, <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl tlvkit::Choice for tlvkit::derive_support::Box<Value> where for<'__x> f64: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> [u8; 4]: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
  impl<'ber> tlvkit::CheckDerConstraints for Value where for<'__x> f64: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> [u8; 4]: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if <u32 as tlvkit::Choice>::can_decode(header) {
        <u32 as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if <f64 as tlvkit::Choice>::can_decode(header) {
        <f64 as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        <tlvkit::TaggedValue::<[u8; 4], tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 2 {
        <tlvkit::TaggedValue::<char, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 2> as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else if <Other as tlvkit::Choice>::can_decode(header) {
        <Other as tlvkit::CheckDerConstraints>::check_constraints(any)
      } else {
        ::core::result::Result::Err(tlvkit::Error::no_alternative(header))
      }
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Value where for<'__x> f64: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> [u8; 4]: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (_, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      let header = &any.header;
      if <u32 as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Int(res)))
      } else if <f64 as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Float(res)))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 1 &&header.is_constructed() {
        let (rem, t): (_, tlvkit::TaggedValue::<[u8; 4], _, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Key(t.into_inner())))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 2 {
        let (rem, t): (_, tlvkit::TaggedValue::<char, _, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2>) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Letter(t.into_inner())))
      } else if <Other as tlvkit::Choice>::can_decode(header) {
        let (rem, res) = tlvkit::FromDer::from_der(bytes)?;
        ::core::result::Result::Ok((rem, Self::Other(res)))
      } else {
        ::core::result::Result::Err(tlvkit::nom::Err::Error(::core::convert::Into::into(tlvkit::Error::no_alternative(header))))
      }
    }
  }
};
