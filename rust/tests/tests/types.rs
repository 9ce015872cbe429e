//! The runtime's value types on what openssl writes: named bits (KeyUsage),
//! GeneralizedTime with fractions of a second (time-stamp tokens), and the
//! strings and times of `asn1parse -genstr`.
#![cfg(feature = "std")]

use tlvderive_tests::openssl::Scratch;
use tlvderive_tests::pkcs7::SignedContentInfo;
use tlvderive_tests::x509::Certificate;
use tlvkit::{
    Any, BitString, CheckDerConstraints, FromBer, FromDer, GeneralString, GeneralizedTime, Integer, Oid, Tagged,
    ToDer,
};
use tlvkit_derive::{DerSequence, ToDerSequence};

#[test]
fn key_usage_is_the_named_bits_openssl_sets() {
    let dir = Scratch::new("key-usage");
    dir.openssl(&["genpkey", "-algorithm", "ed25519", "-out", "@key.pem"]);
    // (openssl's names, the bits of RFC 5280's KeyUsage)
    let cases: &[(&str, &[usize])] = &[
        ("digitalSignature", &[0]),
        ("keyCertSign,cRLSign", &[5, 6]),
        ("nonRepudiation,keyAgreement", &[1, 4]),
        ("encipherOnly", &[7]),
        ("decipherOnly", &[8]),
        ("digitalSignature,decipherOnly", &[0, 8]),
        (
            "digitalSignature,nonRepudiation,keyEncipherment,dataEncipherment,keyAgreement,keyCertSign,cRLSign,encipherOnly,decipherOnly",
            &[0, 1, 2, 3, 4, 5, 6, 7, 8],
        ),
    ];
    let key_usage: Oid = "2.5.29.15".parse().unwrap();
    for (names, bits) in cases {
        let ext = format!("keyUsage={names}");
        dir.openssl(&["req", "-x509", "-key", "@key.pem", "-subj", "/CN=k", "-addext", &ext, "-outform", "DER", "-out", "@c.der"]);
        let der = dir.read("c.der");
        let cert = Certificate::from_der(&der).unwrap().1;
        let extensions = cert.tbs_certificate.extensions.unwrap();
        let value = &extensions.iter().find(|e| e.extn_id == key_usage).unwrap().extn_value;
        assert_eq!(BitString::from_bits(bits).to_der_vec().unwrap(), **value, "{names}");
        let (_, decoded) = BitString::from_der(value).unwrap();
        assert_eq!((0..16).filter(|&i| decoded.is_set(i)).collect::<Vec<_>>(), *bits, "{names}");
    }
}

/// `Accuracy ::= SEQUENCE { seconds INTEGER OPTIONAL, millis [0] INTEGER
/// (1..999) OPTIONAL, micros [1] INTEGER (1..999) OPTIONAL }` (RFC 3161,
/// implicit tags).
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct Accuracy {
    #[optional]
    seconds: Option<u32>,
    #[tag_implicit(0)]
    #[optional]
    millis: Option<u16>,
    #[tag_implicit(1)]
    #[optional]
    micros: Option<u16>,
}

/// RFC 3161's TSTInfo, the content a time-stamp token signs.
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct TstInfo<'a> {
    version: u32,
    policy: Oid<'a>,
    message_imprint: Any<'a>,
    serial_number: Integer<'a>,
    gen_time: GeneralizedTime,
    #[optional]
    accuracy: Option<Accuracy>,
    #[default(false)]
    ordering: bool,
    #[optional]
    nonce: Option<Integer<'a>>,
    #[tag_explicit(0)]
    #[optional]
    tsa: Option<Any<'a>>,
    #[tag_implicit(1)]
    #[optional]
    extensions: Option<Vec<Any<'a>>>,
}

