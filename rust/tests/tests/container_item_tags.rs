//! Tags on the type itself (`BindRequest ::= [APPLICATION 0] SEQUENCE`,
//! `IpAddress ::= [APPLICATION 0] IMPLICIT OCTET STRING`): every derive of
//! the type agrees on the tag, byte for byte, and the type works as an
//! optional field and as a CHOICE alternative.
#![cfg(feature = "std")]

use tlvkit::{Any, CheckDerConstraints, Class, Error, FromBer, FromDer, Tag, Tagged, ToDer};
use tlvkit_derive::{
    BerAlias, BerChoice, BerSequence, BerSet, DerAlias, DerChoice, DerSequence, DerSet, ToDerAlias, ToDerChoice,
    ToDerSequence, ToDerSet,
};

/// RFC 4511: `AuthenticationChoice ::= CHOICE { simple [0] OCTET STRING, ... }`
#[derive(BerChoice, ToDerChoice, Debug, PartialEq)]
enum AuthenticationChoice<'a> {
    #[tag_implicit(0)]
    Simple(&'a [u8]),
}

/// `BindRequest ::= [APPLICATION 0] SEQUENCE { version INTEGER, name
/// LDAPDN, authentication AuthenticationChoice }`
#[derive(BerSequence, ToDerSequence, Debug, PartialEq)]
#[tag_implicit(APPLICATION 0)]
struct BindRequest<'a> {
    version: u32,
    name: &'a [u8],
    authentication: AuthenticationChoice<'a>,
}

/// SNMP: `IpAddress ::= [APPLICATION 0] IMPLICIT OCTET STRING (SIZE (4))`
#[derive(BerAlias, ToDerAlias, Debug, PartialEq)]
#[tag_implicit(APPLICATION 0)]
struct IpAddress<'a>(&'a [u8]);

/// `Counter ::= [APPLICATION 1] IMPLICIT INTEGER`, with the DER decoders.
#[derive(DerAlias, ToDerAlias, Debug, PartialEq, Clone, Copy)]
#[tag_implicit(APPLICATION 1)]
struct Counter(u32);

/// `[APPLICATION 5] EXPLICIT INTEGER` as an alias.
#[derive(DerAlias, ToDerAlias, Debug, PartialEq)]
#[tag_explicit(APPLICATION 5)]
struct Boxed(u32);

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[tag_implicit(APPLICATION 3)]
struct DerImplicit {
    a: u32,
}

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[tag_explicit(1)]
struct DerExplicit {
    a: u32,
}

/// A tag number past 30: identifiers of more than one octet.
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[tag_implicit(PRIVATE 40)]
struct Private40 {
    a: u32,
}

#[derive(DerSet, ToDerSet, Debug, PartialEq)]
#[tag_explicit(APPLICATION 200)]
struct ExplicitSet {
    a: bool,
}

#[derive(BerSet, ToDerSet, Debug, PartialEq)]
#[tag_implicit(2)]
struct ImplicitSet {
    a: bool,
}

/// An alias over `Any` under an explicit tag: an open type with a tag.
#[derive(DerAlias, ToDerAlias, Debug, PartialEq)]
#[tag_explicit(0)]
struct Open<'a>(Any<'a>);

/// Item-tagged types as optional fields: present by their tag.
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct Holder {
    #[optional]
    counter: Option<Counter>,
    #[optional]
    explicit: Option<DerExplicit>,
    #[optional]
    implicit: Option<DerImplicit>,
    n: u32,
}

/// And as untagged CHOICE alternatives: selected by their tag.
#[derive(DerChoice, ToDerChoice, Debug, PartialEq)]
enum Op {
    Counter(Counter),
    Explicit(DerExplicit),
    Implicit(DerImplicit),
    Plain(u32),
}

