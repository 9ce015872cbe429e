#[cfg(feature = "std")]
use std::io::Write;

use crate::any::Any;
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, ParseResult, Result};
#[cfg(feature = "std")]
use crate::prelude::*;
use crate::tag::Tag;

/// A type whose encoding always carries the same identifier.
///
/// `TAG` is the whole identifier: class, number, and the form that the
/// type's encoding takes (constructed for SEQUENCE, SET and explicit tags).
/// An alias takes the `TAG` of the type it wraps, class included.
// CHOICE support (choice.rs): the one place an IMPLICIT tag on a CHOICE
// surfaces, since the implicit `TaggedValue` needs its inner type's tag.
#[diagnostic::on_unimplemented(
    message = "`{Self}` has no ASN.1 tag of its own (`tlvkit::Tagged`)",
    note = "an IMPLICIT tag replaces the tag of its type; a CHOICE has none (X.680 31.2.7 forbids IMPLICIT tags on a CHOICE): use tag_explicit"
)]
pub trait Tagged {
    /// The identifier of the type's encoding.
    const TAG: Tag;
}

/// Decoding of one element from BER.
///
/// Never implemented directly: every type that has `BerDecode` has
/// `FromBer<'a, its error>`, and nothing else has `FromBer`. One error type per
/// decoded type is what lets generated code write `FromBer::from_ber(i)?`
/// without naming either type.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot be decoded from BER: it implements no `tlvkit::FromBer`",
    note = "see the table of Rust types for ASN.1 types in the `tlvkit` crate documentation"
)]
pub trait FromBer<'a, E = Error>: Sized {
    /// Decodes one element at the start of `bytes`; returns what follows it
    /// and the value.
    fn from_ber(bytes: &'a [u8]) -> ParseResult<'a, Self, E>;
}

/// BER decoding with the type's own error type.
///
/// Types that are `TryFrom<Any>` and `Tagged` (the primitives, the
/// containers, and every struct a BER derive handles) get it from the blanket
/// impl below; `Any`, `Header` and `Option` implement it themselves.
pub trait BerDecode<'a>: Sized {
    /// The error the decoding fails with.
    type Error: From<Error>;
    /// Decodes one element at the start of `bytes`.
    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self, Self::Error>;
}

impl<'a, T> FromBer<'a, <T as BerDecode<'a>>::Error> for T
where
    T: BerDecode<'a>,
{
    fn from_ber(bytes: &'a [u8]) -> ParseResult<'a, Self, T::Error> {
        T::decode_ber(bytes)
    }
}

// `Tagged` keeps this apart from the special impls: `Any`, `Header` and
// `Option<T>` are not `Tagged` and never can be outside this crate.
impl<'a, T> BerDecode<'a> for T
where
    T: TryFrom<Any<'a>> + Tagged,
    <T as TryFrom<Any<'a>>>::Error: From<Error>,
{
    type Error = <T as TryFrom<Any<'a>>>::Error;

    #[inline]
    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self, Self::Error> {
        // `bytes` stays borrowed while the content is decoded, so the ends
        // that splitting an indefinite length found may serve that decoding.
        let (rem, (any, _ends)) = crate::any::from_ber_noting_ends(bytes).map_err(::nom::Err::convert)?;
        let value = T::try_from(any).map_err(::nom::Err::Error)?;
        Ok((rem, value))
    }
}

/// Decoding of one element from DER.
///
/// There is deliberately no blanket impl: the DER derives write their own
/// `impl FromDer<'ber, E> for S`, which a blanket would collide with.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot be decoded from DER: it implements no `tlvkit::FromDer`",
    note = "see the table of Rust types for ASN.1 types in the `tlvkit` crate documentation"
)]
pub trait FromDer<'a, E = Error>: Sized {
    /// Decodes one element at the start of `bytes`, checking the DER
    /// rules; returns what follows it and the value.
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self, E>;
}

/// The DER rules for a type, checked on an element already split from its
/// input.
///
/// For primitive types the check looks at the encoding, not at which type
/// was meant: a universal element must carry the type's tag, while a
/// non-universal one is taken as a tag around the value (the checks of
/// tagged fields receive the tagged element).
#[diagnostic::on_unimplemented(
    message = "`{Self}` has no DER check: it implements no `tlvkit::CheckDerConstraints`",
    note = "see the table of Rust types for ASN.1 types in the `tlvkit` crate documentation"
)]
pub trait CheckDerConstraints {
    /// `Ok` when `any` meets the DER rules of the type.
    fn check_constraints(any: &Any) -> Result<()>;
}

/// DER encoding. Only with the `std` feature: encoders write to
/// `std::io::Write`.
#[cfg(feature = "std")]
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot be encoded to DER: it implements no `tlvkit::ToDer`",
    note = "see the table of Rust types for ASN.1 types in the `tlvkit` crate documentation"
)]
pub trait ToDer {
    /// The number of octets of the whole encoding.
    fn to_der_len(&self) -> Result<usize>;

    /// Writes the identifier and length octets; returns their number.
    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize>;

    /// Writes the content octets; returns their number.
    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize>;

    /// Writes the whole encoding; returns the number of octets.
    fn write_der(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        let header = self.write_der_header(writer)?;
        let content = self.write_der_content(writer)?;
        Ok(header + content)
    }

    /// The whole encoding in a new vector.
    fn to_der_vec(&self) -> SerializeResult<Vec<u8>> {
        // One allocation of the right size; the length costs far less than
        // the copies of a growing vector.
        let mut out = Vec::with_capacity(self.to_der_len()?);
        self.write_der(&mut out)?;
        Ok(out)
    }
}

/// A borrowed value encodes as the value: the encoders write a tagged field
/// or a choice's alternative as a `TaggedValue` around a reference to it,
/// without copying it.
#[cfg(feature = "std")]
impl<T: ToDer + ?Sized> ToDer for &T {
    fn to_der_len(&self) -> Result<usize> {
        (**self).to_der_len()
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        (**self).write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        (**self).write_der_content(writer)
    }
}

/// A copy that borrows nothing.
///
/// The derive makes `Owned` the same type with every lifetime `'static`, so
/// the library's own types keep their bytes in `Cow` and become owned
/// copies of themselves. The plain borrows `&[u8]` and `&str` become `Cow`s;
/// `Any`, whose content must stay a plain `&[u8]`, is the exception: its
/// copy is leaked, `data.len()` bytes per copy that are never freed (about
/// 280 bytes of memory per certificate through the guide's schema; see
/// [`Any`](crate::Any#owned-copies-leak)), so copy values that contain an
/// `Any` only to keep them, not over and over in a long-running program.
pub trait ToStatic {
    /// The type with every lifetime `'static`.
    type Owned: 'static;
    /// A copy that owns what `self` borrows.
    fn to_static(&self) -> Self::Owned;
}