#[test]
fn time_stamps_keep_their_fractions_of_a_second() {
    let dir = Scratch::new("ts");
    dir.openssl(&[
        "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "@key.pem",
        "-subj", "/CN=tsa", "-addext", "extendedKeyUsage=critical,timeStamping", "-addext",
        "keyUsage=critical,digitalSignature", "-out", "@tsa.pem",
    ]);
    dir.write("data", b"hello");
    dir.write("serial", b"01\n");
    dir.openssl(&["ts", "-query", "-data", "@data", "-sha256", "-out", "@q.tsq"]);
    // openssl writes up to `clock_precision_digits` digits, trailing zeros left out.
    for precision in 0..=6 {
        let config = format!(
            "[tsa]\ndefault_tsa = t\n[t]\nserial = {}\ndefault_policy = 1.2.3.4\ndigests = sha256\n\
             signer_digest = sha256\naccuracy = secs:1, millisecs:500, microsecs:100\n\
             clock_precision_digits = {precision}\n",
            dir.path("serial")
        );
        dir.write("ts.cnf", config.as_bytes());
        dir.openssl(&[
            "ts", "-reply", "-queryfile", "@q.tsq", "-signer", "@tsa.pem", "-inkey", "@key.pem", "-config", "@ts.cnf",
            "-token_out", "-out", "@token.der",
        ]);
        let token = dir.read("token.der");
        let signed = SignedContentInfo::from_der(&token).unwrap().1;
        // eContent, an OCTET STRING that holds the TSTInfo.
        let content = signed.content.content_info.content.unwrap();
        assert_eq!(content.tag(), tlvkit::Tag::OctetString);
        let tst_der = content.data;
        let (rest, tst) = TstInfo::from_der(tst_der).unwrap();
        assert!(rest.is_empty());
        assert_eq!(tst.to_der_vec().unwrap(), tst_der, "precision {precision}");
        assert_eq!(TstInfo::from_ber(tst_der).unwrap().1, tst, "precision {precision}");
        let (_, any) = Any::from_der(tst_der).unwrap();
        assert_eq!(TstInfo::check_constraints(&any), Ok(()), "precision {precision}");
        let accuracy = tst.accuracy.as_ref().unwrap();
        assert_eq!((accuracy.seconds, accuracy.millis, accuracy.micros), (Some(1), Some(500), Some(100)));

        let fraction = tst.gen_time.fraction;
        assert!(usize::from(fraction.digits()) <= precision, "precision {precision}: {fraction:?}");
        // The fraction as openssl wrote it: the re-encoding above is byte for byte.
        let text = String::from_utf8(tst.gen_time.to_der_vec().unwrap()[2..].to_vec()).unwrap();
        let written = text.split_once('.').map_or("", |(_, f)| f.trim_end_matches('Z'));
        assert_eq!(fraction.to_string(), written, "precision {precision}");
    }
}

#[test]
fn strings_and_times_that_openssl_generates() {
    let dir = Scratch::new("genstr");
    let encode = |genstr: &str| {
        dir.openssl(&["asn1parse", "-genstr", genstr, "-noout", "-out", "@v.der"]);
        dir.read("v.der")
    };
    let der = encode("GENSTR:krbtgt/EXAMPLE.COM");
    let general = GeneralString::from_der(&der).unwrap().1;
    assert_eq!(general.to_string(), "krbtgt/EXAMPLE.COM");
    assert_eq!(GeneralString::from_bytes(&b"krbtgt/EXAMPLE.COM"[..]).unwrap().to_der_vec().unwrap(), der);
    assert_eq!(GeneralString::TAG, tlvkit::Tag::GeneralString);

    // (openssl's text, fraction digits, DER accepts)
    let times = [
        ("20261230035000.125Z", "125", true),
        ("20261230035000.1Z", "1", true),
        ("20261230035000.0000000000123Z", "0000000000123", true),
        ("20261230035000.50Z", "5", false),
    ];
    for (text, digits, der_ok) in times {
        let der = encode(&format!("GENTIME:{text}"));
        let t = GeneralizedTime::from_ber(&der).unwrap().1;
        assert_eq!(t.fraction.to_string(), digits, "{text}");
        assert_eq!(GeneralizedTime::from_der(&der).is_ok(), der_ok, "{text}");
        if der_ok {
            assert_eq!(t.to_der_vec().unwrap(), der, "{text}");
        }
    }
}
