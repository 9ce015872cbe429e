use core::convert::Infallible;
use core::fmt;

use crate::tag::Tag;

/// Result of the library's checks and conversions.
pub type Result<T, E = Error> = core::result::Result<T, E>;

/// Result of a parser: the input left after the element, and the value.
pub type ParseResult<'a, T, E = Error> = ::nom::IResult<&'a [u8], T, E>;

/// Result of DER encoding.
#[cfg(feature = "std")]
pub type SerializeResult<T> = core::result::Result<T, SerializeError>;

/// A rule of DER that a valid BER encoding broke.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum DerConstraint {
    /// An indefinite length (X.690 10.1).
    IndefiniteLength,
    /// Length octets longer than needed (X.690 10.1).
    NonMinimalLength,
    /// An INTEGER with a redundant first octet (X.690 8.3.2).
    NonMinimalInteger,
    /// A BOOLEAN true other than 0xFF (X.690 11.1).
    InvalidBoolean,
    /// A BIT STRING whose unused bits are not zero (X.690 11.2.1).
    UnusedBitsNotZero,
    /// SET OF elements out of order (X.690 11.6).
    SetNotSorted,
    /// A time not in the one form DER allows (X.690 11.7, 11.8).
    NonCanonicalTime,
    /// A string in constructed form (X.690 10.2).
    ConstructedString,
    /// A component equal to its DEFAULT value written out (X.690 11.5).
    DefaultEncoded,
    /// A REAL not in the one form DER allows (X.690 11.3).
    NonCanonicalReal,
}

impl DerConstraint {
    fn text(self) -> &'static str {
        match self {
            DerConstraint::IndefiniteLength => "indefinite length",
            DerConstraint::NonMinimalLength => "length octets longer than needed",
            DerConstraint::NonMinimalInteger => "INTEGER with a redundant leading octet",
            DerConstraint::InvalidBoolean => "BOOLEAN true other than 0xFF",
            DerConstraint::UnusedBitsNotZero => "BIT STRING unused bits not zero",
            DerConstraint::SetNotSorted => "SET OF elements not in DER order",
            DerConstraint::NonCanonicalTime => "time not in its DER form",
            DerConstraint::ConstructedString => "string in constructed form",
            DerConstraint::DefaultEncoded => "component equal to its DEFAULT value encoded",
            DerConstraint::NonCanonicalReal => "REAL not in its DER form",
        }
    }
}

impl fmt::Display for DerConstraint {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(self.text())
    }
}

/// Why decoding, checking or converting an element failed.
#[derive(Debug, Clone, PartialEq, Eq)]
pub enum Error {
    /// The input ended inside an element: it was cut short.
    Incomplete(::nom::Needed),
    /// A component that the type requires is missing: the content of the
    /// element that holds it, whose length is known, ends where it should
    /// start. (Not a cut input, which is [`Error::Incomplete`].) Without
    /// `std` this reads as `PastParentEnd(1)`: telling the two apart needs
    /// a thread-local note.
    MissingComponent,
    /// An element, its header or its content, runs this many octets past
    /// the end of the content of known length that holds it.
    PastParentEnd(usize),
    /// Malformed identifier octets.
    InvalidTag,
    /// Malformed length octets, or a length past the input or `usize`.
    InvalidLength,
    /// An identifier other than the one the type expects: another class,
    /// another number, or the primitive form where the constructed one is
    /// needed (and the other way round).
    UnexpectedTag {
        /// The tag the type expects, when there is exactly one.
        expected: Option<Tag>,
        /// The identifier found.
        actual: Tag,
    },
    /// A string in BER's constructed form met by a borrowing Rust type
    /// (`&[u8]` for OCTET STRING, `&str` for UTF8String), which can only
    /// hold one run of content octets; the message names the types that
    /// can hold the joined segments.
    ConstructedStringBorrowed {
        /// The string's identifier.
        tag: Tag,
    },
    /// Constructed strings nested past the limit the library sets.
    NestingTooDeep,
    /// Values nested past the nesting limit, or past the stack the thread
    /// has left ([`nesting`](crate::nesting)): decoding, checking, encoding
    /// and copying stop here instead of overflowing the stack.
    DepthLimit,
    /// Indefinite length on a primitive element, or an end-of-contents
    /// marker where none may stand.
    IndefiniteLengthUnexpected,
    /// Content octets that no value of the type has.
    InvalidValue,
    /// An INTEGER outside the range of the Rust type.
    IntegerTooLarge,
    /// A negative INTEGER for an unsigned Rust type.
    IntegerNegative,
    /// Bytes outside the character set of the string type.
    InvalidString,
    /// Malformed OBJECT IDENTIFIER content.
    InvalidOid,
    /// Malformed BIT STRING content: no initial octet, more than 7 unused
    /// bits, or unused bits before the last segment.
    InvalidBitString,
    /// A date or time that the time type does not read.
    InvalidDateTime,
    /// Bytes left after the one element an encoding must hold.
    TrailingData,
    /// A valid BER encoding that DER forbids.
    DerConstraintFailed(DerConstraint),
    /// Raised by a nom combinator used together with this library.
    Nom(::nom::error::ErrorKind),
    // ---- ENUMERATED (choice.rs) ----
    /// An ENUMERATED value that is none of the type's values.
    UnknownEnumerated(i128),
}

