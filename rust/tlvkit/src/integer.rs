//! INTEGER into the fixed-size Rust integers.
//!
//! BER decoding accepts redundant leading octets (many encoders emit them);
//! DER requires the shortest two's-complement form.

use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
use crate::error::{DerConstraint, Error, Result, SerializeResult};
use crate::primitive::{der_primitive, to_static_by_clone, write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged};

/// The first octet adds nothing: it only repeats the sign of the next one.
fn redundant_first_octet(content: &[u8]) -> bool {
    match content {
        [0x00, next, ..] => next & 0x80 == 0,
        [0xff, next, ..] => next & 0x80 != 0,
        _ => false,
    }
}

fn unsigned_value(content: &[u8]) -> Result<u128> {
    let Some(&first) = content.first() else {
        return Err(Error::InvalidValue);
    };
    if first & 0x80 != 0 {
        return Err(Error::IntegerNegative);
    }
    let start = content.iter().position(|&b| b != 0).unwrap_or(content.len());
    let significant = &content[start..];
    if significant.len() > 16 {
        return Err(Error::IntegerTooLarge);
    }
    Ok(significant.iter().fold(0u128, |v, &b| v << 8 | u128::from(b)))
}

fn signed_value(content: &[u8]) -> Result<i128> {
    if content.is_empty() {
        return Err(Error::InvalidValue);
    }
    let mut significant = content;
    while redundant_first_octet(significant) {
        significant = &significant[1..];
    }
    if significant.len() > 16 {
        return Err(Error::IntegerTooLarge);
    }
    let sign = if significant[0] & 0x80 != 0 { -1i128 } else { 0 };
    Ok(significant.iter().fold(sign, |v, &b| v << 8 | i128::from(b)))
}

fn check_der_integer(content: &[u8]) -> Result<()> {
    if content.is_empty() {
        return Err(Error::InvalidValue);
    }
    if redundant_first_octet(content) {
        return Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger));
    }
    Ok(())
}

/// Minimal two's-complement content octets of `value`, at the end of `buf`;
/// returns where they start.
fn encode_signed(value: i128, buf: &mut [u8; 17]) -> usize {
    buf[1..].copy_from_slice(&value.to_be_bytes());
    buf[0] = if value < 0 { 0xff } else { 0x00 };
    let mut start = 1;
    while start < 16 && redundant_first_octet(&buf[start..]) {
        start += 1;
    }
    start
}

/// Like `encode_signed` for an unsigned value: a value with the top bit set
/// gets a leading zero octet.
fn encode_unsigned(value: u128, buf: &mut [u8; 17]) -> usize {
    buf[0] = 0;
    buf[1..].copy_from_slice(&value.to_be_bytes());
    let mut start = 0;
    while start < 16 && redundant_first_octet(&buf[start..]) {
        start += 1;
    }
    start
}

macro_rules! integer {
    ($value:ident, $encode:ident, $wide:ty: $($t:ty),+) => {$(
        impl Tagged for $t {
            const TAG: Tag = Tag::Integer;
        }

        impl TryFrom<Any<'_>> for $t {
            type Error = Error;

            fn try_from(any: Any<'_>) -> Result<$t> {
                expect_universal(&any, Tag::Integer, false)?;
                <$t>::try_from($value(any.data)?).map_err(|_| Error::IntegerTooLarge)
            }
        }

        impl CheckDerConstraints for $t {
            fn check_constraints(any: &Any) -> Result<()> {
                check_der_integer(der_primitive_content(any, Tag::Integer)?)
            }
        }

        impl PrimitiveContent for $t {
            fn content_len(&self) -> Result<usize> {
                let mut buf = [0u8; 17];
                Ok(17 - $encode(<$wide>::from(*self), &mut buf))
            }

            fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
                let mut buf = [0u8; 17];
                let start = $encode(<$wide>::from(*self), &mut buf);
                write_all(writer, &buf[start..])
            }
        }

        der_primitive!('a: $t);
        to_static_by_clone!($t);
    )+};
}