/// Decodes with `decode`, and re-encodes to the same bytes.
fn same_bytes<'a, T: ToDer + std::fmt::Debug>(what: &str, der: &'a [u8], decode: fn(&'a [u8]) -> Result<T, Error>) -> T {
    let value = decode(der).unwrap_or_else(|e| panic!("{what}: {e:?}"));
    assert_eq!(value.to_der_vec().unwrap(), der, "{what}: re-encoded");
    assert_eq!(value.to_der_len().unwrap(), der.len(), "{what}: to_der_len");
    value
}

fn ber<'a, T: FromBer<'a>>(der: &'a [u8]) -> Result<T, Error> {
    let (rest, v) = T::from_ber(der).map_err(Error::from)?;
    assert!(rest.is_empty());
    Ok(v)
}

fn der<'a, T: FromDer<'a> + CheckDerConstraints>(der: &'a [u8]) -> Result<T, Error> {
    let (rest, v) = T::from_der(der).map_err(Error::from)?;
    assert!(rest.is_empty());
    // The DER check agrees with the parser.
    T::check_constraints(&Any::from_der(der).unwrap().1)?;
    Ok(v)
}

#[test]
fn rfc_4511_anonymous_bind_and_snmp_ip_address() {
    let bind = same_bytes("BindRequest", &[0x60, 0x07, 0x02, 0x01, 0x03, 0x04, 0x00, 0x80, 0x00], ber::<BindRequest>);
    assert_eq!(bind, BindRequest { version: 3, name: b"", authentication: AuthenticationChoice::Simple(b"") });
    assert_eq!(BindRequest::TAG, Tag::application(0).constructed());

    let ip = same_bytes("IpAddress", &[0x40, 0x04, 0x7f, 0x00, 0x00, 0x01], ber::<IpAddress>);
    assert_eq!(ip, IpAddress(&[127, 0, 0, 1]));
    assert_eq!(IpAddress::TAG, Tag::application(0));
}

