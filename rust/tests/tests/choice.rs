//! The choice and enumerated derives end to end: X.509 Time in every
//! certificate of the CA bundle, CRLs made with openssl, GeneralName and
//! DirectoryString, a choice inside a choice, and CRLReason.

use std::borrow::Cow;
use std::fs;
use std::path::PathBuf;
use std::process::Command;

use tlvderive_tests::choice_schemas::{
    CertHead, CertHeadRaw, CertificateList, CrlReason, DirectoryString, Either, Event, GeneralName,
    MyError, Revocation, Stamp, Time, TimeOrAny, Tolerant, Validity, REASON_CODE,
};
use tlvderive_tests::pem::{certificates, CA_BUNDLE};
use tlvderive_tests::x509;
use tlvkit::{
    Any, CheckDerConstraints, Class, DerConstraint, Error, FromBer, FromDer, SetOf, Tag, ToDer,
    ToStatic,
};

fn bundle() -> Vec<Vec<u8>> {
    let text = fs::read_to_string(CA_BUNDLE).expect("the CA bundle (package ca-certificates)");
    let ders = certificates(&text).expect("bundle decodes as base64");
    assert!(
        ders.len() > 10,
        "only {} certificates in {}",
        ders.len(),
        CA_BUNDLE
    );
    ders
}

fn der_of(any: &Any) -> Vec<u8> {
    any.to_der_vec().unwrap()
}

fn no_alternative(class: Class, constructed: bool, tag: u32) -> Error {
    Error::UnexpectedTag {
        expected: None,
        actual: Tag::new(class, tag).with_constructed(constructed),
    }
}

#[test]
fn bundle_validity_picks_the_alternative_of_each_time_and_reencodes() {
    let mut seen = [0usize; 2];
    for (n, der) in bundle().iter().enumerate() {
        let (_, cert) =
            CertHead::from_der(der).unwrap_or_else(|e| panic!("certificate #{n}: {e:?}"));
        let (_, raw) = CertHeadRaw::from_der(der).unwrap();
        let raw_validity = der_of(&raw.tbs_certificate.validity);
        let validity = cert.tbs_certificate.validity;

        // The alternative follows the identifier of each element.
        let (rest, first) = Any::from_der(raw.tbs_certificate.validity.data).unwrap();
        let (_, second) = Any::from_der(rest).unwrap();
        for (time, element) in [(validity.not_before, first), (validity.not_after, second)] {
            match (time, element.tag()) {
                (Time::Utc(_), Tag::UtcTime) => seen[0] += 1,
                (Time::General(_), Tag::GeneralizedTime) => seen[1] += 1,
                (t, tag) => panic!("certificate #{n}: {t:?} from tag {tag:?}"),
            }
        }
        // Same instants as the X.509 skeleton reads with the whole
        // certificate (whose dates x509_bundle compares with openssl's).
        let (_, full) = x509::Certificate::from_der(der).unwrap();
        let skeleton = full.tbs_certificate.validity;
        assert_eq!(
            date(&validity.not_before),
            *skeleton.not_before.date_time(),
            "certificate #{n}"
        );
        assert_eq!(
            date(&validity.not_after),
            *skeleton.not_after.date_time(),
            "certificate #{n}"
        );

        assert_eq!(
            validity.to_der_vec().unwrap(),
            raw_validity,
            "certificate #{n} re-encoded"
        );
        assert_eq!(
            validity.to_der_len().unwrap(),
            raw_validity.len(),
            "certificate #{n}"
        );
        assert_eq!(
            Validity::from_ber(&raw_validity).unwrap().1,
            validity,
            "certificate #{n} BER"
        );
        assert_eq!(validity.to_static(), validity);
    }
    assert!(
        seen[0] > 0 && seen[1] > 0,
        "bundle lacks one of the two alternatives: {seen:?}"
    );
}

fn date(t: &Time) -> tlvkit::DateTime {
    match t {
        Time::Utc(t) => **t,
        Time::General(t) => **t,
    }
}

