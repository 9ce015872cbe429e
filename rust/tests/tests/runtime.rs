//! The runtime's ASN.1 behaviour through the derives: INTEGERs of any size
//! under tags, X.690's prefixed-type examples, identifiers compared whole,
//! and BER's constructed strings, on inputs made by openssl where a tool
//! makes them.

use std::borrow::Cow;
use std::path::PathBuf;
use std::process::Command;

use tlvderive_tests::x509::Certificate;
use tlvkit::{
    Any, CheckDerConstraints, Class, Error, Explicit, FromBer, FromDer, Implicit, Integer, Oid, Tag, Tagged,
    TaggedValue, ToDer, VisibleString,
};
use tlvkit_derive::{BerAlias, BerSequence, DerAlias, DerSequence, ToDerSequence};

/// A fresh directory for one test's files.
fn scratch(name: &str) -> PathBuf {
    let dir = std::env::temp_dir().join(format!("tlvkit-runtime-{}-{name}", std::process::id()));
    let _ = std::fs::remove_dir_all(&dir);
    std::fs::create_dir_all(&dir).unwrap();
    dir
}

fn openssl(dir: &PathBuf, args: &[&str]) {
    let out = Command::new("openssl").current_dir(dir).args(args).output().expect("openssl runs");
    assert!(out.status.success(), "openssl {args:?}: {}", String::from_utf8_lossy(&out.stderr));
}

// ---------------------------------------------------------------------------
// A 20-octet serial number under [2] IMPLICIT: RFC 5280's
// AuthorityKeyIdentifier, as openssl writes it into a certificate it signs.

/// ```text
/// AuthorityKeyIdentifier ::= SEQUENCE {
///     keyIdentifier             [0] IMPLICIT KeyIdentifier           OPTIONAL,
///     authorityCertIssuer       [1] IMPLICIT GeneralNames            OPTIONAL,
///     authorityCertSerialNumber [2] IMPLICIT CertificateSerialNumber OPTIONAL }
/// ```
#[derive(DerSequence, Debug, PartialEq)]
struct AuthorityKeyIdentifier<'a> {
    #[tag_implicit(0)]
    #[optional]
    key_identifier: Option<&'a [u8]>,
    #[tag_implicit(1)]
    #[optional]
    authority_cert_issuer: Option<Vec<Any<'a>>>,
    #[tag_implicit(2)]
    #[optional]
    authority_cert_serial_number: Option<Integer<'a>>,
}

type Context<T, const N: u32> = TaggedValue<T, Error, Implicit, { Class::CONTEXT_SPECIFIC }, N>;

/// The same type with the tags in the field types, which the encoder
/// writes.
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct TaggedAuthorityKeyIdentifier<'a> {
    #[optional]
    key_identifier: Option<Context<&'a [u8], 0>>,
    #[optional]
    authority_cert_issuer: Option<Context<Vec<Any<'a>>, 1>>,
    #[optional]
    authority_cert_serial_number: Option<Context<Integer<'a>, 2>>,
}

const SERIAL: &str = "7F0102030405060708090A0B0C0D0E0F10111213";

