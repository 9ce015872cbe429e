// derive: BerSequence
// The request's <'ber> comes first, then the item's own parameters.
struct S<'a, T> {
    a: Any<'a>,
    b: T,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for S<'a, T> where 'ber: 'a, T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, a) = tlvkit::FromBer::from_ber(i)?;
      let (i, b) = tlvkit::FromBer::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a, b
        })
    }
  }
  impl<'ber, 'a, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<S<'a, T> > where 'ber: 'a, T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber, 'a, T> tlvkit::Tagged for S<'a, T> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