#[test]
fn time_alternatives_keep_their_der_rules() {
    let utc = b"\x17\x0d240102030405Z";
    let general = b"\x18\x0f20510102030405Z";
    assert!(matches!(Time::from_der(utc).unwrap().1, Time::Utc(_)));
    assert!(matches!(
        Time::from_der(general).unwrap().1,
        Time::General(_)
    ));
    // Minutes only: BER, not DER; long-form length: the same.
    let no_seconds = b"\x17\x0b2401020304Z";
    let long_length = b"\x17\x81\x0d240102030405Z";
    for bytes in [&no_seconds[..], &long_length[..]] {
        assert!(Time::from_ber(bytes).is_ok(), "BER {bytes:02x?}");
        assert!(Time::from_der(bytes).is_err(), "DER {bytes:02x?}");
        let (_, any) = Any::from_ber(bytes).unwrap();
        assert!(Time::check_constraints(&any).is_err(), "check {bytes:02x?}");
    }
    assert_eq!(
        Time::from_der(&[0x02, 0x01, 0x05])
            .map_err(Error::from)
            .err(),
        Some(no_alternative(Class::Universal, false, 2))
    );
    assert_eq!(
        Time::from_ber(&[0xb7, 0x00]).map_err(Error::from).err(),
        Some(no_alternative(Class::ContextSpecific, true, 23))
    );
}

/// A directory with a CA key and certificate and an `openssl ca` set-up.
struct Ca {
    dir: PathBuf,
}

impl Ca {
    fn new(name: &str) -> Ca {
        let dir =
            std::env::temp_dir().join(format!("tlvderive-choice-{}-{name}", std::process::id()));
        let _ = fs::remove_dir_all(&dir);
        fs::create_dir_all(&dir).unwrap();
        let ca = Ca { dir };
        ca.openssl(&[
            "req",
            "-x509",
            "-newkey",
            "ec",
            "-pkeyopt",
            "ec_paramgen_curve:P-256",
            "-nodes",
            "-keyout",
            "ca.key",
            "-out",
            "ca.pem",
            "-subj",
            "/CN=Test CA",
            "-days",
            "30",
        ]);
        fs::write(
            ca.dir.join("ca.cnf"),
            "[ca]\ndefault_ca = CA_default\n[CA_default]\ndatabase = index.txt\ncrlnumber = crlnumber\n\
             certificate = ca.pem\nprivate_key = ca.key\ndefault_md = sha256\n\
             [dir_sect]\nC = DE\nO = Choice Test\nCN = dir name\n",
        )
        .unwrap();
        fs::write(ca.dir.join("crlnumber"), "01\n").unwrap();
        ca
    }

    fn openssl(&self, args: &[&str]) -> Vec<u8> {
        let out = Command::new("openssl")
            .args(args)
            .current_dir(&self.dir)
            .output()
            .expect("openssl runs");
        assert!(
            out.status.success(),
            "openssl {args:?}: {}",
            String::from_utf8_lossy(&out.stderr)
        );
        out.stdout
    }

    /// A CRL over the revoked entries of `index` (openssl's index.txt lines).
    fn crl(&self, index: &str, times: &[&str]) -> Vec<u8> {
        fs::write(self.dir.join("index.txt"), index).unwrap();
        let mut args = vec!["ca", "-config", "ca.cnf", "-gencrl", "-out", "crl.pem"];
        args.extend_from_slice(times);
        self.openssl(&args);
        self.openssl(&["crl", "-in", "crl.pem", "-outform", "DER"])
    }

    fn path(&self, name: &str) -> PathBuf {
        self.dir.join(name)
    }
}

impl Drop for Ca {
    fn drop(&mut self) {
        let _ = fs::remove_dir_all(&self.dir);
    }
}

