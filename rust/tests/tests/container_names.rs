//! Schema types may take any name: the generated code of the container
//! derives names the runtime's items and the standard library's by full
//! paths and imports nothing, so a user's `Any`, `Tagged`, `Error`, `Ok`
//! (or a `use MyResult::*` in scope) neither breaks a derive nor is taken
//! for the runtime's item. Each module below holds one name as the derived
//! item of every container derive and as the type of fields, with a local
//! enum's `Ok` and `Err` glob-imported, and no `use` of tlvkit at all.
#![cfg(feature = "std")]

macro_rules! named {
    ($m:ident, $name:ident, alias_over_it: $($alias_holder:item)?) => {
        #[allow(dead_code, unused_imports, non_camel_case_types)]
        mod $m {
            pub enum MyResult {
                Ok,
                Err,
            }
            pub use MyResult::*;

            #[derive(Debug, PartialEq)]
            pub enum Custom {
                Asn1(tlvkit::Error),
                Field,
            }
            impl From<tlvkit::Error> for Custom {
                fn from(e: tlvkit::Error) -> Self {
                    Custom::Asn1(e)
                }
            }

            pub mod seq {
                use super::*;
                use tlvkit_derive::{BerSequence, DerSequence, ToDerSequence};
                #[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
                pub struct $name {
                    pub a: u32,
                }
                #[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
                pub struct Holder {
                    pub x: $name,
                    #[optional]
                    pub y: Option<$name>,
                    #[tag_explicit(1)]
                    #[default(7)]
                    pub d: u32,
                }
                // The item's error type without any import of `nom`.
                #[derive(DerSequence, Debug, PartialEq)]
                #[error(Custom)]
                pub struct WithError {
                    #[map_err(|_| Custom::Field)]
                    pub x: $name,
                    pub b: bool,
                }
                #[derive(BerSequence, Debug, PartialEq)]
                pub struct BerOnly {
                    pub x: $name,
                }
            }

            pub mod set {
                use super::*;
                use tlvkit_derive::{BerSet, DerSet, ToDerSet};
                #[derive(DerSet, ToDerSet, Debug, PartialEq)]
                pub struct $name {
                    pub a: u32,
                }
                #[derive(DerSet, ToDerSet, Debug, PartialEq)]
                pub struct Holder {
                    pub x: super::seq::$name,
                    pub y: $name,
                }
                #[derive(BerSet, Debug, PartialEq)]
                pub struct BerOnly {
                    pub x: $name,
                }
            }

            pub mod alias {
                use super::*;
                use tlvkit_derive::{BerAlias, DerAlias, ToDerAlias};
                #[derive(DerAlias, ToDerAlias, Debug, PartialEq)]
                pub struct $name(pub u32);
                $($alias_holder)?
            }
        }
    };
}

macro_rules! alias_holder {
    ($name:ident) => {
        #[derive(DerAlias, ToDerAlias, Debug, PartialEq)]
        pub struct Holder(pub super::seq::$name);
        #[derive(BerAlias, Debug, PartialEq)]
        pub struct BerOnly(pub $name);
    };
}

named!(n_tagged, Tagged, alias_over_it: alias_holder!(Tagged););
named!(n_from_ber, FromBer, alias_over_it: alias_holder!(FromBer););
named!(n_from_der, FromDer, alias_over_it: alias_holder!(FromDer););
named!(n_check, CheckDerConstraints, alias_over_it: alias_holder!(CheckDerConstraints););
named!(n_try_from, TryFrom, alias_over_it: alias_holder!(TryFrom););
named!(n_error, Error, alias_over_it: alias_holder!(Error););
named!(n_choice, Choice, alias_over_it: alias_holder!(Choice););
named!(n_header, Header, alias_over_it: alias_holder!(Header););
named!(n_ok, Ok, alias_over_it: alias_holder!(Ok););
named!(n_err, Err, alias_over_it: alias_holder!(Err););
// An alias over a type whose name begins with `Any` is read as an alias
// over the runtime's `Any` (the name is all the derive sees), so a user's
// `Any` is tested as the item and as a field of the other derives only.
named!(n_any, Any, alias_over_it:);

