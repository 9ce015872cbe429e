#[debug_derive]
struct D {
    a: u32,
}
// ---- expected ----
// debug: {output}
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for D {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      use tlvkit::nom::*;
      any.tag().assert_eq(Self::TAG)?;
      let i = any.data;
      let (i, a) = FromBer::from_ber(i)?;
      let _ = i;
      Ok(Self {
          a
        })
    }
  }
  impl<'ber> tlvkit::Tagged for D {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