fn crl_text(ca: &Ca, der: &[u8]) -> String {
    let path = ca.path("check.der");
    fs::write(&path, der).unwrap();
    String::from_utf8(ca.openssl(&[
        "crl",
        "-inform",
        "DER",
        "-in",
        path.to_str().unwrap(),
        "-noout",
        "-text",
    ]))
    .unwrap()
}

const REVOKED: &str = "R\t301231235959Z\t240102030405Z,keyCompromise\t0A\tunknown\t/CN=a\n\
                       R\t301231235959Z\t240203040506Z\t0B\tunknown\t/CN=b\n\
                       V\t301231235959Z\t\t0C\tunknown\t/CN=c\n\
                       R\t301231235959Z\t250304050607Z,cessationOfOperation\t0D\tunknown\t/CN=d\n";

fn reasons(crl: &CertificateList) -> Vec<Option<CrlReason>> {
    let entries = crl
        .tbs_cert_list
        .revoked_certificates
        .as_deref()
        .unwrap_or_default();
    entries
        .iter()
        .map(|e| {
            let ext = e
                .crl_entry_extensions
                .as_ref()?
                .iter()
                .find(|x| x.extn_id.as_bytes() == REASON_CODE)?;
            Some(CrlReason::from_der(&ext.extn_value).unwrap().1)
        })
        .collect()
}

fn is_utc(t: &Time) -> bool {
    matches!(t, Time::Utc(_))
}

#[test]
fn crls_keep_their_revoked_list_with_and_without_next_update() {
    let ca = Ca::new("crl");
    struct Case {
        name: &'static str,
        index: &'static str,
        times: &'static [&'static str],
        utc: (bool, bool),
    }
    let cases = [
        Case {
            name: "UTCTime",
            index: REVOKED,
            times: &["-crldays", "30"],
            utc: (true, true),
        },
        Case {
            name: "GeneralizedTime",
            index: REVOKED,
            times: &[
                "-crl_lastupdate",
                "20510102030405Z",
                "-crl_nextupdate",
                "20520102030405Z",
            ],
            utc: (false, false),
        },
        Case {
            name: "UTCTime then GeneralizedTime",
            index: REVOKED,
            times: &[
                "-crl_lastupdate",
                "20491231235959Z",
                "-crl_nextupdate",
                "20500101000000Z",
            ],
            utc: (true, false),
        },
        Case {
            name: "nothing revoked",
            index: "",
            times: &["-crldays", "1"],
            utc: (true, true),
        },
    ];
    for case in &cases {
        let der = ca.crl(case.index, case.times);
        let (rest, crl) =
            CertificateList::from_der(&der).unwrap_or_else(|e| panic!("{}: {e:?}", case.name));
        assert!(rest.is_empty(), "{}", case.name);
        let tbs = &crl.tbs_cert_list;
        let next = tbs
            .next_update
            .as_ref()
            .unwrap_or_else(|| panic!("{}: nextUpdate lost", case.name));
        assert_eq!(
            (is_utc(&tbs.this_update), is_utc(next)),
            case.utc,
            "{}",
            case.name
        );
        let revoked = tbs.revoked_certificates.as_ref().map_or(0, Vec::len);
        let expected_revoked = crl_text(&ca, &der).matches("Serial Number:").count();
        assert_eq!(revoked, expected_revoked, "{}", case.name);
        // openssl writes the CRL number (2.5.29.20), not critical.
        let extensions = tbs.crl_extensions.as_deref().unwrap_or_default();
        let number = extensions
            .iter()
            .find(|e| e.extn_id.as_bytes() == CRL_NUMBER)
            .unwrap_or_else(|| panic!("{}: no crlNumber in {extensions:?}", case.name));
        assert!(!number.critical, "{}", case.name);
        assert_eq!(crl.to_der_vec().unwrap(), der, "{} re-encoded", case.name);
        assert_eq!(
            CertificateList::from_ber(&der).unwrap().1,
            crl,
            "{} BER",
            case.name
        );
        if !case.index.is_empty() {
            let serials: Vec<u64> = tbs
                .revoked_certificates
                .iter()
                .flatten()
                .map(|e| e.user_certificate.to_u64().unwrap())
                .collect();
            assert_eq!(serials, [0x0a, 0x0b, 0x0d], "{}", case.name);
            assert_eq!(
                reasons(&crl),
                [
                    Some(CrlReason::KeyCompromise),
                    None,
                    Some(CrlReason::CessationOfOperation)
                ],
                "{}",
                case.name
            );
        }

        // Without nextUpdate the revoked list comes next and must not be
        // taken for the missing time.
        let mut without = crl.clone();
        without.tbs_cert_list.next_update = None;
        let der_without = without.to_der_vec().unwrap();
        assert!(
            crl_text(&ca, &der_without).contains("Next Update: NONE"),
            "{}",
            case.name
        );
        let (_, back) = CertificateList::from_der(&der_without).unwrap();
        assert_eq!(back.tbs_cert_list.next_update, None, "{}", case.name);
        assert_eq!(
            back.tbs_cert_list.revoked_certificates, tbs.revoked_certificates,
            "{}",
            case.name
        );
        assert_eq!(
            back.tbs_cert_list.crl_extensions, tbs.crl_extensions,
            "{}",
            case.name
        );
        assert_eq!(
            back.to_der_vec().unwrap(),
            der_without,
            "{} without nextUpdate re-encoded",
            case.name
        );
        assert_eq!(back.to_static(), back, "{}", case.name);

        // critical TRUE is written, and read back as openssl reads it.
        let mut critical = crl.clone();
        for ext in critical.tbs_cert_list.crl_extensions.iter_mut().flatten() {
            ext.critical = ext.extn_id.as_bytes() == CRL_NUMBER;
        }
        let der_critical = critical.to_der_vec().unwrap();
        assert!(
            crl_text(&ca, &der_critical).contains("X509v3 CRL Number: critical"),
            "{}",
            case.name
        );
        assert_eq!(CertificateList::from_der(&der_critical).unwrap().1, critical, "{}", case.name);
    }
}

