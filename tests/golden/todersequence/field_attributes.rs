// The tag and the default shape the encoder, map_err does not; an error
// attribute in any form is recorded and never read.
#[error = whatever]
struct S {
    #[tag_explicit(APPLICATION 2)]
    #[optional]
    a: Option<u32>,
    #[default(3)]
    #[map_err(E::from)]
    b: u32,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl tlvkit::derive_support::DerFields for S {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      let mut total_len = 0;
      total_len += pass.field(&self.a.as_ref().map(tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::APPLICATION
          }, 2> ::new))?;
      if <u32 as::core::cmp::PartialEq>::ne(&self.b, &(3)) {
        total_len += pass.field(&self.b)?;
      }::core::result::Result::Ok(total_len)
    }
  }
  #[cfg(feature = "std")] impl tlvkit::ToDer for S {
    tlvkit::__to_der_by_fields!(tlvkit::derive_support::Frame::tag(tlvkit::Tag::Sequence));
  }
};
