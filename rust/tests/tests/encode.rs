//! `ToDerSequence`: what it writes, byte for byte, and that the DER
//! derives read it back.
//!
//! The derive puts its impl behind the `std` feature of the crate that uses
//! it, so without that feature there is nothing to test here.
#![cfg(feature = "std")]

use tlvkit::{Any, FromDer, ToDer};
use tlvkit_derive::{DerAlias, DerSequence, DerSet, ToDerAlias, ToDerSequence, ToDerSet};

#[derive(ToDerSequence, DerSequence, Debug, PartialEq)]
struct Person<'a> {
    id: u32,
    name: &'a str,
    admin: bool,
    groups: Vec<u16>,
    nickname: Option<&'a str>,
}

#[derive(ToDerSequence, DerSequence, Debug, PartialEq)]
struct Team<'a> {
    lead: Person<'a>,
    size: u8,
}

#[derive(ToDerSequence, DerSequence, Debug, PartialEq)]
struct Empty;

#[derive(ToDerSequence, DerSequence, Debug, PartialEq)]
struct NoFields {}

#[derive(ToDerSequence, Debug, PartialEq)]
struct Text {
    s: String,
}

fn round_trip<'a, T>(value: &T, bytes: &'a [u8]) -> T
where
    T: ToDer + FromDer<'a> + std::fmt::Debug,
{
    assert_eq!(value.to_der_len(), Ok(bytes.len()), "{value:?}");
    let (rest, back) = T::from_der(bytes).unwrap();
    assert!(rest.is_empty());
    back
}

#[test]
fn encodes_byte_for_byte_and_decodes_back() {
    let ann = Person {
        id: 300,
        name: "ann",
        admin: false,
        groups: vec![1, 2],
        nickname: None,
    };
    let ann_der = [
        0x30, 0x14, //
        0x02, 0x02, 0x01, 0x2c, // 300
        0x0c, 0x03, b'a', b'n', b'n', //
        0x01, 0x01, 0x00, //
        0x30, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x02, // SEQUENCE OF INTEGER
    ];
    assert_eq!(ann.to_der_vec().unwrap(), ann_der);
    assert_eq!(round_trip(&ann, &ann_der), ann);

    let bob = Person {
        id: 1,
        name: "bob",
        admin: true,
        groups: vec![],
        nickname: Some("b"),
    };
    let bob_der = bob.to_der_vec().unwrap();
    assert_eq!(
        bob_der,
        [0x30, 0x10, 0x02, 0x01, 0x01, 0x0c, 0x03, b'b', b'o', b'b', 0x01, 0x01, 0xff, 0x30, 0x00, 0x0c, 0x01, b'b']
    );
    assert_eq!(round_trip(&bob, &bob_der), bob);

    let team = Team { lead: bob, size: 7 };
    let team_der = team.to_der_vec().unwrap();
    assert_eq!(team_der, [&[0x30, 0x15][..], &bob_der, &[0x02, 0x01, 0x07]].concat());
    assert_eq!(round_trip(&team, &team_der), team);
}

#[test]
fn structs_without_fields() {
    assert_eq!(Empty.to_der_vec().unwrap(), [0x30, 0x00]);
    assert_eq!(NoFields {}.to_der_vec().unwrap(), [0x30, 0x00]);
    assert_eq!(round_trip(&Empty, &[0x30, 0x00]), Empty);
    assert_eq!(round_trip(&NoFields {}, &[0x30, 0x00]), NoFields {});
}

#[test]
fn length_forms_around_127() {
    // Content of 126, 127 and 128 bytes: the generated length switches to
    // the runtime's length encoding at 127, which still takes one byte.
    let cases: &[(usize, &[u8], usize)] = &[
        (0, &[0x30, 0x02], 4),
        (124, &[0x30, 0x7e], 128),
        (125, &[0x30, 0x7f], 129),
        (126, &[0x30, 0x81, 0x80], 131),
        (300, &[0x30, 0x82, 0x01, 0x30], 308),
    ];
    for &(n, header, total) in cases {
        let t = Text { s: "x".repeat(n) };
        let der = t.to_der_vec().unwrap();
        assert_eq!(&der[..header.len()], header, "string of {n}");
        assert_eq!(der.len(), total, "string of {n}");
        assert_eq!(t.to_der_len(), Ok(total), "string of {n}");
        let mut header_only = Vec::new();
        assert_eq!(t.write_der_header(&mut header_only).unwrap(), header.len());
        assert_eq!(header_only, header);
    }
}

// Generics and lifetimes: bounds on `ToDer` for the fields that need them.
#[derive(ToDerSequence)]
struct W<T> {
    a: T,
}

