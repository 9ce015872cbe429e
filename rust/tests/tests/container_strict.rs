//! `#[der_strict]`: the same schema with and without it, side by side on
//! what DER forbids but the default DER decoders accept, and the CA bundle
//! under a strict certificate schema.
#![cfg(feature = "std")]

use std::borrow::Cow;

use tlvderive_tests::pem::{certificates, CA_BUNDLE};
use tlvderive_tests::x509::Time;
use tlvkit::{Any, BitString, CheckDerConstraints, DerConstraint, Error, FromDer, Integer, Oid, SetOf, ToDer};
use tlvkit_derive::{DerAlias, DerSequence, DerSet, ToDerAlias, ToDerSequence};

// Each schema twice: `$lax` as the default decoders read it, `$strict`
// with the attribute.
macro_rules! both {
    ($lax:ident, $strict:ident: $kind:ident ($($tuple:tt)*)) => {
        both!($lax, $strict: $kind { (pub $($tuple)*); });
    };
    ($lax:ident, $strict:ident: $kind:ident { ($($tuple:tt)*); }) => {
        #[derive($kind, Debug)]
        #[allow(dead_code)]
        struct $lax($($tuple)*);
        #[derive($kind, Debug)]
        #[der_strict]
        #[allow(dead_code)]
        struct $strict($($tuple)*);
    };
    ($lax:ident, $strict:ident: $kind:ident $body:tt) => {
        #[derive($kind, Debug)]
        #[allow(dead_code)]
        struct $lax $body
        #[derive($kind, Debug)]
        #[der_strict]
        #[allow(dead_code)]
        struct $strict $body
    };
}

both!(Pair, StrictPair: DerSequence { a: bool, n: u8 });
both!(SetPair, StrictSetPair: DerSet { a: bool, n: u8 });
both!(Flagged, StrictFlagged: DerSequence {
    #[default(false)]
    critical: bool,
    n: u8,
});
both!(Versioned, StrictVersioned: DerSequence {
    #[tag_explicit(0)]
    #[default(0)]
    version: u32,
    n: u8,
});
#[derive(DerSequence, Debug)]
#[allow(dead_code)]
struct Borrowing<'a> {
    #[default(&b"x"[..])]
    d: &'a [u8],
    n: u8,
}
#[derive(DerSequence, Debug)]
#[der_strict]
#[allow(dead_code)]
struct StrictBorrowing<'a> {
    #[default(&b"x"[..])]
    d: &'a [u8],
    n: u8,
}
both!(Ints, StrictInts: DerAlias (Vec<u32>));
both!(Nested, StrictNested: DerAlias (Vec<Vec<u32>>));
both!(Bools, StrictBools: DerAlias (Vec<bool>));
both!(Sorted, StrictSorted: DerAlias (SetOf<u32>));

/// The verdicts of `from_der` and `check_constraints` of one type.
fn verdicts<T>(der: &[u8]) -> (Option<Error>, Option<Error>)
where
    T: for<'a> FromDer<'a> + CheckDerConstraints,
{
    let parsed = T::from_der(der).err().map(Error::from);
    let (_, any) = Any::from_der(der).expect("an element");
    (parsed, T::check_constraints(&any).err())
}

// `verdicts` for a type that borrows from its input.
macro_rules! verdicts_of {
    ($t:ident) => {
        |der| {
            let parsed = $t::from_der(der).err().map(Error::from);
            let (_, any) = Any::from_der(der).expect("an element");
            (parsed, $t::check_constraints(&any).err())
        }
    };
}

const fn constraint(c: DerConstraint) -> Option<Error> {
    Some(Error::DerConstraintFailed(c))
}

