//! OPTIONAL elements: `Option<T>` is `None`, and consumes nothing, when no
//! input is left or `T` does not take the next element's identifier
//! (`Choice`: another class or number than `T`'s tag, or none of a CHOICE's
//! alternatives'). `Option<Any>` is `None` only at the end of the input.
//!
//! Presence goes by class and number alone: an element of `T`'s class and
//! number in the wrong form is `T` encoded wrongly, and `T`'s decoder
//! reports it, rather than an absent value followed by a stray element.

#[cfg(feature = "std")]
use std::io::Write;

#[cfg(feature = "std")]
use crate::prelude::*;

use crate::any::Any;
// CHOICE support (choice.rs): presence asks the type.
use crate::choice::Choice;
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, ParseResult, Result};
use crate::header::{parse_header, Rules};
#[cfg(feature = "std")]
use crate::traits::ToDer;
use crate::traits::{BerDecode, CheckDerConstraints, FromDer, ToStatic};

#[inline]
fn next_is<T: Choice>(bytes: &[u8], rules: Rules) -> core::result::Result<bool, ::nom::Err<Error>> {
    if bytes.is_empty() {
        return Ok(false);
    }
    let (_, header) = parse_header(bytes, rules)?;
    Ok(T::can_decode(&header))
}

impl<'a, T> BerDecode<'a> for Option<T>
where
    T: BerDecode<'a> + Choice,
{
    type Error = T::Error;

    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self, T::Error> {
        if !next_is::<T>(bytes, Rules::Ber).map_err(::nom::Err::convert)? {
            return Ok((bytes, None));
        }
        let (rem, value) = T::decode_ber(bytes)?;
        Ok((rem, Some(value)))
    }
}

impl<'a, T, E> FromDer<'a, E> for Option<T>
where
    T: FromDer<'a, E> + Choice,
    E: From<Error>,
{
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self, E> {
        if !next_is::<T>(bytes, Rules::Der).map_err(::nom::Err::convert)? {
            return Ok((bytes, None));
        }
        let (rem, value) = T::from_der(bytes)?;
        Ok((rem, Some(value)))
    }
}

impl<'a> BerDecode<'a> for Option<Any<'a>> {
    type Error = Error;

    #[inline]
    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        if bytes.is_empty() {
            return Ok((bytes, None));
        }
        let (rem, any) = Any::from_ber(bytes)?;
        Ok((rem, Some(any)))
    }
}

// Inlined where used: a call would hand the element back through memory.
impl<'a> FromDer<'a> for Option<Any<'a>> {
    #[inline]
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        if bytes.is_empty() {
            return Ok((bytes, None));
        }
        let (rem, any) = Any::from_der(bytes)?;
        Ok((rem, Some(any)))
    }
}

impl<T> CheckDerConstraints for Option<T>
where
    T: CheckDerConstraints + Choice,
{
    /// An element with another tag stands for some later component, not for
    /// this one; it is not checked here.
    fn check_constraints(any: &Any) -> Result<()> {
        if T::can_decode(&any.header) {
            T::check_constraints(any)
        } else {
            Ok(())
        }
    }
}

impl CheckDerConstraints for Option<Any<'_>> {
    fn check_constraints(any: &Any) -> Result<()> {
        Any::check_constraints(any)
    }
}

/// An absent value writes nothing.
#[cfg(feature = "std")]
impl<T: ToDer> ToDer for Option<T> {
    fn to_der_len(&self) -> Result<usize> {
        self.as_ref().map_or(Ok(0), T::to_der_len)
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        self.as_ref().map_or(Ok(0), |v| v.write_der_header(writer))
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        self.as_ref().map_or(Ok(0), |v| v.write_der_content(writer))
    }

    fn der_plan(&self, plan: &mut Vec<usize>) -> Result<usize> {
        self.as_ref().map_or(Ok(0), |v| v.der_plan(plan))
    }

    fn write_der_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        self.as_ref().map_or(Ok(0), |v| v.write_der_planned(lengths, writer))
    }

    fn write_der_content_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        self.as_ref().map_or(Ok(0), |v| v.write_der_content_planned(lengths, writer))
    }
}

impl<T: ToStatic> ToStatic for Option<T> {
    type Owned = Option<T::Owned>;

    fn to_static(&self) -> Self::Owned {
        self.as_ref().map(T::to_static)
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::FromBer;

    #[test]
    fn absent_elements_consume_nothing() {
        let int_then_bool = [0x02, 0x01, 0x05, 0x01, 0x01, 0xff];
        let cases: &[(&str, &[u8], Option<u32>, usize)] = &[
            ("present", &int_then_bool, Some(5), 3),
            ("other tag", &int_then_bool[3..], None, 3),
            ("no input", &[], None, 0),
        ];
        for (name, bytes, value, rem) in cases {
            let (r, v) = Option::<u32>::from_ber(bytes).unwrap();
            assert_eq!((v, r.len()), (*value, *rem), "BER {name}");
            let (r, v) = Option::<u32>::from_der(bytes).unwrap();
            assert_eq!((v, r.len()), (*value, *rem), "DER {name}");
        }
    }

    #[test]
    fn a_present_but_broken_element_is_an_error_not_absence() {
        // INTEGER with a non-minimal length: fine for BER, an error for DER.
        let bytes = [0x02, 0x81, 0x01, 0x05];
        assert_eq!(Option::<u32>::from_ber(&bytes).unwrap().1, Some(5));
        assert!(Option::<u32>::from_der(&bytes).is_err());
        assert!(Option::<u32>::from_ber(&[0x02, 0x02, 0x05]).is_err());
    }

    #[test]
    fn optional_any_takes_whatever_comes_next() {
        let (rem, v) = Option::<Any>::from_der(&[0x05, 0x00]).unwrap();
        assert_eq!((rem.len(), v.map(|a| a.tag())), (0, Some(crate::Tag::Null)));
        assert_eq!(Option::<Any>::from_ber(&[]).unwrap().1, None);
    }

    #[test]
    fn absent_values_encode_to_nothing() {
        assert_eq!(None::<u32>.to_der_vec().unwrap(), []);
        assert_eq!(None::<u32>.to_der_len(), Ok(0));
        assert_eq!(Some(5u32).to_der_vec().unwrap(), [0x02, 0x01, 0x05]);
    }
}