/// The crlNumber extension's OID, 2.5.29.20, as encoded.
const CRL_NUMBER: &[u8] = &[0x55, 0x1d, 0x14];

/// The extnValue of the certificate's subjectAltName.
fn subject_alt_names(ca: &Ca, name: &str, san: &str) -> Vec<u8> {
    ca.openssl(&[
        "req",
        "-x509",
        "-config",
        "ca.cnf",
        "-key",
        "ca.key",
        "-out",
        name,
        "-subj",
        "/CN=alt",
        "-days",
        "1",
        "-addext",
        &format!("subjectAltName={san}"),
    ]);
    let der = ca.openssl(&["x509", "-in", name, "-outform", "DER"]);
    let (_, cert) = x509::Certificate::from_der(&der).unwrap();
    let extensions = cert.tbs_certificate.extensions.unwrap();
    let san = extensions
        .iter()
        .find(|e| e.extn_id.as_bytes() == [0x55, 0x1d, 0x11])
        .expect("subjectAltName");
    san.extn_value.to_vec()
}

#[test]
fn general_names_of_a_real_certificate() {
    let ca = Ca::new("san");
    let value = subject_alt_names(
        &ca,
        "all.pem",
        "email:who@example.org,DNS:www.example.org,dirName:dir_sect,URI:https://example.org/x,IP:192.0.2.7",
    );
    let (rest, names) = Vec::<GeneralName>::from_der(&value).unwrap();
    assert!(rest.is_empty());
    let [GeneralName::Rfc822Name(email), GeneralName::DnsName(dns), GeneralName::DirectoryName(dir), GeneralName::Uri(uri), GeneralName::IpAddress(ip)] =
        names.as_slice()
    else {
        panic!("alternatives: {names:?}");
    };
    assert_eq!(
        (&**email, &**dns, &**uri),
        (
            "who@example.org",
            "www.example.org",
            "https://example.org/x"
        )
    );
    assert_eq!(&ip[..], [192, 0, 2, 7]);
    let cn = &dir.last().unwrap()[0];
    assert_eq!(
        DirectoryString::from_der(&der_of(&cn.attr_value))
            .unwrap()
            .1,
        DirectoryString::Utf8("dir name".into())
    );
    assert_eq!(names.to_der_vec().unwrap(), value, "re-encoded");
    assert_eq!(Vec::<GeneralName>::from_ber(&value).unwrap().1, names);
    let (_, seq) = Any::from_der(&value).unwrap();
    assert_eq!(Vec::<GeneralName>::check_constraints(&seq), Ok(()));
    let owned: Vec<GeneralName<'static>> = names.to_static();
    assert_eq!(owned, names);

    // registeredID is [8], which the type does not list.
    let with_rid = subject_alt_names(&ca, "rid.pem", "DNS:www.example.org,RID:1.2.3.4");
    let rejected = no_alternative(Class::ContextSpecific, false, 8);
    assert_eq!(
        Vec::<GeneralName>::from_der(&with_rid)
            .map_err(Error::from)
            .err(),
        Some(rejected.clone())
    );
    assert_eq!(
        Vec::<GeneralName>::from_ber(&with_rid)
            .map_err(Error::from)
            .err(),
        Some(rejected.clone())
    );
    let (_, seq) = Any::from_der(&with_rid).unwrap();
    assert_eq!(Vec::<GeneralName>::check_constraints(&seq), Err(rejected));

    // dNSName's number under the APPLICATION class is no alternative either.
    let mut other_class = value.clone();
    let dns_at = other_class.iter().position(|&b| b == 0x82).unwrap();
    other_class[dns_at] = 0x42;
    let rejected = no_alternative(Class::Application, false, 2);
    assert_eq!(
        Vec::<GeneralName>::from_der(&other_class)
            .map_err(Error::from)
            .err(),
        Some(rejected.clone())
    );
    assert_eq!(
        Vec::<GeneralName>::from_ber(&other_class)
            .map_err(Error::from)
            .err(),
        Some(rejected)
    );
    // An explicit tag must be constructed.
    let primitive_dir = [0x84, 0x00];
    assert_eq!(
        GeneralName::from_der(&primitive_dir)
            .map_err(Error::from)
            .err(),
        Some(no_alternative(Class::ContextSpecific, false, 4))
    );
}

