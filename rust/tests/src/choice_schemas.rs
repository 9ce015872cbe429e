//! CHOICE and ENUMERATED types of X.509 (RFC 5280) defined with the choice
//! and enumerated derives, and the skeletons that reach them in
//! certificates and CRLs.

use std::borrow::Cow;

use tlvkit::{Any, BitString, Ia5String, Integer, Oid, PrintableString, SetOf};
use tlvkit::{GeneralizedTime, UtcTime};
use tlvkit_derive::{DerChoice, DerSequence, Enumerated, ToDerChoice, ToDerSequence, ToStatic};

/// `Time ::= CHOICE { utcTime UTCTime, generalTime GeneralizedTime }`
#[derive(DerChoice, ToDerChoice, ToStatic, Debug, Clone, Copy, PartialEq, Eq)]
pub enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}

/// `Validity ::= SEQUENCE { notBefore Time, notAfter Time }`
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, Copy, PartialEq)]
pub struct Validity {
    pub not_before: Time,
    pub not_after: Time,
}

/// The start of a TBSCertificate up to its validity; the fields after it
/// stay unread.
#[derive(DerSequence, Debug)]
pub struct TbsHead<'a> {
    #[tag_explicit(0)]
    #[optional]
    pub version: Option<u32>,
    pub serial_number: Any<'a>,
    pub signature: Any<'a>,
    pub issuer: Any<'a>,
    pub validity: Validity,
}

#[derive(DerSequence, Debug)]
pub struct CertHead<'a> {
    pub tbs_certificate: TbsHead<'a>,
}

/// The same start with the validity as the element it is, to compare the
/// encoder's output with.
#[derive(DerSequence, Debug)]
pub struct TbsHeadRaw<'a> {
    #[tag_explicit(0)]
    #[optional]
    pub version: Option<u32>,
    pub serial_number: Any<'a>,
    pub signature: Any<'a>,
    pub issuer: Any<'a>,
    pub validity: Any<'a>,
}

#[derive(DerSequence, Debug)]
pub struct CertHeadRaw<'a> {
    pub tbs_certificate: TbsHeadRaw<'a>,
}

/// ```text
/// CertificateList ::= SEQUENCE {
///     tbsCertList          TBSCertList,
///     signatureAlgorithm   AlgorithmIdentifier,
///     signatureValue       BIT STRING }
/// ```
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct CertificateList<'a> {
    pub tbs_cert_list: TbsCertList<'a>,
    pub signature_algorithm: Any<'a>,
    pub signature_value: BitString<'a>,
}

/// ```text
/// TBSCertList ::= SEQUENCE {
///     version              Version OPTIONAL,
///     signature            AlgorithmIdentifier,
///     issuer               Name,
///     thisUpdate           Time,
///     nextUpdate           Time OPTIONAL,
///     revokedCertificates  SEQUENCE OF SEQUENCE { ... } OPTIONAL,
///     crlExtensions        [0] EXPLICIT Extensions OPTIONAL }
/// ```
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct TbsCertList<'a> {
    #[optional]
    pub version: Option<u32>,
    pub signature: Any<'a>,
    pub issuer: Any<'a>,
    pub this_update: Time,
    #[optional]
    pub next_update: Option<Time>,
    #[optional]
    pub revoked_certificates: Option<Vec<RevokedCertificate<'a>>>,
    #[tag_explicit(0)]
    #[optional]
    pub crl_extensions: Option<Vec<Extension<'a>>>,
}

#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct RevokedCertificate<'a> {
    pub user_certificate: Integer<'a>,
    pub revocation_date: Time,
    #[optional]
    pub crl_entry_extensions: Option<Vec<Extension<'a>>>,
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

/// ```text
/// CRLReason ::= ENUMERATED {
///     unspecified (0), keyCompromise (1), cACompromise (2),
///     affiliationChanged (3), superseded (4), cessationOfOperation (5),
///     certificateHold (6), -- value 7 is not used
///     removeFromCRL (8), privilegeWithdrawn (9), aACompromise (10) }
/// ```
#[derive(Enumerated, Debug, Clone, Copy, PartialEq, Eq)]
pub enum CrlReason {
    Unspecified = 0,
    KeyCompromise = 1,
    CaCompromise = 2,
    AffiliationChanged = 3,
    Superseded = 4,
    CessationOfOperation = 5,
    CertificateHold = 6,
    RemoveFromCrl = 8,
    PrivilegeWithdrawn = 9,
    AaCompromise = 10,
}

