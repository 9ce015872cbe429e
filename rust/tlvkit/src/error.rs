use core::convert::Infallible;
use core::fmt;

use crate::tag::{Class, Tag};

/// Result of the library's checks and conversions.
pub type Result<T, E = Error> = core::result::Result<T, E>;

/// Result of a parser: the input left after the element, and the value.
pub type ParseResult<'a, T, E = Error> = ::nom::IResult<&'a [u8], T, E>;

/// Result of DER encoding.
pub type SerializeResult<T> = core::result::Result<T, SerializeError>;

/// A rule of DER that a valid BER encoding broke.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum DerConstraint {
    IndefiniteLength,
    NonMinimalLength,
    NonMinimalInteger,
    InvalidBoolean,
    UnusedBitsNotZero,
    SetNotSorted,
    NonCanonicalTime,
}

/// Why decoding, checking or converting an element failed.
#[derive(Debug, Clone, PartialEq, Eq)]
pub enum Error {
    /// The input ended inside an element.
    Incomplete(::nom::Needed),
    /// Malformed identifier octets.
    InvalidTag,
    /// Malformed length octets, or a length past the input or `usize`.
    InvalidLength,
    UnexpectedTag {
        expected: Option<Tag>,
        actual: Tag,
    },
    UnexpectedClass {
        expected: Option<Class>,
        actual: Class,
    },
    ConstructExpected,
    ConstructUnexpected,
    /// Indefinite length on a primitive element, or an end-of-contents
    /// marker where none may stand.
    IndefiniteLengthUnexpected,
    /// Content octets that no value of the type has.
    InvalidValue,
    IntegerTooLarge,
    IntegerNegative,
    /// Bytes outside the character set of the string type.
    InvalidString,
    InvalidOid,
    InvalidBitString,
    InvalidDateTime,
    /// Bytes left after the one element an encoding must hold.
    TrailingData,
    DerConstraintFailed(DerConstraint),
    /// Raised by a nom combinator used together with this library.
    Nom(::nom::error::ErrorKind),
    // ---- CHOICE and ENUMERATED (choice.rs) ----
    /// No alternative of a CHOICE takes an element with this identifier.
    NoAlternative {
        class: Class,
        constructed: bool,
        tag: Tag,
    },
    /// An ENUMERATED value that is none of the type's values.
    UnknownEnumerated(i128),
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Error::Incomplete(::nom::Needed::Size(n)) => write!(f, "input ends {n} byte(s) early"),
            Error::Incomplete(::nom::Needed::Unknown) => f.write_str("input ends early"),
            Error::InvalidTag => f.write_str("malformed identifier octets"),
            Error::InvalidLength => f.write_str("malformed length octets"),
            Error::UnexpectedTag { expected: Some(e), actual } => {
                write!(f, "unexpected tag {} (expected {})", actual.0, e.0)
            }
            Error::UnexpectedTag { expected: None, actual } => write!(f, "unexpected tag {}", actual.0),
            Error::UnexpectedClass { expected: Some(e), actual } => {
                write!(f, "unexpected class {actual:?} (expected {e:?})")
            }
            Error::UnexpectedClass { expected: None, actual } => write!(f, "unexpected class {actual:?}"),
            Error::ConstructExpected => f.write_str("constructed element expected"),
            Error::ConstructUnexpected => f.write_str("primitive element expected"),
            Error::IndefiniteLengthUnexpected => f.write_str("indefinite length not allowed here"),
            Error::InvalidValue => f.write_str("invalid content octets"),
            Error::IntegerTooLarge => f.write_str("integer does not fit the type"),
            Error::IntegerNegative => f.write_str("negative integer for an unsigned type"),
            Error::InvalidString => f.write_str("invalid characters for the string type"),
            Error::InvalidOid => f.write_str("invalid object identifier"),
            Error::InvalidBitString => f.write_str("invalid bit string"),
            Error::InvalidDateTime => f.write_str("invalid date or time"),
            Error::TrailingData => f.write_str("trailing data after the element"),
            Error::DerConstraintFailed(c) => write!(f, "DER constraint failed: {c:?}"),
            Error::Nom(kind) => write!(f, "parser error: {kind:?}"),
            // ---- CHOICE and ENUMERATED (choice.rs) ----
            Error::NoAlternative { class, constructed, tag } => {
                let form = if *constructed { "constructed" } else { "primitive" };
                write!(f, "no alternative of the CHOICE takes [{class:?} {}] {form}", tag.0)
            }
            Error::UnknownEnumerated(v) => write!(f, "ENUMERATED value {v} is none of the type's values"),
        }
    }
}

impl std::error::Error for Error {}

impl<'a> ::nom::error::ParseError<&'a [u8]> for Error {
    fn from_error_kind(_input: &'a [u8], kind: ::nom::error::ErrorKind) -> Self {
        Error::Nom(kind)
    }

