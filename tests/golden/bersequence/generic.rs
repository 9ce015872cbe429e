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
      let mut i = any.data;
      let value = Self {
        items: match tlvkit::derive_support::ber_next::<Vec<T> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, one: match tlvkit::derive_support::ber_next::<T> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, other: match tlvkit::derive_support::ber_next::<U> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, plain: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, r: match tlvkit::derive_support::ber_next::< &'_ [u8]> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber, 'a, T, U: Clone> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<G<'a, T, U> > where 'ber: 'a, U: Default, Vec<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , U: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a, T, U: Clone> tlvkit::Tagged for G<'a, T, U> where U: Default {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
