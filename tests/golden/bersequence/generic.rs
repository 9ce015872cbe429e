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
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, 'a, T, U: Clone> TryFrom<Any<'ber>> for G<'a, T, U> where 'ber: 'a, U: Default, Vec<T>: TryFrom<Any<'ber>> , T: TryFrom<Any<'ber>> , U: TryFrom<Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, items) = FromBer::from_ber(i)?;
      let (i, one) = FromBer::from_ber(i)?;
      let (i, other) = FromBer::from_ber(i)?;
      let (i, plain) = FromBer::from_ber(i)?;
      let (i, r) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          items, one, other, plain, r
        })
    }
  }
  impl<'ber, 'a, T, U: Clone> tlvkit::Tagged for G<'a, T, U> where U: Default, Vec<T>: tlvkit::Tagged, T: tlvkit::Tagged, U: tlvkit::Tagged {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
