//! Types for the end-to-end tests of the derives, and the X.509 skeleton
//! that the certificate bundle test and the `x509_dump` example decode with.

pub mod choice_schemas;
pub mod pem;
pub mod x509;
