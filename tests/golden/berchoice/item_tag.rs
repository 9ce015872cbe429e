#[tag_explicit(PRIVATE 7)]
enum Value {
    Int(u32),
    #[tag_explicit(0)]
    Flag(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Value {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      let any = any.explicit_choice_ber(<Self as tlvkit::Tagged>::TAG)?;
      let header = &any.header;
      if <u32 as tlvkit::Choice>::can_decode(header) {
        let res = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Int(res))
      } else if header.class() == tlvkit::Class::ContextSpecific &&header.tag().0 == 0 &&header.is_constructed() {
        let t: tlvkit::TaggedValue::<bool, _, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> = ::core::convert::TryFrom::try_from(any)?;
        ::core::result::Result::Ok(Self::Flag(t.into_inner()))
      } else {
        ::core::result::Result::Err(::core::convert::Into::into(tlvkit::Error::no_alternative(header)))
      }
    }
  }
  impl tlvkit::Tagged for Value {
    const TAG: tlvkit::Tag = tlvkit::Tag::new(tlvkit::Class::Private, 7).constructed();
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Value> where <Self as::core::ops::Deref>::Target: ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = tlvkit::Error> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
};
