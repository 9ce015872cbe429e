struct S<'a>(tlvkit::Any<'a>);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, 'a> TryFrom<Any<'ber>> for S<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let res = TryFrom::try_from(any)?;
      Ok(Self(res))
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for S<'a> {
    const TAG: tlvkit::Tag = <tlvkit::Any<'a> as tlvkit::Tagged>::TAG;
  }
};
