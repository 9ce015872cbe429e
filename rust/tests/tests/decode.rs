//! The six decoding derives, compiled by rustc and run on hand-made BER and
//! DER.

use std::borrow::Cow;

use tlvkit::{Any, BitString, CheckDerConstraints, DerConstraint, Error, FromBer, FromDer, Oid, Tag, Tagged};
use tlvkit_derive::{BerAlias, BerSequence, BerSet, DerAlias, DerSequence, DerSet};

/// One element with a definite length in its shortest form.
fn tlv(tag: u8, content: &[u8]) -> Vec<u8> {
    let mut out = vec![tag];
    let n = content.len();
    if n < 0x80 {
        out.push(n as u8);
    } else {
        let bytes: Vec<u8> = n.to_be_bytes().into_iter().skip_while(|&b| b == 0).collect();
        out.push(0x80 | bytes.len() as u8);
        out.extend(bytes);
    }
    out.extend_from_slice(content);
    out
}

fn seq(parts: &[&[u8]]) -> Vec<u8> {
    tlv(0x30, &parts.concat())
}

fn int(v: u8) -> Vec<u8> {
    tlv(0x02, &[v])
}

fn boolean(v: bool) -> Vec<u8> {
    tlv(0x01, &[if v { 0xff } else { 0 }])
}

/// Through the BER path: split with `Any::from_ber`, then `TryFrom<Any>`.
fn ber<'a, T: TryFrom<Any<'a>>>(bytes: &'a [u8]) -> Result<T, T::Error> {
    let (_, any) = Any::from_ber(bytes).expect("one element");
    T::try_from(any)
}

// A record with the common universal types, decoded both ways.
#[derive(DerSequence, Debug, PartialEq)]
struct Record<'a> {
    id: u32,
    name: &'a str,
    active: bool,
    key: Oid<'a>,
    payload: &'a [u8],
    flags: BitString<'a>,
}

fn record_der() -> Vec<u8> {
    seq(&[
        &int(7),
        &tlv(0x0c, b"seven"),
        &boolean(true),
        &tlv(0x06, &[0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d]), // 1.2.840.113549
        &tlv(0x04, &[1, 2, 3]),
        &tlv(0x03, &[0x06, 0b1100_0000]),
    ])
}

#[test]
fn sequence_decodes_both_ways() {
    let der = record_der();
    let (rest, r) = Record::from_der(&der).unwrap();
    assert!(rest.is_empty());
    assert_eq!(
        (r.id, r.name, r.active, r.payload),
        (7, "seven", true, &[1u8, 2, 3][..])
    );
    assert_eq!(r.key.to_string(), "1.2.840.113549");
    assert!(r.flags.is_set(0) && r.flags.is_set(1) && r.flags.len() == 2);
    assert_eq!(ber::<Record>(&der).unwrap(), r);
    // The decoded strings borrow the input.
    assert!(std::ptr::eq(r.name.as_ptr(), der[7..].as_ptr()));
    assert_eq!(Record::TAG, Tag::Sequence);
    let (_, any) = Any::from_der(&der).unwrap();
    assert_eq!(Record::check_constraints(&any), Ok(()));
}

#[test]
fn sequence_errors() {
    let good = record_der();
    let mut as_set = good.clone();
    as_set[0] = 0x31;
    let no_name = seq(&[&int(7), &boolean(true)]);
    let cases: Vec<(&str, Vec<u8>, Error)> = vec![
        (
            "outer tag",
            as_set,
            Error::UnexpectedTag {
                expected: Some(Tag::Sequence),
                actual: Tag::Set,
            },
        ),
        (
            "field of another type",
            no_name,
            Error::UnexpectedTag {
                expected: Some(Tag::Utf8String),
                actual: Tag::Boolean,
            },
        ),
        (
            "content ends before a component",
            seq(&[&int(7)]),
            Error::MissingComponent,
        ),
    ];
    for (what, bytes, want) in cases {
        let got = Record::from_der(&bytes).map(|_| ()).map_err(Error::from);
        match (&got, &want) {
            // How much is missing is the parser's business.
            (Err(Error::Incomplete(_)), Error::Incomplete(_)) => {}
            _ => assert_eq!(got, Err(want.clone()), "DER: {what}"),
        }
        let got = ber::<Record>(&bytes).map(|_| ());
        match (&got, &want) {
            (Err(Error::Incomplete(_)), Error::Incomplete(_)) => {}
            _ => assert_eq!(got, Err(want), "BER: {what}"),
        }
    }
    assert!(Record::from_der(&good[..good.len() - 1]).is_err(), "truncated");
}

