//! What the derives emit for a handful of structs, written out by hand and
//! compiled against the runtime, then run on real DER and BER.
//!
//! Each `const _: () = { ... };` block is the output of the derive named
//! above its struct, token for token (optional tagged fields compare the
//! class as well as the number). The attributes the derives would read are
//! shown as comments on the struct.

// Derive output is exempt from these lints in a user's crate; copied out
// by hand it is not. The blocks are kept out of rustfmt so that they stay
// the emitted tokens (trailing commas included).
#![allow(unused_imports, unused_variables, unused_mut, clippy::all)]

use std::borrow::Cow;

use tlvkit::nom;
use tlvkit::{
    Any, BitString, Class, Error, Explicit, FromBer, FromDer, Ia5String, Oid, PrintableString, SetOf, Tag, TaggedValue,
    ToDer, ToStatic, UtcTime,
};

/// A DER element with a short length.
fn tlv(identifier: u8, parts: &[&[u8]]) -> Vec<u8> {
    let content: Vec<u8> = parts.concat();
    assert!(content.len() < 128);
    let mut out = vec![identifier, content.len() as u8];
    out.extend_from_slice(&content);
    out
}

// ---------------------------------------------------------------------------
// DerSequence with plain, optional, default and tagged fields, and a lifetime.

// #[derive(DerSequence)]
#[derive(Debug, PartialEq)]
pub struct Record<'a> {
    pub version: u32,
    pub name: &'a str,
    // #[optional]
    pub comment: Option<PrintableString<'a>>,
    // #[default(7)]
    pub count: u16,
    // #[tag_explicit(0)]
    pub flag: bool,
    // #[tag_implicit(APPLICATION 1)]
    pub id: i64,
    // #[tag_explicit(PRIVATE 2)] #[optional]
    pub extra: Option<u8>,
    // #[tag_implicit(3)] #[default(false)]
    pub enabled: bool,
    pub payload: Any<'a>,
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber, 'a> TryFrom<Any<'ber>> for Record<'a>
    where
        'ber: 'a,
    {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            use tlvkit::nom::*;
            any.tag().assert_eq(Self::TAG)?;
            let i = any.data;
            let (i, version) = FromBer::from_ber(i)?;
            let (i, name) = FromBer::from_ber(i)?;
            let (i, comment) = FromBer::from_ber(i)?;
            let (i, count) = FromBer::from_ber(i)?;
            let count: Option<_> = count;
            let count = count.unwrap_or(7);
            let (i, flag) = {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 0>) = FromBer::from_ber(i)?;
                (i, t.into_inner())
            };
            let (i, id) = {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, { tlvkit::Class::APPLICATION }, 1>) = FromBer::from_ber(i)?;
                (i, t.into_inner())
            };
            let (i, extra) = {
                if i.is_empty() { (i, None) } else {
                    let (_, header): (_, tlvkit::Header) = FromBer::from_ber(i)?;
                    if header.tag().0 == 2 && header.class() == tlvkit::Class::Private {
                        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, { tlvkit::Class::PRIVATE }, 2>) = FromBer::from_ber(i)?;
                        (i, Some(t.into_inner()))
                    } else { (i, None) }
                } };
            let (i, enabled) = {
                if i.is_empty() { (i, None) } else {
                    let (_, header): (_, tlvkit::Header) = FromBer::from_ber(i)?;
                    if header.tag().0 == 3 && header.class() == tlvkit::Class::ContextSpecific {
                        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 3>) = FromBer::from_ber(i)?;
                        (i, Some(t.into_inner()))
                    } else { (i, None) }
                } };
            let enabled: Option<_> = enabled;
            let enabled = enabled.unwrap_or(false);
            let (i, payload) = FromBer::from_ber(i)?;
            let _ = i;
            Ok(Self { version, name, comment, count, flag, id, extra, enabled, payload })
        }
    }
    impl<'ber, 'a> tlvkit::Tagged for Record<'a> {
        const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
    }
    use tlvkit::{CheckDerConstraints, Tagged};
    impl<'ber, 'a> CheckDerConstraints for Record<'a>
    where
        'ber: 'a,
    {
        fn check_constraints(any: &Any) -> tlvkit::Result<()> {
            any.tag().assert_eq(Self::TAG)?;
            let rem = &any.data;
            let (rem, any) = Any::from_der(rem)?;
            <u32 as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <&'a str as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Option<PrintableString<'a>> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <u16 as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <bool as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <i64 as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Option<u8> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <bool as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Any<'a> as CheckDerConstraints>::check_constraints(&any)?;
            Ok(())
        }
    }
    use tlvkit::FromDer;
    impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Record<'a>
    where
        'ber: 'a,
    {
        fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
            let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
            any.header.assert_tag(Self::TAG).map_err(|e| tlvkit::nom::Err::Error(e.into()))?;
            let i = any.data;
            let (i, version) = FromDer::from_der(i)?;
            let (i, name) = FromDer::from_der(i)?;
            let (i, comment) = FromDer::from_der(i)?;
            let (i, count) = FromDer::from_der(i)?;
            let count: Option<_> = count;
            let count = count.unwrap_or(7);
            let (i, flag) = {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 0>) = FromDer::from_der(i)?;
                (i, t.into_inner())
            };
            let (i, id) = {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, { tlvkit::Class::APPLICATION }, 1>) = FromDer::from_der(i)?;
                (i, t.into_inner())
            };
            let (i, extra) = {
                if i.is_empty() { (i, None) } else {
                    let (_, header): (_, tlvkit::Header) = FromDer::from_der(i)?;
                    if header.tag().0 == 2 && header.class() == tlvkit::Class::Private {
                        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, { tlvkit::Class::PRIVATE }, 2>) = FromDer::from_der(i)?;
                        (i, Some(t.into_inner()))
                    } else { (i, None) }
                } };
            let (i, enabled) = {
                if i.is_empty() { (i, None) } else {
                    let (_, header): (_, tlvkit::Header) = FromDer::from_der(i)?;
                    if header.tag().0 == 3 && header.class() == tlvkit::Class::ContextSpecific {
                        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 3>) = FromDer::from_der(i)?;
                        (i, Some(t.into_inner()))
                    } else { (i, None) }
                } };
            let enabled: Option<_> = enabled;
            let enabled = enabled.unwrap_or(false);
            let (i, payload) = FromDer::from_der(i)?;
            Ok((rem, Self { version, name, comment, count, flag, id, extra, enabled, payload }))
        }
    }
};

