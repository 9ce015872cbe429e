//! Located decoding errors on damaged copies of the CA bundle's
//! certificates: the offset that `from_der_located` reports is the one
//! `openssl asn1parse` gives for the damaged element.

use std::io::Write;
use std::process::{Command, Stdio};

use tlvderive_tests::der_edit::{children, rewrite};
use tlvderive_tests::pem::{certificates, CA_BUNDLE};
use tlvderive_tests::x509::{Certificate, Time, V3};
use tlvkit::{from_ber_located, from_der_located, Any, Error, FromDer};

/// One line of `openssl asn1parse`: offset, depth, header and content length.
#[derive(Debug, Clone, Copy)]
struct Parsed {
    offset: usize,
    depth: usize,
    header: usize,
    len: usize,
}

fn asn1parse(der: &[u8]) -> Vec<Parsed> {
    let mut child = Command::new("openssl")
        .args(["asn1parse", "-inform", "DER"])
        .stdin(Stdio::piped())
        .stdout(Stdio::piped())
        .spawn()
        .expect("openssl runs");
    child.stdin.take().unwrap().write_all(der).unwrap();
    let out = child.wait_with_output().unwrap();
    assert!(out.status.success(), "openssl asn1parse failed");
    let field = |line: &str, key: &str| -> usize {
        let at = line.find(key).unwrap_or_else(|| panic!("no {key} in {line:?}")) + key.len();
        line[at..].trim_start().split(|c: char| !c.is_ascii_digit()).next().unwrap().parse().unwrap()
    };
    String::from_utf8(out.stdout)
        .unwrap()
        .lines()
        .map(|line| Parsed {
            offset: line.trim_start().split(':').next().unwrap().parse().unwrap(),
            depth: field(line, "d="),
            header: field(line, " hl="),
            len: field(line, " l="),
        })
        .collect()
}

/// openssl's line for the element at `path` (child indices from the root).
fn openssl_element(der: &[u8], path: &[usize]) -> Parsed {
    let lines = asn1parse(der);
    let mut at = 0;
    for &index in path {
        let depth = lines[at].depth + 1;
        let mut kids =
            (at + 1..lines.len()).take_while(|&k| lines[k].depth >= depth).filter(|&k| lines[k].depth == depth);
        at = kids.nth(index).unwrap_or_else(|| panic!("no child {index} at {path:?}"));
    }
    lines[at]
}

fn element<'a>(der: &'a [u8], path: &[usize]) -> &'a [u8] {
    let mut element = der;
    for &index in path {
        let (_, any) = Any::from_der(element).unwrap();
        element = children(any.data)[index];
    }
    element
}

fn as_octet_string(e: &[u8]) -> Vec<u8> {
    [&[0x04], &e[1..]].concat()
}

fn as_integer(e: &[u8]) -> Vec<u8> {
    [&[0x02], &e[1..]].concat()
}

// The last length octet one more: the element runs one octet past its
// parent when it is the parent's last child.
fn length_plus_one(e: &[u8]) -> Vec<u8> {
    let (_, any) = Any::from_der(e).unwrap();
    let at = e.len() - any.data.len() - 1;
    assert!(e[at] < 0x7f || e[1] & 0x80 != 0 && e[at] < 0xff);
    let mut out = e.to_vec();
    out[at] += 1;
    out
}

fn first_digit_x(e: &[u8]) -> Vec<u8> {
    let mut out = e.to_vec();
    out[2] = b'x';
    out
}

// The first child alone: its parent lacks the components after it.
fn first_child_only(e: &[u8]) -> Vec<u8> {
    let (_, any) = Any::from_der(e).unwrap();
    let first = children(any.data)[0];
    [&[e[0], first.len() as u8], first].concat()
}

enum Edit {
    At(Vec<usize>, fn(&[u8]) -> Vec<u8>),
    // The whole input cut to half its length.
    CutInHalf,
}

