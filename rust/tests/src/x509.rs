//! An X.509 certificate skeleton (RFC 5280, section 4.1) defined with the
//! derives. Only what the tests and the `x509_dump` example read is typed;
//! everything else stays `Any`.
//!
//! `Time` is a CHOICE, made by the choice derives. Serial numbers are
//! `tlvkit::Integer`: they run to 20 octets, past every machine integer.
//! Every type also derives its encoder, so a decoded certificate
//! re-encodes to its own bytes.

use std::borrow::Cow;
use std::fmt;

use tlvkit::{Any, BitString, GeneralizedTime, Integer, Oid, SetOf, Tag, UtcTime};
use tlvkit_derive::{DerAlias, DerChoice, DerSequence, ToDerAlias, ToDerChoice, ToDerSequence, ToStatic};

/// ```text
/// Certificate ::= SEQUENCE {
///     tbsCertificate       TBSCertificate,
///     signatureAlgorithm   AlgorithmIdentifier,
///     signatureValue       BIT STRING }
/// ```
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct Certificate<'a> {
    pub tbs_certificate: TbsCertificate<'a>,
    pub signature_algorithm: AlgorithmIdentifier<'a>,
    pub signature_value: BitString<'a>,
}

/// The version numbers as encoded: v1 is 0.
pub const V1: u32 = 0;
pub const V3: u32 = 2;

/// ```text
/// TBSCertificate ::= SEQUENCE {
///     version         [0] EXPLICIT Version DEFAULT v1,
///     serialNumber         CertificateSerialNumber,
///     signature            AlgorithmIdentifier,
///     issuer               Name,
///     validity             Validity,
///     subject              Name,
///     subjectPublicKeyInfo SubjectPublicKeyInfo,
///     issuerUniqueID  [1] IMPLICIT UniqueIdentifier OPTIONAL,
///     subjectUniqueID [2] IMPLICIT UniqueIdentifier OPTIONAL,
///     extensions      [3] EXPLICIT Extensions OPTIONAL }
/// ```
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct TbsCertificate<'a> {
    #[tag_explicit(0)]
    #[default(V1)]
    pub version: u32,
    pub serial_number: Integer<'a>,
    pub signature: AlgorithmIdentifier<'a>,
    pub issuer: Name<'a>,
    pub validity: Validity,
    pub subject: Name<'a>,
    pub subject_public_key_info: SubjectPublicKeyInfo<'a>,
    #[tag_implicit(1)]
    #[optional]
    pub issuer_unique_id: Option<BitString<'a>>,
    #[tag_implicit(2)]
    #[optional]
    pub subject_unique_id: Option<BitString<'a>>,
    #[tag_explicit(3)]
    #[optional]
    pub extensions: Option<Vec<Extension<'a>>>,
}

/// ```text
/// AlgorithmIdentifier ::= SEQUENCE {
///     algorithm   OBJECT IDENTIFIER,
///     parameters  ANY DEFINED BY algorithm OPTIONAL }
/// ```
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct AlgorithmIdentifier<'a> {
    pub algorithm: Oid<'a>,
    #[optional]
    pub parameters: Option<Any<'a>>,
}

/// `Name ::= SEQUENCE OF RelativeDistinguishedName`, each a SET OF
/// attribute type and value.
#[derive(DerAlias, ToDerAlias, ToStatic, Debug, Clone, PartialEq)]
pub struct Name<'a>(pub Vec<SetOf<AttributeTypeAndValue<'a>>>);

#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct AttributeTypeAndValue<'a> {
    pub attr_type: Oid<'a>,
    pub attr_value: Any<'a>,
}

/// `Validity ::= SEQUENCE { notBefore Time, notAfter Time }`
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, Copy, PartialEq)]
pub struct Validity {
    pub not_before: Time,
    pub not_after: Time,
}

#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct SubjectPublicKeyInfo<'a> {
    pub algorithm: AlgorithmIdentifier<'a>,
    pub subject_public_key: BitString<'a>,
}

