//! Fields named after every local and parameter of the generated code are
//! other variables: they decode, encode and leave the right remainder.
#![cfg(feature = "std")]

use tlvkit::{Any, CheckDerConstraints, FromBer, FromDer, ToDer};
use tlvkit_derive::{DerSequence, ToDerSequence};

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct Locals<'a> {
    i: u32,
    rem: &'a [u8],
    any: bool,
    bytes: &'a [u8],
    header: u32,
    t: &'a str,
    res: u32,
    e: u32,
    err: u32,
    writer: u32,
    total_len: u32,
    num_bytes: u32,
    n: u32,
    empty: bool,
    value: u32,
    #[tag_explicit(0)]
    #[default(3)]
    tagged: u32,
    #[optional]
    missing: Option<u32>,
}

fn sample() -> Locals<'static> {
    Locals {
        i: 1,
        rem: b"rem",
        any: true,
        bytes: b"by",
        header: 4,
        t: "t",
        res: 5,
        e: 6,
        err: 7,
        writer: 8,
        total_len: 9,
        num_bytes: 10,
        n: 11,
        empty: false,
        value: 12,
        tagged: 13,
        missing: None,
    }
}

#[test]
fn fields_named_like_generated_locals() {
    let value = sample();
    let der = value.to_der_vec().unwrap();
    assert_eq!(value.to_der_len(), Ok(der.len()));
    let trailer = [0x05, 0x00];
    let input = [der.as_slice(), &trailer].concat();
    let (rest, back) = Locals::from_der(&input).unwrap();
    assert_eq!(rest, trailer, "DER remainder");
    assert_eq!(back, value);
    let (rest, back) = Locals::from_ber(&input).unwrap();
    assert_eq!(rest, trailer, "BER remainder");
    assert_eq!(back, value);
    let (_, any) = Any::from_der(&der).unwrap();
    assert_eq!(Locals::check_constraints(&any), Ok(()));
    assert_eq!(back.to_der_vec().unwrap(), der);
}
