struct G<T> {
    a: T,
    b: Option<T>,
    c: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for G<T> where T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , Option<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, a) = <T as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, b) = <Option<T> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, c) = <u32 as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a, b, c
        })
    }
  }
  impl<'ber, T> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<G<T> > where T: ::core::convert::TryFrom<tlvkit::Any<'ber>> , Option<T>: ::core::convert::TryFrom<tlvkit::Any<'ber>> {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, T> tlvkit::Tagged for G<T> where T: tlvkit::Tagged, Option<T>: tlvkit::Tagged {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, T> tlvkit::CheckDerConstraints for G<T> where T: tlvkit::CheckDerConstraints, Option<T>: tlvkit::CheckDerConstraints {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::<T>, tlvkit::derive_support::check_choice_field::<T>, tlvkit::derive_support::check_field::<u32>,])
    }
  }
  impl<'ber, T> tlvkit::FromDer<'ber, tlvkit::Error> for G<T> where T: tlvkit::FromDer<'ber, tlvkit::Error> , Option<T>: tlvkit::FromDer<'ber, tlvkit::Error> {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::derive_support::der_element(bytes, <Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, a) = tlvkit::derive_support::der_field::<T> (i)?;
      let (i, b) = tlvkit::derive_support::der_field::<Option<T> > (i)?;
      let (i, c) = tlvkit::derive_support::der_field::<u32> (i)?;
      let _ = i;
      ::core::result::Result::Ok((rem, Self {
            a, b, c
          }))
    }
  }
};