struct RecordParts {
    version: Vec<u8>,
    name: Vec<u8>,
    comment: Vec<u8>,
    count: Vec<u8>,
    flag: Vec<u8>,
    id: Vec<u8>,
    extra: Vec<u8>,
    enabled: Vec<u8>,
    payload: Vec<u8>,
}

impl RecordParts {
    fn full() -> Self {
        RecordParts {
            version: tlv(0x02, &[&[0x02]]),
            name: tlv(0x0c, &[b"alice"]),
            comment: tlv(0x13, &[b"hi there"]),
            count: tlv(0x02, &[&[0x09]]),
            flag: tlv(0xa0, &[&tlv(0x01, &[&[0xff]])]),
            id: tlv(0x41, &[&[0xfb]]),
            extra: tlv(0xe2, &[&tlv(0x02, &[&[0x07]])]),
            enabled: tlv(0x83, &[&[0xff]]),
            payload: tlv(0x05, &[]),
        }
    }

    fn encode(&self, identifier: u8) -> Vec<u8> {
        let p = self;
        tlv(identifier, &[&p.version, &p.name, &p.comment, &p.count, &p.flag, &p.id, &p.extra, &p.enabled, &p.payload])
    }
}

fn both(bytes: &[u8]) -> (Result<Record<'_>, Error>, Result<Record<'_>, Error>) {
    let der = Record::from_der(bytes).map(|(rem, r)| {
        assert!(rem.is_empty());
        r
    });
    let ber = Record::from_ber(bytes).map(|(_, r)| r);
    (der.map_err(Error::from), ber.map_err(Error::from))
}

#[test]
fn record_with_every_field_present() {
    let bytes = RecordParts::full().encode(0x30);
    let expected = Record {
        version: 2,
        name: "alice",
        comment: Some(PrintableString::new("hi there").unwrap()),
        count: 9,
        flag: true,
        id: -5,
        extra: Some(7),
        enabled: true,
        payload: Any::from_tag_and_data(Tag::Null, &[]),
    };
    let (der, ber) = both(&bytes);
    assert_eq!(der.as_ref(), Ok(&expected));
    assert_eq!(ber.as_ref(), Ok(&expected));
    let (_, any) = Any::from_der(&bytes).unwrap();
    assert_eq!(<Record as tlvkit::CheckDerConstraints>::check_constraints(&any), Ok(()));
}

#[test]
fn record_with_optional_and_default_fields_absent() {
    let mut parts = RecordParts::full();
    parts.comment.clear();
    parts.count.clear();
    parts.extra.clear();
    parts.enabled.clear();
    let bytes = parts.encode(0x30);
    let (der, ber) = both(&bytes);
    for r in [der.unwrap(), ber.unwrap()] {
        assert_eq!((r.comment, r.count, r.extra, r.enabled), (None, 7, None, false));
        assert_eq!((r.version, r.flag, r.id), (2, true, -5));
    }
}

#[test]
fn optional_tagged_field_needs_its_class_too() {
    // [2] in the context class is not [PRIVATE 2]: `extra` is absent, and
    // the element goes to the next field that takes anything.
    let p = RecordParts::full();
    let context_2 = tlv(0xa2, &[&tlv(0x02, &[&[0x07]])]);
    let bytes = tlv(0x30, &[&p.version, &p.name, &p.comment, &p.count, &p.flag, &p.id, &context_2]);
    let (der, ber) = both(&bytes);
    for r in [der.unwrap(), ber.unwrap()] {
        assert_eq!(r.extra, None);
        assert_eq!(r.payload.class(), Class::ContextSpecific);
        assert_eq!(r.payload.tag(), Tag::context(2).constructed());
    }
}

#[test]
fn record_decoding_errors() {
    use tlvkit::DerConstraint::{InvalidBoolean, NonMinimalInteger};
    struct Case {
        name: &'static str,
        edit: fn(&mut RecordParts),
        identifier: u8,
        der: Error,
        // None: valid BER.
        ber: Option<Error>,
    }
    let wrong_outer = Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::Set };
    let wrong_class = Error::UnexpectedTag {
        expected: Some(Tag::context(0).constructed()),
        actual: Tag::application(0).constructed(),
    };
    let primitive_outer = Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::universal(16) };
    let context_outer = Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::context(16).constructed() };
    let application_outer =
        Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::application(16).constructed() };
    let cases = [
        Case {
            name: "SEQUENCE in primitive form",
            edit: |_| {},
            identifier: 0x10,
            der: primitive_outer.clone(),
            ber: Some(primitive_outer),
        },
        Case {
            name: "[CONTEXT 16] instead of SEQUENCE",
            edit: |_| {},
            identifier: 0xb0,
            der: context_outer.clone(),
            ber: Some(context_outer),
        },
        Case {
            name: "[APPLICATION 16] instead of SEQUENCE",
            edit: |_| {},
            identifier: 0x70,
            der: application_outer.clone(),
            ber: Some(application_outer),
        },
        Case {
            name: "SET instead of SEQUENCE",
            edit: |_| {},
            identifier: 0x31,
            der: wrong_outer.clone(),
            ber: Some(wrong_outer),
        },
        Case {
            name: "explicit tag in another class",
            edit: |p| p.flag = tlv(0x60, &[&tlv(0x01, &[&[0xff]])]),
            identifier: 0x30,
            der: wrong_class.clone(),
            ber: Some(wrong_class),
        },
        Case {
            name: "padded integer",
            edit: |p| p.version = tlv(0x02, &[&[0x00, 0x02]]),
            identifier: 0x30,
            der: Error::DerConstraintFailed(NonMinimalInteger),
            ber: None,
        },
        Case {
            name: "BER boolean inside an explicit tag",
            edit: |p| p.flag = tlv(0xa0, &[&tlv(0x01, &[&[0x01]])]),
            identifier: 0x30,
            der: Error::DerConstraintFailed(InvalidBoolean),
            ber: None,
        },
        Case {
            name: "mandatory field missing",
            edit: |p| p.payload.clear(),
            identifier: 0x30,
            der: Error::Incomplete(nom::Needed::new(1)),
            ber: Some(Error::Incomplete(nom::Needed::new(1))),
        },
    ];
    for case in cases {
        let mut parts = RecordParts::full();
        (case.edit)(&mut parts);
        let bytes = parts.encode(case.identifier);
        let (der, ber) = both(&bytes);
        assert_eq!(der.err(), Some(case.der), "DER {}", case.name);
        assert_eq!(ber.err(), case.ber, "BER {}", case.name);
    }
}

