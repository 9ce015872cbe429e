//! Prints subject, serial number and validity of every certificate in a PEM
//! bundle, decoded with the derived X.509 types.
//!
//!     cargo run -p tlvderive-tests --bin x509_dump [BUNDLE.pem]
//!
//! Without an argument it reads the system's CA bundle.

use std::process::ExitCode;

use tlvderive_tests::pem::{certificates, CA_BUNDLE};
use tlvderive_tests::x509::{openssl_date, Certificate};
use tlvkit::FromDer;

fn main() -> ExitCode {
    let path = std::env::args().nth(1).unwrap_or_else(|| CA_BUNDLE.to_owned());
    let text = match std::fs::read_to_string(&path) {
        Ok(t) => t,
        Err(e) => {
            eprintln!("x509_dump: {path}: {e}");
            return ExitCode::FAILURE;
        }
    };
    let ders = match certificates(&text) {
        Ok(d) => d,
        Err(e) => {
            eprintln!("x509_dump: {path}: bad base64: {e:?}");
            return ExitCode::FAILURE;
        }
    };
    let mut failed = 0;
    for (n, der) in ders.iter().enumerate() {
        match Certificate::from_der(der) {
            Ok((_, cert)) => {
                let tbs = &cert.tbs_certificate;
                println!("#{n} subject: {}", tbs.subject);
                println!("   serial:  {}", cert.serial_hex());
                println!(
                    "   valid:   {} .. {}",
                    openssl_date(&tbs.validity.not_before),
                    openssl_date(&tbs.validity.not_after)
                );
            }
            Err(e) => {
                failed += 1;
                eprintln!("#{n}: cannot decode: {e:?}");
            }
        }
    }
    println!("{} certificates, {} failed", ders.len(), failed);
    if failed == 0 {
        ExitCode::SUCCESS
    } else {
        ExitCode::FAILURE
    }
}
