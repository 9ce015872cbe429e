//! EC keys (RFC 5915), OneAsymmetricKey (RFC 5958) and PKCS#10 requests
//! that openssl makes in a scratch directory: each decodes, re-encodes byte
//! for byte and passes the DER check; values built here come back from
//! their encoding, and openssl reads them.
#![cfg(feature = "std")]

use tlvderive_tests::der_edit::{long_form_length, reversed_children, rewrite};
use tlvderive_tests::keys::{CertificationRequest, EcPrivateKey, OneAsymmetricKey};
use tlvderive_tests::openssl::Scratch;
use tlvderive_tests::rfc5280::SubjectPublicKeyInfo;
use tlvkit::{Any, CheckDerConstraints, FromBer, FromDer, ToDer};

/// Decodes `der` as `T` both ways, re-encodes it and runs the DER check.
fn round_trip<'a, T>(what: &str, der: &'a [u8]) -> T
where
    T: FromDer<'a> + FromBer<'a> + ToDer + CheckDerConstraints + PartialEq + std::fmt::Debug,
{
    let (rest, value) = T::from_der(der).unwrap_or_else(|e| panic!("{what}: {e:?}"));
    assert!(rest.is_empty(), "{what}");
    assert_eq!(value.to_der_vec().unwrap(), der, "{what}: re-encoded");
    assert_eq!(value.to_der_len(), Ok(der.len()), "{what}: length");
    assert_eq!(T::from_ber(der).unwrap().1, value, "{what}: BER");
    let (_, any) = Any::from_der(der).unwrap();
    assert_eq!(T::check_constraints(&any), Ok(()), "{what}: DER check");
    value
}

#[test]
fn ec_private_keys() {
    let dir = Scratch::new("ec");
    dir.openssl(&["ecparam", "-genkey", "-name", "prime256v1", "-noout", "-outform", "DER", "-out", "@p256.der"]);
    dir.openssl(&["ecparam", "-genkey", "-name", "secp384r1", "-noout", "-outform", "DER", "-out", "@p384.der"]);
    dir.openssl(&["ec", "-inform", "DER", "-in", "@p256.der", "-no_public", "-outform", "DER", "-out", "@nopub.der"]);
    dir.openssl(&[
        "ec", "-inform", "DER", "-in", "@p256.der", "-param_enc", "explicit", "-outform", "DER", "-out", "@explicit.der",
    ]);
    // (file, parameters present, public key present)
    let cases = [("p256.der", true, true), ("p384.der", true, true), ("nopub.der", true, false), ("explicit.der", true, true)];
    for (file, parameters, public_key) in cases {
        let der = dir.read(file);
        let key: EcPrivateKey = round_trip(file, &der);
        assert_eq!(key.version, 1, "{file}");
        assert_eq!((key.parameters.is_some(), key.public_key.is_some()), (parameters, public_key), "{file}");
    }
    // Parameters as a named curve (an OID) or as explicit parameters (a SEQUENCE).
    let explicit = dir.read("explicit.der");
    let explicit = EcPrivateKey::from_der(&explicit).unwrap().1;
    assert_eq!(explicit.parameters.unwrap().tag(), tlvkit::Tag::Sequence);
    let full = dir.read("p256.der");
    let full: EcPrivateKey = EcPrivateKey::from_der(&full).unwrap().1;
    assert_eq!(full.parameters.as_ref().unwrap().tag(), tlvkit::Tag::Oid);

    // Keys built here, without one or both optional fields.
    let bare = EcPrivateKey { parameters: None, public_key: None, ..full.clone() };
    let der = bare.to_der_vec().unwrap();
    assert_eq!(der.len(), 2 + 3 + 2 + full.private_key.len());
    assert_eq!(EcPrivateKey::from_der(&der).unwrap().1, bare);
    let with_public = EcPrivateKey { parameters: None, ..full.clone() };
    let der = with_public.to_der_vec().unwrap();
    assert_eq!(der[7 + full.private_key.len()], 0xa1, "[1] follows the private key");
    assert_eq!(EcPrivateKey::from_der(&der).unwrap().1, with_public);
}