#[test]
fn directory_strings_of_the_bundle_subjects() {
    let (mut printable, mut utf8, mut other) = (0, 0, 0);
    for der in bundle() {
        let (_, cert) = x509::Certificate::from_der(&der).unwrap();
        for atv in cert
            .tbs_certificate
            .subject
            .0
            .iter()
            .flat_map(|rdn| rdn.iter())
        {
            let bytes = der_of(&atv.attr_value);
            let any = &atv.attr_value;
            match (DirectoryString::from_der(&bytes), any.tag()) {
                (Ok((_, DirectoryString::Printable(s))), Tag::PrintableString) => {
                    assert_eq!(s.as_bytes(), any.data);
                    printable += 1;
                }
                (Ok((_, DirectoryString::Utf8(s))), Tag::Utf8String) => {
                    assert_eq!(s.as_bytes(), any.data);
                    utf8 += 1;
                }
                (Err(e), tag) => {
                    assert_eq!(
                        Error::from(e),
                        no_alternative(any.class(), any.header.is_constructed(), tag.0)
                    );
                    other += 1;
                    continue;
                }
                (got, tag) => panic!("{got:?} from tag {tag:?}"),
            }
            let (_, value) = DirectoryString::from_der(&bytes).unwrap();
            assert_eq!(value.to_der_vec().unwrap(), bytes);
            assert_eq!(DirectoryString::check_constraints(any), Ok(()));
        }
    }
    assert!(
        printable > 0 && utf8 > 0,
        "printable {printable}, utf8 {utf8}, other {other}"
    );
}

