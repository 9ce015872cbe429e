//! The skeleton of an X.509 certificate (RFC 5280), written as derive
//! inputs. `tlvderive expand examples/x509.rs` prints what each derive
//! generates for it.

#[derive(DerSequence)]
pub struct Certificate<'a> {
    pub tbs_certificate: TbsCertificate<'a>,
    pub signature_algorithm: AlgorithmIdentifier<'a>,
    pub signature_value: BitString<'a>,
}

#[derive(DerSequence)]
pub struct TbsCertificate<'a> {
    /// `[0] EXPLICIT Version DEFAULT v1`
    #[tag_explicit(0)]
    #[default(0)]
    pub version: u32,
    pub serial_number: Integer<'a>,
    pub signature: AlgorithmIdentifier<'a>,
    pub issuer: Any<'a>,
    pub validity: Validity,
    pub subject: Any<'a>,
    pub subject_public_key_info: SubjectPublicKeyInfo<'a>,
    #[tag_implicit(1)]
    #[optional]
    pub issuer_unique_id: Option<BitString<'a>>,
    #[tag_implicit(2)]
    #[optional]
    pub subject_unique_id: Option<BitString<'a>>,
    #[tag_explicit(3)]
    #[optional]
    pub extensions: Option<Any<'a>>,
}

#[derive(DerSequence, ToStatic)]
pub struct AlgorithmIdentifier<'a> {
    pub algorithm: Oid,
    #[optional]
    pub parameters: Option<Any<'a>>,
}

#[derive(DerSequence)]
pub struct Validity {
    pub not_before: Time,
    pub not_after: Time,
}

/// `Time ::= CHOICE { utcTime UTCTime, generalTime GeneralizedTime }`
#[derive(DerChoice, ToDerChoice)]
pub enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}

#[derive(DerSequence, ToDerSequence)]
pub struct SubjectPublicKeyInfo<'a> {
    pub algorithm: AlgorithmIdentifier<'a>,
    pub subject_public_key: BitString<'a>,
}

#[derive(DerAlias)]
pub struct Name<'a>(Any<'a>);
