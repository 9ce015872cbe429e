//! The ASN.1 module compiler inside rustc: every module of asn1/testdata
//! through one asn1_module!, and real data through the generated types,
//! byte for byte: the CA bundle against the hand-written X.509 schema, an
//! openssl CRL and an openssl certification request.

#[allow(dead_code)]
mod asn1 {
    tlvkit_derive::asn1_module!(
        "../../asn1/testdata/rfc5280.asn",
        "../../asn1/testdata/rfc3281.asn",
        "../../asn1/testdata/rfc3852.asn",
        "../../asn1/testdata/rfc4211.asn",
        "../../asn1/testdata/rfc3279.asn",
        "../../asn1/testdata/rfc5084.asn",
        "../../asn1/testdata/rfc1155.asn",
        "../../asn1/testdata/rfc2986.asn",
        "../../asn1/testdata/x500.asn",
    );
}

use asn1::pkix1_explicit88::{self as pkix, Certificate, CertificateList, Name, Time, Version};
use asn1::pkix1_implicit88::{self as pkix_implicit, CRLReason};
use tlvderive_tests::openssl::Scratch;
use tlvderive_tests::pem::{certificates, CA_BUNDLE};
use tlvderive_tests::x509;
use tlvkit::{FromDer, Oid, ToDer, ToStatic};

fn arcs(oid: &Oid) -> Vec<u128> {
    oid.arcs().collect()
}

#[test]
fn bundle_certificates_round_trip_and_agree_with_the_hand_written_schema() {
    let text = std::fs::read_to_string(CA_BUNDLE).expect("the CA bundle (package ca-certificates)");
    let ders = certificates(&text).expect("bundle decodes as base64");
    assert!(ders.len() > 10);
    for (i, der) in ders.iter().enumerate() {
        let (rest, cert) = Certificate::from_der(der).unwrap_or_else(|e| panic!("certificate {i}: {e:?}"));
        assert!(rest.is_empty(), "certificate {i}");
        assert_eq!(cert.to_der_vec().unwrap(), *der, "certificate {i} re-encodes");
        assert_eq!(cert.to_static(), cert, "certificate {i}: the owned copy");

        let (_, hand) = x509::Certificate::from_der(der).unwrap();
        let tbs = &cert.tbs_certificate;
        let version = if hand.tbs_certificate.version == x509::V3 { Version::V3 } else { Version(hand.tbs_certificate.version.into()) };
        assert_eq!(tbs.version, version, "certificate {i}");
        assert_eq!(tbs.serial_number.0.as_bytes(), hand.tbs_certificate.serial_number.as_bytes());
        assert_eq!(tbs.issuer.to_der_vec().unwrap(), hand.tbs_certificate.issuer.to_der_vec().unwrap());
        assert_eq!(tbs.subject.to_der_vec().unwrap(), hand.tbs_certificate.subject.to_der_vec().unwrap());
        let time = |t: &Time| match t {
            Time::UtcTime(t) => **t,
            Time::GeneralTime(t) => **t,
        };
        assert_eq!(time(&tbs.validity.not_before), *hand.tbs_certificate.validity.not_before.date_time());
        assert_eq!(time(&tbs.validity.not_after), *hand.tbs_certificate.validity.not_after.date_time());
        let ours: Vec<(Vec<u128>, bool)> = tbs
            .extensions
            .iter()
            .flat_map(|e| e.0.iter())
            .map(|e| (arcs(&e.extn_id), e.critical))
            .collect();
        let theirs: Vec<(Vec<u128>, bool)> = hand
            .tbs_certificate
            .extensions
            .iter()
            .flatten()
            .map(|e| (arcs(&e.extn_id), e.critical))
            .collect();
        assert_eq!(ours, theirs, "certificate {i}: extensions");
        // The OID constants are the arcs.
        for e in tbs.extensions.iter().flat_map(|e| e.0.iter()) {
            if arcs(&e.extn_id) == pkix_implicit::ID_CE_BASIC_CONSTRAINTS {
                let (_, bc) = pkix_implicit::BasicConstraints::from_der(&e.extn_value).unwrap();
                assert_eq!(bc.to_der_vec().unwrap(), *e.extn_value);
            }
        }
        let Name::RdnSequence(rdns) = &tbs.subject;
        assert!(rdns.0.iter().all(|rdn| !rdn.0.is_empty()));
    }
}

