// map_err without an error attribute: the field converts its error and
// then into Self::Error.
struct E {
    #[map_err(MyErr::from)]
    a: u32,
    b: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for E {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, a) = FromBer::from_ber(i).map_err(| err | err.map(MyErr::from)).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
      let (i, b) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          a, b
        })
    }
  }
  impl<'ber> tlvkit::Tagged for E {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
