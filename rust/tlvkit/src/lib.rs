//! `tlvkit`: an ASN.1 BER/DER library, and the runtime that the code the
//! `tlvkit-derive` derives generate compiles against.
//!
//! You describe an ASN.1 type as a Rust struct and derive its decoder
//! (`DerSequence`, `BerSequence`, `DerSet`, `BerSet`, `DerAlias`,
//! `BerAlias`), its DER encoder (`ToDerSequence`, `ToDerSet`,
//! `ToDerAlias`) or an owned copy (`ToStatic`), or a CHOICE or ENUMERATED
//! as an enum (`DerChoice`, `BerChoice`, `ToDerChoice`, `Enumerated`); the
//! field types come from this crate and the standard
//! library, as the table below lists. Decoding borrows from the input
//! wherever the encoding allows it.
//!
//! ```
//! use tlvkit::{Any, FromDer, Integer, Oid, ToDer};
//! use tlvkit_derive::{DerSequence, ToDerSequence};
//!
//! /// `AlgorithmIdentifier ::= SEQUENCE { algorithm OBJECT IDENTIFIER,
//! ///     parameters ANY OPTIONAL }`
//! #[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
//! pub struct AlgorithmIdentifier<'a> {
//!     pub algorithm: Oid<'a>,
//!     #[optional]
//!     pub parameters: Option<Any<'a>>,
//! }
//!
//! /// `Record ::= SEQUENCE { version [0] EXPLICIT INTEGER DEFAULT 0,
//! ///     serial [2] IMPLICIT INTEGER, algorithm AlgorithmIdentifier }`
//! #[derive(DerSequence, Debug)]
//! pub struct Record<'a> {
//!     #[tag_explicit(0)]
//!     #[default(0)]
//!     pub version: u32,
//!     #[tag_implicit(2)]
//!     pub serial: Integer<'a>,
//!     pub algorithm: AlgorithmIdentifier<'a>,
//! }
//!
//! let der = [
//!     0x30, 0x13, // SEQUENCE
//!     0x82, 0x02, 0x01, 0x00, // [2] IMPLICIT INTEGER 256
//!     0x30, 0x0d, 0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x0b, 0x05, 0x00,
//! ];
//! let (rest, record) = Record::from_der(&der)?;
//! assert!(rest.is_empty());
//! assert_eq!((record.version, record.serial.to_u64()?), (0, 256));
//! assert_eq!(record.algorithm.algorithm.to_string(), "1.2.840.113549.1.1.11");
//! assert_eq!(record.algorithm.to_der_vec()?, der[6..]);
//! # Ok::<(), Box<dyn std::error::Error>>(())
//! ```
//!
//! # Rust types for ASN.1 types
//!
//! | ASN.1 | Rust | Notes |
//! |---|---|---|
//! | BOOLEAN | `bool` | DER: true is 0xFF |
//! | INTEGER | `u8` ... `u128`, `i8` ... `i128` | checked range; `IntegerTooLarge`, `IntegerNegative` |
//! | INTEGER (any size) | [`Integer`] | borrows the content octets; converts to and from the machine integers |
//! | ENUMERATED | an enum with `Enumerated` | unit variants with explicit discriminants; `UnknownEnumerated` for other values |
//! | BIT STRING | [`BitString`] | BER's constructed form is joined into an owned copy |
//! | OCTET STRING | `&[u8]`, `Cow<[u8]>` | `&[u8]` only borrows the primitive form; `Cow` takes both |
//! | NULL | `()` | |
//! | REAL | [`Real`] | binary, decimal and the special values; converts to and from `f64` |
//! | OBJECT IDENTIFIER | [`Oid`] | arcs up to `u128` |
//! | RELATIVE-OID | [`RelativeOid`] | arcs up to `u128` |
//! | UTF8String | `&str`, `Cow<str>`, `String` | `&str` only borrows the primitive form |
//! | NumericString | [`NumericString`] | digits and space |
//! | PrintableString | [`PrintableString`] | letters, digits, space, `'()+,-./:=?` |
//! | TeletexString (T61String) | [`TeletexString`] | kept as octets |
//! | VideotexString | [`VideotexString`] | kept as octets |
//! | GraphicString | [`GraphicString`] | kept as octets; no control characters but ESC |
//! | GeneralString | [`GeneralString`] | kept as octets |
//! | ObjectDescriptor | [`ObjectDescriptor`] | kept as octets, as GraphicString |
//! | IA5String | [`Ia5String`] | ASCII |
//! | VisibleString | [`VisibleString`] | printing ASCII and space |
//! | UniversalString | [`UniversalString`] | UCS-4 |
//! | BMPString | [`BmpString`] | UCS-2 |
//! | UTCTime | [`UtcTime`] | whole seconds |
//! | GeneralizedTime | [`GeneralizedTime`] | fractions of a second up to 38 digits ([`Fraction`]) |
//! | SEQUENCE | a struct with `DerSequence` / `BerSequence`; [`Sequence`] undecoded | |
//! | SET | a struct with `DerSet` / `BerSet` | components in declaration order |
//! | SEQUENCE OF | `Vec<T>` | |
//! | SET OF | [`SetOf<T>`](SetOf) | DER: sorted |
//! | `[n] EXPLICIT T`, `[n] IMPLICIT T` | `#[tag_explicit(n)]`, `#[tag_implicit(n)]` on a field, or [`TaggedValue`] | any class: `#[tag_implicit(APPLICATION 3)]` |
//! | T OPTIONAL | `Option<T>` with `#[optional]` | absent when the next class and number are not T's |
//! | T DEFAULT v | `#[default(v)]` | |
//! | CHOICE | an enum with `DerChoice` / `BerChoice` | one tuple variant per alternative; not [`Tagged`], but [`Choice`] |
//! | ANY, open types | [`Any`] | header and content octets, undecoded |
//! | a type inside itself | `Box<T>` | as `T` for DER decoding, the DER check, encoding and `ToStatic`; BER decoding needs `impl TryFrom<Any> for Box<S>` in the crate of `S`, which the sequence, set and alias derives write (for a CHOICE `S`, `BerDecode` and `Choice`, by hand for now) |
//!
//! # Identifiers
//!
//! A [`Tag`] is a whole identifier: its number (`tag.0`), its [`Class`] and
//! its form. Every check compares class and number, and where the type is
//! constructed (SEQUENCE, SET, an explicit tag) the form as well: a
//! SEQUENCE encoded as `[CONTEXT 16]`, `[APPLICATION 16]` or in primitive
//! form is rejected. [`Tagged::TAG`] carries the class, so an alias over a
//! tagged type carries that tag, as X.690 8.14's Type4 `[APPLICATION 7]
//! IMPLICIT Type3` needs:
//!
//! ```
//! use tlvkit::{Class, Error, FromDer, Implicit, Tag, Tagged, TaggedValue, VisibleString};
//! use tlvkit_derive::DerAlias;
//!
//! /// `Type2 ::= [APPLICATION 3] IMPLICIT VisibleString`
//! #[derive(DerAlias, Debug)]
//! struct Type2<'a>(TaggedValue<VisibleString<'a>, Error, Implicit, { Class::APPLICATION }, 3>);
//!
//! assert_eq!(Type2::TAG, Tag::application(3));
//! let (_, t) = Type2::from_der(b"\x43\x05Jones").unwrap();
//! assert_eq!(t.0.inner().as_str(), "Jones");
//! let err = Type2::from_der(b"\x83\x05Jones").map_err(Error::from).unwrap_err();
//! assert_eq!(err.to_string(), "unexpected tag: expected [APPLICATION 3], found [CONTEXT 3]");
//! ```
//!
//! # BER and DER
//!
//! `FromBer` reads what BER allows: long-form lengths, indefinite lengths
//! on constructed elements, redundant INTEGER octets, and strings in
//! constructed form, whose segments (nested up to [`MAX_STRING_NESTING`]
//! levels) are joined into an owned copy. `FromDer` and
//! `CheckDerConstraints` hold to DER's single encoding and name the rule a
//! BER encoding broke ([`DerConstraint`]).
//!
//! ```
//! use std::borrow::Cow;
//! use tlvkit::{DerConstraint, Error, FromBer, FromDer};
//!
//! // An OCTET STRING in two segments, inside an indefinite length.
//! let ber = [0x24, 0x80, 0x04, 0x01, 0xaa, 0x04, 0x01, 0xbb, 0x00, 0x00];
//! let (_, joined) = Cow::<[u8]>::from_ber(&ber).unwrap();
//! assert_eq!(*joined, [0xaa, 0xbb]);
//! // A borrow cannot hold it, and says what can.
//! let err = <&[u8]>::from_ber(&ber).map_err(Error::from).unwrap_err();
//! assert!(err.to_string().ends_with("cannot be borrowed as &[u8]: decode it as Cow<[u8]>"));
//! assert_eq!(
//!     Cow::<[u8]>::from_der(&[0x24, 0x03, 0x04, 0x01, 0xaa]).map_err(Error::from).unwrap_err(),
//!     Error::DerConstraintFailed(DerConstraint::ConstructedString)
//! );
//! ```
//!
//! # Reporting errors
//!
//! An [`Error`] says what is wrong; [`from_der_located`] and
//! [`from_ber_located`] also say where, and are the way to decode input
//! whose errors reach a person. They decode as `from_der` and `from_ber`
//! do; on failure the [`Located`] error holds the unchanged error (for code
//! that matches on it) and the offset, in the input, of the element that
//! was being read: the offset that `openssl asn1parse -inform DER` prints
//! on that element's line. Its `Display` is the message to show.
//!
//! ```
//! use tlvkit::{from_der_located, Error};
//! use tlvkit_derive::DerSequence;
//!
//! #[derive(DerSequence, Debug)]
//! struct Pair {
//!     a: u32,
//!     b: u32,
//! }
//!
//! // A complete SEQUENCE that holds only `a`.
//! let err = from_der_located::<Pair>(&[0x30, 0x03, 0x02, 0x01, 0x05]).unwrap_err();
//! assert_eq!(*err.error(), Error::MissingComponent);
//! assert_eq!(err.offset(), 5);
//! // "at byte 5: a required ...", with the `error-paths` feature
//! // "at byte 5 (b): a required ..."
//! assert!(err.to_string().ends_with("a required component is missing: the enclosing content ends first"));
//! // Cut input is the one case that more bytes would mend.
//! let err = from_der_located::<Pair>(&[0x30, 0x06, 0x02, 0x01, 0x05]).unwrap_err();
//! assert_eq!((err.offset(), err.error()), (0, &Error::Incomplete(tlvkit::nom::Needed::new(3))));
//! ```
//!
//! [`Error::Incomplete`] means the input ends inside an element;
//! [`Error::MissingComponent`] and [`Error::PastParentEnd`] are content
//! that is short inside an element that is complete. The located functions
//! need `std` (the element readers note where elements start in a
//! thread-local, only while a located decode runs); without it they are
//! absent.
//!
//! With the `error-paths` feature (of this crate, which turns on the
//! derives' own when it brings them in through `derive`),
//! [`Located::path`] also names the fields, CHOICE alternatives and list
//! elements the error left, in their Rust names, outermost first:
//! `at byte 212 (tbs_certificate.validity.not_before.Utc): invalid date or
//! time`. The derives then add their field's name to an error as it
//! leaves the field's decoder; on valid input nothing more runs.
//!
//! # Features
//!
//! - `derive` re-exports the derives of `tlvkit-derive`, so one dependency
//!   is enough:
//!   `tlvkit = { version = "0.1", features = ["derive"] }`, then
//!   `use tlvkit::{DerSequence, ToDerSequence};`.
//! - `std` (on by default): DER encoding; see below.
//!
//! The derived encoders stand behind `#[cfg(feature = "std")]`, read in
//! the crate that uses the derive, so that crate declares a feature `std`
//! of its own:
//!
//! ```toml
//! [features]
//! default = ["std"]
//! std = []
//! ```
//!
//! Without it the encoders are left out: rustc warns about an "unexpected
//! `cfg` condition value: `std`" at the derive, and calls such as
//! `to_der_vec` are "no method named `to_der_vec`" errors.
//!
//! # Without std
//!
//! The default feature `std` can be turned off: the crate is then
//! `#![no_std]` and needs only `alloc`. Decoding, the DER checks and
//! `ToStatic` stay; DER encoding ([`ToDer`], [`SerializeError`]) needs
//! `std`, because encoders write to `std::io::Write`. The derives put their
//! encoders behind the *using* crate's own `std` feature, so a crate that
//! derives encoders declares one.
//!
//! Without thread-locals, telling a cut input ([`Error::Incomplete`]) from
//! content short inside a complete element reads the one nesting count of
//! the program ([`nesting`]): while another thread is inside a derived
//! decoder, a cut input can be reported as [`Error::PastParentEnd`].
//!
//! # How the generated code finds its way
//!
//! - BER decoding: a derive emits `TryFrom<Any<'ber>>` and `Tagged`; the
//!   blanket `BerDecode` impl turns those into `FromBer<'a, E>`, with `E` the
//!   conversion's error. Every decodable type has exactly one `FromBer`
//!   error type, which is how `FromBer::from_ber(i)?` infers it.
//! - DER decoding: a derive emits `FromDer<'ber, E>` itself, so there is no
//!   blanket `FromDer`; the library's types implement it one by one, with
//!   `Error` as their error type.
//! - `Option<T>` is an absent element when the input is empty or the next
//!   element's class and number are not `T`'s; `Option<Any>` only at the
//!   end of the input.