#[test]
fn an_openssl_crl_round_trips_with_its_reasons() {
    let dir = Scratch::new("asn1-crl");
    dir.openssl(&[
        "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout", "@ca.key",
        "-out", "@ca.pem", "-subj", "/CN=ASN.1 Test CA", "-days", "30",
    ]);
    dir.write(
        "ca.cnf",
        format!(
            "[ca]\ndefault_ca = CA_default\n[CA_default]\ndatabase = {}\ncrlnumber = {}\ncertificate = {}\n\
             private_key = {}\ndefault_md = sha256\ndefault_crl_days = 7\n",
            dir.path("index.txt"),
            dir.path("crlnumber"),
            dir.path("ca.pem"),
            dir.path("ca.key")
        )
        .as_bytes(),
    );
    dir.write("crlnumber", b"01\n");
    dir.write(
        "index.txt",
        b"R\t301231235959Z\t240102030405Z,keyCompromise\t0A\tunknown\t/CN=a\n\
          R\t301231235959Z\t240203040506Z\t0B\tunknown\t/CN=b\n\
          R\t301231235959Z\t250304050607Z,cessationOfOperation\t0D\tunknown\t/CN=d\n",
    );
    dir.openssl(&["ca", "-config", "@ca.cnf", "-gencrl", "-out", "@crl.pem"]);
    dir.openssl(&["crl", "-in", "@crl.pem", "-outform", "DER", "-out", "@crl.der"]);
    let der = dir.read("crl.der");
    let (rest, crl) = CertificateList::from_der(&der).unwrap();
    assert!(rest.is_empty());
    assert_eq!(crl.to_der_vec().unwrap(), der);
    let revoked = crl.tbs_cert_list.revoked_certificates.as_ref().expect("revoked entries");
    let serials: Vec<u64> = revoked.iter().map(|r| r.user_certificate.0.to_u64().unwrap()).collect();
    assert_eq!(serials, [10, 11, 13]);
    let reasons: Vec<Option<CRLReason>> = revoked
        .iter()
        .map(|r| {
            r.crl_entry_extensions.iter().flat_map(|e| e.0.iter()).find_map(|e| {
                (arcs(&e.extn_id) == pkix_implicit::ID_CE_C_RL_REASONS)
                    .then(|| CRLReason::from_der(&e.extn_value).unwrap().1)
            })
        })
        .collect();
    assert_eq!(reasons, [Some(CRLReason::KeyCompromise), None, Some(CRLReason::CessationOfOperation)]);
    let ca_der = pem_der(&dir, "ca.pem");
    let (_, ca) = Certificate::from_der(&ca_der).unwrap();
    assert_eq!(crl.tbs_cert_list.issuer, ca.tbs_certificate.subject);
}

fn pem_der(dir: &Scratch, file: &str) -> Vec<u8> {
    let text = String::from_utf8(dir.read(file)).unwrap();
    certificates(&text).unwrap().remove(0)
}

#[test]
fn an_openssl_certification_request_round_trips_through_pkcs10() {
    use asn1::pkcs_10::{CertificationRequest, CertificationRequestInfoVersion};
    let dir = Scratch::new("asn1-pkcs10");
    dir.openssl(&["ecparam", "-genkey", "-name", "prime256v1", "-noout", "-out", "@key.pem"]);
    dir.openssl(&[
        "req", "-new", "-key", "@key.pem", "-subj", "/C=DE/O=tlvderive/CN=request", "-addext",
        "subjectAltName=DNS:example.org", "-outform", "DER", "-out", "@req.der",
    ]);
    let der = dir.read("req.der");
    let (rest, req) = CertificationRequest::from_der(&der).unwrap();
    assert!(rest.is_empty());
    assert_eq!(req.to_der_vec().unwrap(), der);
    let info = &req.certification_request_info;
    assert_eq!(info.version, CertificationRequestInfoVersion::V1);
    let Name::RdnSequence(rdns) = &info.subject;
    assert_eq!(rdns.0.len(), 3);
    assert_eq!(arcs(&info.subject_pk_info.algorithm.algorithm), [1, 2, 840, 10045, 2, 1]);
    // The extension request attribute (PKCS #9 extensionRequest).
    let attributes: Vec<Vec<u128>> = info.attributes.0.iter().map(|a| arcs(&a.r#type)).collect();
    assert_eq!(attributes, [vec![1, 2, 840, 113549, 1, 9, 14]]);
    let _ = pkix::ID_PKIX;
}
