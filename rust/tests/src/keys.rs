//! Key and request formats that openssl writes: RFC 5915 EC private keys,
//! RFC 5958 OneAsymmetricKey (PKCS#8 v1 and v2) and PKCS#10 certification
//! requests (RFC 2986).

use tlvkit::{Any, BitString, Oid, SetOf};
use tlvkit_derive::{DerSequence, ToDerSequence};

use crate::rfc5280::{AlgorithmIdentifier, Name, SubjectPublicKeyInfo};

/// ```text
/// ECPrivateKey ::= SEQUENCE {
///     version        INTEGER { ecPrivkeyVer1(1) } (ecPrivkeyVer1),
///     privateKey     OCTET STRING,
///     parameters [0] ECParameters {{ NamedCurve }} OPTIONAL,
///     publicKey  [1] BIT STRING OPTIONAL }
/// ```
/// The module's tags are EXPLICIT.
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct EcPrivateKey<'a> {
    pub version: u32,
    pub private_key: &'a [u8],
    #[tag_explicit(0)]
    #[optional]
    pub parameters: Option<Any<'a>>,
    #[tag_explicit(1)]
    #[optional]
    pub public_key: Option<BitString<'a>>,
}

/// ```text
/// OneAsymmetricKey ::= SEQUENCE {
///     version                   Version,        -- v1(0), v2(1)
///     privateKeyAlgorithm       PrivateKeyAlgorithmIdentifier,
///     privateKey                PrivateKey,     -- OCTET STRING
///     attributes            [0] IMPLICIT Attributes OPTIONAL,
///     ...,
///     [[2: publicKey        [1] IMPLICIT PublicKey OPTIONAL ]],
///     ... }
/// ```
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct OneAsymmetricKey<'a> {
    pub version: u32,
    pub private_key_algorithm: AlgorithmIdentifier<'a>,
    pub private_key: &'a [u8],
    #[tag_implicit(0)]
    #[optional]
    pub attributes: Option<SetOf<Attribute<'a>>>,
    #[tag_implicit(1)]
    #[optional]
    pub public_key: Option<BitString<'a>>,
}

/// `Attribute ::= SEQUENCE { type OBJECT IDENTIFIER, values SET OF ANY }`
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct Attribute<'a> {
    pub attr_type: Oid<'a>,
    pub values: SetOf<Any<'a>>,
}

/// `CertificationRequest ::= SEQUENCE { certificationRequestInfo, signatureAlgorithm, signature BIT STRING }`
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct CertificationRequest<'a> {
    pub info: CertificationRequestInfo<'a>,
    pub signature_algorithm: AlgorithmIdentifier<'a>,
    pub signature: BitString<'a>,
}

/// ```text
/// CertificationRequestInfo ::= SEQUENCE {
///     version       INTEGER { v1(0) },
///     subject       Name,
///     subjectPKInfo SubjectPublicKeyInfo,
///     attributes    [0] IMPLICIT SET OF Attribute }
/// ```
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct CertificationRequestInfo<'a> {
    pub version: u32,
    pub subject: Name<'a>,
    pub subject_pk_info: SubjectPublicKeyInfo<'a>,
    #[tag_implicit(0)]
    pub attributes: SetOf<Attribute<'a>>,
}