enum Where {
    // The identifier octet of the damaged element.
    Element,
    // Just past the damaged element's content: where a component is missing.
    EndOfContent,
}

struct Case {
    name: &'static str,
    edit: Edit,
    error: fn(&Error) -> bool,
    at: Where,
    // Located::path(); `{before}` and `{after}` stand for the alternative
    // of the certificate's notBefore and notAfter, `{last}` for the index
    // of its last extension.
    path: &'static str,
}

fn time_alternative(t: &Time) -> &'static str {
    match t {
        Time::Utc(_) => "Utc",
        Time::General(_) => "General",
    }
}

fn certificates_with_extensions() -> Vec<Vec<u8>> {
    let text = std::fs::read_to_string(CA_BUNDLE).expect("the CA bundle (package ca-certificates)");
    let all = certificates(&text).expect("bundle decodes as base64");
    // A few of different sizes and issuers, v3 so that the indices below hold.
    let v3: Vec<Vec<u8>> = all
        .into_iter()
        .filter(|der| Certificate::from_der(der).is_ok_and(|(_, c)| c.tbs_certificate.version == V3))
        .collect();
    assert!(v3.len() > 10, "only {} v3 certificates", v3.len());
    [0, v3.len() / 2, v3.len() - 1].iter().map(|&k| v3[k].clone()).collect()
}