#[test]
fn record_in_indefinite_length_is_ber_only() {
    let full = RecordParts::full();
    let content = &full.encode(0x30)[2..];
    let mut bytes = vec![0x30, 0x80];
    bytes.extend_from_slice(content);
    bytes.extend_from_slice(&[0x00, 0x00]);
    let (der, ber) = both(&bytes);
    assert_eq!(der, Err(Error::DerConstraintFailed(tlvkit::DerConstraint::IndefiniteLength)));
    assert_eq!(ber.unwrap().name, "alice");
}

// ---------------------------------------------------------------------------
// BerSet; used through the runtime's blanket FromBer, in Option and Vec.

// #[derive(BerSet)]
#[derive(Debug, PartialEq)]
pub struct Pair {
    pub a: u32,
    pub b: bool,
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber> TryFrom<Any<'ber>> for Pair {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            use tlvkit::nom::*;
            any.tag().assert_eq(Self::TAG)?;
            let i = any.data;
            let (i, a) = FromBer::from_ber(i)?;
            let (i, b) = FromBer::from_ber(i)?;
            let _ = i;
            Ok(Self { a, b })
        }
    }
    impl<'ber> tlvkit::Tagged for Pair {
        const TAG: tlvkit::Tag = tlvkit::Tag::Set;
    }
};

#[test]
fn ber_set_in_containers() {
    // Indefinite length, BER boolean 0x01, trailing content ignored.
    let pair = [0x31, 0x80, 0x02, 0x01, 0x05, 0x01, 0x01, 0x01, 0x05, 0x00, 0x00, 0x00];
    assert_eq!(Pair::from_ber(&pair).unwrap().1, Pair { a: 5, b: true });

    let list = tlv(0x30, &[&pair, &tlv(0x31, &[&tlv(0x02, &[&[0x06]]), &tlv(0x01, &[&[0x00]])])]);
    let (_, pairs) = Vec::<Pair>::from_ber(&list).unwrap();
    assert_eq!(pairs, [Pair { a: 5, b: true }, Pair { a: 6, b: false }]);

    let (rem, none) = Option::<Pair>::from_ber(&list).unwrap();
    assert_eq!((none, rem.len()), (None, list.len()));
    assert_eq!(Option::<Pair>::from_ber(&pair).unwrap().1, Some(Pair { a: 5, b: true }));

    let as_sequence = tlv(0x30, &[&tlv(0x02, &[&[0x06]]), &tlv(0x01, &[&[0x00]])]);
    assert_eq!(
        Pair::from_ber(&as_sequence).map_err(Error::from).err(),
        Some(Error::UnexpectedTag { expected: Some(Tag::Set), actual: Tag::Sequence })
    );
}

// ---------------------------------------------------------------------------
// BerSequence with two lifetimes: the conversion gets `'ber: 'a + 'b`.

// #[derive(BerSequence)]
#[derive(Debug, PartialEq)]
pub struct Names<'a, 'b> {
    pub first: &'a str,
    pub last: PrintableString<'b>,
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber, 'a, 'b> TryFrom<Any<'ber>> for Names<'a, 'b>
    where
        'ber: 'a + 'b,
    {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            use tlvkit::nom::*;
            any.tag().assert_eq(Self::TAG)?;
            let i = any.data;
            let (i, first) = FromBer::from_ber(i)?;
            let (i, last) = FromBer::from_ber(i)?;
            let _ = i;
            Ok(Self { first, last })
        }
    }
    impl<'ber, 'a, 'b> tlvkit::Tagged for Names<'a, 'b> {
        const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
    }
};

#[test]
fn borrowed_fields_point_into_the_input() {
    let bytes = tlv(0x30, &[&tlv(0x0c, &[b"Ada"]), &tlv(0x13, &[b"Lovelace"])]);
    let (_, names) = Names::from_ber(&bytes).unwrap();
    assert_eq!(names.first, "Ada");
    assert_eq!(names.last.as_str(), "Lovelace");
    assert!(bytes.as_ptr_range().contains(&names.first.as_ptr()));
}

// ---------------------------------------------------------------------------
// DerAlias over Any, and over u32.

// #[derive(DerAlias)]
#[derive(Debug, PartialEq)]
pub struct Raw<'a>(pub Any<'a>);

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber, 'a> TryFrom<Any<'ber>> for Raw<'a>
    where
        'ber: 'a,
    {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            Ok(Self(any))
        }
    }
    use tlvkit::FromDer;
    impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Raw<'a>
    where
        'ber: 'a,
    {
        fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
            let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
            Ok((rem, Self(any)))
        }
    }
};