integer!(unsigned_value, encode_unsigned, u128: u8, u16, u32, u64, u128);
integer!(signed_value, encode_signed, i128: i8, i16, i32, i64, i128);

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    fn ber<T: for<'a> FromBer<'a>>(content: &[u8]) -> Result<T> {
        let mut bytes = vec![0x02, content.len() as u8];
        bytes.extend_from_slice(content);
        T::from_ber(&bytes).map(|r| r.1).map_err(Error::from)
    }

    fn der<T: for<'a> FromDer<'a>>(content: &[u8]) -> Result<T> {
        let mut bytes = vec![0x02, content.len() as u8];
        bytes.extend_from_slice(content);
        T::from_der(&bytes).map(|r| r.1).map_err(Error::from)
    }

    #[test]
    fn unsigned_decoding() {
        let non_minimal = Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger));
        let cases: &[(&[u8], Result<u64>, Result<u64>)] = &[
            (&[0x00], Ok(0), Ok(0)),
            (&[0x7f], Ok(127), Ok(127)),
            (&[0x00, 0x80], Ok(128), Ok(128)),
            (&[0x00, 0x00, 0x80], Ok(128), non_minimal.clone()),
            (&[0x00, 0x05], Ok(5), non_minimal),
            (&[0x80], Err(Error::IntegerNegative), Err(Error::IntegerNegative)),
            (&[0xff], Err(Error::IntegerNegative), Err(Error::IntegerNegative)),
            (&[], Err(Error::InvalidValue), Err(Error::InvalidValue)),
            (&[0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff], Ok(u64::MAX), Ok(u64::MAX)),
            (
                &[0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00],
                Err(Error::IntegerTooLarge),
                Err(Error::IntegerTooLarge),
            ),
        ];
        for (content, b, d) in cases {
            assert_eq!(&ber::<u64>(content), b, "BER {content:02x?}");
            assert_eq!(&der::<u64>(content), d, "DER {content:02x?}");
        }
        assert_eq!(ber::<u8>(&[0x00, 0xff]), Ok(255));
        assert_eq!(ber::<u8>(&[0x01, 0x00]), Err(Error::IntegerTooLarge));
        assert_eq!(ber::<u16>(&[0x01, 0x00]), Ok(256));
    }

    #[test]
    fn signed_decoding() {
        let cases: &[(&[u8], Result<i64>)] = &[
            (&[0x00], Ok(0)),
            (&[0xff], Ok(-1)),
            (&[0x80], Ok(-128)),
            (&[0xff, 0x7f], Ok(-129)),
            (&[0x00, 0x80], Ok(128)),
            (&[0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00], Ok(i64::MIN)),
            (&[0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff], Ok(i64::MAX)),
            (&[0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00], Err(Error::IntegerTooLarge)),
        ];
        for (content, expected) in cases {
            assert_eq!(&ber::<i64>(content), expected, "BER {content:02x?}");
            assert_eq!(&der::<i64>(content), expected, "DER {content:02x?}");
        }
        assert_eq!(ber::<i64>(&[0xff, 0xff, 0x80]), Ok(-128));
        assert_eq!(der::<i64>(&[0xff, 0xff, 0x80]), Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger)));
        assert_eq!(ber::<i8>(&[0x00, 0x80]), Err(Error::IntegerTooLarge));
        assert_eq!(ber::<i8>(&[0xff, 0x80]), Ok(-128));
    }

    #[test]
    fn encoding_is_minimal_and_round_trips() {
        let signed: &[(i64, &[u8])] = &[
            (0, &[0x00]),
            (127, &[0x7f]),
            (128, &[0x00, 0x80]),
            (-128, &[0x80]),
            (-129, &[0xff, 0x7f]),
            (256, &[0x01, 0x00]),
            (i64::MIN, &[0x80, 0, 0, 0, 0, 0, 0, 0]),
        ];
        for (value, content) in signed {
            let bytes = value.to_der_vec().unwrap();
            assert_eq!(&bytes[2..], *content, "{value}");
            assert_eq!(value.to_der_len(), Ok(bytes.len()));
            assert_eq!(i64::from_der(&bytes).unwrap().1, *value);
        }
        let unsigned: &[(u128, &[u8])] = &[
            (0, &[0x00]),
            (255, &[0x00, 0xff]),
            (
                u128::MAX,
                &[0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff],
            ),
        ];
        for (value, content) in unsigned {
            let bytes = value.to_der_vec().unwrap();
            assert_eq!(&bytes[2..], *content, "{value}");
            assert_eq!(u128::from_der(&bytes).unwrap().1, *value);
        }
        assert_eq!(200u8.to_der_vec().unwrap(), [0x02, 0x02, 0x00, 0xc8]);
        assert_eq!((-1i8).to_der_vec().unwrap(), [0x02, 0x01, 0xff]);
    }

    #[test]
    fn der_check_sees_through_tags() {
        // A check of a tagged field gets the tagged element.
        let cases: &[(&str, &[u8], Result<()>)] = &[
            ("universal", &[0x02, 0x01, 0x05], Ok(())),
            ("implicit", &[0x80, 0x01, 0x05], Ok(())),
            ("explicit", &[0xa0, 0x03, 0x02, 0x01, 0x05], Ok(())),
            (
                "implicit, padded",
                &[0x80, 0x02, 0x00, 0x05],
                Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger)),
            ),
            (
                "explicit, padded",
                &[0xa0, 0x04, 0x02, 0x02, 0x00, 0x05],
                Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger)),
            ),
            (
                "explicit, other type",
                &[0xa0, 0x03, 0x01, 0x01, 0xff],
                Err(Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Boolean }),
            ),
            (
                "universal, other type",
                &[0x01, 0x01, 0xff],
                Err(Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Boolean }),
            ),
        ];
        for (name, bytes, expected) in cases {
            let (_, any) = Any::from_der(bytes).unwrap();
            assert_eq!(&u32::check_constraints(&any), expected, "{name}");
        }
    }
}