#[derive(DerSequence, Debug, PartialEq)]
struct RecordAndNumber<'a> {
    record: Record<'a>,
    n: u32,
}

// Only the input itself can end early: an element whose length is there
// in full holds all it will ever hold, so what is missing inside it is an
// error, not a reason for a streaming caller to wait.
#[test]
fn a_complete_element_is_never_incomplete() {
    let good = record_der();
    let cases: Vec<(&str, Vec<u8>, bool)> = vec![
        ("last fields missing", seq(&[&int(7)]), false),
        ("field runs past the content", seq(&[&int(7), &[0x0c, 0x05, b'a']]), false),
        ("nested element lacks its fields", seq(&[&seq(&[&int(7)]), &int(1)]), false),
        ("input ends inside the content", good[..good.len() - 1].to_vec(), true),
        ("input ends inside the header", good[..1].to_vec(), true),
    ];
    for (what, bytes, incomplete) in cases {
        let outer = RecordAndNumber::from_der(&bytes).err().unwrap_or_else(|| panic!("{what}: decoded"));
        let record = Record::from_der(&bytes).err().unwrap_or_else(|| panic!("{what}: decoded"));
        for err in [outer, record] {
            if incomplete {
                assert!(matches!(err, tlvkit::nom::Err::Incomplete(_)), "{what}: {err:?}");
            } else {
                assert!(matches!(err, tlvkit::nom::Err::Error(_)), "{what}: {err:?}");
            }
        }
    }
}

#[derive(DerSequence, Debug, PartialEq)]
struct Presence<'a> {
    mandatory: u32,
    #[optional]
    maybe: Option<u32>,
    #[default(false)]
    flag: bool,
    #[tag_implicit(PRIVATE 1)]
    #[optional]
    private: Option<u32>,
    #[tag_explicit(UNIVERSAL 16)]
    #[default(true)]
    wrapped: bool,
    rest: Option<Any<'a>>,
}

// The DER check walks the fields as the decoders do: an absent OPTIONAL or
// DEFAULT field consumes nothing, a present one is checked under its tag,
// and what follows the last field is not looked at.
#[test]
fn the_der_check_follows_field_presence() {
    let private = tlv(0xc1, &[0x05]);
    let wrapped = tlv(0x30, &boolean(false));
    let null = tlv(0x05, &[]);
    let long_form_int = [0x02, 0x81, 0x01, 0x05];
    let cases: Vec<(&str, Vec<u8>, bool)> = vec![
        ("everything", seq(&[&int(1), &int(2), &boolean(true), &private, &wrapped, &null]), true),
        ("mandatory only", seq(&[&int(1)]), true),
        ("default and last", seq(&[&int(1), &boolean(true), &null]), true),
        ("tagged only", seq(&[&int(1), &private, &wrapped]), true),
        ("rest takes any element", seq(&[&int(1), &tlv(0x04, &[9])]), true),
        ("after the last field", seq(&[&int(1), &null, &long_form_int]), true),
        ("mandatory missing", seq(&[]), false),
        // The rest only breaks DER rules, which BER decoding does not hold.
        ("present optional not DER", seq(&[&int(1), &[0x02, 0x02, 0x00, 0x05]]), false),
        ("present tagged not DER", seq(&[&int(1), &tlv(0xc1, &[0x00, 0x05])]), false),
        ("explicit content not DER", seq(&[&int(1), &tlv(0x30, &[0x01, 0x01, 0x01])]), false),
        ("rest not DER", seq(&[&int(1), &long_form_int]), false),
    ];
    for (what, der, ok) in cases {
        let (_, any) = Any::from_ber(&der).unwrap();
        assert_eq!(Presence::check_constraints(&any).is_ok(), ok, "{what}");
        assert_eq!(Presence::from_der(&der).is_ok(), ok, "{what}: DER decoding agrees");
        assert_eq!(ber::<Presence>(&der).is_ok(), ok || what != "mandatory missing", "{what}: BER");
    }
    let der = seq(&[&int(1), &private, &wrapped]);
    let (_, p) = Presence::from_der(&der).unwrap();
    assert_eq!((p.maybe, p.flag, p.private, p.wrapped, p.rest), (None, false, Some(5), false, None));
}

