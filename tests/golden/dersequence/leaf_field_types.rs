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
  fn _field_types() where f64: tlvkit::FromDer<'static>, [u8; 4]: tlvkit::FromDer<'static>, char: tlvkit::Tagged, std::net::Ipv4Addr: tlvkit::FromDer<'static>, usize: tlvkit::FromDer<'static>, Other: tlvkit::FromDer<'static>, { }
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for S where for<'__x> f64: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> [u8; 4]: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints, for<'__x> std::net::Ipv4Addr: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> usize: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice {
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
  impl<'ber> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<S> where for<'__x> f64: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> [u8; 4]: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints, for<'__x> std::net::Ipv4Addr: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> usize: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber> tlvkit::Tagged for S {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber> tlvkit::CheckDerConstraints for S where for<'__x> f64: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> [u8; 4]: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints, for<'__x> std::net::Ipv4Addr: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> usize: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let rem = &any.data;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <u32 as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <f64 as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if <[u8; 4] as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <[u8; 4] as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <tlvkit::TaggedValue::<char, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 1> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <tlvkit::TaggedValue::<std::net::Ipv4Addr, tlvkit::Error, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 2> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if <usize as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <usize as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <Other as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      ::core::result::Result::Ok(())
    }
  }
  impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for S where for<'__x> f64: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> [u8; 4]: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice, for<'__x> char: ::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error> + tlvkit::Tagged + tlvkit::CheckDerConstraints, for<'__x> std::net::Ipv4Addr: tlvkit::FromBer<'__x> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints, for<'__x> usize: tlvkit::BerDecode<'__x, Error = tlvkit::Error> + tlvkit::FromDer<'__x> + tlvkit::CheckDerConstraints + tlvkit::Choice {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, a) = tlvkit::FromDer::from_der(i)?;
          let (i, b) = tlvkit::FromDer::from_der(i)?;
          let (i, c) = tlvkit::FromDer::from_der(i)?;
          let (i, d) = {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 1>) = tlvkit::FromDer::from_der(i)?;
            (i, t.into_inner())
          };
          let (i, e) = {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 2>) = tlvkit::FromDer::from_der(i)?;
            (i, t.into_inner())
          };
          let (i, f) = tlvkit::FromDer::from_der(i)?;
          let f: ::core::option::Option<_> = f;
          let f = f.unwrap_or(0);
          let (i, g) = tlvkit::FromDer::from_der(i)?;
          let _ = i;
          ::core::result::Result::Ok(Self {
              a, b, c, d, e, f, g
            })
        }) ();
      match res {
        ::core::result::Result::Ok(value) => ::core::result::Result::Ok((rem, value)), ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => ::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::derive_support::short_content(n).into())), ::core::result::Result::Err(e) => ::core::result::Result::Err(e),
      }
    }
  }
};