#[test]
fn twenty_octet_serial_under_an_implicit_tag_round_trips() {
    let dir = scratch("aki");
    let serial = format!("0x{SERIAL}");
    let ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"];
    openssl(
        &dir,
        &[
            &["req", "-x509"][..],
            &ec,
            &["-keyout", "ca.key", "-out", "ca.pem", "-subj", "/CN=ca", "-set_serial", &serial],
        ]
        .concat(),
    );
    openssl(
        &dir,
        &[&["req", "-new"][..], &ec, &["-keyout", "leaf.key", "-out", "leaf.csr", "-subj", "/CN=leaf"]].concat(),
    );
    std::fs::write(dir.join("ext.cnf"), "[v3]\nauthorityKeyIdentifier = keyid:always, issuer:always\n").unwrap();
    openssl(
        &dir,
        &[
            "x509",
            "-req",
            "-in",
            "leaf.csr",
            "-CA",
            "ca.pem",
            "-CAkey",
            "ca.key",
            "-set_serial",
            "5",
            "-extfile",
            "ext.cnf",
            "-extensions",
            "v3",
            "-outform",
            "DER",
            "-out",
            "leaf.der",
        ],
    );
    let der = std::fs::read(dir.join("leaf.der")).unwrap();
    let (_, leaf) = Certificate::from_der(&der).unwrap();
    let aki_oid: Oid = "2.5.29.35".parse().unwrap();
    let extensions = leaf.tbs_certificate.extensions.as_ref().expect("extensions");
    let aki = &extensions.iter().find(|e| e.extn_id == aki_oid).expect("authorityKeyIdentifier").extn_value;

    let (rest, plain) = AuthorityKeyIdentifier::from_der(aki).unwrap();
    assert!(rest.is_empty());
    let serial_number = plain.authority_cert_serial_number.as_ref().expect("serial number");
    assert_eq!(serial_number.as_bytes().len(), 20);
    assert_eq!(format!("{serial_number:X}"), SERIAL);
    assert!(serial_number.to_u128().is_err(), "20 octets fit no machine integer");
    assert_eq!(plain.key_identifier.map(<[u8]>::len), Some(20));
    assert_eq!(plain.authority_cert_issuer.as_ref().map(Vec::len), Some(1));
    let (_, via_ber) = Any::from_ber(aki).unwrap();
    assert_eq!(AuthorityKeyIdentifier::try_from(via_ber).unwrap(), plain);

    let (_, tagged) = TaggedAuthorityKeyIdentifier::from_der(aki).unwrap();
    assert_eq!(tagged.authority_cert_serial_number.as_ref().map(|t| t.inner()), Some(serial_number));
    assert_eq!(tagged.to_der_vec().unwrap(), **aki, "byte for byte");
    let (_, any) = Any::from_der(aki).unwrap();
    assert_eq!(TaggedAuthorityKeyIdentifier::check_constraints(&any), Ok(()));
    let _ = std::fs::remove_dir_all(&dir);
}

#[test]
fn integers_stand_under_explicit_and_implicit_tags_and_in_option() {
    type ExplicitApp1<'a> = TaggedValue<Integer<'a>, Error, Explicit, { Class::APPLICATION }, 1>;
    type ImplicitCtx2<'a> = TaggedValue<Integer<'a>, Error, Implicit, { Class::CONTEXT_SPECIFIC }, 2>;
    let big: &[u8] = &[0x80; 20];
    let mut explicit = vec![0x61, 22, 0x02, 20];
    explicit.extend_from_slice(big);
    let mut implicit = vec![0x82, 20];
    implicit.extend_from_slice(big);

    let (_, v) = ExplicitApp1::from_der(&explicit).unwrap();
    assert_eq!(v.inner().as_bytes(), big);
    assert!(v.inner().is_negative());
    assert_eq!(v.to_der_vec().unwrap(), explicit);
    let (_, v) = ImplicitCtx2::from_ber(&implicit).unwrap();
    assert_eq!(v.to_der_vec().unwrap(), implicit);
    // Presence goes by class and number: [APPLICATION 1] is not [2].
    let (rest, absent) = Option::<ImplicitCtx2>::from_der(&explicit).unwrap();
    assert_eq!((absent, rest.len()), (None, explicit.len()));
    let (_, present) = Option::<ImplicitCtx2>::from_der(&implicit).unwrap();
    assert_eq!(present.map(TaggedValue::into_inner).map(|n| n.as_bytes().to_vec()), Some(big.to_vec()));
    // DER wants the shortest form under the tag too.
    assert_eq!(
        ImplicitCtx2::from_der(&[0x82, 0x02, 0xff, 0x80]).map_err(Error::from).err(),
        Some(Error::DerConstraintFailed(tlvkit::DerConstraint::NonMinimalInteger))
    );
}

// ---------------------------------------------------------------------------
// X.690 8.14.3's prefixed types, each one an alias, with the encodings the
// standard gives for the value "Jones".

macro_rules! prefixed_types {
    ($module:ident, $derive:ident) => {
        mod $module {
            use super::*;

            /// `Type1 ::= VisibleString`
            #[derive($derive, Debug, PartialEq)]
            pub struct Type1<'a>(pub VisibleString<'a>);

            /// `Type2 ::= [APPLICATION 3] IMPLICIT Type1`
            #[derive($derive, Debug, PartialEq)]
            pub struct Type2<'a>(pub TaggedValue<Type1<'a>, Error, Implicit, { Class::APPLICATION }, 3>);

            /// `Type3 ::= [2] Type2`
            #[derive($derive, Debug, PartialEq)]
            pub struct Type3<'a>(pub TaggedValue<Type2<'a>, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 2>);

            /// `Type4 ::= [APPLICATION 7] IMPLICIT Type3`
            #[derive($derive, Debug, PartialEq)]
            pub struct Type4<'a>(pub TaggedValue<Type3<'a>, Error, Implicit, { Class::APPLICATION }, 7>);

            /// `Type5 ::= [2] IMPLICIT Type2`
            #[derive($derive, Debug, PartialEq)]
            pub struct Type5<'a>(pub TaggedValue<Type2<'a>, Error, Implicit, { Class::CONTEXT_SPECIFIC }, 2>);

            impl Type5<'_> {
                pub fn text(&self) -> &str {
                    self.0.inner().0.inner().0.as_str()
                }
            }

            impl Type4<'_> {
                pub fn text(&self) -> &str {
                    self.0.inner().0.inner().0.inner().0.as_str()
                }
            }
        }
    };
}