#[test]
fn content_after_the_last_field_is_ignored() {
    let der = seq(&[&record_der()[2..], &int(9)]);
    assert_eq!(Record::from_der(&der).unwrap().1.id, 7);
    assert_eq!(ber::<Record>(&der).unwrap().id, 7);
}

// BER allows what DER forbids; the BER derive takes it, the DER parser not.
#[derive(BerSequence, Debug, PartialEq)]
struct BerPair {
    a: u32,
    b: bool,
}

#[derive(DerSequence, Debug, PartialEq)]
struct DerPair {
    a: u32,
    b: bool,
}

#[test]
fn ber_only_encodings() {
    let cases: &[(&str, &[u8])] = &[
        (
            "indefinite length",
            &[0x30, 0x80, 0x02, 0x01, 0x05, 0x01, 0x01, 0xff, 0x00, 0x00],
        ),
        (
            "long length form",
            &[0x30, 0x81, 0x06, 0x02, 0x01, 0x05, 0x01, 0x01, 0xff],
        ),
        ("boolean not 0xff", &[0x30, 0x06, 0x02, 0x01, 0x05, 0x01, 0x01, 0x01]),
    ];
    for (what, bytes) in cases {
        assert_eq!(ber::<BerPair>(bytes), Ok(BerPair { a: 5, b: true }), "{what}");
        let (rest, p) = BerPair::from_ber(bytes).unwrap();
        assert_eq!((rest.len(), p), (0, BerPair { a: 5, b: true }), "{what}");
        assert!(DerPair::from_der(bytes).is_err(), "{what}");
    }
    let (_, any) = Any::from_ber(cases[2].1).unwrap();
    assert_eq!(
        DerPair::check_constraints(&any),
        Err(Error::DerConstraintFailed(DerConstraint::InvalidBoolean))
    );
}

// SET: the same body, another tag; fields still in declaration order.
#[derive(BerSet, Debug, PartialEq)]
struct BerS {
    a: u32,
    b: bool,
}

#[derive(DerSet, Debug, PartialEq)]
struct DerS {
    a: u32,
    b: bool,
}

#[test]
fn sets() {
    let set = tlv(0x31, &[int(5), boolean(false)].concat());
    assert_eq!((BerS::TAG, DerS::TAG), (Tag::Set, Tag::Set));
    assert_eq!(ber::<BerS>(&set), Ok(BerS { a: 5, b: false }));
    assert_eq!(DerS::from_der(&set).unwrap().1, DerS { a: 5, b: false });
    let as_sequence = seq(&[&int(5), &boolean(false)]);
    assert!(DerS::from_der(&as_sequence).is_err());
    assert!(ber::<BerS>(&as_sequence).is_err());
}

// Aliases take the tag of what they wrap; one over `Any` takes anything.
#[derive(BerAlias, Debug, PartialEq)]
struct Version(u32);

#[derive(DerAlias, Debug, PartialEq)]
struct Serial(u64);

#[derive(DerAlias, Debug, PartialEq)]
struct Opaque<'a>(Any<'a>);

#[derive(DerAlias, Debug, PartialEq)]
struct Names<'a>(Vec<&'a str>);

