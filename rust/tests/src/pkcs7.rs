//! PKCS#7 SignedData (RFC 2315, section 9.1) as openssl's `crl2pkcs7`
//! writes it: a certs-only bundle, the certificates under an implicit tag.

use tlvkit::{Any, Oid, SetOf};
use tlvkit_derive::{DerSequence, ToDerSequence};

use crate::rfc5280::{AlgorithmIdentifier, Certificate};

/// `ContentInfo ::= SEQUENCE { contentType, content [0] EXPLICIT ANY DEFINED BY contentType OPTIONAL }`
/// for the content type signedData.
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct SignedContentInfo<'a> {
    pub content_type: Oid<'a>,
    #[tag_explicit(0)]
    pub content: SignedData<'a>,
}

/// The inner ContentInfo, whose content a certs-only bundle leaves out.
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct ContentInfo<'a> {
    pub content_type: Oid<'a>,
    #[tag_explicit(0)]
    #[optional]
    pub content: Option<Any<'a>>,
}

/// ```text
/// SignedData ::= SEQUENCE {
///     version          Version,
///     digestAlgorithms DigestAlgorithmIdentifiers,   -- SET OF
///     contentInfo      ContentInfo,
///     certificates     [0] IMPLICIT ExtendedCertificatesAndCertificates OPTIONAL,
///     crls             [1] IMPLICIT CertificateRevocationLists OPTIONAL,
///     signerInfos      SignerInfos }                 -- SET OF
/// ```
#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
pub struct SignedData<'a> {
    pub version: u32,
    pub digest_algorithms: SetOf<AlgorithmIdentifier<'a>>,
    pub content_info: ContentInfo<'a>,
    #[tag_implicit(0)]
    #[optional]
    pub certificates: Option<SetOf<Certificate<'a>>>,
    #[tag_implicit(1)]
    #[optional]
    pub crls: Option<SetOf<Any<'a>>>,
    pub signer_infos: SetOf<Any<'a>>,
}
