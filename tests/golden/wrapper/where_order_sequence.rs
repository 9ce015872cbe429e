// derive: BerSequence
struct S<T>
where
    T: Clone,
{
    a: Vec<T>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for S<T> where T: Clone, Vec<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, a) = <Vec<T> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a
        })
    }
  }
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<S<T> > where T: Clone, Vec<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> , T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, T> tlvkit::Tagged for S<T> where T: Clone, Vec<T>: tlvkit::Tagged, T: tlvkit::Tagged {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
