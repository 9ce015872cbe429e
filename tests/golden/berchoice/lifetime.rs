enum GeneralName<'a> {
    #[tag_implicit(2)]
    DnsName(Ia5String<'a>),
    #[tag_explicit(4)]
    DirectoryName(Name<'a>),
    Other(tlvkit::Any<'a>),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for GeneralName<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let header = &any.header;
      if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 2 {
        let t: tlvkit::TaggedValue::<Ia5String<'a> , _, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 2> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::DnsName(t.into_inner()))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 4 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<Name<'a> , _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 4> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::DirectoryName(t.into_inner()))
      } else {
        ::core::result::Result::Ok(Self::Other(any))
      }
    }
  }
  impl<'a> tlvkit::Choice for GeneralName<'a> {
    fn can_decode(_header: &tlvkit::Header) -> bool {
      true
    }
  }
  impl<'ber, 'a> tlvkit::BerDecode<'ber> for GeneralName<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, any) = tlvkit::Any::from_ber(bytes).map_err(tlvkit::nom::Err::convert)?;
      let value = <Self as::core::convert::TryFrom<tlvkit::Any<'ber>>>::try_from(any).map_err(tlvkit::nom::Err::Error)?;
      ::core::result::Result::Ok((rem, value))
    }
  }
  impl<'ber, 'a> tlvkit::BerDecode<'ber> for tlvkit::derive_support::Box<GeneralName<'a> > where 'ber: 'a, <Self as::core::ops::Deref>::Target: tlvkit::BerDecode<'ber, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let (rem, value) = <<Self as::core::ops::Deref>::Target as tlvkit::BerDecode<'ber>>::decode_ber(bytes)?;
      ::core::result::Result::Ok((rem, Self::new(value)))
    }
  }
  impl<'a> tlvkit::Choice for tlvkit::derive_support::Box<GeneralName<'a> > {
    fn can_decode(header: &tlvkit::Header) -> bool {
      <<Self as::core::ops::Deref>::Target as tlvkit::Choice>::can_decode(header)
    }
  }
};
