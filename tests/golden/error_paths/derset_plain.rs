// derive: DerSet
struct Pair {
    a: u32,
    b: u32,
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
      let (i, a) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("a"))?;
      let (i, b) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("b"))?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a, b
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
  impl<'ber> tlvkit::CheckDerConstraints for Pair {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::<u32>, tlvkit::derive_support::check_field::<u32>,])
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Pair {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, a) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("a"))?;
          let (i, b) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("b"))?;
          let _ = i;
          ::core::result::Result::Ok(Self {
              a, b
            })
        }) ();
      match res {
        ::core::result::Result::Ok(value) => ::core::result::Result::Ok((rem, value)), ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => ::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::derive_support::short_content(n).into())), ::core::result::Result::Err(e) => ::core::result::Result::Err(e),
      }
    }
  }
};