use tlvkit::{FromBer, FromDer, ToDer};

// Encodes, then decodes with DER and BER, each holder of one module.
macro_rules! round_trips {
    ($m:ident, $name:ident $(, $alias:ident)?) => {
        (stringify!($name), || {
            use $m::*;
            let v = seq::Holder { x: seq::$name { a: 5 }, y: Some(seq::$name { a: 6 }), d: 8 };
            let der = v.to_der_vec().unwrap();
            assert_eq!(der, [0x30, 0x0f, 0x30, 3, 2, 1, 5, 0x30, 3, 2, 1, 6, 0xa1, 3, 2, 1, 8]);
            assert_eq!(seq::Holder::from_der(&der).unwrap(), (&[][..], v));
            assert_eq!(seq::Holder::from_ber(&der).unwrap().1.x, seq::$name { a: 5 });
            let (_, b) = seq::BerOnly::from_ber(&[0x30, 5, 0x30, 3, 2, 1, 5]).unwrap();
            assert_eq!(b.x, seq::$name { a: 5 });

            let with = [0x30, 0x08, 0x30, 3, 2, 1, 5, 1, 1, 0xff];
            assert_eq!(seq::WithError::from_der(&with).unwrap().1.b, true);
            let bad = [0x30, 0x08, 0x30, 3, 4, 1, 5, 1, 1, 0xff];
            assert_eq!(seq::WithError::from_der(&bad).map_err(|e| match e {
                tlvkit::nom::Err::Error(e) | tlvkit::nom::Err::Failure(e) => e,
                tlvkit::nom::Err::Incomplete(_) => unreachable!(),
            }).unwrap_err(), Custom::Field);

            let s = set::Holder { x: seq::$name { a: 1 }, y: set::$name { a: 2 } };
            let der = s.to_der_vec().unwrap();
            assert_eq!(der, [0x31, 0x0a, 0x30, 3, 2, 1, 1, 0x31, 3, 2, 1, 2]);
            assert_eq!(set::Holder::from_der(&der).unwrap().1, s);
            assert_eq!(set::BerOnly::from_ber(&[0x31, 5, 0x31, 3, 2, 1, 2]).unwrap().1.x, set::$name { a: 2 });

            let a = alias::$name(9);
            let der = a.to_der_vec().unwrap();
            assert_eq!(der, [2, 1, 9]);
            assert_eq!(alias::$name::from_der(&der).unwrap().1, a);
            $(
                assert_eq!($alias::BerOnly::from_ber(&der).unwrap().1, $alias::BerOnly(a));
                let h = $alias::Holder(seq::$name { a: 3 });
                let der = h.to_der_vec().unwrap();
                assert_eq!(der, [0x30, 3, 2, 1, 3]);
                assert_eq!($alias::Holder::from_der(&der).unwrap().1, h);
            )?
        })
    };
}

#[test]
fn user_names_neither_break_nor_capture_the_generated_code() {
    let cases: [(&str, fn()); 11] = [
        round_trips!(n_tagged, Tagged, alias),
        round_trips!(n_from_ber, FromBer, alias),
        round_trips!(n_from_der, FromDer, alias),
        round_trips!(n_check, CheckDerConstraints, alias),
        round_trips!(n_try_from, TryFrom, alias),
        round_trips!(n_error, Error, alias),
        round_trips!(n_choice, Choice, alias),
        round_trips!(n_header, Header, alias),
        round_trips!(n_ok, Ok, alias),
        round_trips!(n_err, Err, alias),
        round_trips!(n_any, Any),
    ];
    for (name, case) in cases {
        if std::panic::catch_unwind(case).is_err() {
            panic!("schema type named {name}");
        }
    }
}
