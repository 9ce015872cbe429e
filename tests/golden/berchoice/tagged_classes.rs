enum Tagged {
    #[tag_explicit(0)]
    Ctx(u32),
    #[tag_implicit(APPLICATION 1)]
    App(bool),
    #[tag_explicit(private 0x10)]
    Private(Time),
    #[tag_implicit(Universal 65535)]
    Universal(Null),
    Plain(u32),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Tagged {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<u32, _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Ctx(t.into_inner()))
      } else if header.class() == tlvkit::Class::Application &&header.tag().0 == 1 {
        let t: tlvkit::TaggedValue::<bool, _, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 1> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::App(t.into_inner()))
      } else if header.class() == tlvkit::Class::Private &&header.tag().0 == 16 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<Time, _, tlvkit::Explicit, {
          tlvkit::Class::PRIVATE
        }, 16> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Private(t.into_inner()))
      } else if header.class() == tlvkit::Class::Universal &&header.tag().0 == 65535 {
        let t: tlvkit::TaggedValue::<Null, _, tlvkit::Implicit, {
          tlvkit::Class::UNIVERSAL
        }, 65535> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Universal(t.into_inner()))
      } else if <u32 as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Plain(res))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl tlvkit::Choice for Tagged {
    fn can_decode(header: &tlvkit::Header) -> bool {
      (header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed()) || (header.class() == tlvkit::Class::Application &&header.tag().0 == 1) || (header.class() == tlvkit::Class::Private &&header.tag().0 == 16 &&header.is_constructed()) || (header.class() == tlvkit::Class::Universal &&header.tag().0 == 65535) || (<u32 as tlvkit::Choice>::can_decode(header))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for Tagged {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<Tagged> where <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl tlvkit::Choice for tlvkit::derive_support::Box<Tagged> {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
};
