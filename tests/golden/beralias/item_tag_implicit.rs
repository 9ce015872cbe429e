// An alias's item tag is put on the wrapped type.
#[tag_implicit(APPLICATION 0)]
struct IpAddress<'a>(&'a [u8]);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for IpAddress<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let res: tlvkit::TaggedValue::< &'a [u8], tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::APPLICATION
      }, 0> = ::core::convert::TryFrom::try_from(any)?;
      ::core::result::Result::Ok(Self(res.into_inner()))
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<IpAddress<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for IpAddress<'a> {
    const TAG: tlvkit::Tag = <tlvkit::TaggedValue::< &'a [u8], tlvkit::Error, tlvkit::Implicit, {
      tlvkit::Class::APPLICATION
    }, 0> as tlvkit::Tagged>::TAG;
  }
};
