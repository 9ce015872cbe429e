#[error(MyError)]
struct E {
    #[map_err(MyError::Bad)]
    a: u32,
    #[tag_explicit(1)]
    #[optional]
    b: Option<u32>,
    c: u32,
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
      let (i, b) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
          if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 1>) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let (i, c) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a, b, c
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
};
