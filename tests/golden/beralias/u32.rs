struct S(u32);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber> TryFrom<Any<'ber>> for S {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let res = TryFrom::try_from(any)?;
      Ok(Self(res))
    }
  }
  impl<'ber> tlvkit::Tagged for S {
    const TAG: tlvkit::Tag = <u32 as tlvkit::Tagged>::TAG;
  }
};