prefixed_types!(der_aliases, DerAlias);
prefixed_types!(ber_aliases, BerAlias);

const JONES: &[u8] = b"Jones";

fn with_jones(prefix: &[u8]) -> Vec<u8> {
    [prefix, JONES].concat()
}

#[test]
fn x690_prefixed_type_examples_decode() {
    use der_aliases::*;
    let type1 = with_jones(&[0x1a, 0x05]);
    let type2 = with_jones(&[0x43, 0x05]);
    let type3 = with_jones(&[0xa2, 0x07, 0x43, 0x05]);
    let type4 = with_jones(&[0x67, 0x07, 0x43, 0x05]);
    let type5 = with_jones(&[0x82, 0x05]);

    // An alias carries the class of the tag it stands for.
    assert_eq!(Type1::TAG, Tag::VisibleString);
    assert_eq!(Type2::TAG, Tag::application(3));
    assert_eq!(Type3::TAG, Tag::context(2).constructed());
    assert_eq!(Type4::TAG, Tag::application(7).constructed());
    assert_eq!(Type5::TAG, Tag::context(2));
    assert_eq!(ber_aliases::Type4::TAG, Type4::TAG);

    assert_eq!(Type1::from_der(&type1).unwrap().1 .0.as_str(), "Jones");
    assert_eq!(Type2::from_der(&type2).unwrap().1 .0.inner().0.as_str(), "Jones");
    assert_eq!(Type3::from_der(&type3).unwrap().1 .0.inner().0.inner().0.as_str(), "Jones");
    assert_eq!(Type4::from_der(&type4).unwrap().1.text(), "Jones");
    assert_eq!(Type5::from_der(&type5).unwrap().1.text(), "Jones");
    assert_eq!(ber_aliases::Type4::from_ber(&type4).unwrap().1.text(), "Jones");
    assert_eq!(ber_aliases::Type5::from_ber(&type5).unwrap().1.text(), "Jones");
    for bytes in [&type1, &type2, &type3, &type4, &type5] {
        let (_, any) = Any::from_der(bytes).unwrap();
        let check = match bytes[0] {
            0x1a => Type1::check_constraints(&any),
            0x43 => Type2::check_constraints(&any),
            0xa2 => Type3::check_constraints(&any),
            0x67 => Type4::check_constraints(&any),
            _ => Type5::check_constraints(&any),
        };
        assert_eq!(check, Ok(()), "{:02x}", bytes[0]);
    }

    // Each encoding read as a neighbour's type: the class or the number differs.
    let wrong = |expected: Tag, actual: Tag| Some(Error::UnexpectedTag { expected: Some(expected), actual });
    assert_eq!(Type2::from_der(&type5).map_err(Error::from).err(), wrong(Tag::application(3), Tag::context(2)));
    assert_eq!(Type5::from_der(&type2).map_err(Error::from).err(), wrong(Tag::context(2), Tag::application(3)));
    assert_eq!(
        Type4::from_der(&type3).map_err(Error::from).err(),
        wrong(Tag::application(7).constructed(), Tag::context(2).constructed())
    );
    assert!(ber_aliases::Type3::from_ber(&type4).is_err());
}

// ---------------------------------------------------------------------------
// SEQUENCE is UNIVERSAL 16, constructed, and nothing else.

#[derive(DerSequence, Debug, PartialEq)]
struct DerPoint {
    x: u32,
}

#[derive(BerSequence, Debug, PartialEq)]
struct BerPoint {
    x: u32,
}

#[derive(DerSequence, Debug, PartialEq)]
struct DerOuter {
    #[optional]
    point: Option<DerPoint>,
    y: u32,
}