/// What each error names: tags in X.690's notation, the expected tag before
/// the one found.
impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Error::Incomplete(::nom::Needed::Size(n)) => write!(f, "input ends {n} byte(s) early"),
            Error::Incomplete(::nom::Needed::Unknown) => f.write_str("input ends early"),
            Error::MissingComponent => f.write_str("a required component is missing: the enclosing content ends first"),
            Error::PastParentEnd(n) => write!(f, "element runs {n} byte(s) past the end of the enclosing content"),
            Error::InvalidTag => f.write_str("malformed identifier octets"),
            Error::InvalidLength => f.write_str("malformed length octets"),
            Error::UnexpectedTag { expected: Some(e), actual } if e.same_number_and_class(*actual) => {
                write!(f, "unexpected tag: expected {e:#}, found {actual:#}")
            }
            Error::UnexpectedTag { expected: Some(e), actual } => {
                write!(f, "unexpected tag: expected {e}, found {actual}")
            }
            Error::UnexpectedTag { expected: None, actual } => write!(f, "unexpected tag: found {actual}"),
            Error::ConstructedStringBorrowed { tag } => {
                // The tag decides which borrow met it: only these two borrow.
                let (borrowed, owned) =
                    if tag.0 == Tag::Utf8String.0 { ("&str", "Cow<str> or String") } else { ("&[u8]", "Cow<[u8]>") };
                write!(
                    f,
                    "{tag} in constructed form (BER segments) cannot be borrowed as {borrowed}: decode it as {owned}"
                )
            }
            Error::NestingTooDeep => {
                write!(f, "constructed string segments nested deeper than {MAX_STRING_NESTING}")
            }
            Error::DepthLimit => {
                f.write_str("values nested too deeply: past the nesting limit or the stack this thread has left")
            }
            Error::IndefiniteLengthUnexpected => f.write_str("indefinite length not allowed here"),
            Error::InvalidValue => f.write_str("invalid content octets"),
            Error::IntegerTooLarge => f.write_str("INTEGER does not fit the type"),
            Error::IntegerNegative => f.write_str("negative INTEGER for an unsigned type"),
            Error::InvalidString => f.write_str("invalid characters for the string type"),
            Error::InvalidOid => f.write_str("invalid OBJECT IDENTIFIER"),
            Error::InvalidBitString => f.write_str("invalid BIT STRING"),
            Error::InvalidDateTime => f.write_str("invalid date or time"),
            Error::TrailingData => f.write_str("trailing data after the element"),
            Error::DerConstraintFailed(c) => write!(f, "not DER: {c}"),
            Error::Nom(kind) => write!(f, "parser error: {kind:?}"),
            // ---- ENUMERATED (choice.rs) ----
            Error::UnknownEnumerated(v) => write!(f, "ENUMERATED value {v} is none of the type's values"),
        }
    }
}

/// How deep constructed strings may nest their segments. Real encoders nest
/// one level; the bound keeps the stack of open segments small.
pub const MAX_STRING_NESTING: usize = 32;