#[test]
fn strict_refuses_what_der_forbids_and_the_two_paths_agree() {
    type Verdicts = fn(&[u8]) -> (Option<Error>, Option<Error>);
    struct Case {
        what: &'static str,
        der: &'static [u8],
        lax: Verdicts,
        strict: Verdicts,
        // The default `from_der` accepts all of these.
        strict_verdict: Option<Error>,
    }
    let cases = [
        Case {
            what: "a truncated octet after the last field",
            der: &[0x30, 0x07, 0x01, 0x01, 0xff, 0x02, 0x01, 0x05, 0x30],
            lax: verdicts::<Pair>,
            strict: verdicts::<StrictPair>,
            strict_verdict: Some(Error::TrailingData),
        },
        Case {
            what: "an element after the last field of a SET",
            der: &[0x31, 0x08, 0x01, 0x01, 0xff, 0x02, 0x01, 0x05, 0x05, 0x00],
            lax: verdicts::<SetPair>,
            strict: verdicts::<StrictSetPair>,
            strict_verdict: Some(Error::TrailingData),
        },
        Case {
            what: "BOOLEAN DEFAULT FALSE written out",
            der: &[0x30, 0x06, 0x01, 0x01, 0x00, 0x02, 0x01, 0x05],
            lax: verdicts::<Flagged>,
            strict: verdicts::<StrictFlagged>,
            strict_verdict: constraint(DerConstraint::DefaultEncoded),
        },
        Case {
            what: "[0] EXPLICIT INTEGER DEFAULT 0 written out",
            der: &[0x30, 0x08, 0xa0, 0x03, 0x02, 0x01, 0x00, 0x02, 0x01, 0x05],
            lax: verdicts::<Versioned>,
            strict: verdicts::<StrictVersioned>,
            strict_verdict: constraint(DerConstraint::DefaultEncoded),
        },
        Case {
            what: "a borrowed OCTET STRING DEFAULT written out",
            der: &[0x30, 0x06, 0x04, 0x01, b'x', 0x02, 0x01, 0x05],
            lax: verdicts_of!(Borrowing),
            strict: verdicts_of!(StrictBorrowing),
            strict_verdict: constraint(DerConstraint::DefaultEncoded),
        },
        Case {
            what: "a long-form length inside an alias",
            der: &[0x30, 0x04, 0x02, 0x81, 0x01, 0x05],
            lax: verdicts::<Ints>,
            strict: verdicts::<StrictInts>,
            strict_verdict: constraint(DerConstraint::NonMinimalLength),
        },
        Case {
            what: "an indefinite length inside an alias",
            der: &[0x30, 0x07, 0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00],
            lax: verdicts::<Nested>,
            strict: verdicts::<StrictNested>,
            strict_verdict: constraint(DerConstraint::IndefiniteLength),
        },
        Case {
            what: "BOOLEAN 01 inside an alias",
            der: &[0x30, 0x03, 0x01, 0x01, 0x01],
            lax: verdicts::<Bools>,
            strict: verdicts::<StrictBools>,
            strict_verdict: constraint(DerConstraint::InvalidBoolean),
        },
        Case {
            what: "an unsorted SET OF inside an alias",
            der: &[0x31, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x03],
            lax: verdicts::<Sorted>,
            strict: verdicts::<StrictSorted>,
            strict_verdict: constraint(DerConstraint::SetNotSorted),
        },
    ];
    for c in cases {
        let (lax_parse, _) = (c.lax)(c.der);
        assert_eq!(lax_parse, None, "{}: the default from_der", c.what);
        let (strict_parse, strict_check) = (c.strict)(c.der);
        assert_eq!(strict_parse, c.strict_verdict, "{}: strict from_der", c.what);
        assert_eq!(strict_check, c.strict_verdict, "{}: strict check_constraints", c.what);
    }
}

#[test]
fn strict_accepts_der_and_absent_defaults() {
    let cases: [(&str, &[u8], fn(&[u8]) -> (Option<Error>, Option<Error>)); 4] = [
        ("default left out", &[0x30, 0x03, 0x02, 0x01, 0x05], verdicts::<StrictFlagged>),
        ("TRUE written out", &[0x30, 0x06, 0x01, 0x01, 0xff, 0x02, 0x01, 0x05], verdicts::<StrictFlagged>),
        ("version 2 written out", &[0x30, 0x08, 0xa0, 0x03, 0x02, 0x01, 0x02, 0x02, 0x01, 0x05], verdicts::<StrictVersioned>),
        ("a sorted SET OF", &[0x31, 0x06, 0x02, 0x01, 0x03, 0x02, 0x01, 0x05], verdicts::<StrictSorted>),
    ];
    for (what, der, v) in cases {
        assert_eq!(v(der), (None, None), "{what}");
    }
}