#[test]
fn one_asymmetric_keys() {
    let dir = Scratch::new("pkcs8");
    dir.openssl(&["genpkey", "-algorithm", "ed25519", "-outform", "DER", "-out", "@ed25519.der"]);
    dir.openssl(&["genpkey", "-algorithm", "x25519", "-outform", "DER", "-out", "@x25519.der"]);
    dir.openssl(&["ecparam", "-genkey", "-name", "prime256v1", "-noout", "-outform", "DER", "-out", "@ec.der"]);
    dir.openssl(&["pkcs8", "-topk8", "-nocrypt", "-inform", "DER", "-in", "@ec.der", "-outform", "DER", "-out", "@ec8.der"]);
    for file in ["ed25519.der", "x25519.der", "ec8.der"] {
        let der = dir.read(file);
        let key: OneAsymmetricKey = round_trip(file, &der);
        assert_eq!((key.version, key.attributes.is_some(), key.public_key.is_some()), (0, false, false), "{file}");
    }
    // PKCS#8 wraps the EC key, without its parameters (they are the
    // algorithm's), in the private key octets.
    let ec8 = dir.read("ec8.der");
    let key = OneAsymmetricKey::from_der(&ec8).unwrap().1;
    let inner: EcPrivateKey = round_trip("PKCS#8 EC key", key.private_key);
    assert!(inner.parameters.is_none() && inner.public_key.is_some());

    // openssl 3.0 writes v1 only: a v2 key with its public key is built
    // here, from the public key openssl derives.
    dir.openssl(&["pkey", "-inform", "DER", "-in", "@ed25519.der", "-pubout", "-outform", "DER", "-out", "@pub.der"]);
    let spki = dir.read("pub.der");
    let spki: SubjectPublicKeyInfo = round_trip("public key", &spki);
    let v1 = dir.read("ed25519.der");
    let v1 = OneAsymmetricKey::from_der(&v1).unwrap().1;
    let v2 = OneAsymmetricKey { version: 1, public_key: Some(spki.subject_public_key.clone()), ..v1.clone() };
    let der = v2.to_der_vec().unwrap();
    assert_eq!(der[der.len() - 2 - 32 - 1], 0x81, "[1] IMPLICIT BIT STRING, primitive");
    let back: OneAsymmetricKey = round_trip("v2 key", &der);
    assert_eq!(back, v2);
    // openssl 3.0's key reader stops at the [1]; its ASN.1 parser takes
    // the structure whole.
    dir.write("v2.der", &der);
    assert!(dir.openssl_accepts(&["asn1parse", "-inform", "DER", "-in", "@v2.der"]), "asn1parse reads the v2 key");
}

#[test]
fn certification_requests() {
    let dir = Scratch::new("pkcs10");
    dir.openssl(&["ecparam", "-genkey", "-name", "prime256v1", "-noout", "-out", "@key.pem"]);
    let subject = "/C=DE/O=tlvderive/CN=request+serialNumber=7";
    dir.openssl(&[
        "req", "-new", "-key", "@key.pem", "-subj", subject, "-multivalue-rdn", "-outform", "DER", "-out", "@plain.der",
    ]);
    dir.openssl(&[
        "req", "-new", "-key", "@key.pem", "-subj", subject, "-multivalue-rdn", "-addext",
        "basicConstraints=critical,CA:TRUE", "-addext", "subjectAltName=DNS:example.org", "-outform", "DER", "-out",
        "@ext.der",
    ]);
    for (file, attributes) in [("plain.der", 0), ("ext.der", 1)] {
        let der = dir.read(file);
        let req: CertificationRequest = round_trip(file, &der);
        assert_eq!(req.info.version, 0);
        assert_eq!(req.info.attributes.len(), attributes, "{file}");
        let rdn = req.info.subject.last().unwrap();
        assert_eq!(rdn.len(), 2, "{file}: the multi-valued RDN");
    }

    // DER-breaking variants of the request with extensions: the check
    // rejects them, BER decoding still takes them.
    let der = dir.read("ext.der");
    // info (0), subject (1), its last RDN (2): the SET OF two values.
    let variants = [
        ("unsorted SET OF", rewrite(&der, &[0, 1, 2], &reversed_children)),
        ("long-form length in the attributes", rewrite(&der, &[0, 3], &long_form_length)),
    ];
    for (what, bytes) in &variants {
        let (_, any) = Any::from_ber(bytes).unwrap();
        assert!(CertificationRequest::check_constraints(&any).is_err(), "{what}: accepted");
        let (rest, req) = CertificationRequest::from_ber(bytes).unwrap_or_else(|e| panic!("{what}: {e:?}"));
        assert!(rest.is_empty());
        assert_eq!(req.to_der_vec().unwrap(), der, "{what}: DER again");
    }
}