/// ```text
/// Extension ::= SEQUENCE {
///     extnID      OBJECT IDENTIFIER,
///     critical    BOOLEAN DEFAULT FALSE,
///     extnValue   OCTET STRING }
/// ```
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct Extension<'a> {
    pub extn_id: Oid<'a>,
    #[default(false)]
    pub critical: bool,
    pub extn_value: Cow<'a, [u8]>,
}

/// `Time ::= CHOICE { utcTime UTCTime, generalTime GeneralizedTime }`
#[derive(DerChoice, ToDerChoice, ToStatic, Debug, Clone, Copy, PartialEq, Eq)]
pub enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}

impl Time {
    pub fn date_time(&self) -> &tlvkit::DateTime {
        match self {
            Time::Utc(t) => t,
            Time::General(t) => t,
        }
    }
}

/// The short names of the attribute types that names usually hold.
fn attribute_name(oid: &Oid) -> Option<&'static str> {
    let arcs: Vec<u128> = oid.arcs().collect();
    match arcs.as_slice() {
        [2, 5, 4, 3] => Some("CN"),
        [2, 5, 4, 5] => Some("serialNumber"),
        [2, 5, 4, 6] => Some("C"),
        [2, 5, 4, 7] => Some("L"),
        [2, 5, 4, 8] => Some("ST"),
        [2, 5, 4, 10] => Some("O"),
        [2, 5, 4, 11] => Some("OU"),
        [1, 2, 840, 113549, 1, 9, 1] => Some("emailAddress"),
        _ => None,
    }
}

/// The text of a directory string; other values print as hex.
pub fn attribute_text(value: &Any) -> String {
    let data = value.data;
    match value.tag() {
        Tag::Utf8String | Tag::PrintableString | Tag::Ia5String | Tag::VisibleString | Tag::NumericString => {
            String::from_utf8_lossy(data).into_owned()
        }
        // Latin-1 is what T61String holds in practice.
        Tag::T61String => data.iter().map(|&b| char::from(b)).collect(),
        Tag::BmpString => {
            let units: Vec<u16> = data
                .chunks(2)
                .map(|c| u16::from_be_bytes([c[0], *c.get(1).unwrap_or(&0)]))
                .collect();
            String::from_utf16_lossy(&units)
        }
        Tag::UniversalString => data
            .chunks(4)
            .map(|c| {
                let mut b = [0u8; 4];
                b[..c.len()].copy_from_slice(c);
                char::from_u32(u32::from_be_bytes(b)).unwrap_or('\u{fffd}')
            })
            .collect(),
        _ => data.iter().map(|b| format!("{b:02x}")).collect(),
    }
}

impl fmt::Display for Name<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let mut first = true;
        for rdn in &self.0 {
            for atv in rdn.iter() {
                if !first {
                    f.write_str(", ")?;
                }
                first = false;
                match attribute_name(&atv.attr_type) {
                    Some(name) => write!(f, "{}={}", name, attribute_text(&atv.attr_value))?,
                    None => write!(f, "{}={}", atv.attr_type, attribute_text(&atv.attr_value))?,
                }
            }
        }
        Ok(())
    }
}

const MONTHS: [&str; 12] = [
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
];

/// A time as `openssl x509 -startdate` prints it: "May  5 09:37:37 2011 GMT".
pub fn openssl_date(t: &Time) -> String {
    let d = t.date_time();
    let month = MONTHS
        .get(usize::from(d.month).wrapping_sub(1))
        .copied()
        .unwrap_or("???");
    format!(
        "{} {:>2} {:02}:{:02}:{:02} {} GMT",
        month, d.day, d.hour, d.minute, d.second, d.year
    )
}

impl Certificate<'_> {
    pub fn serial_hex(&self) -> String {
        format!("{:X}", self.tbs_certificate.serial_number)
    }
}