#[cfg(feature = "std")]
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
            ::nom::Err::Incomplete(n) => incomplete_error(n),
            ::nom::Err::Error(e) | ::nom::Err::Failure(e) => e,
        }
    }
}

// Inside a derived decoder (the nesting count is up) the element being
// decoded has been split off whole, so octets missing in its content are a
// fault of the content, not a cut input; outside, they are the caller's
// input ending early.
#[cold]
fn incomplete_error(n: ::nom::Needed) -> Error {
    if crate::nesting::depth() > 0 {
        crate::located::shortfall_error(n)
    } else {
        Error::Incomplete(n)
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
        ::nom::Err::Incomplete(n) => F::from(incomplete_error(n)),
        ::nom::Err::Error(e) | ::nom::Err::Failure(e) => F::from(e),
    }
}

/// Why DER encoding failed.
#[cfg(feature = "std")]
#[derive(Debug)]
pub enum SerializeError {
    /// The value has no DER encoding (indefinite length, a time with a zone
    /// offset, an oversized field ...).
    Encoding(Error),
    /// The writer failed.
    Io(std::io::Error),
}

#[cfg(feature = "std")]
impl fmt::Display for SerializeError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            SerializeError::Encoding(e) => write!(f, "cannot encode: {e}"),
            SerializeError::Io(e) => write!(f, "write failed: {e}"),
        }
    }
}

#[cfg(feature = "std")]
impl std::error::Error for SerializeError {
    fn source(&self) -> Option<&(dyn std::error::Error + 'static)> {
        match self {
            SerializeError::Encoding(e) => Some(e),
            SerializeError::Io(e) => Some(e),
        }
    }
}

#[cfg(feature = "std")]
impl From<Error> for SerializeError {
    fn from(e: Error) -> Self {
        SerializeError::Encoding(e)
    }
}

#[cfg(feature = "std")]
impl From<std::io::Error> for SerializeError {
    fn from(e: std::io::Error) -> Self {
        SerializeError::Io(e)
    }
}

/// A short element inside content whose length is known is malformed, not
/// a reason to wait for more input.
pub(crate) fn inner_error<E: From<Error>>(e: ::nom::Err<E>) -> ::nom::Err<E> {
    match e {
        ::nom::Err::Incomplete(n) => ::nom::Err::Error(crate::located::shortfall_error(n).into()),
        e => e,
    }
}

/// `from_nom_error` for the content of an element split off whole.
pub(crate) fn from_inner_nom_error<E: From<Error>>(e: ::nom::Err<E>) -> E {
    match e {
        ::nom::Err::Incomplete(n) => crate::located::shortfall_error(n).into(),
        ::nom::Err::Error(e) | ::nom::Err::Failure(e) => e,
    }
}

pub(crate) fn incomplete<T>(needed: usize) -> ParseResult<'static, T> {
    crate::located::note_shortfall(crate::located::Shortfall::Past);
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

    #[test]
    fn messages_name_what_was_expected_and_what_was_found() {
        let cases = [
            (
                Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::context(3).constructed() },
                "unexpected tag: expected UNIVERSAL 16 (SEQUENCE), found [CONTEXT 3]",
            ),
            (
                Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::universal(16) },
                "unexpected tag: expected UNIVERSAL 16 (SEQUENCE), constructed, found UNIVERSAL 16 (SEQUENCE), primitive",
            ),
            (
                Error::UnexpectedTag { expected: Some(Tag::application(7)), actual: Tag::private(7) },
                "unexpected tag: expected [APPLICATION 7], found [PRIVATE 7]",
            ),
            (Error::UnexpectedTag { expected: None, actual: Tag::Boolean }, "unexpected tag: found UNIVERSAL 1 (BOOLEAN)"),
            (Error::DerConstraintFailed(DerConstraint::NonMinimalInteger), "not DER: INTEGER with a redundant leading octet"),
            (Error::Incomplete(::nom::Needed::new(2)), "input ends 2 byte(s) early"),
        ];
        for (error, text) in cases {
            assert_eq!(error.to_string(), text);
        }
        let boxed: Box<dyn std::error::Error> = Box::new(Error::InvalidTag);
        assert_eq!(boxed.to_string(), "malformed identifier octets");
    }
}