    fn append(_input: &'a [u8], _kind: ::nom::error::ErrorKind, other: Self) -> Self {
        other
    }
}

// Lets a BER conversion (result `Result<_, Error>`) apply `?` to a parser.
// Only this one conversion from `nom::Err` exists, so `?` also fixes the error
// type of a parser call whose type is not written.
impl From<::nom::Err<Error>> for Error {
    fn from(e: ::nom::Err<Error>) -> Self {
        match e {
            ::nom::Err::Incomplete(n) => Error::Incomplete(n),
            ::nom::Err::Error(e) | ::nom::Err::Failure(e) => e,
        }
    }
}

// Lets a parser (result `ParseResult<_, _, E>`) apply `?` to a conversion
// that fails with this library's error, as the DER alias parser does.
impl<E: From<Error>> From<Error> for ::nom::Err<E> {
    fn from(e: Error) -> Self {
        ::nom::Err::Error(e.into())
    }
}

// The wrapped type of an alias over `Any` converts with `Infallible`.
impl From<Infallible> for Error {
    fn from(e: Infallible) -> Self {
        match e {}
    }
}

/// Turns a parser error into a plain error value, as the BER conversions do
/// for every field (`map_err(from_nom_error::<_, Self::Error>)`).
pub fn from_nom_error<E, F>(e: ::nom::Err<E>) -> F
where
    F: From<E> + From<Error>,
{
    match e {
        ::nom::Err::Incomplete(n) => F::from(Error::Incomplete(n)),
        ::nom::Err::Error(e) | ::nom::Err::Failure(e) => F::from(e),
    }
}

/// Why DER encoding failed.
#[derive(Debug)]
pub enum SerializeError {
    /// The value has no DER encoding (indefinite length, a time with a zone
    /// offset, an oversized field ...).
    Encoding(Error),
    Io(std::io::Error),
}

impl fmt::Display for SerializeError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            SerializeError::Encoding(e) => write!(f, "cannot encode: {e}"),
            SerializeError::Io(e) => write!(f, "write failed: {e}"),
        }
    }
}

impl std::error::Error for SerializeError {
    fn source(&self) -> Option<&(dyn std::error::Error + 'static)> {
        match self {
            SerializeError::Encoding(e) => Some(e),
            SerializeError::Io(e) => Some(e),
        }
    }
}

impl From<Error> for SerializeError {
    fn from(e: Error) -> Self {
        SerializeError::Encoding(e)
    }
}

impl From<std::io::Error> for SerializeError {
    fn from(e: std::io::Error) -> Self {
        SerializeError::Io(e)
    }
}

/// A short element inside content whose length is known is malformed, not
/// a reason to wait for more input.
pub(crate) fn inner_error<E: From<Error>>(e: ::nom::Err<E>) -> ::nom::Err<E> {
    match e {
        ::nom::Err::Incomplete(n) => ::nom::Err::Error(Error::Incomplete(n).into()),
        e => e,
    }
}

pub(crate) fn incomplete<T>(needed: usize) -> ParseResult<'static, T> {
    Err(::nom::Err::Incomplete(::nom::Needed::new(needed)))
}

pub(crate) fn fail<'a, T>(e: Error) -> ParseResult<'a, T> {
    Err(::nom::Err::Error(e))
}

#[cfg(test)]
mod tests {
    use super::*;

    #[derive(Debug, PartialEq)]
    enum Custom {
        Asn1(Error),
    }

    impl From<Error> for Custom {
        fn from(e: Error) -> Self {
            Custom::Asn1(e)
        }
    }

    #[test]
    fn from_nom_error_keeps_the_inner_error_and_turns_incomplete_into_a_value() {
        let e: Custom = from_nom_error(::nom::Err::Error(Error::InvalidTag));
        assert_eq!(e, Custom::Asn1(Error::InvalidTag));
        let e: Custom = from_nom_error(::nom::Err::Failure(Error::InvalidLength));
        assert_eq!(e, Custom::Asn1(Error::InvalidLength));
        let e: Custom = from_nom_error::<Error, _>(::nom::Err::Incomplete(::nom::Needed::new(3)));
        assert_eq!(e, Custom::Asn1(Error::Incomplete(::nom::Needed::new(3))));
    }

    #[test]
    fn question_mark_converts_between_plain_and_parser_errors() {
        fn plain() -> Result<()> {
            let r: ParseResult<'static, ()> = fail(Error::InvalidOid);
            r?;
            Ok(())
        }
        fn parser() -> ParseResult<'static, (), Custom> {
            let r: Result<()> = Err(Error::IntegerTooLarge);
            r?;
            Ok((&[], ()))
        }
        assert_eq!(plain(), Err(Error::InvalidOid));
        assert_eq!(parser(), Err(::nom::Err::Error(Custom::Asn1(Error::IntegerTooLarge))));
    }
}