#[test]
fn offsets_are_those_of_the_damaged_elements() {
    // Paths into Certificate: [0] tbsCertificate, whose children are
    // version, serial, signature, issuer, validity, subject, spki,
    // extensions; [2] signatureValue.
    let cases = [
        Case {
            name: "serial number as OCTET STRING",
            edit: Edit::At(vec![0, 1], as_octet_string),
            error: |e| matches!(e, Error::UnexpectedTag { .. }),
            at: Where::Element,
            path: "tbs_certificate.serial_number",
        },
        Case {
            name: "notBefore as OCTET STRING",
            edit: Edit::At(vec![0, 4, 0], as_octet_string),
            error: |e| matches!(e, Error::UnexpectedTag { .. }),
            at: Where::Element,
            path: "tbs_certificate.validity.not_before",
        },
        Case {
            name: "issuer's first attribute type as INTEGER",
            edit: Edit::At(vec![0, 3, 0, 0, 0], as_integer),
            error: |e| matches!(e, Error::UnexpectedTag { .. }),
            at: Where::Element,
            path: "tbs_certificate.issuer[0][0].attr_type",
        },
        Case {
            name: "bad notBefore",
            edit: Edit::At(vec![0, 4, 0], first_digit_x),
            error: |e| *e == Error::InvalidDateTime,
            at: Where::Element,
            path: "tbs_certificate.validity.not_before.{before}",
        },
        Case {
            name: "bad notAfter",
            edit: Edit::At(vec![0, 4, 1], first_digit_x),
            error: |e| *e == Error::InvalidDateTime,
            at: Where::Element,
            path: "tbs_certificate.validity.not_after.{after}",
        },
        Case {
            name: "notAfter one octet longer than validity",
            edit: Edit::At(vec![0, 4, 1], length_plus_one),
            error: |e| *e == Error::PastParentEnd(1),
            at: Where::Element,
            path: "tbs_certificate.validity.not_after",
        },
        Case {
            name: "public key one octet longer than its info",
            edit: Edit::At(vec![0, 6, 1], length_plus_one),
            error: |e| *e == Error::PastParentEnd(1),
            at: Where::Element,
            path: "tbs_certificate.subject_public_key_info.subject_public_key",
        },
        Case {
            name: "signature one octet longer than the certificate",
            edit: Edit::At(vec![2], length_plus_one),
            error: |e| *e == Error::PastParentEnd(1),
            at: Where::Element,
            path: "signature_value",
        },
        Case {
            name: "validity without notAfter",
            edit: Edit::At(vec![0, 4], first_child_only),
            error: |e| *e == Error::MissingComponent,
            at: Where::EndOfContent,
            path: "tbs_certificate.validity.not_after",
        },
        Case {
            name: "cut in half",
            edit: Edit::CutInHalf,
            error: |e| matches!(e, Error::Incomplete(_)),
            at: Where::Element,
            path: "",
        },
    ];
    for (k, der) in certificates_with_extensions().iter().enumerate() {
        // The last extension's value, one octet longer than the extension.
        let extensions = children(Any::from_der(element(der, &[0, 7, 0])).unwrap().1.data).len();
        let last = vec![0, 7, 0, extensions - 1];
        // The value is the extension's last child, after `critical` or not.
        let value = children(Any::from_der(element(der, &last)).unwrap().1.data).len() - 1;
        let last_value = Case {
            name: "last extension's value too long",
            edit: Edit::At([last, vec![value]].concat(), length_plus_one),
            error: |e| *e == Error::PastParentEnd(1),
            at: Where::Element,
            path: "tbs_certificate.extensions[{last}].extn_value",
        };
        let (_, original) = Certificate::from_der(der).unwrap();
        let validity = &original.tbs_certificate.validity;
        for case in cases.iter().chain([&last_value]) {
            let (damaged, path): (Vec<u8>, &[usize]) = match &case.edit {
                Edit::At(path, edit) => (rewrite(der, path, edit), path),
                Edit::CutInHalf => (der[..der.len() / 2].to_vec(), &[]),
            };
            let what = format!("certificate {k}, {}", case.name);
            let err = from_der_located::<Certificate>(&damaged).expect_err(&what);
            assert!((case.error)(err.error()), "{what}: {err}");
            // openssl reads the damaged copy where it can; the original has
            // the same offsets for the edits that keep every size.
            let reference = if matches!(case.at, Where::EndOfContent) { &damaged[..] } else { &der[..] };
            let element = openssl_element(reference, path);
            let expected = match case.at {
                Where::Element => element.offset,
                Where::EndOfContent => element.offset + element.header + element.len,
            };
            assert_eq!(err.offset(), expected, "{what}: {err}");
            let path = case
                .path
                .replace("{before}", time_alternative(&validity.not_before))
                .replace("{after}", time_alternative(&validity.not_after))
                .replace("{last}", &(extensions - 1).to_string());
            assert_eq!(err.path(), path, "{what}: {err}");
            let text = if path.is_empty() {
                format!("at byte {expected}: {}", err.error())
            } else {
                format!("at byte {expected} ({path}): {}", err.error())
            };
            assert_eq!(err.to_string(), text, "{what}");
            // BER decoding reads the same elements.
            let ber = from_ber_located::<Certificate>(&damaged).expect_err(&what);
            assert_eq!((ber.offset(), ber.error(), ber.path()), (expected, err.error(), &path[..]), "{what}, BER");
        }
    }
}

#[test]
fn a_valid_decode_after_a_failed_one_is_unaffected_and_located_nests() {
    let der = &certificates_with_extensions()[0];
    let damaged = rewrite(der, &[0, 4, 0], &first_digit_x);
    assert!(from_der_located::<Certificate>(&damaged).is_err());
    let (rest, cert) = from_der_located::<Certificate>(der).unwrap();
    assert!(rest.is_empty());
    assert_eq!(cert, Certificate::from_der(der).unwrap().1);
    // A plain decode after a located one keeps its plain error.
    assert_eq!(Certificate::from_der(&damaged).map_err(Error::from).unwrap_err(), Error::InvalidDateTime);
}

#[derive(tlvkit_derive::DerSequence, Debug)]
#[allow(dead_code)] // read through Debug only
struct Pair {
    a: u32,
    b: u32,
}

