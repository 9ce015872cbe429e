//! Types for the end-to-end tests of the derives, and the X.509 skeleton
//! that the certificate bundle test and the `x509_dump` example decode with.

pub mod der_edit;
pub mod keys;
pub mod openssl;
pub mod pem;
pub mod pkcs7;
pub mod rfc5280;
pub mod x509;
