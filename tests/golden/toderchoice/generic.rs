enum Either<T: Clone, U = u8>
where
    U: Copy,
{
    #[tag_explicit(0)]
    Left(T),
    Right(Vec<U>),
    Fixed(bool),
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  #[cfg(feature = "std")] impl<T: Clone, U> tlvkit::derive_support::DerFields for Either<T, U> where U: Copy, T: tlvkit::ToDer, Vec<U> : tlvkit::ToDer, U: tlvkit::ToDer {
    fn der_fields<__P: tlvkit::derive_support::Pass> (&self, pass: &mut __P) -> ::core::result::Result<usize, __P::Error> {
      match *self {
        Self::Left(ref __binding_0) => pass.field(&tlvkit::TaggedValue::<_, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> ::new(__binding_0)), Self::Right(ref __binding_0) => pass.field(__binding_0), Self::Fixed(ref __binding_0) => pass.field(__binding_0),
      }
    }
  }
  #[cfg(feature = "std")] impl<T: Clone, U> tlvkit::ToDer for Either<T, U> where U: Copy, T: tlvkit::ToDer, Vec<U> : tlvkit::ToDer, U: tlvkit::ToDer {
    tlvkit::__to_der_by_fields!();
  }
};
