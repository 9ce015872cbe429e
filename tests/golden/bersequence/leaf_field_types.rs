// Fields of Rust's own types, which the runtime may lack: each is bounded
// (`for<'__x>`, assumed in the bodies) and checked under its own span by
// `_field_types`. BOOLEAN/INTEGER types and user types get no bound.
struct S {
    a: u32,
    b: f64,
    #[optional]
    c: Option<[u8; 4]>,
    #[tag_implicit(1)]
    d: char,
    #[tag_explicit(2)]
    e: std::net::Ipv4Addr,
    #[default(0)]
    f: usize,
    g: Other,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  fn _field_types() where f64: tlvkit::Tagged, [u8; 4]: tlvkit::Tagged, char: tlvkit::Tagged, std::net::Ipv4Addr: tlvkit::Tagged, usize: tlvkit::Tagged, { }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for S where for<'__x> f64: tlvkit::FromBer<'__x> , for<'__x> [u8; 4]: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::Choice, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged, for<'__x> std::net::Ipv4Addr: tlvkit::FromBer<'__x> , for<'__x> usize: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::Choice {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, a) = tlvkit::FromBer::from_ber(i)?;
      let (i, b) = tlvkit::FromBer::from_ber(i)?;
      let (i, c) = tlvkit::FromBer::from_ber(i)?;
      let (i, d) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>) = tlvkit::FromBer::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, e) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2>) = tlvkit::FromBer::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, f) = tlvkit::FromBer::from_ber(i)?;
      let f: ::core::option::Option<_> = f;
      let f = f.unwrap_or(0);
      let (i, g) = tlvkit::FromBer::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          a, b, c, d, e, f, g
        })
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<S> where for<'__x> f64: tlvkit::FromBer<'__x> , for<'__x> [u8; 4]: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::Choice, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged, for<'__x> std::net::Ipv4Addr: tlvkit::FromBer<'__x> , for<'__x> usize: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::Choice {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber> tlvkit::Tagged for S {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
