//! `#[crate_path(...)]`: every derive reaches the runtime through the path
//! given, here a re-export (`crate::rt`), in a module that has an item of
//! its own named `tlvkit` and imports nothing of the runtime under that
//! name. The renamed dependency (`asn1rt = { package = "tlvkit" }`) is
//! built by scripts/package_test.sh, outside this workspace.
#![cfg(feature = "std")]

pub use tlvkit as rt;

#[allow(dead_code, non_camel_case_types)]
mod schema {
    use std::borrow::Cow;

    use crate::rt::{Any, Oid};
    use tlvkit_derive::{
        BerAlias, BerChoice, BerSequence, BerSet, DerAlias, DerChoice, DerSequence, DerSet, Enumerated, ToDerAlias,
        ToDerChoice, ToDerSequence, ToDerSet, ToStatic,
    };

    /// Were the generated code to name `tlvkit` as this module sees it, it
    /// would find this.
    pub struct tlvkit;

    #[derive(DerSequence, ToDerSequence, ToStatic, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    pub struct AlgorithmIdentifier<'a> {
        pub algorithm: Oid<'a>,
        #[optional]
        pub parameters: Option<Any<'a>>,
        #[tag_explicit(0)]
        #[optional]
        pub next: Option<Box<AlgorithmIdentifier<'a>>>,
    }

    #[derive(BerSequence, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    pub struct BerAlgorithm<'a> {
        pub algorithm: Oid<'a>,
        #[optional]
        pub parameters: Option<Any<'a>>,
    }

    #[derive(DerSet, ToDerSet, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    pub struct Flags {
        pub count: u32,
        #[tag_implicit(0)]
        pub on: bool,
    }

    #[derive(BerSet, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    pub struct BerFlags {
        pub count: u32,
        #[tag_implicit(0)]
        pub on: bool,
    }

    #[derive(DerAlias, ToDerAlias, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    #[tag_implicit(APPLICATION 1)]
    pub struct Version(pub u32);

    #[derive(BerAlias, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    pub struct BerVersion(pub u32);

    #[derive(DerChoice, ToDerChoice, ToStatic, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    pub enum Value<'a> {
        #[tag_implicit(0)]
        Count(u32),
        Name(Cow<'a, [u8]>),
    }

    #[derive(BerChoice, Debug, PartialEq)]
    #[crate_path(crate::rt)]
    pub enum BerValue {
        #[tag_implicit(0)]
        Count(u32),
        Flag(bool),
    }

    #[derive(Enumerated, Debug, PartialEq, Clone, Copy)]
    #[crate_path(crate::rt)]
    pub enum Kind {
        Plain = 0,
        Signed = 3,
    }
}

use rt::{FromBer, FromDer, ToDer, ToStatic};
use schema::{AlgorithmIdentifier, BerAlgorithm, BerFlags, BerValue, BerVersion, Flags, Kind, Value, Version};

#[test]
fn every_derive_through_a_re_exported_runtime() {
    // sha256WithRSAEncryption, NULL, then [0] sha256 alone.
    let der = [
        0x30, 0x1e, 0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x0b, 0x05, 0x00, 0xa0, 0x0f, 0x30,
        0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00,
    ];
    let (_, alg) = AlgorithmIdentifier::from_der(&der).unwrap();
    assert_eq!(alg.next.as_ref().map(|n| n.algorithm.to_string()), Some("2.16.840.1.101.3.4.2.1".to_string()));
    assert_eq!(alg.to_der_vec().unwrap(), der);
    assert_eq!(AlgorithmIdentifier::from_ber(&der).unwrap().1, alg);
    assert_eq!(alg.to_static(), alg);
    let outer = [&[0x30, 0x0d], &der[2..15]].concat();
    let (_, ber) = BerAlgorithm::from_ber(&outer).unwrap();
    assert_eq!(ber.algorithm, alg.algorithm);

    let flags = Flags { count: 2, on: true };
    let der = flags.to_der_vec().unwrap();
    assert_eq!(der, [0x31, 0x06, 0x02, 0x01, 0x02, 0x80, 0x01, 0xff]);
    assert_eq!(Flags::from_der(&der).unwrap().1, flags);
    assert_eq!(BerFlags::from_ber(&der).unwrap().1, BerFlags { count: 2, on: true });

    let der = Version(3).to_der_vec().unwrap();
    assert_eq!(der, [0x41, 0x01, 0x03]);
    assert_eq!(Version::from_der(&der).unwrap().1, Version(3));
    assert_eq!(BerVersion::from_ber(&[0x02, 0x01, 0x03]).unwrap().1, BerVersion(3));

    let der = Value::Count(5).to_der_vec().unwrap();
    assert_eq!(der, [0x80, 0x01, 0x05]);
    assert_eq!(Value::from_der(&der).unwrap().1, Value::Count(5));
    let name = Value::Name(b"x"[..].into());
    assert_eq!(name.to_static(), name);
    assert_eq!(BerValue::from_ber(&[0x01, 0x01, 0xff]).unwrap().1, BerValue::Flag(true));

    let der = Kind::Signed.to_der_vec().unwrap();
    assert_eq!(der, [0x0a, 0x01, 0x03]);
    assert_eq!(Kind::from_der(&der).unwrap().1, Kind::Signed);
}