#[test]
fn a_choice_inside_a_choice() {
    let utc = b"\x17\x0d240102030405Z".to_vec();
    let general = b"\x18\x0f20510102030405Z".to_vec();
    let named = b"\x63\x04\x13\x02ab".to_vec();
    let (_, utc_time) = Time::from_der(&utc).unwrap();
    let (_, general_time) = Time::from_der(&general).unwrap();
    let cases: Vec<(&str, Vec<u8>, Result<Stamp, Error>)> = vec![
        ("UTCTime", utc.clone(), Ok(Stamp::Time(utc_time))),
        (
            "GeneralizedTime",
            general.clone(),
            Ok(Stamp::Time(general_time)),
        ),
        ("INTEGER", vec![0x02, 0x01, 0x07], Ok(Stamp::Count(7))),
        (
            "[APPLICATION 3] PrintableString",
            named.clone(),
            Ok(Stamp::Name(DirectoryString::Printable(
                tlvkit::PrintableString::new("ab").unwrap(),
            ))),
        ),
        (
            "BOOLEAN",
            vec![0x01, 0x01, 0xff],
            Err(no_alternative(Class::Universal, false, 1)),
        ),
        (
            "[APPLICATION 3] primitive",
            vec![0x43, 0x00],
            Err(no_alternative(Class::Application, false, 3)),
        ),
        (
            "[APPLICATION 3] BOOLEAN inside",
            vec![0x63, 0x03, 0x01, 0x01, 0xff],
            Err(no_alternative(Class::Universal, false, 1)),
        ),
    ];
    for (name, bytes, expected) in &cases {
        let der = Stamp::from_der(bytes).map(|(_, v)| v).map_err(Error::from);
        let ber = Stamp::from_ber(bytes).map(|(_, v)| v).map_err(Error::from);
        assert_eq!(&der, expected, "DER {name}");
        assert_eq!(&ber, expected, "BER {name}");
        if let Ok(v) = expected {
            assert_eq!(v.to_der_vec().unwrap(), *bytes, "encoded {name}");
            assert_eq!(v.to_der_len().unwrap(), bytes.len(), "length {name}");
        }
    }
    // The outer choice takes what its inner choice takes.
    let header = |b: &[u8]| Any::from_der(b).unwrap().1.header;
    assert!(<Stamp as tlvkit::Choice>::can_decode(&header(&general)));
    assert!(!<Stamp as tlvkit::Choice>::can_decode(&header(&[
        0x01, 0x01, 0xff
    ])));

    // As elements of SEQUENCE OF and SET OF.
    let mut seq = vec![0x30, (utc.len() + 3 + named.len()) as u8];
    seq.extend_from_slice(&utc);
    seq.extend_from_slice(&[0x02, 0x01, 0x07]);
    seq.extend_from_slice(&named);
    let (_, stamps) = Vec::<Stamp>::from_der(&seq).unwrap();
    assert_eq!(stamps.len(), 3);
    assert_eq!(stamps.to_der_vec().unwrap(), seq);
    let mut set = vec![0x31, (utc.len() + general.len()) as u8];
    set.extend_from_slice(&utc);
    set.extend_from_slice(&general);
    let (_, times) = SetOf::<Time>::from_der(&set).unwrap();
    assert_eq!(&*times, [utc_time, general_time]);
    assert_eq!(times.to_der_vec().unwrap(), set);
}