#[test]
fn aliases() {
    assert_eq!((Version::TAG, Serial::TAG), (Tag::Integer, Tag::Integer));
    assert_eq!(ber::<Version>(&int(3)), Ok(Version(3)));
    assert_eq!(Version::from_ber(&int(3)).unwrap().1, Version(3));
    assert_eq!(Serial::from_der(&int(9)).unwrap().1, Serial(9));
    assert_eq!(
        Serial::from_der(&boolean(true)).map_err(Error::from).map(|_| ()),
        Err(Error::UnexpectedTag {
            expected: Some(Tag::Integer),
            actual: Tag::Boolean
        })
    );

    let (rest, o) = Opaque::from_der(&[0x05, 0x00, 0xaa]).unwrap();
    assert_eq!((rest, o.0.tag()), (&[0xaa][..], Tag::Null));
    assert_eq!(ber::<Opaque>(&boolean(true)).unwrap().0.tag(), Tag::Boolean);

    let names = seq(&[&tlv(0x0c, b"a"), &tlv(0x0c, b"bc")]);
    assert_eq!(Names::from_der(&names).unwrap().1, Names(vec!["a", "bc"]));
    let (_, any) = Any::from_der(&names).unwrap();
    assert_eq!(Names::check_constraints(&any), Ok(()));
}

// SEQUENCE { a [1] EXPLICIT INTEGER OPTIONAL, b BOOLEAN }: when `a` is
// absent the next element is `b`, universal tag 1, the same number as
// `a`'s tag; only its class tells them apart.
#[derive(DerSequence, Debug, PartialEq)]
struct OptionalTagged {
    #[tag_explicit(1)]
    #[optional]
    a: Option<u32>,
    b: bool,
}

#[derive(BerSequence, Debug, PartialEq)]
struct OptionalImplicit {
    #[tag_implicit(APPLICATION 1)]
    #[optional]
    a: Option<u32>,
    b: bool,
}

#[test]
fn optional_tagged_field() {
    let absent = seq(&[&boolean(true)]);
    let present = seq(&[&tlv(0xa1, &int(5)), &boolean(true)]);
    let want_absent = OptionalTagged { a: None, b: true };
    let want_present = OptionalTagged { a: Some(5), b: true };
    assert_eq!(OptionalTagged::from_der(&absent).unwrap().1, want_absent);
    assert_eq!(ber::<OptionalTagged>(&absent), Ok(want_absent));
    assert_eq!(OptionalTagged::from_der(&present).unwrap().1, want_present);
    assert_eq!(ber::<OptionalTagged>(&present), Ok(want_present));

    // [APPLICATION 1] IMPLICIT INTEGER: 0x41; a context tag 1 is not it.
    assert_eq!(
        ber::<OptionalImplicit>(&seq(&[&tlv(0x41, &[5]), &boolean(false)])),
        Ok(OptionalImplicit { a: Some(5), b: false })
    );
    assert_eq!(
        ber::<OptionalImplicit>(&seq(&[&boolean(false)])),
        Ok(OptionalImplicit { a: None, b: false })
    );
    assert!(ber::<OptionalImplicit>(&seq(&[&tlv(0x81, &[5]), &boolean(false)])).is_err());
}

// Defaults, tagged and untagged, and a tagged field that must be there.
#[derive(DerSequence, Debug, PartialEq)]
struct Defaults {
    #[tag_explicit(0)]
    #[default(1)]
    version: u32,
    #[default(false)]
    critical: bool,
    #[tag_implicit(2)]
    required: u32,
}

#[test]
fn defaults_and_required_tags() {
    let req = tlv(0x82, &[9]);
    let cases: Vec<(&str, Vec<u8>, Defaults)> = vec![
        (
            "all absent",
            seq(&[&req]),
            Defaults {
                version: 1,
                critical: false,
                required: 9,
            },
        ),
        (
            "version given",
            seq(&[&tlv(0xa0, &int(3)), &req]),
            Defaults {
                version: 3,
                critical: false,
                required: 9,
            },
        ),
        (
            "critical given",
            seq(&[&boolean(true), &req]),
            Defaults {
                version: 1,
                critical: true,
                required: 9,
            },
        ),
    ];
    for (what, bytes, want) in cases {
        assert_eq!(Defaults::from_der(&bytes).unwrap().1, want, "DER {what}");
        assert_eq!(ber::<Defaults>(&bytes).unwrap(), want, "BER {what}");
    }
    assert!(Defaults::from_der(&seq(&[])).is_err(), "the required field is missing");
    assert!(
        Defaults::from_der(&seq(&[&tlv(0x83, &[9])])).is_err(),
        "wrong tag number"
    );
}

