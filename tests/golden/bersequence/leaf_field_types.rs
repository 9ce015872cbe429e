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
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let mut i = any.data;
      let value = Self {
        a: match tlvkit::derive_support::ber_next::<u32> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, b: match tlvkit::derive_support::ber_next::<f64> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, c: match tlvkit::derive_support::ber_next::<Option<[u8; 4]> > (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        }, d: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<char, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), e: tlvkit::TaggedValue::into_inner(match tlvkit::derive_support::ber_next::<tlvkit::TaggedValue::<std::net::Ipv4Addr, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 2> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }), f: ::core::option::Option::unwrap_or(match tlvkit::derive_support::ber_next::< ::core::option::Option<usize> > (&mut i) {
            ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
          }, 0), g: match tlvkit::derive_support::ber_next::<Other> (&mut i) {
          ::core::result::Result::Ok(value) => value, ::core::result::Result::Err(e) => return::core::result::Result::Err(e),
        },
      };
      let _ = i;
      ::core::result::Result::Ok(value)
    }
  }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<S> where for<'__x> f64: tlvkit::FromBer<'__x> , for<'__x> [u8; 4]: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::Choice, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged, for<'__x> std::net::Ipv4Addr: tlvkit::FromBer<'__x> , for<'__x> usize: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::Choice {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber> tlvkit::Tagged for S {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
