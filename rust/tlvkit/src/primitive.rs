//! What every universal primitive type shares: DER parsing as "split, convert,
//! check", and DER encoding from the content octets.

#[cfg(feature = "std")]
use std::io::Write;

use crate::any::Any;
use crate::error::{Error, ParseResult};
#[cfg(feature = "std")]
use crate::error::{Result, SerializeResult};
#[cfg(feature = "std")]
use crate::header::{Header, Length};
#[cfg(feature = "std")]
use crate::tag::Tag;
use crate::traits::CheckDerConstraints;

/// The content octets of a value of a universal primitive type.
#[cfg(feature = "std")]
pub(crate) trait PrimitiveContent {
    fn content_len(&self) -> Result<usize>;
    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize>;
}

#[cfg(feature = "std")]
pub(crate) fn primitive_header(tag: Tag, len: usize) -> Header {
    Header::from_tag(tag, Length::Definite(len))
}

/// DER parsing of a type that converts from `Any` with BER rules and checks
/// the DER rules separately.
#[inline(always)]
pub(crate) fn der_via_check<'a, T>(bytes: &'a [u8]) -> ParseResult<'a, T>
where
    T: TryFrom<Any<'a>, Error = Error> + CheckDerConstraints,
{
    let (rem, any) = Any::from_der(bytes)?;
    // The DER rules first: they reject BER's other forms (a constructed
    // string, say) before the conversion spends work on them.
    T::check_constraints(&any)?;
    let value = T::try_from(any)?;
    Ok((rem, value))
}

/// `FromDer` and `ToDer` for universal primitive types that have
/// `TryFrom<Any>`, `Tagged`, `CheckDerConstraints` and `PrimitiveContent`.
/// The first argument names the lifetime of the `FromDer` impl.
macro_rules! der_primitive {
    ($lt:lifetime: $($t:ty),+ $(,)?) => {$(
        impl<$lt> $crate::traits::FromDer<$lt> for $t {
            #[inline]
            fn from_der(bytes: &$lt [u8]) -> $crate::error::ParseResult<$lt, Self> {
                $crate::primitive::der_via_check(bytes)
            }
        }

        $crate::primitive::to_der_primitive!($lt: $t);
    )+};
}

// The encoder alone, for the types whose DER parser does the check and the
// conversion in one pass over the content.
macro_rules! to_der_primitive {
    ($lt:lifetime: $($t:ty),+ $(,)?) => {$(
        #[cfg(feature = "std")]
        impl<$lt> $crate::traits::ToDer for $t {
            fn to_der_len(&self) -> $crate::error::Result<usize> {
                let n = $crate::primitive::PrimitiveContent::content_len(self)?;
                let tag = <$t as $crate::traits::Tagged>::TAG;
                Ok($crate::primitive::primitive_header(tag, n).to_der_len()? + n)
            }

            fn write_der_header(
                &self,
                writer: &mut dyn ::std::io::Write,
            ) -> $crate::error::SerializeResult<usize> {
                let n = $crate::primitive::PrimitiveContent::content_len(self)?;
                let tag = <$t as $crate::traits::Tagged>::TAG;
                $crate::primitive::primitive_header(tag, n).write_der_header(writer)
            }

            fn write_der_content(
                &self,
                writer: &mut dyn ::std::io::Write,
            ) -> $crate::error::SerializeResult<usize> {
                $crate::primitive::PrimitiveContent::write_content(self, writer)
            }
        }
    )+};
}

/// `ToStatic` for types that own everything already.
macro_rules! to_static_by_clone {
    ($($t:ty),+ $(,)?) => {$(
        impl $crate::traits::ToStatic for $t {
            type Owned = $t;

            fn to_static(&self) -> $t {
                self.clone()
            }
        }
    )+};
}

pub(crate) use der_primitive;
pub(crate) use to_der_primitive;
pub(crate) use to_static_by_clone;

#[cfg(feature = "std")]
pub(crate) fn write_all(writer: &mut dyn Write, bytes: &[u8]) -> SerializeResult<usize> {
    writer.write_all(bytes)?;
    Ok(bytes.len())
}
