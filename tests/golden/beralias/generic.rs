struct S<T>(T);
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  use tlvkit::{
    Any, FromBer
  };
  use core::convert::TryFrom;
  impl<'ber, T> TryFrom<Any<'ber>> for S<T> where T: TryFrom<Any<'ber>> {
    type Error = tlvkit::Error;
    fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let res = TryFrom::try_from(any)?;
      Ok(Self(res))
    }
  }
  impl<'ber, T> tlvkit::Tagged for S<T> where T: tlvkit::Tagged {
    const TAG: tlvkit::Tag = <T as tlvkit::Tagged>::TAG;
  }
};