#[test]
fn every_form_round_trips_byte_for_byte() {
    // A `fn` per row so that each row decodes its own type.
    type Row = (&'static str, &'static [u8], fn(&'static [u8]) -> Result<Vec<u8>, Error>);
    fn again<'a, T: ToDer + std::fmt::Debug>(v: Result<T, Error>) -> Result<Vec<u8>, Error> {
        v.map(|v| v.to_der_vec().unwrap())
    }
    let rows: [Row; 9] = [
        ("implicit alias, DER", &[0x41, 0x01, 0x05], |b| again(der::<Counter>(b))),
        ("explicit alias", &[0x65, 0x03, 0x02, 0x01, 0x07], |b| again(der::<Boxed>(b))),
        ("implicit sequence, DER", &[0x63, 0x03, 0x02, 0x01, 0x05], |b| again(der::<DerImplicit>(b))),
        ("explicit sequence", &[0xa1, 0x05, 0x30, 0x03, 0x02, 0x01, 0x05], |b| again(der::<DerExplicit>(b))),
        ("explicit sequence, BER", &[0xa1, 0x05, 0x30, 0x03, 0x02, 0x01, 0x05], |b| again(ber::<DerExplicit>(b))),
        ("implicit, tag number 40", &[0xff, 0x28, 0x03, 0x02, 0x01, 0x05], |b| again(der::<Private40>(b))),
        ("explicit set, tag number 200", &[0x7f, 0x81, 0x48, 0x05, 0x31, 0x03, 0x01, 0x01, 0xff], |b| again(der::<ExplicitSet>(b))),
        ("implicit set, BER", &[0xa2, 0x03, 0x01, 0x01, 0xff], |b| again(ber::<ImplicitSet>(b))),
        ("explicit alias over Any", &[0xa0, 0x02, 0x05, 0x00], |b| again(der::<Open>(b))),
    ];
    for (what, bytes, decode) in rows {
        assert_eq!(decode(bytes).unwrap_or_else(|e| panic!("{what}: {e:?}")), bytes, "{what}");
    }
}

#[test]
fn the_untagged_forms_and_other_tags_are_refused() {
    let wrong_tag = |e: Error| matches!(e, Error::UnexpectedTag { .. });
    let rows: [(&str, Result<(), Error>); 6] = [
        ("BindRequest as a plain SEQUENCE", ber::<BindRequest>(&[0x30, 0x07, 0x02, 0x01, 0x03, 0x04, 0x00, 0x80, 0x00]).map(drop)),
        ("IpAddress as a plain OCTET STRING", ber::<IpAddress>(&[0x04, 0x04, 0x7f, 0x00, 0x00, 0x01]).map(drop)),
        ("Counter under another class", der::<Counter>(&[0x81, 0x01, 0x05]).map(drop)),
        ("implicit sequence in primitive form", der::<DerImplicit>(&[0x43, 0x03, 0x02, 0x01, 0x05]).map(drop)),
        ("explicit sequence without the inner SEQUENCE", der::<DerExplicit>(&[0xa1, 0x03, 0x02, 0x01, 0x05]).map(drop)),
        ("explicit sequence, inner SET", der::<DerExplicit>(&[0xa1, 0x05, 0x31, 0x03, 0x02, 0x01, 0x05]).map(drop)),
    ];
    for (what, result) in rows {
        let e = result.expect_err(what);
        assert!(wrong_tag(e.clone()), "{what}: {e:?}");
    }
    // Two elements inside an explicit tag.
    let two = [0xa1, 0x07, 0x30, 0x03, 0x02, 0x01, 0x05, 0x05, 0x00];
    assert_eq!(der::<DerExplicit>(&two[..]).map(drop), Err(Error::TrailingData));
    assert_eq!(ber::<DerExplicit>(&two[..]).map(drop), Err(Error::TrailingData));
}

#[test]
fn as_optional_fields_and_choice_alternatives() {
    let full = Holder {
        counter: Some(Counter(1)),
        explicit: Some(DerExplicit { a: 2 }),
        implicit: Some(DerImplicit { a: 3 }),
        n: 4,
    };
    let bytes = full.to_der_vec().unwrap();
    assert_eq!(
        bytes,
        [0x30, 0x12, 0x41, 0x01, 0x01, 0xa1, 0x05, 0x30, 0x03, 0x02, 0x01, 0x02, 0x63, 0x03, 0x02, 0x01, 0x03, 0x02, 0x01, 0x04]
    );
    assert_eq!(der::<Holder>(&bytes).unwrap(), full);
    assert_eq!(ber::<Holder>(&bytes).unwrap(), full);
    let sparse = Holder { counter: None, explicit: None, implicit: Some(DerImplicit { a: 3 }), n: 4 };
    let bytes = sparse.to_der_vec().unwrap();
    assert_eq!(bytes, [0x30, 0x08, 0x63, 0x03, 0x02, 0x01, 0x03, 0x02, 0x01, 0x04]);
    assert_eq!(der::<Holder>(&bytes).unwrap(), sparse);
    assert_eq!(ber::<Holder>(&bytes).unwrap(), sparse);

    let rows: [(&[u8], Op); 4] = [
        (&[0x41, 0x01, 0x09], Op::Counter(Counter(9))),
        (&[0xa1, 0x05, 0x30, 0x03, 0x02, 0x01, 0x08], Op::Explicit(DerExplicit { a: 8 })),
        (&[0x63, 0x03, 0x02, 0x01, 0x07], Op::Implicit(DerImplicit { a: 7 })),
        (&[0x02, 0x01, 0x06], Op::Plain(6)),
    ];
    for (bytes, want) in rows {
        let (_, got) = Op::from_der(bytes).unwrap_or_else(|e| panic!("{want:?}: {e:?}"));
        assert_eq!(got.to_der_vec().unwrap(), bytes, "{want:?}");
        assert_eq!(Op::from_ber(bytes).unwrap().1, got);
        assert_eq!(got, want);
    }
    assert_eq!(Counter::TAG.class(), Class::Application);
}