#[test]
fn choices_as_fields_plain_optional_and_explicitly_tagged() {
    let utc = b"\x17\x0d240102030405Z";
    let general = b"\x18\x0f20510102030405Z";
    let by = [0xa0, 0x04, 0x0c, 0x02, b'h', b'i'];
    let flag = [0x01, 0x01, 0xff];
    let event = |parts: &[&[u8]]| {
        let content: Vec<u8> = parts.concat();
        let mut out = vec![0x30, content.len() as u8];
        out.extend_from_slice(&content);
        out
    };
    let (_, utc_time) = Time::from_der(utc).unwrap();
    let (_, general_time) = Time::from_der(general).unwrap();
    let cases = [
        (
            "with until",
            event(&[utc, general, &by, &flag]),
            Some(general_time),
        ),
        (
            "until absent before the tagged field",
            event(&[utc, &by, &flag]),
            None,
        ),
    ];
    for (name, bytes, until) in cases {
        let expected = Event {
            at: Stamp::Time(utc_time),
            until,
            by: DirectoryString::Utf8(Cow::Borrowed("hi")),
            flag: true,
        };
        assert_eq!(
            Event::from_der(&bytes).map_err(Error::from).map(|(_, e)| e),
            Ok(expected.clone()),
            "DER {name}"
        );
        assert_eq!(
            Event::from_ber(&bytes).map_err(Error::from).map(|(_, e)| e),
            Ok(expected),
            "BER {name}"
        );
    }
    // An element that is no alternative of a mandatory choice field.
    let bad = event(&[&flag, &by, &flag]);
    assert_eq!(
        Event::from_der(&bad).map_err(Error::from).err(),
        Some(no_alternative(Class::Universal, false, 1))
    );
}

#[test]
fn an_untagged_any_last_takes_the_rest() {
    let cases: &[(&[u8], &str)] = &[
        (b"\x17\x0d240102030405Z", "time"),
        (&[0xc5, 0x01, 0x09], "count"),
        (&[0x01, 0x01, 0xff], "other"),
        (&[0x85, 0x01, 0x09], "other"),
    ];
    for (bytes, want) in cases {
        let (_, v) = TimeOrAny::from_der(bytes).unwrap();
        let got = match &v {
            TimeOrAny::Time(_) => "time",
            TimeOrAny::Count(n) => {
                assert_eq!(*n, 9);
                "count"
            }
            TimeOrAny::Other(_) => "other",
        };
        assert_eq!(got, *want, "{bytes:02x?}");
        assert_eq!(TimeOrAny::from_ber(bytes).unwrap().1, v);
        assert_eq!(v.to_der_vec().unwrap(), *bytes);
        assert!(<TimeOrAny as tlvkit::Choice>::can_decode(
            &Any::from_der(bytes).unwrap().1.header
        ));
    }
}