#[test]
fn sequences_under_another_class_or_form_are_rejected_by_both_derives() {
    let content = [0x02, 0x01, 0x05];
    let good = [&[0x30, 0x03][..], &content].concat();
    assert_eq!(DerPoint::from_der(&good).unwrap().1, DerPoint { x: 5 });
    assert_eq!(BerPoint::from_ber(&good).unwrap().1, BerPoint { x: 5 });
    for (name, identifier) in
        [("primitive", 0x10), ("[CONTEXT 16]", 0xb0), ("[APPLICATION 16]", 0x70), ("[PRIVATE 16]", 0xf0)]
    {
        let bytes = [&[identifier, 0x03][..], &content].concat();
        let (_, met) = Any::from_ber(&bytes).unwrap();
        let expected = Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: met.tag() };
        assert_eq!(DerPoint::from_der(&bytes).map_err(Error::from).err().as_ref(), Some(&expected), "DER {name}");
        assert_eq!(BerPoint::from_ber(&bytes).map_err(Error::from).err().as_ref(), Some(&expected), "BER {name}");
        assert_eq!(DerPoint::check_constraints(&met).err().as_ref(), Some(&expected), "check {name}");
        let message = expected.to_string();
        assert!(message.starts_with("unexpected tag: expected UNIVERSAL 16 (SEQUENCE)"), "{message}");
    }
    // As an OPTIONAL component: another class is another component, while
    // SEQUENCE's own identifier in primitive form is a broken SEQUENCE.
    let outer = |point: &[u8]| [&[0x30, (point.len() + 3) as u8][..], point, &[0x02, 0x01, 0x07]].concat();
    let (_, o) = DerOuter::from_der(&outer(&[])).unwrap();
    assert_eq!(o, DerOuter { point: None, y: 7 });
    let (_, o) = DerOuter::from_der(&outer(&good)).unwrap();
    assert_eq!(o, DerOuter { point: Some(DerPoint { x: 5 }), y: 7 });
    let primitive = [&[0x10, 0x03][..], &content].concat();
    assert!(DerOuter::from_der(&outer(&primitive)).is_err());
}

// ---------------------------------------------------------------------------
// Constructed strings from a BER encoder: openssl's streaming CMS output
// puts the content in an indefinite-length, segmented OCTET STRING.

/// `ContentInfo ::= SEQUENCE { contentType OBJECT IDENTIFIER, content [0] EXPLICIT ANY }`,
/// for the id-data content type, whose content is an OCTET STRING.
#[derive(BerSequence, Debug)]
struct DataContentInfo<'a> {
    content_type: Oid<'a>,
    #[tag_explicit(0)]
    content: Cow<'a, [u8]>,
}

#[derive(BerSequence, Debug)]
#[allow(dead_code)]
struct BorrowedDataContentInfo<'a> {
    content_type: Oid<'a>,
    #[tag_explicit(0)]
    content: &'a [u8],
}

#[derive(DerSequence, Debug)]
#[allow(dead_code)]
struct DerDataContentInfo<'a> {
    content_type: Oid<'a>,
    #[tag_explicit(0)]
    content: Cow<'a, [u8]>,
}

#[test]
fn constructed_strings_decode_under_ber() {
    let dir = scratch("cms");
    // Long enough for several segments; varied, so that joining them in
    // the wrong order would show.
    let data: Vec<u8> = (0..10_000u32).map(|i| (i * 7 + i / 256) as u8).collect();
    std::fs::write(dir.join("data.bin"), &data).unwrap();
    openssl(
        &dir,
        &["cms", "-data_create", "-stream", "-binary", "-outform", "DER", "-in", "data.bin", "-out", "data.der"],
    );
    let ber = std::fs::read(dir.join("data.der")).unwrap();
    assert_eq!(&ber[..2], [0x30, 0x80], "openssl wrote an indefinite length");
    assert_eq!(&ber[15..17], [0x24, 0x80], "and a constructed OCTET STRING");

    let (rest, info) = DataContentInfo::from_ber(&ber).unwrap();
    assert!(rest.is_empty());
    assert_eq!(info.content_type.to_string(), "1.2.840.113549.1.7.1");
    assert!(matches!(info.content, Cow::Owned(_)), "segments are joined into a copy");
    assert_eq!(*info.content, data[..]);

    let err = Error::from(BorrowedDataContentInfo::from_ber(&ber).unwrap_err());
    assert_eq!(err, Error::ConstructedStringBorrowed { tag: Tag::OctetString });
    assert!(err.to_string().contains("decode it as Cow<[u8]>"), "{err}");
    assert!(DerDataContentInfo::from_der(&ber).is_err(), "DER has no indefinite lengths");
    let _ = std::fs::remove_dir_all(&dir);
}
