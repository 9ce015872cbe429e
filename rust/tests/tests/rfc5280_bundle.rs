//! The full RFC 5280 schema against every certificate of the CA bundle:
//! decoding and re-encoding gives back the certificate byte for byte, the
//! DER check accepts every certificate and rejects what DER forbids.
#![cfg(feature = "std")]

use tlvderive_tests::der_edit::{indefinite_length, long_form_length, rewrite, true_as_one};
use tlvderive_tests::openssl::Scratch;
use tlvderive_tests::pem::{certificates, CA_BUNDLE};
use tlvderive_tests::pkcs7::SignedContentInfo;
use tlvderive_tests::rfc5280::{AlgorithmIdentifier, BasicConstraints, Certificate, BASIC_CONSTRAINTS, V1};
use tlvkit::{Any, CheckDerConstraints, FromBer, FromDer, SetOf, ToDer};
use tlvkit_derive::{DerSequence, ToDerSequence};

fn bundle() -> Vec<Vec<u8>> {
    let text = std::fs::read_to_string(CA_BUNDLE).expect("the CA bundle (package ca-certificates)");
    let ders = certificates(&text).expect("bundle decodes as base64");
    assert!(ders.len() > 10, "only {} certificates in {}", ders.len(), CA_BUNDLE);
    ders
}

fn check(der: &[u8]) -> tlvkit::Result<()> {
    let (_, any) = Any::from_ber(der).expect("one element");
    Certificate::check_constraints(&any)
}

#[test]
fn every_certificate_re_encodes_byte_for_byte() {
    let (mut v1, mut with_extensions, mut critical, mut basic) = (0, 0, 0, 0);
    let ders = bundle();
    for (n, der) in ders.iter().enumerate() {
        let (rest, cert) = Certificate::from_der(der).unwrap_or_else(|e| panic!("certificate #{n}: {e:?}"));
        assert!(rest.is_empty(), "certificate #{n}");
        assert_eq!(cert.to_der_vec().unwrap(), *der, "certificate #{n} re-encodes");
        assert_eq!(cert.to_der_len(), Ok(der.len()), "certificate #{n} length");
        assert_eq!(Certificate::from_ber(der).unwrap().1, cert, "certificate #{n} from BER");
        assert_eq!(check(der), Ok(()), "certificate #{n} is DER");

        let tbs = &cert.tbs_certificate;
        v1 += usize::from(tbs.version == V1);
        let Some(extensions) = &tbs.extensions else { continue };
        with_extensions += 1;
        for ext in extensions {
            critical += usize::from(ext.critical);
            if ext.extn_id.as_bytes() != BASIC_CONSTRAINTS {
                continue;
            }
            basic += 1;
            let (rest, bc) = BasicConstraints::from_der(ext.extn_value).unwrap();
            assert!(rest.is_empty());
            assert_eq!(bc.to_der_vec().unwrap(), ext.extn_value, "certificate #{n} basicConstraints");
        }
    }
    eprintln!(
        "{} certificates re-encoded: {v1} v1, {with_extensions} with extensions, \
         {critical} critical extensions, {basic} basicConstraints",
        ders.len()
    );
    assert!(with_extensions > 0 && critical > 0 && basic > 0);
}

/// A certificate with a critical basicConstraints, the index of the serial
/// number in the tbsCertificate, and the path to the extension's
/// `critical`: tbsCertificate (0), extensions (the last field), the [3]
/// content (0), the extension, and its `critical` field (1).
fn certificate_with_critical_basic_constraints() -> (Vec<u8>, usize, Vec<usize>) {
    for der in bundle() {
        let (_, cert) = Certificate::from_der(&der).unwrap();
        let tbs = &cert.tbs_certificate;
        let Some(extensions) = &tbs.extensions else { continue };
        let Some(k) = extensions.iter().position(|e| e.critical && e.extn_id.as_bytes() == BASIC_CONSTRAINTS) else {
            continue;
        };
        // Fields before [3]: version unless v1 (DEFAULT), the six mandatory
        // ones, then the unique IDs when present.
        let serial = usize::from(tbs.version != V1);
        let fields = serial
            + 6
            + usize::from(tbs.issuer_unique_id.is_some())
            + usize::from(tbs.subject_unique_id.is_some());
        return (der, serial, vec![0, fields, 0, k, 1]);
    }
    panic!("no certificate with a critical basicConstraints in the bundle");
}

