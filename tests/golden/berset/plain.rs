struct Pair {
    x: u32,
    #[tag_implicit(2)]
    y: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Pair {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, x) = <u32 as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, y) = {
        let (i, t) = <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 2> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
        (i, t.into_inner())
      };
      let _ = i;
      ::core::result::Result::Ok(Self {
          x, y
        })
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Pair> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber> tlvkit::Tagged for Pair {
    const TAG: tlvkit::Tag = tlvkit::Tag::Set;
  }
};