// #[derive(DerAlias)]
#[derive(Debug, PartialEq)]
pub struct Version(pub u32);

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber> TryFrom<Any<'ber>> for Version {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            let res = TryFrom::try_from(any)?;
            Ok(Self(res))
        }
    }
    impl<'ber> tlvkit::Tagged for Version {
        const TAG: tlvkit::Tag = <u32 as tlvkit::Tagged>::TAG;
    }
    use tlvkit::{CheckDerConstraints, Tagged};
    impl<'ber> CheckDerConstraints for Version {
        fn check_constraints(any: &Any) -> tlvkit::Result<()> {
            any.tag().assert_eq(Self::TAG)?;
            <u32>::check_constraints(any)
        }
    }
    use tlvkit::FromDer;
    impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Version {
        fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
            let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
            any.header.assert_tag(Self::TAG).map_err(|e| tlvkit::nom::Err::Error(e.into()))?;
            let res = TryFrom::try_from(any)?;
            Ok((rem, Self(res)))
        }
    }
};

#[test]
fn aliases() {
    let null = [0x05, 0x00, 0xff];
    let (rem, raw) = Raw::from_der(&null).unwrap();
    assert_eq!((rem, raw.0.tag()), (&[0xff][..], Tag::Null));
    assert_eq!(Raw::try_from(raw.0).unwrap(), raw);

    assert_eq!(Version::from_der(&[0x02, 0x01, 0x03]).unwrap().1, Version(3));
    assert_eq!(Version::from_ber(&[0x02, 0x81, 0x01, 0x03]).unwrap().1, Version(3));
    assert_eq!(Option::<Version>::from_ber(&null).unwrap().1, None);
    assert_eq!(
        Version::from_der(&[0x01, 0x01, 0xff]).map_err(Error::from).err(),
        Some(Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Boolean })
    );
    let (_, padded) = Any::from_der(&[0x02, 0x02, 0x00, 0x03]).unwrap();
    assert_eq!(
        <Version as tlvkit::CheckDerConstraints>::check_constraints(&padded),
        Err(Error::DerConstraintFailed(tlvkit::DerConstraint::NonMinimalInteger))
    );
}

// ---------------------------------------------------------------------------
// A custom error type, with a field-level map_err.

#[derive(Debug, PartialEq)]
pub enum MyError {
    Asn1(Error),
    BadCount(Error),
}

impl From<Error> for MyError {
    fn from(e: Error) -> Self {
        MyError::Asn1(e)
    }
}

impl MyError {
    fn bad_count(e: Error) -> MyError {
        MyError::BadCount(e)
    }
}

// #[derive(DerSequence)]
// #[error(MyError)]
#[derive(Debug, PartialEq)]
pub struct Custom {
    // #[map_err(MyError::bad_count)]
    pub count: u32,
    pub on: bool,
    // #[tag_implicit(1)] #[optional]
    pub extra: Option<u8>,
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber> TryFrom<Any<'ber>> for Custom {
        type Error = MyError;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, MyError> {
            use tlvkit::nom::*;
            any.tag().assert_eq(Self::TAG)?;
            let i = any.data;
            let (i, count) = FromBer::from_ber(i).map_err(|err| err.map(MyError::bad_count)).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
            let (i, on) = FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
            let (i, extra) = {
                if i.is_empty() { (i, None) } else {
                    let (_, header): (_, tlvkit::Header) = FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
                    if header.tag().0 == 1 && header.class() == tlvkit::Class::ContextSpecific {
                        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 1>) = FromBer::from_ber(i).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
                        (i, Some(t.into_inner()))
                    } else { (i, None) }
                } };
            let _ = i;
            Ok(Self { count, on, extra })
        }
    }
    impl<'ber> tlvkit::Tagged for Custom {
        const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
    }
    use tlvkit::{CheckDerConstraints, Tagged};
    impl<'ber> CheckDerConstraints for Custom {
        fn check_constraints(any: &Any) -> tlvkit::Result<()> {
            any.tag().assert_eq(Self::TAG)?;
            let rem = &any.data;
            let (rem, any) = Any::from_der(rem)?;
            <u32 as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <bool as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Option<u8> as CheckDerConstraints>::check_constraints(&any)?;
            Ok(())
        }
    }
    use tlvkit::FromDer;
    impl<'ber> tlvkit::FromDer<'ber, MyError> for Custom {
        fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, MyError> {
            let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
            any.header.assert_tag(Self::TAG).map_err(|e| tlvkit::nom::Err::Error(e.into()))?;
            let i = any.data;
            let (i, count) = FromDer::from_der(i).map_err(|err| err.map(MyError::bad_count))?;
            let (i, on) = FromDer::from_der(i).map_err(nom::Err::convert)?;
            let (i, extra) = {
                if i.is_empty() { (i, None) } else {
                    let (_, header): (_, tlvkit::Header) = FromDer::from_der(i).map_err(nom::Err::convert)?;
                    if header.tag().0 == 1 && header.class() == tlvkit::Class::ContextSpecific {
                        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 1>) = FromDer::from_der(i).map_err(nom::Err::convert)?;
                        (i, Some(t.into_inner()))
                    } else { (i, None) }
                } };
            Ok((rem, Self { count, on, extra }))
        }
    }
};