// `'ber` is only reserved for the decoding derives.
#[derive(ToDerSequence)]
struct Borrowed<'ber, 'x> {
    a: &'ber str,
    b: &'x [u8],
}

// The field attributes shape the encoding as they shape the decoding: a
// tagged field is written under its tag, an absent optional one and a
// defaulted one equal to its default not at all.
#[derive(ToDerSequence, DerSequence, Debug, PartialEq)]
struct Versioned {
    #[tag_explicit(0)]
    #[default(1)]
    version: u32,
    serial: u32,
}

#[derive(ToDerSequence, DerSequence, Debug, PartialEq)]
struct Attributed<'a> {
    #[tag_explicit(0)]
    context_explicit: u32,
    #[tag_implicit(APPLICATION 1)]
    application_implicit: bool,
    #[tag_explicit(PRIVATE 300)]
    #[optional]
    private_explicit: Option<&'a str>,
    #[tag_implicit(UNIVERSAL 30)]
    #[optional]
    universal_implicit: Option<Vec<u8>>,
    #[tag_implicit(2)]
    #[default(7)]
    implicit_default: u32,
    #[default(false)]
    untagged_default: bool,
    #[optional]
    untagged_optional: Option<u32>,
}

#[test]
fn generics_and_lifetimes() {
    assert_eq!(W { a: 5u32 }.to_der_vec().unwrap(), [0x30, 0x03, 0x02, 0x01, 0x05]);
    assert_eq!(W { a: true }.to_der_vec().unwrap(), [0x30, 0x03, 0x01, 0x01, 0xff]);
    assert_eq!(
        W { a: W { a: 0u8 } }.to_der_vec().unwrap(),
        [0x30, 0x05, 0x30, 0x03, 0x02, 0x01, 0x00]
    );
    let bytes = [9u8];
    assert_eq!(
        Borrowed { a: "z", b: &bytes }.to_der_vec().unwrap(),
        [0x30, 0x06, 0x0c, 0x01, b'z', 0x04, 0x01, 0x09]
    );
}

#[test]
fn tagged_optional_and_defaulted_fields() {
    // Written as its own decoder reads it: before the fix this came out as
    // `30 06 02 01 02 02 01 07` and decoded as { version: 1, serial: 2 }.
    let v = Versioned { version: 2, serial: 7 };
    let der = v.to_der_vec().unwrap();
    assert_eq!(der, [0x30, 0x08, 0xa0, 0x03, 0x02, 0x01, 0x02, 0x02, 0x01, 0x07]);
    assert_eq!(round_trip(&v, &der), v);
    let default = Versioned { version: 1, serial: 7 };
    assert_eq!(default.to_der_vec().unwrap(), [0x30, 0x03, 0x02, 0x01, 0x07]);

    let minimal = Attributed {
        context_explicit: 5,
        application_implicit: true,
        private_explicit: None,
        universal_implicit: None,
        implicit_default: 7,
        untagged_default: false,
        untagged_optional: None,
    };
    let cases: Vec<(&str, Attributed, Vec<u8>)> = vec![
        (
            "mandatory tags only",
            Attributed { ..minimal },
            vec![0xa0, 0x03, 0x02, 0x01, 0x05, 0x41, 0x01, 0xff],
        ),
        (
            "every field present",
            Attributed {
                private_explicit: Some("hi"),
                universal_implicit: Some(vec![1]),
                implicit_default: 8,
                untagged_default: true,
                untagged_optional: Some(9),
                ..minimal
            },
            vec![
                0xa0, 0x03, 0x02, 0x01, 0x05, // [0] EXPLICIT INTEGER
                0x41, 0x01, 0xff, // [APPLICATION 1] IMPLICIT BOOLEAN
                0xff, 0x82, 0x2c, 0x04, 0x0c, 0x02, b'h', b'i', // [PRIVATE 300] EXPLICIT UTF8String
                0x3e, 0x03, 0x02, 0x01, 0x01, // [UNIVERSAL 30] IMPLICIT SEQUENCE OF, still constructed
                0x82, 0x01, 0x08, // [2] IMPLICIT INTEGER
                0x01, 0x01, 0xff, // BOOLEAN
                0x02, 0x01, 0x09, // INTEGER
            ],
        ),
        (
            "an empty SEQUENCE OF under an implicit tag",
            Attributed { universal_implicit: Some(vec![]), ..minimal },
            vec![0xa0, 0x03, 0x02, 0x01, 0x05, 0x41, 0x01, 0xff, 0x3e, 0x00],
        ),
    ];
    for (what, value, content) in cases {
        let der = value.to_der_vec().unwrap();
        assert_eq!(der[2..], content, "{what}");
        assert_eq!(der[1] as usize, content.len(), "{what}");
        assert_eq!(round_trip(&value, &der), value, "{what}");
        let (_, any) = tlvkit::Any::from_der(&der).unwrap();
        assert_eq!(
            <Attributed as tlvkit::CheckDerConstraints>::check_constraints(&any),
            Ok(()),
            "{what}"
        );
    }
}