#[test]
fn crl_reason_alone_and_as_an_optional_field() {
    let cases: &[(&[u8], Result<CrlReason, Error>, Result<CrlReason, Error>)] = &[
        (
            &[0x0a, 0x01, 0x01],
            Ok(CrlReason::KeyCompromise),
            Ok(CrlReason::KeyCompromise),
        ),
        (
            &[0x0a, 0x01, 0x0a],
            Ok(CrlReason::AaCompromise),
            Ok(CrlReason::AaCompromise),
        ),
        (
            &[0x0a, 0x01, 0x07],
            Err(Error::UnknownEnumerated(7)),
            Err(Error::UnknownEnumerated(7)),
        ),
        (
            &[0x0a, 0x01, 0xff],
            Err(Error::UnknownEnumerated(-1)),
            Err(Error::UnknownEnumerated(-1)),
        ),
        (
            &[0x0a, 0x02, 0x00, 0x01],
            Ok(CrlReason::KeyCompromise),
            Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger)),
        ),
        (
            &[0x02, 0x01, 0x01],
            Err(Error::UnexpectedTag {
                expected: Some(Tag::Enumerated),
                actual: Tag::Integer,
            }),
            Err(Error::UnexpectedTag {
                expected: Some(Tag::Enumerated),
                actual: Tag::Integer,
            }),
        ),
        (
            &[0x2a, 0x03, 0x02, 0x01, 0x01],
            Err(Error::UnexpectedTag {
                expected: Some(Tag::Integer),
                actual: Tag::Integer.constructed(),
            }),
            Err(Error::UnexpectedTag {
                expected: Some(Tag::Integer),
                actual: Tag::Integer.constructed(),
            }),
        ),
    ];
    for (bytes, ber, der) in cases {
        assert_eq!(
            &CrlReason::from_ber(bytes)
                .map(|(_, v)| v)
                .map_err(Error::from),
            ber,
            "BER {bytes:02x?}"
        );
        assert_eq!(
            &CrlReason::from_der(bytes)
                .map(|(_, v)| v)
                .map_err(Error::from),
            der,
            "DER {bytes:02x?}"
        );
    }
    for reason in [
        CrlReason::Unspecified,
        CrlReason::CertificateHold,
        CrlReason::RemoveFromCrl,
    ] {
        let bytes = reason.to_der_vec().unwrap();
        assert_eq!(bytes, [0x0a, 0x01, reason as u8]);
        assert_eq!(reason.to_der_len().unwrap(), 3);
        assert_eq!(CrlReason::from_der(&bytes).unwrap().1, reason);
        assert_eq!(reason.to_static(), reason);
    }

    let present = [0x30, 0x06, 0x02, 0x01, 0x05, 0x0a, 0x01, 0x04];
    let absent = [0x30, 0x03, 0x02, 0x01, 0x05];
    let cases = [
        (&present[..], Some(CrlReason::Superseded)),
        (&absent[..], None),
    ];
    for (bytes, reason) in cases {
        let expected = Revocation { serial: 5, reason };
        assert_eq!(Revocation::from_der(bytes).unwrap().1, expected);
        assert_eq!(Revocation::from_ber(bytes).unwrap().1, expected);
        assert_eq!(expected.to_der_vec().unwrap(), bytes);
    }
    let (_, any) = Any::from_der(&[0x0a, 0x02, 0xff, 0xff]).unwrap();
    assert_eq!(
        CrlReason::check_constraints(&any),
        Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger))
    );
}

#[test]
fn a_choice_with_its_own_error_type() {
    let utc = b"\x17\x0d240102030405Z";
    let (_, time) = Time::from_der(utc).unwrap();
    assert_eq!(Tolerant::from_der(utc).unwrap().1, Tolerant::Time(time));
    assert_eq!(
        Tolerant::from_ber(&[0xa1, 0x03, 0x02, 0x01, 0x07])
            .unwrap()
            .1,
        Tolerant::Count(7)
    );
    let wrong = [0x01, 0x01, 0x00];
    let expected = MyError::Asn1(no_alternative(Class::Universal, false, 1));
    assert_eq!(
        Tolerant::from_der(&wrong).err(),
        Some(tlvkit::nom::Err::Error(expected.clone()))
    );
    assert_eq!(
        Tolerant::from_ber(&wrong).err(),
        Some(tlvkit::nom::Err::Error(expected))
    );
}

#[test]
fn a_generic_choice() {
    let cases: &[(&[u8], Either<bool>)] = &[
        (&[0x01, 0x01, 0xff], Either::Left(true)),
        (&[0xa0, 0x03, 0x01, 0x01, 0x00], Either::Tagged(false)),
        (&[0x02, 0x01, 0x09], Either::Count(9)),
    ];
    for (bytes, value) in cases {
        assert_eq!(&Either::<bool>::from_der(bytes).unwrap().1, value);
        assert_eq!(&Either::<bool>::from_ber(bytes).unwrap().1, value);
        assert_eq!(value.to_der_vec().unwrap(), *bytes);
    }
    // The same bytes under another parameter pick another alternative.
    let (_, n) = Either::<u32>::from_der(&[0x02, 0x01, 0x09]).unwrap();
    assert_eq!(n, Either::Left(9));
    assert_eq!(
        Either::<bool>::from_der(&[0x05, 0x00])
            .map_err(Error::from)
            .err(),
        Some(no_alternative(Class::Universal, false, 5))
    );
}
