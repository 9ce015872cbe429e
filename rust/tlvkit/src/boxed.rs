//! `Box<T>`: the value of `T` behind a pointer, so that a type can contain
//! itself (`not [2] Filter` in an LDAP `Filter`). Every impl forwards to
//! `T`'s, method by method, so that a box changes nothing in the encoding,
//! the checks or the errors.
//!
//! Two hooks cannot take a box. `TryFrom<Any>` for `Box<T>` is a foreign
//! trait on a fundamental type over a bare parameter, which the orphan rule
//! forbids (E0210); and `BerDecode` (hence `FromBer`) and `Choice` have
//! blanket impls over every `TryFrom<Any> + Tagged` (and every `Tagged`)
//! type, which another impl for `Box<T>` would overlap, since a downstream
//! crate may implement `TryFrom<Any>` and `Tagged` for `Box<Its>`. A boxed
//! `Tagged` type is `Choice` through that blanket. BER decoding of a box
//! needs `BerDecode` to lose its blanket impl, or impls for `Box<S>` in the
//! crate that defines `S`, where coherence sees that nothing else applies:
//! `TryFrom<Any>` for a box of a `Tagged` type (the blanket then gives
//! `BerDecode`), `BerDecode` and `Choice` for a box of a CHOICE. The
//! container derives write the first.

#[cfg(feature = "std")]
use std::io::Write;

use crate::any::Any;
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{ParseResult, Result};
use crate::prelude::*;
#[cfg(feature = "std")]
use crate::traits::ToDer;
use crate::traits::{CheckDerConstraints, FromDer, Tagged, ToStatic};

impl<T: Tagged + ?Sized> Tagged for Box<T> {
    const TAG: crate::tag::Tag = T::TAG;
}

impl<'a, T, E> FromDer<'a, E> for Box<T>
where
    T: FromDer<'a, E>,
{
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self, E> {
        let (rem, value) = T::from_der(bytes)?;
        Ok((rem, Box::new(value)))
    }
}

impl<T: CheckDerConstraints + ?Sized> CheckDerConstraints for Box<T> {
    fn check_constraints(any: &Any) -> Result<()> {
        T::check_constraints(any)
    }
}

#[cfg(feature = "std")]
impl<T: ToDer + ?Sized> ToDer for Box<T> {
    fn to_der_len(&self) -> Result<usize> {
        (**self).to_der_len()
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        (**self).write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        (**self).write_der_content(writer)
    }

    // The provided methods too: a type may write its whole encoding in one
    // pass rather than header then content.
    fn write_der(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        (**self).write_der(writer)
    }

    fn to_der_vec(&self) -> SerializeResult<Vec<u8>> {
        (**self).to_der_vec()
    }

    fn der_plan(&self, plan: &mut Vec<usize>) -> Result<usize> {
        (**self).der_plan(plan)
    }

    fn write_der_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        (**self).write_der_planned(lengths, writer)
    }

    fn write_der_content_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        (**self).write_der_content_planned(lengths, writer)
    }
}

impl<T: ToStatic> ToStatic for Box<T> {
    type Owned = Box<T::Owned>;

    fn to_static(&self) -> Self::Owned {
        Box::new((**self).to_static())
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::error::{DerConstraint, Error};
    use crate::tag::Class;
    use crate::tagged::{Explicit, TaggedValue};

    type Ctx2<T> = TaggedValue<T, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 2>;

    // A box decodes, checks and fails exactly as the value inside does.
    fn same_as_unboxed<'a, T>(name: &str, bytes: &'a [u8])
    where
        T: FromDer<'a> + CheckDerConstraints + core::fmt::Debug + PartialEq,
    {
        let boxed = Box::<T>::from_der(bytes).map(|(r, v)| (r, *v)).map_err(Error::from);
        assert_eq!(boxed, T::from_der(bytes).map_err(Error::from), "{name}");
        if let Ok((_, any)) = Any::from_der(bytes) {
            assert_eq!(Box::<T>::check_constraints(&any), T::check_constraints(&any), "{name}");
        }
    }

    #[test]
    fn a_box_decodes_and_checks_as_its_value() {
        same_as_unboxed::<u32>("integer", &[0x02, 0x01, 0x05, 0xff]);
        same_as_unboxed::<u32>("non-minimal integer", &[0x02, 0x02, 0x00, 0x05]);
        same_as_unboxed::<Option<u32>>("absent", &[0x01, 0x01, 0xff]);
        same_as_unboxed::<Vec<bool>>("sequence of", &[0x30, 0x03, 0x01, 0x01, 0xff]);
        same_as_unboxed::<Vec<bool>>("bad element", &[0x30, 0x03, 0x01, 0x01, 0x01]);
        assert_eq!(
            Box::<u32>::from_der(&[0x02, 0x02, 0x00, 0x05]).map_err(Error::from).err(),
            Some(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger))
        );
    }

    #[test]
    fn boxes_nest_in_options_tags_and_sequences() {
        let bytes = [0xa2, 0x08, 0x30, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x02];
        let (rem, v) = Option::<Box<Ctx2<Box<Vec<Box<u8>>>>>>::from_der(&bytes).unwrap();
        assert!(rem.is_empty());
        let v = v.unwrap();
        assert_eq!(**v.inner(), vec![Box::new(1), Box::new(2)]);
        assert_eq!(v.to_der_vec().unwrap(), bytes);
        assert_eq!(v.to_der_len(), Ok(bytes.len()));
        assert_eq!(<Box<Ctx2<u8>> as Tagged>::TAG, <Ctx2<u8> as Tagged>::TAG);
        let owned: Box<Vec<Box<u8>>> = Box::new(vec![Box::new(7u8)]).to_static();
        assert_eq!(owned.to_der_vec().unwrap(), [0x30, 0x03, 0x02, 0x01, 0x07]);
        // Another tag: absent, and nothing consumed.
        let (rem, v) = Option::<Box<Ctx2<u8>>>::from_der(&[0xa3, 0x03, 0x02, 0x01, 0x01]).unwrap();
        assert_eq!((rem.len(), v.is_none()), (5, true));
    }
}