/// The reasonCode extension's OID, 2.5.29.21, as encoded.
pub const REASON_CODE: &[u8] = &[0x55, 0x1d, 0x15];

/// A revocation entry with an optional ENUMERATED field.
#[derive(DerSequence, ToDerSequence, Debug, Clone, Copy, PartialEq, Eq)]
pub struct Revocation {
    pub serial: u32,
    #[optional]
    pub reason: Option<CrlReason>,
}

/// A name's attribute, its value any string.
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
pub struct AttributeTypeAndValue<'a> {
    pub attr_type: Oid<'a>,
    pub attr_value: Any<'a>,
}

pub type Name<'a> = Vec<SetOf<AttributeTypeAndValue<'a>>>;

/// ```text
/// GeneralName ::= CHOICE {
///     rfc822Name                [1] IA5String,
///     dNSName                   [2] IA5String,
///     directoryName             [4] Name,
///     uniformResourceIdentifier [6] IA5String,
///     iPAddress                 [7] OCTET STRING, ... }
/// ```
/// (IMPLICIT TAGS, but a Name is a CHOICE: its tag is explicit.)
#[derive(DerChoice, ToDerChoice, ToStatic, Debug, Clone, PartialEq)]
pub enum GeneralName<'a> {
    #[tag_implicit(1)]
    Rfc822Name(Ia5String<'a>),
    #[tag_implicit(2)]
    DnsName(Ia5String<'a>),
    #[tag_explicit(4)]
    DirectoryName(Name<'a>),
    #[tag_implicit(6)]
    Uri(Ia5String<'a>),
    #[tag_implicit(7)]
    IpAddress(Cow<'a, [u8]>),
}

/// ```text
/// DirectoryString ::= CHOICE {
///     printableString   PrintableString,
///     utf8String        UTF8String, ... }
/// ```
/// The two the runtime has string types for.
#[derive(DerChoice, ToDerChoice, ToStatic, Debug, Clone, PartialEq)]
pub enum DirectoryString<'a> {
    Printable(PrintableString<'a>),
    Utf8(Cow<'a, str>),
}

/// A choice with a choice among its alternatives, and one under a tag.
#[derive(DerChoice, ToDerChoice, ToStatic, Debug, Clone, PartialEq)]
pub enum Stamp<'a> {
    Time(Time),
    Count(u32),
    #[tag_explicit(APPLICATION 3)]
    Name(DirectoryString<'a>),
}

/// The choices as fields: plain, optional, under an explicit tag.
#[derive(DerSequence, Debug, Clone, PartialEq)]
pub struct Event<'a> {
    pub at: Stamp<'a>,
    #[optional]
    pub until: Option<Time>,
    #[tag_explicit(0)]
    pub by: DirectoryString<'a>,
    pub flag: bool,
}

/// A choice whose last alternative takes whatever the others do not.
#[derive(DerChoice, ToDerChoice, ToStatic, Debug, Clone, PartialEq)]
pub enum TimeOrAny<'a> {
    Time(Time),
    #[tag_implicit(PRIVATE 5)]
    Count(u32),
    Other(Any<'a>),
}

/// The error type of `Tolerant`, through `#[error(...)]`.
#[derive(Debug, Clone, PartialEq)]
pub enum MyError {
    Asn1(tlvkit::Error),
}

impl From<tlvkit::Error> for MyError {
    fn from(e: tlvkit::Error) -> Self {
        MyError::Asn1(e)
    }
}

/// A choice with its own error type.
#[derive(DerChoice, Debug, Clone, PartialEq)]
#[error(MyError)]
pub enum Tolerant {
    Time(Time),
    #[tag_explicit(1)]
    Count(u32),
}

/// A generic choice. Its where clause states what the generated bodies call
/// on `T` besides the trait each impl bounds it on: `Choice` to pick it,
/// `FromBer` for the value under the explicit tag.
#[derive(DerChoice, ToDerChoice, Debug, Clone, PartialEq)]
pub enum Either<T>
where
    T: tlvkit::Choice + for<'b> tlvkit::FromBer<'b>,
{
    Left(T),
    #[tag_explicit(0)]
    Tagged(T),
    Count(u32),
}
