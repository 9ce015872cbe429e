//! The derived X.509 skeleton against every certificate of the system's CA
//! bundle, checked field by field against what openssl reads.

use std::io::Write;
use std::process::{Command, Stdio};

use tlvderive_tests::pem::{certificates, CA_BUNDLE};
use tlvderive_tests::x509::{openssl_date, Certificate, V1, V3};
use tlvkit::{Any, Class, FromDer, Sequence, Tag, ToDer, ToStatic};

fn bundle() -> Vec<Vec<u8>> {
    let text = std::fs::read_to_string(CA_BUNDLE).expect("the CA bundle (package ca-certificates)");
    let ders = certificates(&text).expect("bundle decodes as base64");
    assert!(ders.len() > 10, "only {} certificates in {}", ders.len(), CA_BUNDLE);
    ders
}

/// openssl's serial, notBefore and notAfter lines for one DER certificate.
fn openssl_fields(der: &[u8]) -> (String, String, String) {
    let mut child = Command::new("openssl")
        .args(["x509", "-inform", "DER", "-noout", "-serial", "-startdate", "-enddate"])
        .stdin(Stdio::piped())
        .stdout(Stdio::piped())
        .spawn()
        .expect("openssl runs");
    child.stdin.take().unwrap().write_all(der).unwrap();
    let out = child.wait_with_output().unwrap();
    assert!(out.status.success(), "openssl failed");
    let text = String::from_utf8(out.stdout).unwrap();
    let field = |key: &str| {
        text.lines()
            .find_map(|l| l.strip_prefix(key))
            .unwrap_or_else(|| panic!("no {key} in {text:?}"))
            .to_owned()
    };
    (field("serial="), field("notBefore="), field("notAfter="))
}

#[test]
fn every_certificate_decodes_and_agrees_with_openssl() {
    for (n, der) in bundle().iter().enumerate() {
        let (rest, cert) = Certificate::from_der(der).unwrap_or_else(|e| panic!("certificate #{n}: {e:?}"));
        assert!(rest.is_empty(), "certificate #{n}: {} trailing bytes", rest.len());
        let tbs = &cert.tbs_certificate;
        let (serial, not_before, not_after) = openssl_fields(der);
        assert_eq!(cert.serial_hex(), serial, "certificate #{n} serial");
        assert_eq!(
            openssl_date(&tbs.validity.not_before),
            not_before,
            "certificate #{n} notBefore"
        );
        assert_eq!(
            openssl_date(&tbs.validity.not_after),
            not_after,
            "certificate #{n} notAfter"
        );
        assert!(tbs.version <= V3, "certificate #{n} version {}", tbs.version);
        assert!(!tbs.subject.0.is_empty(), "certificate #{n} has an empty subject");
        // The outer and the inner signature algorithm are the same field twice.
        assert_eq!(tbs.signature, cert.signature_algorithm, "certificate #{n}");
        if tbs.version == V3 {
            let extensions = tbs
                .extensions
                .as_ref()
                .unwrap_or_else(|| panic!("certificate #{n}: v3 without extensions"));
            assert!(!extensions.is_empty());
        }
    }
}

#[test]
fn ber_conversion_and_der_parser_agree() {
    for (n, der) in bundle().iter().enumerate() {
        let (_, via_der) = Certificate::from_der(der).unwrap();
        let (_, any) = Any::from_ber(der).unwrap();
        let via_ber = Certificate::try_from(any).unwrap_or_else(|e| panic!("certificate #{n}: {e:?}"));
        assert_eq!(via_ber, via_der, "certificate #{n}");
    }
}

#[test]
fn owned_certificates_outlive_their_buffer() {
    let owned: Vec<Certificate<'static>> = {
        let ders = bundle();
        let certs: Vec<Certificate<'static>> = ders
            .iter()
            .map(|d| Certificate::from_der(d).unwrap().1.to_static())
            .collect();
        // Compare before the buffers go.
        for (der, owned) in ders.iter().zip(&certs) {
            assert_eq!(&Certificate::from_der(der).unwrap().1, owned);
        }
        certs
    };
    let again: Vec<Certificate> = bundle()
        .iter()
        .map(|d| Certificate::from_der(d).unwrap().1.to_static())
        .collect();
    assert_eq!(owned, again);
}

