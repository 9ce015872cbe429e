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
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for E {
    type Error = MyError;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, MyError> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, a) = FromBer::from_ber(i).map_err(| err | err.map(MyError::Bad)).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let (i, b) = {
        if i.is_empty() {
          (i, None)
        } else {
          let (_, header): (_, tlvkit::Header) = FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
          if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 1>) = FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
            (i, Some(t.into_inner()))
          } else {
            (i, None)
          }
        }
      };
      let (i, c) = FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let _ = i;
      Ok(Self {
          a, b, c
        })
    }
  }
  impl<'ber> tlvkit::Tagged for E {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
