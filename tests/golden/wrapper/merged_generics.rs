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
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::ber_next::<Any<'_> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, b: match tlvkit::derive_support::ber_next::<T> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber, 'a, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<S<'a, T> > where 'ber: 'a, T: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a, T> tlvkit::Tagged for S<'a, T> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