/// The raw encoding of every element of a constructed element's content.
fn elements(content: &[u8]) -> Vec<&[u8]> {
    let mut out = Vec::new();
    let mut rest = content;
    while !rest.is_empty() {
        let (after, _) = Any::from_der(rest).unwrap();
        out.push(&rest[..rest.len() - after.len()]);
        rest = after;
    }
    out
}

fn sequence(parts: &[&[u8]]) -> Vec<u8> {
    Sequence::new(parts.concat()).to_der_vec().unwrap()
}

#[test]
fn missing_version_defaults_to_v1() {
    let der = &bundle()[0];
    let (_, original) = Certificate::from_der(der).unwrap();
    let (_, cert_any) = Any::from_der(der).unwrap();
    let outer = elements(cert_any.data);
    let (_, tbs_any) = Any::from_der(outer[0]).unwrap();
    let fields = elements(tbs_any.data);
    let (_, version) = Any::from_der(fields[0]).unwrap();
    assert_eq!((version.class(), version.tag()), (Class::ContextSpecific, Tag::context(0).constructed()));

    let v1_tbs = sequence(&fields[1..]);
    let v1 = sequence(&[&v1_tbs, outer[1], outer[2]]);
    let (rest, cert) = Certificate::from_der(&v1).unwrap();
    assert!(rest.is_empty());
    assert_eq!(cert.tbs_certificate.version, V1);
    let mut expected = original.clone();
    expected.tbs_certificate.version = V1;
    assert_eq!(cert, expected);
    // The default is left out again.
    #[cfg(feature = "std")]
    assert_eq!(expected.to_der_vec().unwrap(), v1);
}

#[test]
fn broken_certificates_are_rejected() {
    let der = &bundle()[0];
    let mut wrong_tag = der.clone();
    wrong_tag[0] = 0x31; // SET instead of SEQUENCE
    let cases: &[(&str, &[u8])] = &[
        ("empty", &[]),
        ("truncated", &der[..der.len() - 1]),
        ("header only", &der[..4]),
        ("outer tag", &wrong_tag),
    ];
    for (what, bytes) in cases {
        assert!(Certificate::from_der(bytes).is_err(), "{what}");
    }
}

#[cfg(feature = "std")]
#[test]
fn derived_encoders_reproduce_real_der() {
    use tlvderive_tests::x509::{AlgorithmIdentifier, Validity};
    for (n, der) in bundle().iter().enumerate() {
        let (_, cert) = Any::from_der(der).unwrap();
        let outer = elements(cert.data);
        let (_, tbs) = Any::from_der(outer[0]).unwrap();
        let fields = elements(tbs.data);
        let skip = usize::from(Any::from_der(fields[0]).unwrap().1.class() == Class::ContextSpecific);
        let (_, spki) = Any::from_der(fields[skip + 5]).unwrap();
        let originals = [outer[1], fields[skip + 1], elements(spki.data)[0]];
        for original in originals {
            let (_, alg) = AlgorithmIdentifier::from_der(original).unwrap();
            assert_eq!(alg.to_der_vec().unwrap(), original, "certificate #{n}: {alg:?}");
            assert_eq!(alg.to_der_len(), Ok(original.len()));
        }
        let validity = fields[skip + 3];
        let (_, v) = Validity::from_der(validity).unwrap();
        assert_eq!(v.to_der_vec().unwrap(), validity, "certificate #{n}: {v:?}");

        // The whole certificate: tagged and DEFAULT fields, the serial as
        // Integer, the times as a choice, the names through the alias.
        let (_, whole) = Certificate::from_der(der).unwrap();
        assert_eq!(&whole.to_der_vec().unwrap(), der, "certificate #{n} re-encoded");
        assert_eq!(whole.to_der_len(), Ok(der.len()), "certificate #{n}");
    }
}
