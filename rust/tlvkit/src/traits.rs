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
    message = "`{Self}` has no ASN.1 tag of its own: it implements no `tlvkit::Tagged`",
    note = "the BER decoders take an element by its type's tag; see the table of Rust types for ASN.1 types in the `tlvkit` crate documentation",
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

    // Written with matches rather than `map_err`: every using crate compiles
    // an instance of this per decoded type, and each closure or adapter
    // would be one more.
    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self, Self::Error> {
        let (rem, any) = match Any::from_ber(bytes) {
            Ok(split) => split,
            Err(e) => return Err(::nom::Err::convert(e)),
        };
        // `bytes` stays borrowed while the content is decoded, so where the
        // indefinite elements inside end may be noted for the levels below.
        let _ends = if any.header.length().is_definite() { None } else { crate::any::note_ends(any) };
        match T::try_from(any) {
            Ok(value) => Ok((rem, value)),
            Err(e) => Err(::nom::Err::Error(e)),
        }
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

    /// The whole encoding in a new vector, written in two passes: one
    /// [`der_plan`](Self::der_plan) for the lengths, one
    /// [`write_der_planned`](Self::write_der_planned) that writes with them.
    fn to_der_vec(&self) -> SerializeResult<Vec<u8>> {
        let mut plan = Vec::new();
        let len = self.der_plan(&mut plan)?;
        let mut out = Vec::with_capacity(len);
        let mut lengths = plan.iter();
        self.write_der_planned(&mut lengths, &mut out)?;
        Ok(out)
    }

    /// The length of the whole encoding, like `to_der_len`, noting on the
    /// way the content length and form of every level that plans (`Vec`,
    /// `SetOf`, `TaggedValue`, ...), in the order the levels are written.
    ///
    /// Writing a header needs the length of everything below it; asked
    /// level by level, a chain of d levels computes d(d+1)/2 lengths. With
    /// the plan each is computed once. A type that plans pushes exactly two
    /// entries, its content length and 1 when constructed (0 when
    /// primitive), before those of what it holds, and overrides all three
    /// planned methods; the defaults push and take none, so a type that
    /// does not plan still encodes correctly, with what it holds asked level
    /// by level.
    fn der_plan(&self, plan: &mut Vec<usize>) -> Result<usize> {
        let _ = plan;
        self.to_der_len()
    }

    /// `write_der` with the lengths of a [`der_plan`](Self::der_plan) of the
    /// same value, taken in the same order.
    fn write_der_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let _ = lengths;
        let header = self.write_der_header(writer)?;
        let content = self.write_der_content(writer)?;
        Ok(header + content)
    }

    /// `write_der_content` with the lengths of a plan: takes this value's
    /// own entry, as `write_der_planned` does, so that an implicit tag can
    /// write its own header over the content.
    fn write_der_content_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let _ = lengths;
        self.write_der_content(writer)
    }
}

/// A planning value's two entries of a plan (content length, constructed),
/// or an error when the plan ran out (a type whose planned methods
/// disagree).
#[cfg(feature = "std")]
pub(crate) fn planned(lengths: &mut core::slice::Iter<'_, usize>) -> Result<(usize, bool)> {
    match (lengths.next(), lengths.next()) {
        (Some(&content), Some(&constructed)) => Ok((content, constructed == 1)),
        _ => Err(Error::InvalidLength),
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
#[diagnostic::on_unimplemented(
    message = "`{Self}` has no owned copy: it implements no `tlvkit::ToStatic`",
    note = "see the table of Rust types for ASN.1 types in the `tlvkit` crate documentation"
)]
pub trait ToStatic {
    /// The type with every lifetime `'static`.
    type Owned: 'static;
    /// A copy that owns what `self` borrows.
    fn to_static(&self) -> Self::Owned;
}