#[test]
fn custom_errors_reach_the_caller() {
    let int = tlv(0x02, &[&[0x04]]);
    let boolean = tlv(0x01, &[&[0xff]]);
    let extra = tlv(0x81, &[&[0x08]]);
    let ok = tlv(0x30, &[&int, &boolean]);
    let with_extra = tlv(0x30, &[&int, &boolean, &extra]);
    let plain = Custom { count: 4, on: true, extra: None };
    assert_eq!(Custom::from_der(&ok).unwrap().1, plain);
    assert_eq!(Custom::from_ber(&ok).unwrap().1, plain);
    assert_eq!(Custom::from_der(&with_extra).unwrap().1, Custom { extra: Some(8), ..plain });
    assert_eq!(Custom::from_ber(&with_extra).unwrap().1, Custom { extra: Some(8), ..plain });

    let wrong = |expected: Tag, actual: Tag| Error::UnexpectedTag { expected: Some(expected), actual };
    let cases = [
        ("count fails", tlv(0x30, &[&boolean, &boolean]), MyError::BadCount(wrong(Tag::Integer, Tag::Boolean))),
        ("on fails", tlv(0x30, &[&int, &int]), MyError::Asn1(wrong(Tag::Boolean, Tag::Integer))),
        ("outer tag", tlv(0x31, &[&int, &boolean]), MyError::Asn1(wrong(Tag::Sequence, Tag::Set))),
        ("cut short", ok[..ok.len() - 1].to_vec(), MyError::Asn1(Error::Incomplete(nom::Needed::new(1)))),
        ("extra fails", tlv(0x30, &[&int, &boolean, &tlv(0x81, &[&[0x80]])]), MyError::Asn1(Error::IntegerNegative)),
    ];
    for (name, bytes, expected) in cases {
        let der = match Custom::from_der(&bytes) {
            Err(nom::Err::Error(e)) => e,
            Err(nom::Err::Incomplete(n)) => MyError::Asn1(Error::Incomplete(n)),
            other => panic!("{name}: {other:?}"),
        };
        assert_eq!(der, expected, "DER {name}");
        let ber = tlvkit::from_nom_error::<MyError, MyError>(Custom::from_ber(&bytes).unwrap_err());
        assert_eq!(ber, expected, "BER {name}");
    }
}

// #[derive(DerSequence)], map_err without a container error type.
#[derive(Debug, PartialEq)]
pub struct Relabeled {
    // #[map_err(relabel)]
    pub n: u32,
}

fn relabel(_: Error) -> Error {
    Error::InvalidValue
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber> TryFrom<Any<'ber>> for Relabeled {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            use tlvkit::nom::*;
            any.tag().assert_eq(Self::TAG)?;
            let i = any.data;
            let (i, n) = FromBer::from_ber(i).map_err(|err| err.map(relabel)).map_err(tlvkit::from_nom_error::<_, Self::Error>)?;
            let _ = i;
            Ok(Self { n })
        }
    }
    impl<'ber> tlvkit::Tagged for Relabeled {
        const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
    }
    use tlvkit::{CheckDerConstraints, Tagged};
    impl<'ber> CheckDerConstraints for Relabeled {
        fn check_constraints(any: &Any) -> tlvkit::Result<()> {
            any.tag().assert_eq(Self::TAG)?;
            let rem = &any.data;
            let (rem, any) = Any::from_der(rem)?;
            <u32 as CheckDerConstraints>::check_constraints(&any)?;
            Ok(())
        }
    }
    use tlvkit::FromDer;
    impl<'ber> tlvkit::FromDer<'ber, tlvkit::Error> for Relabeled {
        fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
            let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
            any.header.assert_tag(Self::TAG).map_err(|e| tlvkit::nom::Err::Error(e.into()))?;
            let i = any.data;
            let (i, n) = FromDer::from_der(i).map_err(|err| err.map(relabel))?;
            Ok((rem, Self { n }))
        }
    }
};

#[test]
fn field_error_conversion_without_a_custom_type() {
    let bad = tlv(0x30, &[&tlv(0x05, &[])]);
    assert_eq!(Relabeled::from_der(&bad).map_err(Error::from).err(), Some(Error::InvalidValue));
    assert_eq!(Relabeled::from_ber(&bad).map_err(Error::from).err(), Some(Error::InvalidValue));
    let good = tlv(0x30, &[&tlv(0x02, &[&[0x01]])]);
    assert_eq!(Relabeled::from_der(&good).unwrap().1, Relabeled { n: 1 });
}

// ---------------------------------------------------------------------------
// A generic struct. The wrapper bounds each impl on its own trait only; the
// BER conversion needs the field type to decode from BER with the library
// error, which the struct's own where clause says (and every impl copies).

// #[derive(DerSequence, ToDerSequence)]
#[derive(Debug, PartialEq)]
pub struct Wrapper<T>
where
    T: tlvkit::Tagged + for<'b> tlvkit::FromBer<'b>,
{
    pub inner: T,
    pub n: u32,
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber, T> TryFrom<Any<'ber>> for Wrapper<T>
    where
        T: tlvkit::Tagged + for<'b> tlvkit::FromBer<'b>,
        T: TryFrom<Any<'ber>>,
    {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            use tlvkit::nom::*;
            any.tag().assert_eq(Self::TAG)?;
            let i = any.data;
            let (i, inner) = FromBer::from_ber(i)?;
            let (i, n) = FromBer::from_ber(i)?;
            let _ = i;
            Ok(Self { inner, n })
        }
    }
    impl<'ber, T> tlvkit::Tagged for Wrapper<T>
    where
        T: tlvkit::Tagged + for<'b> tlvkit::FromBer<'b>,
        T: tlvkit::Tagged,
    {
        const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
    }
    use tlvkit::{CheckDerConstraints, Tagged};
    impl<'ber, T> CheckDerConstraints for Wrapper<T>
    where
        T: tlvkit::Tagged + for<'b> tlvkit::FromBer<'b>,
        T: CheckDerConstraints,
    {
        fn check_constraints(any: &Any) -> tlvkit::Result<()> {
            any.tag().assert_eq(Self::TAG)?;
            let rem = &any.data;
            let (rem, any) = Any::from_der(rem)?;
            <T as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <u32 as CheckDerConstraints>::check_constraints(&any)?;
            Ok(())
        }
    }
    use tlvkit::FromDer;
    impl<'ber, T> tlvkit::FromDer<'ber, tlvkit::Error> for Wrapper<T>
    where
        T: tlvkit::Tagged + for<'b> tlvkit::FromBer<'b>,
        T: tlvkit::FromDer<'ber, tlvkit::Error>,
    {
        fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
            let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
            any.header.assert_tag(Self::TAG).map_err(|e| tlvkit::nom::Err::Error(e.into()))?;
            let i = any.data;
            let (i, inner) = FromDer::from_der(i)?;
            let (i, n) = FromDer::from_der(i)?;
            Ok((rem, Self { inner, n }))
        }
    }
};

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    #[cfg(feature = "std")]
    impl<T> tlvkit::ToDer for Wrapper<T>
    where
        T: tlvkit::Tagged + for<'b> tlvkit::FromBer<'b>,
        T: tlvkit::ToDer,
    {
        fn to_der_len(&self) -> tlvkit::Result<usize> {
            let mut total_len = 0;
            total_len += self.inner.to_der_len()?;
            total_len += self.n.to_der_len()?;
            if total_len < 127 {
                Ok(2 + total_len)
            } else {
                let n = tlvkit::Length::Definite(total_len).to_der_len()?;
                Ok(1 + n + total_len)
            }
        }
        fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut empty = std::io::empty();
            let num_bytes = self.write_der_content(&mut empty)?;
            let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Sequence::TAG, tlvkit::Length::Definite(num_bytes),);
            header.write_der_header(writer).map_err(Into::into)
        }
        fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut num_bytes = 0;
            num_bytes += self.inner.write_der_header(writer)?;
            num_bytes += self.inner.write_der_content(writer)?;
            num_bytes += self.n.write_der_header(writer)?;
            num_bytes += self.n.write_der_content(writer)?;
            Ok(num_bytes)
        }
    }
};