#![cfg_attr(not(feature = "std"), no_std)]
#![deny(missing_docs)]

extern crate alloc;

mod any;
mod bit_string;
mod boolean;
mod boxed;
// CHOICE and ENUMERATED support for the choice and enumerated derives.
mod choice;
mod constructed;
#[doc(hidden)]
pub mod derive_support;
mod error;
mod exact;
mod header;
mod integer;
mod located;
pub mod nesting;
mod null;
mod octet_string;
mod oid;
mod option;
mod prelude;
mod primitive;
mod real;
mod relative_oid;
mod sequence;
mod sequence_of;
mod strings;
mod tag;
mod tagged;
mod time;
mod traits;

/// The parser library the results and errors are built on, as `tlvkit::nom`
/// (nom 7; its own documentation describes it).
pub mod nom {
    // Listed here as one re-export, not as nom's hundreds of items on this
    // crate's pages.
    #[doc(no_inline)]
    pub use ::nom::*;

    // The generated BER conversions glob-import this module and then read
    // `Self::TAG` without importing `Tagged`; this anonymous import is what
    // brings the trait into their scope.
    #[doc(hidden)]
    pub use crate::traits::Tagged as _;
}

pub use any::Any;
pub use bit_string::BitString;
// CHOICE and ENUMERATED support for the choice and enumerated derives.
pub use choice::Choice;
pub use error::{from_nom_error, DerConstraint, Error, ParseResult, Result, MAX_STRING_NESTING};
#[cfg(feature = "std")]
pub use error::{SerializeError, SerializeResult};
pub use exact::{from_ber_exact, from_der_exact};
pub use header::{Header, Length};
pub use integer::Integer;
#[cfg(feature = "std")]
pub use located::{from_ber_located, from_der_located, from_der_located_as, Located};
pub use oid::Oid;
pub use real::Real;
pub use relative_oid::RelativeOid;
pub use sequence::Sequence;
pub use sequence_of::SetOf;
pub use strings::{
    BmpString, GeneralString, GraphicString, Ia5String, NumericString, ObjectDescriptor, PrintableString,
    TeletexString, UniversalString, VideotexString, VisibleString,
};
pub use tag::{Class, Tag};
pub use tagged::{Explicit, Implicit, TaggedValue};
pub use time::{DateTime, Fraction, GeneralizedTime, TimeZone, UtcTime};
#[cfg(feature = "std")]
pub use traits::ToDer;
pub use traits::{BerDecode, CheckDerConstraints, FromBer, FromDer, Tagged, ToStatic};

// As with serde's `derive` feature: `use tlvkit::ToStatic;` brings the
// trait and its derive, which live in different namespaces.
#[cfg(feature = "derive")]
pub use tlvkit_derive::{
    BerAlias, BerChoice, BerSequence, BerSet, DerAlias, DerChoice, DerSequence, DerSet, Enumerated, ToDerAlias,
    ToDerChoice, ToDerSequence, ToDerSet, ToStatic,
};

primitive::to_static_by_clone!(Tag, Class, Length);