// A SET writes identifier 31 and its fields in declaration order (here the
// DER order of their tags: BOOLEAN, INTEGER, UTF8String, [0]).
#[derive(ToDerSet, DerSet, Debug, PartialEq)]
struct Settings<'a> {
    #[default(false)]
    enabled: bool,
    id: u32,
    name: &'a str,
    #[tag_implicit(0)]
    #[optional]
    note: Option<&'a str>,
}

#[test]
fn sets_decode_what_they_write() {
    let cases: Vec<(Settings, Vec<u8>)> = vec![
        (
            Settings { enabled: false, id: 5, name: "a", note: None },
            vec![0x31, 0x06, 0x02, 0x01, 0x05, 0x0c, 0x01, b'a'],
        ),
        (
            Settings { enabled: true, id: 5, name: "a", note: Some("n") },
            vec![0x31, 0x0c, 0x01, 0x01, 0xff, 0x02, 0x01, 0x05, 0x0c, 0x01, b'a', 0x80, 0x01, b'n'],
        ),
    ];
    for (value, der) in cases {
        assert_eq!(value.to_der_vec().unwrap(), der, "{value:?}");
        assert_eq!(round_trip(&value, &der), value);
        let (_, any) = tlvkit::Any::from_der(&der).unwrap();
        assert_eq!(<Settings as tlvkit::CheckDerConstraints>::check_constraints(&any), Ok(()));
    }
}

// An alias writes the wrapped value as its decoders read it, tags included.
#[derive(ToDerAlias, DerAlias, Debug, PartialEq)]
struct Version(u32);

type Context0<'a> = tlvkit::TaggedValue<&'a str, tlvkit::Error, tlvkit::Implicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 0>;

#[derive(ToDerAlias, DerAlias, Debug, PartialEq)]
struct Label<'a>(Context0<'a>);

#[derive(ToDerAlias, DerAlias, Debug, PartialEq)]
struct Raw<'a>(Any<'a>);

#[derive(ToDerAlias, DerAlias, Debug, PartialEq)]
struct Names<'a>(Vec<&'a str>);

#[derive(ToDerSequence, DerSequence, Debug, PartialEq)]
struct Labelled<'a> {
    version: Version,
    label: Label<'a>,
}

#[test]
fn aliases_decode_what_they_write() {
    let version = Version(3);
    let der = version.to_der_vec().unwrap();
    assert_eq!(der, [0x02, 0x01, 0x03]);
    assert_eq!(round_trip(&version, &der), version);

    let label = Label(Context0::new("x"));
    let der = label.to_der_vec().unwrap();
    assert_eq!(der, [0x80, 0x01, b'x']);
    assert_eq!(round_trip(&label, &der), label);

    let element = [0xa5, 0x03, 0x05, 0x01, 0x00];
    let raw = Raw(Any::from_ber(&element).unwrap().1);
    assert_eq!(raw.to_der_vec().unwrap(), element);
    assert_eq!(round_trip(&raw, &element), raw);

    let names = Names(vec!["a", "bc"]);
    let der = names.to_der_vec().unwrap();
    assert_eq!(der, [0x30, 0x07, 0x0c, 0x01, b'a', 0x0c, 0x02, b'b', b'c']);
    assert_eq!(round_trip(&names, &der), names);

    let both = Labelled { version: Version(1), label: Label(Context0::new("y")) };
    let der = both.to_der_vec().unwrap();
    assert_eq!(der, [0x30, 0x06, 0x02, 0x01, 0x01, 0x80, 0x01, b'y']);
    assert_eq!(round_trip(&both, &der), both);
}

// An error of a field's encoder stops the encoding and comes out unchanged.
struct Unencodable;

impl ToDer for Unencodable {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
        Err(tlvkit::Error::InvalidValue)
    }
    fn write_der_header(&self, _: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        Err(tlvkit::Error::InvalidValue.into())
    }
    fn write_der_content(&self, _: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        Err(tlvkit::Error::InvalidValue.into())
    }
}

#[derive(ToDerSequence)]
struct Broken {
    fine: u32,
    bad: Unencodable,
}

#[test]
fn field_errors_propagate() {
    let b = Broken {
        fine: 1,
        bad: Unencodable,
    };
    assert_eq!(b.to_der_len(), Err(tlvkit::Error::InvalidValue));
    assert!(b.to_der_vec().is_err());
}