#[test]
fn generic_struct_over_several_field_types() {
    let w = Wrapper { inner: true, n: 1 };
    let bytes = w.to_der_vec().unwrap();
    assert_eq!(bytes, [0x30, 0x06, 0x01, 0x01, 0xff, 0x02, 0x01, 0x01]);
    assert_eq!(Wrapper::<bool>::from_der(&bytes).unwrap().1, w);
    assert_eq!(Wrapper::<bool>::from_ber(&bytes).unwrap().1, w);

    let w = Wrapper { inner: vec![Some(1u8)], n: 2 };
    let bytes = w.to_der_vec().unwrap();
    assert_eq!(Wrapper::<Vec<Option<u8>>>::from_der(&bytes).unwrap().1, w);
    let (_, any) = Any::from_der(&bytes).unwrap();
    assert_eq!(<Wrapper<Vec<Option<u8>>> as tlvkit::CheckDerConstraints>::check_constraints(&any), Ok(()));

    let nested = Wrapper { inner: Wrapper { inner: 5u8, n: 6 }, n: 7 };
    let bytes = nested.to_der_vec().unwrap();
    assert_eq!(Wrapper::<Wrapper<u8>>::from_ber(&bytes).unwrap().1, nested);
}

// ---------------------------------------------------------------------------
// DerSequence and ToDerSequence over the library's value types: decode real
// DER, encode it again, compare the bytes.

// #[derive(DerSequence, ToDerSequence)]
#[derive(Debug, PartialEq)]
pub struct Envelope<'a> {
    pub version: u8,
    pub name: PrintableString<'a>,
    pub note: Option<&'a str>,
    pub flag: TaggedValue<bool, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 0>,
    pub items: Vec<u16>,
    pub members: SetOf<u8>,
    pub algorithm: Oid<'a>,
    pub when: UtcTime,
    pub bits: BitString<'a>,
    pub mail: Ia5String<'a>,
    pub raw: Any<'a>,
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    use tlvkit::{Any, FromBer};
    use core::convert::TryFrom;
    impl<'ber, 'a> TryFrom<Any<'ber>> for Envelope<'a>
    where
        'ber: 'a,
    {
        type Error = tlvkit::Error;
        fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
            use tlvkit::nom::*;
            any.tag().assert_eq(Self::TAG)?;
            let i = any.data;
            let (i, version) = FromBer::from_ber(i)?;
            let (i, name) = FromBer::from_ber(i)?;
            let (i, note) = FromBer::from_ber(i)?;
            let (i, flag) = FromBer::from_ber(i)?;
            let (i, items) = FromBer::from_ber(i)?;
            let (i, members) = FromBer::from_ber(i)?;
            let (i, algorithm) = FromBer::from_ber(i)?;
            let (i, when) = FromBer::from_ber(i)?;
            let (i, bits) = FromBer::from_ber(i)?;
            let (i, mail) = FromBer::from_ber(i)?;
            let (i, raw) = FromBer::from_ber(i)?;
            let _ = i;
            Ok(Self { version, name, note, flag, items, members, algorithm, when, bits, mail, raw })
        }
    }
    impl<'ber, 'a> tlvkit::Tagged for Envelope<'a> {
        const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
    }
    use tlvkit::{CheckDerConstraints, Tagged};
    impl<'ber, 'a> CheckDerConstraints for Envelope<'a>
    where
        'ber: 'a,
    {
        fn check_constraints(any: &Any) -> tlvkit::Result<()> {
            any.tag().assert_eq(Self::TAG)?;
            let rem = &any.data;
            let (rem, any) = Any::from_der(rem)?;
            <u8 as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <PrintableString<'a> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Option<&'a str> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <TaggedValue<bool, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 0> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Vec<u16> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <SetOf<u8> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Oid<'a> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <UtcTime as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <BitString<'a> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Ia5String<'a> as CheckDerConstraints>::check_constraints(&any)?;
            let (rem, any) = Any::from_der(rem)?;
            <Any<'a> as CheckDerConstraints>::check_constraints(&any)?;
            Ok(())
        }
    }
    use tlvkit::FromDer;
    impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Envelope<'a>
    where
        'ber: 'a,
    {
        fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
            let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
            any.header.assert_tag(Self::TAG).map_err(|e| tlvkit::nom::Err::Error(e.into()))?;
            let i = any.data;
            let (i, version) = FromDer::from_der(i)?;
            let (i, name) = FromDer::from_der(i)?;
            let (i, note) = FromDer::from_der(i)?;
            let (i, flag) = FromDer::from_der(i)?;
            let (i, items) = FromDer::from_der(i)?;
            let (i, members) = FromDer::from_der(i)?;
            let (i, algorithm) = FromDer::from_der(i)?;
            let (i, when) = FromDer::from_der(i)?;
            let (i, bits) = FromDer::from_der(i)?;
            let (i, mail) = FromDer::from_der(i)?;
            let (i, raw) = FromDer::from_der(i)?;
            Ok((rem, Self { version, name, note, flag, items, members, algorithm, when, bits, mail, raw }))
        }
    }
};

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    #[cfg(feature = "std")]
    impl<'a> tlvkit::ToDer for Envelope<'a> {
        fn to_der_len(&self) -> tlvkit::Result<usize> {
            let mut total_len = 0;
            total_len += self.version.to_der_len()?;
            total_len += self.name.to_der_len()?;
            total_len += self.note.to_der_len()?;
            total_len += self.flag.to_der_len()?;
            total_len += self.items.to_der_len()?;
            total_len += self.members.to_der_len()?;
            total_len += self.algorithm.to_der_len()?;
            total_len += self.when.to_der_len()?;
            total_len += self.bits.to_der_len()?;
            total_len += self.mail.to_der_len()?;
            total_len += self.raw.to_der_len()?;
            if total_len < 127 {
                Ok(2 + total_len)
            } else {
                let n = tlvkit::Length::Definite(total_len).to_der_len()?;
                Ok(1 + n + total_len)
            }
        }
        fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut empty = std::io::empty();
            let num_bytes = self.write_der_content(&mut empty)?;
            let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Sequence::TAG, tlvkit::Length::Definite(num_bytes),);
            header.write_der_header(writer).map_err(Into::into)
        }
        fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut num_bytes = 0;
            num_bytes += self.version.write_der_header(writer)?;
            num_bytes += self.version.write_der_content(writer)?;
            num_bytes += self.name.write_der_header(writer)?;
            num_bytes += self.name.write_der_content(writer)?;
            num_bytes += self.note.write_der_header(writer)?;
            num_bytes += self.note.write_der_content(writer)?;
            num_bytes += self.flag.write_der_header(writer)?;
            num_bytes += self.flag.write_der_content(writer)?;
            num_bytes += self.items.write_der_header(writer)?;
            num_bytes += self.items.write_der_content(writer)?;
            num_bytes += self.members.write_der_header(writer)?;
            num_bytes += self.members.write_der_content(writer)?;
            num_bytes += self.algorithm.write_der_header(writer)?;
            num_bytes += self.algorithm.write_der_content(writer)?;
            num_bytes += self.when.write_der_header(writer)?;
            num_bytes += self.when.write_der_content(writer)?;
            num_bytes += self.bits.write_der_header(writer)?;
            num_bytes += self.bits.write_der_content(writer)?;
            num_bytes += self.mail.write_der_header(writer)?;
            num_bytes += self.mail.write_der_content(writer)?;
            num_bytes += self.raw.write_der_header(writer)?;
            num_bytes += self.raw.write_der_content(writer)?;
            Ok(num_bytes)
        }
    }
};