#[test]
fn the_der_check_rejects_what_der_forbids() {
    let (der, serial, critical) = certificate_with_critical_basic_constraints();
    let variants: Vec<(&str, Vec<u8>)> = vec![
        ("01 for TRUE", rewrite(&der, &critical, &true_as_one)),
        ("long-form length of the serial number", rewrite(&der, &[0, serial], &long_form_length)),
        ("long-form length of an extension", rewrite(&der, &critical[..4], &long_form_length)),
        ("indefinite length of the validity", rewrite(&der, &[0, serial + 3], &indefinite_length)),
        ("indefinite length of the [3] tag", rewrite(&der, &critical[..2], &indefinite_length)),
    ];
    assert_eq!(check(&der), Ok(()));
    for (what, bytes) in &variants {
        assert_ne!(bytes, &der, "{what}: nothing changed");
        assert!(check(bytes).is_err(), "{what}: accepted");
        assert!(Certificate::from_der(bytes).is_err(), "{what}: decoded as DER");
        // BER decoding stays as lenient as it was.
        let (rest, cert) = Certificate::from_ber(bytes).unwrap_or_else(|e| panic!("{what}: {e:?}"));
        assert!(rest.is_empty(), "{what}");
        assert_eq!(cert.to_der_vec().unwrap(), der, "{what}: DER again");
    }
}

// The implicit tag runs the constraint check of the SET OF before decoding
// it, so the check must know that `parameters` may be absent.
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct Algorithms<'a> {
    #[tag_implicit(0)]
    algorithms: SetOf<AlgorithmIdentifier<'a>>,
}

#[test]
fn implicit_set_of_algorithms_with_and_without_parameters() {
    let ders = bundle();
    let certs: Vec<Certificate> = ders.iter().map(|d| Certificate::from_der(d).unwrap().1).collect();
    let mut algorithms: Vec<AlgorithmIdentifier> = Vec::new();
    for c in &certs {
        if !algorithms.contains(&c.signature_algorithm) {
            algorithms.push(c.signature_algorithm.clone());
        }
    }
    assert!(algorithms.iter().any(|a| a.parameters.is_none()), "an algorithm without parameters");
    assert!(algorithms.iter().any(|a| a.parameters.is_some()), "an algorithm with parameters");
    let value = Algorithms { algorithms: SetOf::new(algorithms) };
    let der = value.to_der_vec().unwrap();
    assert_eq!(der[2], 0xa0, "constructed [0] in place of the SET tag");
    let (rest, back) = Algorithms::from_der(&der).unwrap();
    assert!(rest.is_empty());
    assert_eq!(back.to_der_vec().unwrap(), der);
    assert_eq!(Algorithms::from_ber(&der).unwrap().1, back);
    let (_, any) = Any::from_der(&der).unwrap();
    assert_eq!(Algorithms::check_constraints(&any), Ok(()));
}

// openssl's certs-only PKCS#7 of the whole bundle: the certificates stand
// under [0] IMPLICIT SET OF, whose DER parser runs the constraint check of
// the SET OF and of every certificate in it. openssl writes them in bundle
// order, not sorted as DER wants: the DER parser says so, BER decoding
// takes them, and the re-encoding sorts them into DER that every DER path
// accepts.
#[test]
fn certs_only_pkcs7_of_the_bundle() {
    let dir = Scratch::new("pkcs7");
    dir.openssl(&["crl2pkcs7", "-nocrl", "-certfile", CA_BUNDLE, "-outform", "DER", "-out", "@bundle.p7"]);
    let ber = dir.read("bundle.p7");
    assert_eq!(
        SignedContentInfo::from_der(&ber).map_err(tlvkit::Error::from).err(),
        Some(tlvkit::Error::DerConstraintFailed(tlvkit::DerConstraint::SetNotSorted))
    );
    let (rest, p7) = SignedContentInfo::from_ber(&ber).unwrap();
    assert!(rest.is_empty());
    let signed = &p7.content;
    assert!(signed.content_info.content.is_none() && signed.crls.is_none() && signed.signer_infos.is_empty());
    assert_eq!(signed.certificates.as_ref().expect("certificates").len(), bundle().len());

    let der = p7.to_der_vec().unwrap();
    assert_eq!((der.len(), p7.to_der_len()), (ber.len(), Ok(ber.len())), "same length, other order");
    let (rest, sorted) = SignedContentInfo::from_der(&der).unwrap();
    assert!(rest.is_empty());
    assert_eq!(sorted.to_der_vec().unwrap(), der);
    let (_, any) = Any::from_der(&der).unwrap();
    assert_eq!(SignedContentInfo::check_constraints(&any), Ok(()));
    // openssl reads the sorted one back as the same bundle.
    dir.write("sorted.p7", &der);
    assert!(dir.openssl_accepts(&["pkcs7", "-inform", "DER", "-in", "@sorted.p7", "-print_certs", "-noout"]));
}
