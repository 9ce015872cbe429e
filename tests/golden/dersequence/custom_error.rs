#[error(MyError)]
struct E {
    #[map_err(MyError::Bad)]
    a: u32,
    b: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for E {
    type Error = MyError;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, MyError> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, a) = tlvkit::FromBer::from_ber(i).map_err(| err | err.map(MyError::Bad)).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let (i, b) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a, b
        })
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<E> {
    type Error = MyError;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, MyError> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber> tlvkit::Tagged for E {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber> tlvkit::CheckDerConstraints for E {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_field::<u32>, tlvkit::derive_support::check_field::<u32>,])
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, MyError> for E {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, MyError> {
      let _guard = tlvkit::nesting::enter_parser::<MyError> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<MyError>> {
          let i = any.data;
          let (i, a) = tlvkit::FromDer::from_der(i).map_err(| err | err.map(MyError::Bad))?;
          let (i, b) = tlvkit::FromDer::from_der(i).map_err(tlvkit::nom::Err::convert)?;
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
