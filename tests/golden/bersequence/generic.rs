struct G<'a, T, U: Clone = u8>
where
    U: Default,
{
    items: Vec<T>,
    one: T,
    other: U,
    plain: u32,
    r: &'a [u8],
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a, T, U: Clone> ::core::convert::TryFrom<tlvkit::Any<'ber>> for G<'a, T, U> where 'ber: 'a, U: Default, Vec<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , U: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, items) = tlvkit::FromBer::from_ber(i)?;
      let (i, one) = tlvkit::FromBer::from_ber(i)?;
      let (i, other) = tlvkit::FromBer::from_ber(i)?;
      let (i, plain) = tlvkit::FromBer::from_ber(i)?;
      let (i, r) = tlvkit::FromBer::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          items, one, other, plain, r
        })
    }
  }
  impl<'ber, 'a, T, U: Clone> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<G<'a, T, U> > where 'ber: 'a, U: Default, Vec<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , U: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber, 'a, T, U: Clone> tlvkit::Tagged for G<'a, T, U> where U: Default {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