// Custom errors: the item's `error` type, and a field's own `map_err`.
#[derive(Debug, PartialEq)]
enum RecError {
    Asn1(Error),
    BadId(Error),
}

impl From<Error> for RecError {
    fn from(e: Error) -> Self {
        RecError::Asn1(e)
    }
}

// No `nom` import: the generated code names everything by its full path.
#[derive(DerSequence, Debug, PartialEq)]
#[error(RecError)]
struct Checked {
    #[map_err(RecError::BadId)]
    id: u32,
    ok: bool,
}

#[derive(BerSequence, Debug, PartialEq)]
#[error(RecError)]
struct BerChecked {
    #[map_err(RecError::BadId)]
    id: u32,
    ok: bool,
}

#[test]
fn custom_error_types() {
    let good = seq(&[&int(1), &boolean(true)]);
    let bad_id = seq(&[&boolean(true), &boolean(true)]);
    let bad_ok = seq(&[&int(1), &int(1)]);
    let tag_error = |actual| Error::UnexpectedTag {
        expected: Some(Tag::Integer),
        actual,
    };

    let der = |b: &[u8]| -> Result<Checked, RecError> {
        Checked::from_der(b)
            .map(|(_, v)| v)
            .map_err(tlvkit::from_nom_error::<_, RecError>)
    };
    assert_eq!(der(&good), Ok(Checked { id: 1, ok: true }));
    assert_eq!(der(&bad_id), Err(RecError::BadId(tag_error(Tag::Boolean))));
    assert_eq!(
        der(&bad_ok),
        Err(RecError::Asn1(Error::UnexpectedTag {
            expected: Some(Tag::Boolean),
            actual: Tag::Integer
        }))
    );
    assert!(matches!(
        der(&tlv(0x31, &[])),
        Err(RecError::Asn1(Error::UnexpectedTag { .. }))
    ));

    assert_eq!(ber::<BerChecked>(&good), Ok(BerChecked { id: 1, ok: true }));
    assert_eq!(
        ber::<BerChecked>(&bad_id),
        Err(RecError::BadId(tag_error(Tag::Boolean)))
    );
    assert!(matches!(ber::<BerChecked>(&bad_ok), Err(RecError::Asn1(_))));
    // The BER conversion's error type is the item's.
    let _: Result<BerChecked, RecError> = BerChecked::try_from(Any::from_ber(&good).unwrap().1);
}

// Generic items. The derives bound every field type on the trait they
// implement; what the bodies call besides (the BER decoder inside the
// conversion, and `Tagged` for `Self::TAG`) the item states in its where
// clause, which every implementation copies. `FromDer` must not be stated:
// the DER parser's own bound on it would then be ambiguous.
#[derive(DerSequence, Debug, PartialEq)]
struct Pair<T>
where
    T: Tagged + for<'b> FromBer<'b>,
{
    first: T,
    second: T,
}

#[derive(BerSequence, Debug, PartialEq)]
struct Labeled<'a, T>
where
    T: Tagged + for<'b> FromBer<'b>,
{
    label: Cow<'a, str>,
    value: T,
}

#[derive(DerSequence, Debug, PartialEq)]
struct Wrapper<T: Clone + Tagged>
where
    T: for<'b> FromBer<'b>,
{
    item: T,
    count: u8,
}

#[test]
fn generic_items() {
    let ints = seq(&[&int(1), &int(2)]);
    let bools = seq(&[&boolean(true), &boolean(false)]);
    assert_eq!(Pair::<u32>::from_der(&ints).unwrap().1, Pair { first: 1, second: 2 });
    assert_eq!(
        Pair::<bool>::from_der(&bools).unwrap().1,
        Pair {
            first: true,
            second: false
        }
    );
    assert_eq!(ber::<Pair<u8>>(&ints), Ok(Pair { first: 1, second: 2 }));
    assert!(Pair::<bool>::from_der(&ints).is_err());
    assert_eq!(<Pair<u8> as Tagged>::TAG, Tag::Sequence);
    let (_, any) = Any::from_der(&bools).unwrap();
    assert_eq!(Pair::<bool>::check_constraints(&any), Ok(()));
    assert!(Pair::<u32>::check_constraints(&any).is_err());

    let labeled = seq(&[&tlv(0x0c, b"x"), &int(4)]);
    assert_eq!(
        ber::<Labeled<u32>>(&labeled),
        Ok(Labeled {
            label: Cow::Borrowed("x"),
            value: 4
        })
    );
    assert!(ber::<Labeled<bool>>(&labeled).is_err());

    let wrapped = seq(&[&boolean(true), &int(2)]);
    assert_eq!(
        Wrapper::<bool>::from_der(&wrapped).unwrap().1,
        Wrapper { item: true, count: 2 }
    );
    assert_eq!(ber::<Wrapper<bool>>(&wrapped), Ok(Wrapper { item: true, count: 2 }));
}

