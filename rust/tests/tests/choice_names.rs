//! User names the choice, Enumerated and ToStatic derives must not capture
//! or be captured by: each name of the table is the derived item and an
//! alternative's or a field's type, in a module where `Ok` and `Err` are a
//! user's own (`use MyResult::*`) and no runtime trait is imported.

#[allow(dead_code)]
pub enum MyResult {
    Ok,
    Err,
}

macro_rules! names_case {
    ($module:ident, $Name:ident) => {
        mod $module {
            #![allow(dead_code, unused_imports)]
            use super::MyResult::*;
            use tlvkit_derive::{BerChoice, DerChoice, Enumerated, ToDerChoice, ToStatic};

            #[derive(Debug, PartialEq, DerChoice, ToDerChoice, ToStatic)]
            pub enum $Name {
                Int(u32),
                Flag(bool),
            }

            pub mod e {
                use super::super::MyResult::*;
                use tlvkit_derive::Enumerated;
                #[derive(Debug, PartialEq, Clone, Copy, Enumerated)]
                pub enum $Name {
                    A = 1,
                    B = 7,
                }
            }

            pub mod open {
                use super::super::MyResult::*;
                use tlvkit_derive::Enumerated;
                #[derive(Debug, PartialEq, Clone, Copy, Enumerated)]
                #[repr(u16)]
                pub enum $Name {
                    A = 1,
                    Rest(u16),
                }
            }

            // The forms with more generated text: the choice's own tag and
            // strict DER.
            #[derive(Debug, PartialEq, DerChoice, ToDerChoice)]
            #[tag_explicit(APPLICATION 9)]
            #[der_strict]
            pub enum Wrapped {
                Inner($Name),
                Code(open::$Name),
            }

            pub mod s {
                use super::super::MyResult::*;
                use tlvkit_derive::ToStatic;
                #[derive(Debug, PartialEq, ToStatic)]
                pub struct $Name<'a> {
                    pub raw: tlvkit::Any<'a>,
                    pub choice: super::$Name,
                    pub level: super::e::$Name,
                }
            }

            pub mod b {
                use super::super::MyResult::*;
                use tlvkit_derive::BerChoice;
                #[derive(Debug, PartialEq, BerChoice)]
                pub enum $Name {
                    #[tag_explicit(1)]
                    Inner(super::$Name),
                    Level(super::e::$Name),
                }
            }

            #[derive(Debug, PartialEq, DerChoice, ToDerChoice, ToStatic)]
            pub enum Outer {
                Plain($Name),
                #[tag_explicit(0)]
                Tagged($Name),
                Listed(e::$Name),
            }

            #[derive(Debug, PartialEq, ToStatic)]
            pub struct Holder<'a>(pub s::$Name<'a>, pub $Name);

            pub fn run() {
                let cases: [(&[u8], Outer); 4] = [
                    (&[0x02, 0x01, 0x05], Outer::Plain($Name::Int(5))),
                    (&[0x01, 0x01, 0xff], Outer::Plain($Name::Flag(true))),
                    (&[0xa0, 0x03, 0x02, 0x01, 0x07], Outer::Tagged($Name::Int(7))),
                    (&[0x0a, 0x01, 0x07], Outer::Listed(e::$Name::B)),
                ];
                for (der, want) in cases {
                    let name = stringify!($Name);
                    let (_, ber) = <Outer as tlvkit::FromBer>::from_ber(der).unwrap();
                    assert_eq!(ber, want, "{name} BER {der:02x?}");
                    let (_, value) = <Outer as tlvkit::FromDer>::from_der(der).unwrap();
                    assert_eq!(value, want, "{name} DER {der:02x?}");
                    let any = tlvkit::Any::from_der(der).unwrap().1;
                    <Outer as tlvkit::CheckDerConstraints>::check_constraints(&any).unwrap();
                    assert_eq!(tlvkit::ToDer::to_der_vec(&value).unwrap(), der, "{name}");
                    assert_eq!(tlvkit::ToStatic::to_static(&value), want, "{name}");
                    assert!(!<Outer as tlvkit::Choice>::can_decode(&tlvkit::Header::from_tag(
                        tlvkit::Tag::Null,
                        tlvkit::Length::Definite(0)
                    )));
                }
                let ber: [(&[u8], b::$Name); 2] = [
                    (&[0xa1, 0x03, 0x01, 0x01, 0x00], b::$Name::Inner($Name::Flag(false))),
                    (&[0x0a, 0x01, 0x01], b::$Name::Level(e::$Name::A)),
                ];
                for (input, want) in ber {
                    assert_eq!(<b::$Name as tlvkit::FromBer>::from_ber(input).unwrap().1, want);
                }
                let wrapped: [(&[u8], Wrapped); 3] = [
                    (&[0x69, 0x03, 0x02, 0x01, 0x05], Wrapped::Inner($Name::Int(5))),
                    (&[0x69, 0x03, 0x0a, 0x01, 0x01], Wrapped::Code(open::$Name::A)),
                    (&[0x69, 0x03, 0x0a, 0x01, 0x09], Wrapped::Code(open::$Name::Rest(9))),
                ];
                for (der, want) in wrapped {
                    assert_eq!(<Wrapped as tlvkit::FromDer>::from_der(der).unwrap().1, want);
                    assert_eq!(<Wrapped as tlvkit::FromBer>::from_ber(der).unwrap().1, want);
                    assert_eq!(tlvkit::ToDer::to_der_vec(&want).unwrap(), der);
                }
                let holder = Holder(
                    s::$Name {
                        raw: tlvkit::Any::from_der(&[0x05, 0x00]).unwrap().1,
                        choice: $Name::Int(1),
                        level: e::$Name::A,
                    },
                    $Name::Flag(false),
                );
                let owned: Holder<'static> = tlvkit::ToStatic::to_static(&holder);
                assert_eq!(owned, holder);
            }
        }
    };
}

names_case!(tagged, Tagged);
names_case!(any, Any);
names_case!(from_ber, FromBer);
names_case!(from_der, FromDer);
names_case!(check_der_constraints, CheckDerConstraints);
names_case!(try_from, TryFrom);
names_case!(into, Into);
names_case!(error, Error);
names_case!(choice, Choice);
names_case!(header, Header);
names_case!(ok, Ok);
names_case!(err, Err);
names_case!(option, Option);
names_case!(result, Result);
names_case!(to_static, ToStatic);

#[test]
fn user_names_reach_neither_the_generated_code_nor_from_it() {
    let cases: [(&str, fn()); 15] = [
        ("Tagged", tagged::run),
        ("Any", any::run),
        ("FromBer", from_ber::run),
        ("FromDer", from_der::run),
        ("CheckDerConstraints", check_der_constraints::run),
        ("TryFrom", try_from::run),
        ("Into", into::run),
        ("Error", error::run),
        ("Choice", choice::run),
        ("Header", header::run),
        ("Ok", ok::run),
        ("Err", err::run),
        ("Option", option::run),
        ("Result", result::run),
        ("ToStatic", to_static::run),
    ];
    for (name, run) in cases {
        eprintln!("{name}");
        run();
    }
}