fn envelope_bytes(note: Option<&str>) -> Vec<u8> {
    let note = note.map(|n| tlv(0x0c, &[n.as_bytes()])).unwrap_or_default();
    tlv(
        0x30,
        &[
            &tlv(0x02, &[&[0x03]]),
            &tlv(0x13, &[b"Bob"]),
            &note,
            &tlv(0xa0, &[&tlv(0x01, &[&[0x00]])]),
            &tlv(0x30, &[&tlv(0x02, &[&[0x01, 0x00]]), &tlv(0x02, &[&[0x05]])]),
            &tlv(0x31, &[&tlv(0x02, &[&[0x01]]), &tlv(0x02, &[&[0x09]])]),
            &tlv(0x06, &[&[0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d]]),
            &tlv(0x17, &[b"240102030405Z"]),
            &tlv(0x03, &[&[0x06, 0xc0]]),
            &tlv(0x16, &[b"b@x.org"]),
            &tlv(0xa5, &[&tlv(0x05, &[])]),
        ],
    )
}

#[test]
fn envelope_round_trips_byte_for_byte() {
    for note in [Some("hello"), None] {
        let bytes = envelope_bytes(note);
        let (rem, env) = Envelope::from_der(&bytes).unwrap();
        assert!(rem.is_empty());
        assert_eq!(env.version, 3);
        assert_eq!(env.note, note);
        assert!(!env.flag.inner());
        assert_eq!(env.items, [256, 5]);
        assert_eq!(&*env.members, [1, 9]);
        assert_eq!(env.algorithm.to_string(), "1.2.840.113549");
        assert_eq!((env.when.year, env.when.month, env.when.second), (2024, 1, 5));
        assert_eq!((env.bits.len(), env.bits.is_set(0)), (2, true));
        assert_eq!(env.mail.as_str(), "b@x.org");
        assert_eq!((env.raw.class(), env.raw.tag()), (Class::ContextSpecific, Tag::context(5).constructed()));

        assert_eq!(env.to_der_vec().unwrap(), bytes);
        assert_eq!(env.to_der_len(), Ok(bytes.len()));
        assert_eq!(Envelope::from_ber(&bytes).unwrap().1, env);
    }
    // The check takes one element per field, so it lines up only when every
    // optional field is present.
    let bytes = envelope_bytes(Some("hello"));
    let (_, any) = Any::from_der(&bytes).unwrap();
    assert_eq!(<Envelope as tlvkit::CheckDerConstraints>::check_constraints(&any), Ok(()));
}

#[test]
fn envelope_encoder_sorts_set_of() {
    let bytes = envelope_bytes(None);
    let (_, mut env) = Envelope::from_der(&bytes).unwrap();
    env.members = SetOf::new(vec![9, 1]);
    assert_eq!(env.to_der_vec().unwrap(), bytes);
}

// ToDerSequence on its own: the generated length branch at 127.

