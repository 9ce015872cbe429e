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
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, items) = <Vec<T> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, one) = <T as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, other) = <U as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, plain) = <u32 as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, r) = < &'_ [u8] as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          items, one, other, plain, r
        })
    }
  }
  impl<'ber, 'a, T, U: Clone> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<G<'a, T, U> > where 'ber: 'a, U: Default, Vec<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , U: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a, T, U: Clone> tlvkit::Tagged for G<'a, T, U> where U: Default, Vec<T>: tlvkit::Tagged, T: tlvkit::Tagged, U: tlvkit::Tagged {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
