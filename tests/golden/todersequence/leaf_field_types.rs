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
  #[cfg(feature = "std")] fn _field_types() where f64: tlvkit::ToDer, [u8; 4]: tlvkit::ToDer, char: tlvkit::ToDer, std::net::Ipv4Addr: tlvkit::ToDer, usize: tlvkit::ToDer, Other: tlvkit::ToDer, { }
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for S where for<'__x> f64: tlvkit::ToDer, for<'__x> [u8; 4]: tlvkit::ToDer, for<'__x> char: tlvkit::ToDer, for<'__x> std::net::Ipv4Addr: tlvkit::ToDer, for<'__x> usize: tlvkit::ToDer {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.a)?;
      total_len += pass.field(&self.b)?;
      total_len += pass.field(&self.c)?;
      total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 1> ::new(&self.d))?;
      total_len += pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 2> ::new(&self.e))?;
      if <usize as::core::cmp::PartialEq>::ne(&self.f, &(0)) {
        total_len += pass.field(&self.f)?;
      }
      total_len += pass.field(&self.g)?;
      ::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for S where for<'__x> f64: tlvkit::ToDer, for<'__x> [u8; 4]: tlvkit::ToDer, for<'__x> char: tlvkit::ToDer, for<'__x> std::net::Ipv4Addr: tlvkit::ToDer, for<'__x> usize: tlvkit::ToDer {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Sequence));
  }
};