// #[derive(ToDerSequence)]
pub struct Blob<'a> {
    pub data: &'a [u8],
}

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    #[cfg(feature = "std")]
    impl<'a> tlvkit::ToDer for Blob<'a> {
        fn to_der_len(&self) -> tlvkit::Result<usize> {
            let mut total_len = 0;
            total_len += self.data.to_der_len()?;
            if total_len < 127 {
                Ok(2 + total_len)
            } else {
                let n = tlvkit::Length::Definite(total_len).to_der_len()?;
                Ok(1 + n + total_len)
            }
        }
        fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut empty = std::io::empty();
            let num_bytes = self.write_der_content(&mut empty)?;
            let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Sequence::TAG, tlvkit::Length::Definite(num_bytes),);
            header.write_der_header(writer).map_err(Into::into)
        }
        fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut num_bytes = 0;
            num_bytes += self.data.write_der_header(writer)?;
            num_bytes += self.data.write_der_content(writer)?;
            Ok(num_bytes)
        }
    }
};

// #[derive(ToDerSequence)]
pub struct Empty;

#[rustfmt::skip]
const _: () = {
    extern crate tlvkit;
    #[cfg(feature = "std")]
    impl tlvkit::ToDer for Empty {
        fn to_der_len(&self) -> tlvkit::Result<usize> {
            let mut total_len = 0;
            if total_len < 127 {
                Ok(2 + total_len)
            } else {
                let n = tlvkit::Length::Definite(total_len).to_der_len()?;
                Ok(1 + n + total_len)
            }
        }
        fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut empty = std::io::empty();
            let num_bytes = self.write_der_content(&mut empty)?;
            let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Sequence::TAG, tlvkit::Length::Definite(num_bytes),);
            header.write_der_header(writer).map_err(Into::into)
        }
        fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
            let mut num_bytes = 0;
            Ok(num_bytes)
        }
    }
};

#[test]
fn encoded_length_matches_the_bytes_around_the_long_form() {
    // The SEQUENCE content is the OCTET STRING's 2 to 4 header bytes plus the
    // data: 2, 126, 127, 128, 203 and 300 bytes.
    for data_len in [0, 124, 125, 126, 200, 296] {
        let data = vec![0x5a; data_len];
        let blob = Blob { data: &data };
        let bytes = blob.to_der_vec().unwrap();
        assert_eq!(blob.to_der_len(), Ok(bytes.len()), "data {data_len}");
        let (rem, any) = Any::from_der(&bytes).unwrap();
        assert!(rem.is_empty());
        assert_eq!(<&[u8]>::from_der(any.data).unwrap().1, &data[..]);
    }
    assert_eq!(Empty.to_der_vec().unwrap(), [0x30, 0x00]);
    assert_eq!(Empty.to_der_len(), Ok(2));
}

// ---------------------------------------------------------------------------
// ToStatic for a struct and an enum.

// #[derive(ToStatic)]
#[derive(Debug, PartialEq)]
pub struct Keep<'a> {
    pub a: Any<'a>,
    pub b: u32,
    pub name: PrintableString<'a>,
    pub oid: Oid<'a>,
    pub parts: Vec<Cow<'a, [u8]>>,
    pub maybe: Option<Ia5String<'a>>,
}

#[rustfmt::skip]
const _: () = {
    impl<'a> tlvkit::ToStatic for Keep<'a> {
        type Owned = Keep<'static>;
        fn to_static(&self) -> Self::Owned {
            match *self {
                Keep { a: ref __binding_0, b: ref __binding_1, name: ref __binding_2, oid: ref __binding_3, parts: ref __binding_4, maybe: ref __binding_5, } => {
                    let _0 = __binding_0.to_static();
                    let _1 = __binding_1.to_static();
                    let _2 = __binding_2.to_static();
                    let _3 = __binding_3.to_static();
                    let _4 = __binding_4.to_static();
                    let _5 = __binding_5.to_static();
                    Keep { a: _0, b: _1, name: _2, oid: _3, parts: _4, maybe: _5, }
                }
            }
        }
    }
};

// #[derive(ToStatic)]
#[derive(Debug, PartialEq)]
pub enum Choice<'a> {
    X(Any<'a>),
    Y,
    Z { n: u32, s: PrintableString<'a> },
}

#[rustfmt::skip]
const _: () = {
    impl<'a> tlvkit::ToStatic for Choice<'a> {
        type Owned = Choice<'static>;
        fn to_static(&self) -> Self::Owned {
            match *self {
                Choice::X(ref __binding_0,) => {
                    let _0 = __binding_0.to_static();
                    Choice::X(_0,)
                }
                Choice::Y => {
                    Choice::Y
                }
                Choice::Z { n: ref __binding_0, s: ref __binding_1, } => {
                    let _0 = __binding_0.to_static();
                    let _1 = __binding_1.to_static();
                    Choice::Z { n: _0, s: _1, }
                }
            }
        }
    }
};

#[test]
fn owned_copies_outlive_the_input() {
    let keep: Keep<'static> = {
        let bytes = vec![0x05, 0x00, 0x06, 0x03, 0x55, 0x04, 0x03];
        let (rem, a) = Any::from_der(&bytes).unwrap();
        let (_, oid) = Oid::from_der(rem).unwrap();
        let borrowed = Keep {
            a,
            b: 9,
            name: PrintableString::new("n").unwrap(),
            oid,
            parts: vec![Cow::Borrowed(&bytes[..2])],
            maybe: Some(Ia5String::new("m").unwrap()),
        };
        let owned = borrowed.to_static();
        assert_eq!(owned, borrowed);
        owned
    };
    assert_eq!(keep.oid.to_string(), "2.5.4.3");
    assert_eq!(&*keep.parts[0], [0x05, 0x00]);

    let choices: Vec<Choice<'static>> = {
        let bytes = vec![0x01, 0x01, 0xff];
        let (_, any) = Any::from_der(&bytes).unwrap();
        let borrowed = [Choice::X(any), Choice::Y, Choice::Z { n: 4, s: PrintableString::new("z").unwrap() }];
        borrowed.iter().map(ToStatic::to_static).collect()
    };
    assert!(matches!(&choices[0], Choice::X(any) if any.data == [0xff]));
    assert_eq!(choices[1], Choice::Y);
    assert!(matches!(&choices[2], Choice::Z { n: 4, s } if s.as_str() == "z"));
}
