//! An extensible ENUMERATED (`...` in the ASN.1): LDAP's resultCode (RFC
//! 4511 4.1.9), whose tuple variant takes the codes a newer server sends
//! and the enum does not list. Messages captured from Debian's slapd on
//! loopback decode and re-encode byte for byte, and so does one whose code
//! no version of the RFC lists.
#![cfg(feature = "std")]

use tlvkit::{Any, CheckDerConstraints, DerConstraint, Error, FromBer, FromDer, ToDer, ToStatic};
use tlvkit_derive::{BerChoice, BerSequence, Enumerated, ToDerChoice, ToDerSequence};

// A part of RFC 4511's list; `Unknown` holds the rest.
#[derive(Debug, PartialEq, Clone, Copy, Enumerated)]
#[repr(u32)]
enum ResultCode {
    Success = 0,
    OperationsError = 1,
    ProtocolError = 2,
    NoSuchObject = 32,
    InvalidCredentials = 49,
    Other = 80,
    Unknown(u32),
}

#[derive(BerSequence, ToDerSequence, Debug, PartialEq)]
struct LdapResult<'a> {
    result_code: ResultCode,
    matched_dn: &'a [u8],
    diagnostic_message: &'a [u8],
}

#[derive(BerChoice, ToDerChoice, Debug, PartialEq)]
enum ProtocolOp<'a> {
    #[tag_implicit(APPLICATION 1)]
    BindResponse(LdapResult<'a>),
    #[tag_implicit(APPLICATION 5)]
    SearchResultDone(LdapResult<'a>),
}

#[derive(BerSequence, ToDerSequence, Debug, PartialEq)]
struct LdapMessage<'a> {
    message_id: u32,
    protocol_op: ProtocolOp<'a>,
}

fn hex(s: &str) -> Vec<u8> {
    (0..s.len()).step_by(2).map(|i| u8::from_str_radix(&s[i..i + 2], 16).unwrap()).collect()
}

#[test]
fn ldap_results_keep_every_code() {
    let cases = [
        // slapd: a successful bind.
        ("300c02010161070a010004000400", ResultCode::Success, false),
        // slapd: a bind with a wrong password.
        ("300c02010161070a013104000400", ResultCode::InvalidCredentials, false),
        // slapd: a search under a base that does not exist.
        ("301d02010265180a0120041164633d6578616d706c652c64633d6f72670400", ResultCode::NoSuchObject, true),
        // The first message with a code no RFC lists (123), one past 127
        // (two content octets), and one past 16 bits.
        ("300c02010161070a017b04000400", ResultCode::Unknown(123), false),
        ("300d02010161080a02009604000400", ResultCode::Unknown(150), false),
        ("300e02010161090a0301000004000400", ResultCode::Unknown(65536), false),
    ];
    for (text, code, search) in cases {
        let der = hex(text);
        let (rest, message) = LdapMessage::from_ber(&der).unwrap_or_else(|e| panic!("{text}: {e:?}"));
        assert!(rest.is_empty());
        let result = match &message.protocol_op {
            ProtocolOp::BindResponse(r) => {
                assert!(!search, "{text}");
                r
            }
            ProtocolOp::SearchResultDone(r) => {
                assert!(search, "{text}");
                r
            }
        };
        assert_eq!(result.result_code, code, "{text}");
        assert_eq!(message.to_der_vec().unwrap(), der, "{text}: re-encoding");
        assert_eq!(message.to_der_len(), Ok(der.len()), "{text}");
    }
}

#[test]
fn the_open_variant_takes_what_is_not_listed_and_fits() {
    // (input, verdict of BER and DER)
    let cases: [(&[u8], Result<ResultCode, Error>); 6] = [
        (&[0x0a, 0x01, 0x31], Ok(ResultCode::InvalidCredentials)),
        (&[0x0a, 0x01, 0x50], Ok(ResultCode::Other)),
        (&[0x0a, 0x01, 0x03], Ok(ResultCode::Unknown(3))),
        (&[0x0a, 0x05, 0x00, 0xff, 0xff, 0xff, 0xff], Ok(ResultCode::Unknown(u32::MAX))),
        // Neither listed nor a u32.
        (&[0x0a, 0x01, 0xff], Err(Error::UnknownEnumerated(-1))),
        (&[0x0a, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00], Err(Error::UnknownEnumerated(1 << 32))),
    ];
    for (input, want) in cases {
        assert_eq!(ResultCode::from_ber(input).map(|(_, v)| v).map_err(Error::from), want, "{input:02x?} BER");
        assert_eq!(ResultCode::from_der(input).map(|(_, v)| v).map_err(Error::from), want, "{input:02x?} DER");
        if let Ok(code) = want {
            assert_eq!(code.to_der_vec().unwrap(), input);
            assert_eq!(code.to_static(), code);
        }
    }
    // A listed value held by the open variant encodes as itself and decodes
    // as the listed variant.
    assert_eq!(ResultCode::Unknown(49).to_der_vec().unwrap(), [0x0a, 0x01, 0x31]);
    // DER's minimal INTEGER rule holds for the open variant too.
    let padded = [0x0a, 0x02, 0x00, 0x03];
    assert_eq!(ResultCode::from_ber(&padded).unwrap().1, ResultCode::Unknown(3));
    let any = Any::from_der(&padded).unwrap().1;
    let refused = Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger));
    assert_eq!(ResultCode::check_constraints(&any), refused);
    assert_eq!(ResultCode::from_der(&padded).map(|_| ()).map_err(Error::from), refused);
}

const LARGE: i64 = 1 << 40;

// The wider field types, a negative discriminant and one a constant gives.
#[derive(Debug, PartialEq, Clone, Copy, Enumerated)]
#[repr(i64)]
enum Signed {
    Minus = -2,
    Large = LARGE,
    Larger = 1 << 41,
    Rest(i64),
}

#[test]
fn discriminants_are_read_as_their_repr_type() {
    let cases: [(&[u8], Signed); 4] = [
        (&[0x0a, 0x01, 0xfe], Signed::Minus),
        (&[0x0a, 0x06, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00], Signed::Large),
        (&[0x0a, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00], Signed::Larger),
        (&[0x0a, 0x01, 0x80], Signed::Rest(-128)),
    ];
    for (input, want) in cases {
        assert_eq!(Signed::from_der(input).unwrap().1, want);
        assert_eq!(want.to_der_vec().unwrap(), input);
    }
}
