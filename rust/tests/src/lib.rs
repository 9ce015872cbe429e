//! Types for the end-to-end tests of the derives, and the X.509 skeleton
//! that the certificate bundle test and the `x509_dump` example decode with.

pub mod choice_schemas;
pub mod der_edit;
pub mod keys;
pub mod openssl;
pub mod pem;
pub mod pkcs7;
pub mod protocols;
pub mod rfc5280;
pub mod x509;

// The user guide's examples run as doc tests of this crate, whose `std`
// feature turns the encoders on.
#[cfg(doctest)]
#[doc = include_str!("../../../docs/guide.md")]
pub struct UserGuide;

// And those of the chapter on the ASN.1 module compiler.
#[cfg(doctest)]
#[doc = include_str!("../../../docs/asn1.md")]
pub struct Asn1Guide;