// Nesting: derived types as fields of derived types.
#[derive(DerAlias, Debug, PartialEq)]
struct Small(u8);

#[derive(DerSequence, Debug, PartialEq)]
struct Outer<'a> {
    inner: Record<'a>,
    #[tag_explicit(0)]
    #[optional]
    pairs: Option<Vec<DerPair>>,
    #[optional]
    tail: Option<Small>,
}

#[test]
fn nested_derived_types() {
    let pairs = seq(&[&seq(&[&int(1), &boolean(true)]), &seq(&[&int(2), &boolean(false)])]);
    type Case = (&'static str, Vec<u8>, Option<Vec<DerPair>>, Option<Small>);
    let cases: Vec<Case> = vec![
        (
            "both",
            seq(&[&record_der(), &tlv(0xa0, &pairs), &int(3)]),
            Some(vec![DerPair { a: 1, b: true }, DerPair { a: 2, b: false }]),
            Some(Small(3)),
        ),
        ("neither", seq(&[&record_der()]), None, None),
        ("tail only", seq(&[&record_der(), &int(3)]), None, Some(Small(3))),
    ];
    for (what, bytes, pairs, tail) in cases {
        let (rest, outer) = Outer::from_der(&bytes).unwrap();
        assert!(rest.is_empty(), "{what}");
        assert_eq!(outer.inner.id, 7, "{what}");
        assert_eq!((outer.pairs, outer.tail), (pairs, tail), "{what}");
        assert_eq!(ber::<Outer>(&bytes).unwrap().inner.name, "seven", "{what}");
    }
}

// Tokens as rustc hands them over from other macros and odd spellings:
// `macro_rules!` fragments arrive in invisible groups, raw identifiers keep
// their `r#`, doc comments are attributes the derives skip.
macro_rules! record {
    ($name:ident { $($field:ident : $ty:ty),* }) => {
        #[derive(DerSequence, Debug, PartialEq)]
        struct $name { $($field: $ty),* }
    };
}

record!(FromMacro { a: u32, b: Option<bool> });

#[derive(DerSequence, Debug, PartialEq)]
struct RawNames {
    /// The kind, as a keyword-named field.
    r#type: u32,
    #[doc = "spelled out"]
    r#match: bool,
}

#[test]
fn tokens_from_other_macros_and_raw_identifiers() {
    let bytes = seq(&[&int(4), &boolean(true)]);
    assert_eq!(
        FromMacro::from_der(&bytes).unwrap().1,
        FromMacro { a: 4, b: Some(true) }
    );
    assert_eq!(ber::<FromMacro>(&seq(&[&int(4)])), Ok(FromMacro { a: 4, b: None }));
    assert_eq!(
        RawNames::from_der(&bytes).unwrap().1,
        RawNames {
            r#type: 4,
            r#match: true
        }
    );
}

// A raw lifetime reaches the engine as one lifetime record and comes back as
// the same raw lifetime.
#[derive(tlvkit_derive::DerSequence, tlvkit_derive::ToStatic)]
struct RawLifetime<'r#fn> {
    value: tlvkit::Any<'r#fn>,
}

#[test]
fn raw_lifetimes_round_trip_through_the_engine() {
    use tlvkit::FromDer;
    let bytes = [0x30, 0x03, 0x02, 0x01, 0x05];
    let (rest, v) = RawLifetime::from_der(&bytes).expect("decodes");
    assert!(rest.is_empty());
    assert_eq!(v.value.data, &[0x05]);
}