// The certificate schema of `tlvderive_tests::x509`, every type strict
// (`Time`, a CHOICE of time types, is shared: its alternatives have no
// fields to be strict about).
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[der_strict]
struct Certificate<'a> {
    tbs_certificate: TbsCertificate<'a>,
    signature_algorithm: AlgorithmIdentifier<'a>,
    signature_value: BitString<'a>,
}

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[der_strict]
struct TbsCertificate<'a> {
    #[tag_explicit(0)]
    #[default(0)]
    version: u32,
    serial_number: Integer<'a>,
    signature: AlgorithmIdentifier<'a>,
    issuer: Name<'a>,
    validity: Validity,
    subject: Name<'a>,
    subject_public_key_info: SubjectPublicKeyInfo<'a>,
    #[tag_implicit(1)]
    #[optional]
    issuer_unique_id: Option<BitString<'a>>,
    #[tag_implicit(2)]
    #[optional]
    subject_unique_id: Option<BitString<'a>>,
    #[tag_explicit(3)]
    #[optional]
    extensions: Option<Vec<Extension<'a>>>,
}

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[der_strict]
struct AlgorithmIdentifier<'a> {
    algorithm: Oid<'a>,
    #[optional]
    parameters: Option<Any<'a>>,
}

#[derive(DerAlias, ToDerAlias, Debug, PartialEq)]
#[der_strict]
struct Name<'a>(Vec<SetOf<AttributeTypeAndValue<'a>>>);

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[der_strict]
struct AttributeTypeAndValue<'a> {
    attr_type: Oid<'a>,
    attr_value: Any<'a>,
}

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[der_strict]
struct Validity {
    not_before: Time,
    not_after: Time,
}

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[der_strict]
struct SubjectPublicKeyInfo<'a> {
    algorithm: AlgorithmIdentifier<'a>,
    subject_public_key: BitString<'a>,
}

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
#[der_strict]
struct Extension<'a> {
    extn_id: Oid<'a>,
    #[default(false)]
    critical: bool,
    extn_value: Cow<'a, [u8]>,
}

#[test]
fn the_ca_bundle_decodes_under_a_strict_schema() {
    let text = std::fs::read_to_string(CA_BUNDLE).expect("the CA bundle (package ca-certificates)");
    let ders = certificates(&text).expect("bundle decodes as base64");
    assert!(ders.len() > 10);
    for (n, der) in ders.iter().enumerate() {
        let (rest, cert) = Certificate::from_der(der).unwrap_or_else(|e| panic!("certificate #{n}: {e:?}"));
        assert!(rest.is_empty(), "certificate #{n}");
        let (_, any) = Any::from_der(der).unwrap();
        assert_eq!(Certificate::check_constraints(&any), Ok(()), "certificate #{n}");
        assert_eq!(cert.to_der_vec().unwrap(), *der, "certificate #{n} re-encoded");
    }
    // A real extension with its `critical FALSE` written out, as some
    // encoders do: the default schema takes it, the strict one names the
    // rule.
    let (_, cert) = Certificate::from_der(&ders[0]).unwrap();
    let extensions = cert.tbs_certificate.extensions.expect("a certificate with extensions");
    let ext = extensions.iter().find(|e| !e.critical).expect("a non-critical extension");
    let mut content = ext.extn_id.to_der_vec().unwrap();
    content.extend_from_slice(&[0x01, 0x01, 0x00]);
    content.extend_from_slice(&ext.extn_value.as_ref().to_der_vec().unwrap());
    let header = tlvkit::Header::new(tlvkit::Class::Universal, true, tlvkit::Tag::Sequence, tlvkit::Length::Definite(content.len()));
    let mut written_out = Vec::new();
    header.write_der_header(&mut written_out).unwrap();
    written_out.extend_from_slice(&content);
    let (_, lax) = tlvderive_tests::x509::Extension::from_der(&written_out).unwrap();
    assert!(!lax.critical);
    assert_eq!(
        Extension::from_der(&written_out).map_err(Error::from).unwrap_err(),
        Error::DerConstraintFailed(DerConstraint::DefaultEncoded)
    );
}