#[test]
fn only_a_cut_input_says_that_the_input_ends_early() {
    struct Case {
        name: &'static str,
        input: &'static [u8],
        error: Error,
        text: &'static str,
        offset: usize,
    }
    let cases = [
        Case {
            name: "complete, b missing",
            input: &[0x30, 0x03, 0x02, 0x01, 0x05],
            error: Error::MissingComponent,
            text: "a required component is missing: the enclosing content ends first",
            offset: 5,
        },
        Case {
            name: "b's length past the pair",
            input: &[0x30, 0x05, 0x02, 0x01, 0x05, 0x02, 0x01],
            error: Error::PastParentEnd(1),
            text: "element runs 1 byte(s) past the end of the enclosing content",
            offset: 5,
        },
        Case {
            name: "b's header cut by the pair",
            input: &[0x30, 0x04, 0x02, 0x01, 0x05, 0x02, 0x01],
            error: Error::PastParentEnd(1),
            text: "element runs 1 byte(s) past the end of the enclosing content",
            offset: 5,
        },
        Case {
            name: "cut input",
            input: &[0x30, 0x06, 0x02, 0x01, 0x05, 0x02],
            error: Error::Incomplete(tlvkit::nom::Needed::new(2)),
            text: "input ends 2 byte(s) early",
            offset: 0,
        },
    ];
    for case in cases {
        let name = case.name;
        assert_eq!(Pair::from_der(case.input).map_err(Error::from).unwrap_err(), case.error, "DER: {name}");
        let ber = tlvkit::FromBer::from_ber(case.input).map(|(_, p): (_, Pair)| p);
        assert_eq!(ber.map_err(Error::from).unwrap_err(), case.error, "BER: {name}");
        assert_eq!(case.error.to_string(), case.text, "{name}");
        let located = from_der_located::<Pair>(case.input).unwrap_err();
        assert_eq!((located.offset(), located.error()), (case.offset, &case.error), "located: {name}");
    }
}

#[derive(tlvkit_derive::DerSequence, Debug)]
#[allow(dead_code)]
struct List {
    entries: Vec<Pair>,
}

// A decoder of its own that tries a Pair and then a List: the error the
// Pair left is recovered from and must not stay in the path.
#[derive(Debug)]
#[allow(dead_code)]
enum PairOrList {
    Pair(Pair),
    List(List),
}

impl<'a> FromDer<'a> for PairOrList {
    fn from_der(bytes: &'a [u8]) -> tlvkit::ParseResult<'a, Self> {
        match Pair::from_der(bytes) {
            Ok((rem, pair)) => Ok((rem, PairOrList::Pair(pair))),
            Err(_) => List::from_der(bytes).map(|(rem, list)| (rem, PairOrList::List(list))),
        }
    }
}

#[test]
fn paths_name_the_failing_field_and_element_only() {
    struct Case {
        name: &'static str,
        input: &'static [u8],
        error: Error,
        offset: usize,
        path: &'static str,
    }
    // Each input fails as a Pair at `a` (a SEQUENCE OF Pair), then as a List.
    let cases = [
        Case {
            name: "second pair's b a BOOLEAN",
            input: &[
                0x30, 0x12, 0x30, 0x10, 0x30, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x02, 0x30, 0x06, 0x02, 0x01, 0x03,
                0x01, 0x01, 0xff,
            ],
            error: Error::UnexpectedTag { expected: Some(tlvkit::Tag::Integer), actual: tlvkit::Tag::Boolean },
            offset: 17,
            path: "entries[1].b",
        },
        Case {
            name: "second pair empty",
            input: &[0x30, 0x0c, 0x30, 0x0a, 0x30, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x02, 0x30, 0x00],
            error: Error::MissingComponent,
            offset: 14,
            path: "entries[1].a",
        },
    ];
    for case in cases {
        let err = from_der_located::<PairOrList>(case.input).unwrap_err();
        assert_eq!((err.error(), err.offset(), err.path()), (&case.error, case.offset, case.path), "{}: {err}", case.name);
    }
}
