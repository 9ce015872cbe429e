//! INTEGER into the fixed-size Rust integers, and `Integer` for any size.
//!
//! BER decoding accepts redundant leading octets (many encoders emit them);
//! DER requires the shortest two's-complement form.

use core::fmt;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{DerConstraint, Error, Result};
use crate::prelude::*;
use crate::primitive::{der_primitive, to_static_by_clone};
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged, ToStatic};

/// The first octet adds nothing: it only repeats the sign of the next one.
fn redundant_first_octet(content: &[u8]) -> bool {
    match content {
        [0x00, next, ..] => next & 0x80 == 0,
        [0xff, next, ..] => next & 0x80 != 0,
        _ => false,
    }
}

#[inline]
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

pub(crate) fn check_der_integer(content: &[u8]) -> Result<()> {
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

            #[inline]
            fn try_from(any: Any<'_>) -> Result<$t> {
                expect_universal(&any, Tag::Integer)?;
                <$t>::try_from($value(any.data)?).map_err(|_| Error::IntegerTooLarge)
            }
        }

        impl CheckDerConstraints for $t {
            #[inline]
            fn check_constraints(any: &Any) -> Result<()> {
                check_der_integer(der_primitive_content(any, Tag::Integer)?)
            }
        }

        #[cfg(feature = "std")]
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

/// An INTEGER of any size, borrowing its content octets (two's complement,
/// most significant octet first) from the input.
///
/// Serial numbers of certificates run to 20 octets (RFC 5280 4.1.2.2),
/// past every machine integer; `Integer` holds them as they are encoded and
/// converts to the machine integers when the value fits:
///
/// ```
/// use tlvkit::{FromDer, Integer};
///
/// let (_, n) = Integer::from_der(&[0x02, 0x02, 0x00, 0xff]).unwrap();
/// assert_eq!(n.as_bytes(), [0x00, 0xff]);
/// assert_eq!(n.to_u64(), Ok(255));
/// assert_eq!(i8::try_from(&n).is_err(), true);
/// assert_eq!(Integer::from(-129i64).as_bytes(), [0xff, 0x7f]);
/// // The magnitude without the sign octet, borrowed.
/// assert_eq!(n.as_unsigned_bytes(), Ok(&[0xff][..]));
/// ```
///
/// # Decimal or hex
///
/// `Display` (and `Debug`, which uses it) prints decimal for magnitudes of
/// up to 1025 octets, every RSA modulus in use included. Decimal conversion
/// takes time that grows with the square of the length, so a longer value
/// (which only hostile input has) prints its magnitude in hex behind `0x`
/// (`-0x` when negative), in time linear in its length:
///
/// ```
/// use tlvkit::Integer;
///
/// let mut huge = vec![0x01];
/// huge.resize(2000, 0);
/// let text = Integer::from_bytes(huge).unwrap().to_string();
/// assert!(text.starts_with("0x01000000"));
/// assert_eq!(text.len(), 2 + 2 * 2000);
/// ```
#[derive(Clone, PartialEq, Eq, Hash)]
pub struct Integer<'a> {
    content: Cow<'a, [u8]>,
}

impl<'a> Integer<'a> {
    /// The INTEGER of the given content octets: at least one; redundant
    /// leading octets are kept (BER allows them; the DER check does not).
    pub fn from_bytes(content: impl Into<Cow<'a, [u8]>>) -> Result<Self> {
        let content = content.into();
        if content.is_empty() {
            return Err(Error::InvalidValue);
        }
        Ok(Integer { content })
    }

    /// The content octets as encoded.
    pub fn as_bytes(&self) -> &[u8] {
        &self.content
    }

    /// The content octets without redundant leading octets: the DER form.
    pub fn as_minimal_bytes(&self) -> &[u8] {
        let mut content: &[u8] = &self.content;
        while redundant_first_octet(content) {
            content = &content[1..];
        }
        content
    }

    /// Whether the value is below zero.
    pub fn is_negative(&self) -> bool {
        self.content[0] & 0x80 != 0
    }

    /// The value as `i64`, or `IntegerTooLarge`.
    pub fn to_i64(&self) -> Result<i64> {
        i64::try_from(self)
    }

    /// The value as `u64`, or `IntegerNegative` / `IntegerTooLarge`.
    pub fn to_u64(&self) -> Result<u64> {
        u64::try_from(self)
    }

    /// The value as `i128`, or `IntegerTooLarge`.
    pub fn to_i128(&self) -> Result<i128> {
        i128::try_from(self)
    }

    /// The value as `u128`, or `IntegerNegative` / `IntegerTooLarge`.
    pub fn to_u128(&self) -> Result<u128> {
        u128::try_from(self)
    }

    /// The magnitude, most significant octet first, without leading zero
    /// octets (one zero octet for zero), in a new vector; see
    /// [`magnitude_octets`](Self::magnitude_octets) for the same without
    /// allocating.
    pub fn magnitude(&self) -> Vec<u8> {
        self.magnitude_octets().collect()
    }

    /// The octets of [`magnitude`](Self::magnitude), computed as they are
    /// read: no allocation, whatever the sign.
    pub fn magnitude_octets(&self) -> impl DoubleEndedIterator<Item = u8> + ExactSizeIterator + '_ {
        let content: &[u8] = &self.content;
        let negative = self.is_negative();
        // Negation in two's complement is "invert, add one": the one carries
        // through the trailing zero octets and stops at the last nonzero
        // octet, `last`, which a negative value always has.
        let last = content.iter().rposition(|&b| b != 0).unwrap_or(0);
        // Octets in front that are (or negate to) zero are dropped; zero
        // itself keeps one.
        let start = if negative {
            content[..last].iter().position(|&b| b != 0xff).unwrap_or(last)
        } else {
            content.iter().position(|&b| b != 0).unwrap_or(content.len() - 1)
        };
        (start..content.len()).map(move |i| match (negative, i.cmp(&last)) {
            (false, _) => content[i],
            (true, core::cmp::Ordering::Less) => !content[i],
            (true, core::cmp::Ordering::Equal) => content[i].wrapping_neg(),
            (true, core::cmp::Ordering::Greater) => 0,
        })
    }

    /// The magnitude of a value that is not negative, borrowed: the content
    /// octets without the zero octets in front (one zero octet for zero), as
    /// RSA moduli and serial numbers are read. `IntegerNegative` otherwise.
    pub fn as_unsigned_bytes(&self) -> Result<&[u8]> {
        if self.is_negative() {
            return Err(Error::IntegerNegative);
        }
        let content: &[u8] = &self.content;
        let start = content.iter().position(|&b| b != 0).unwrap_or(content.len() - 1);
        Ok(&content[start..])
    }
}

macro_rules! integer_conversions {
    ($value:ident, $encode:ident, $wide:ty: $($t:ty),+) => {$(
        impl TryFrom<&Integer<'_>> for $t {
            type Error = Error;

            fn try_from(n: &Integer<'_>) -> Result<$t> {
                <$t>::try_from($value(&n.content)?).map_err(|_| Error::IntegerTooLarge)
            }
        }

        impl From<$t> for Integer<'static> {
            fn from(value: $t) -> Integer<'static> {
                let mut buf = [0u8; 17];
                let start = $encode(<$wide>::from(value), &mut buf);
                Integer { content: Cow::Owned(buf[start..].to_vec()) }
            }
        }
    )+};
}

integer_conversions!(unsigned_value, encode_unsigned, u128: u8, u16, u32, u64, u128);
integer_conversions!(signed_value, encode_signed, i128: i8, i16, i32, i64, i128);

/// The magnitude in upper-case hex, two digits per octet, "-" in front when
/// negative: how `openssl x509 -serial` prints a serial number.
impl fmt::UpperHex for Integer<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write_hex(self, f, b"0123456789ABCDEF")
    }
}

/// As `UpperHex`, in lower case.
impl fmt::LowerHex for Integer<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write_hex(self, f, b"0123456789abcdef")
    }
}

fn write_hex(n: &Integer<'_>, f: &mut fmt::Formatter<'_>, digits: &[u8; 16]) -> fmt::Result {
    if n.is_negative() {
        f.write_str("-")?;
    }
    write_hex_digits(n, f, digits)
}

fn write_hex_digits(n: &Integer<'_>, f: &mut fmt::Formatter<'_>, digits: &[u8; 16]) -> fmt::Result {
    // In runs of a small buffer: one formatter call per run, not per digit.
    let mut buf = [0u8; 128];
    let mut len = 0;
    for b in n.magnitude_octets() {
        buf[len] = digits[usize::from(b >> 4)];
        buf[len + 1] = digits[usize::from(b & 0xf)];
        len += 2;
        if len == buf.len() {
            f.write_str(core::str::from_utf8(&buf).map_err(|_| fmt::Error)?)?;
            len = 0;
        }
    }
    f.write_str(core::str::from_utf8(&buf[..len]).map_err(|_| fmt::Error)?)
}

/// Magnitudes up to this many octets print in decimal. Decimal conversion
/// takes time that grows with the square of the length (a 64 KB INTEGER
/// would take seconds); 1025 octets hold every RSA modulus in use (8192
/// bits) with its sign octet, and print in well under a millisecond.
pub(crate) const DECIMAL_OCTETS: usize = 1025;

/// Decimal up to 1025 octets of magnitude; longer values print in hex with
/// a `0x` prefix (`-0x` when negative), which `Debug` shows too, so that
/// printing stays linear in the value's length ([`Integer#decimal-or-hex`]).
impl fmt::Display for Integer<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        if let Ok(v) = self.to_i128() {
            return write!(f, "{v}");
        }
        let octets = self.magnitude_octets();
        if octets.len() > DECIMAL_OCTETS {
            f.write_str(if self.is_negative() { "-0x" } else { "0x" })?;
            return write_hex_digits(self, f, b"0123456789abcdef");
        }
        // Base 10^9 digits of the magnitude by long division of its base
        // 2^32 limbs, least significant digit first.
        const BASE: u64 = 1_000_000_000;
        // Zero octets in front make whole limbs.
        let pad = octets.len().next_multiple_of(4) - octets.len();
        let mut limbs: Vec<u32> = vec![0; (pad + octets.len()) / 4];
        for (i, b) in octets.enumerate() {
            let at = pad + i;
            limbs[at / 4] |= u32::from(b) << (8 * (3 - at % 4));
        }
        let mut digits: Vec<u32> = Vec::new();
        let mut top = 0;
        while top < limbs.len() {
            let mut rem: u64 = 0;
            for limb in &mut limbs[top..] {
                let cur = rem << 32 | u64::from(*limb);
                *limb = (cur / BASE) as u32;
                rem = cur % BASE;
            }
            digits.push(rem as u32);
            while top < limbs.len() && limbs[top] == 0 {
                top += 1;
            }
        }
        if self.is_negative() {
            f.write_str("-")?;
        }
        let mut iter = digits.iter().rev();
        if let Some(top) = iter.next() {
            write!(f, "{top}")?;
        }
        iter.try_for_each(|d| write!(f, "{d:09}"))
    }
}

impl fmt::Debug for Integer<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "Integer({self})")
    }
}

impl Tagged for Integer<'_> {
    const TAG: Tag = Tag::Integer;
}

impl<'a> TryFrom<Any<'a>> for Integer<'a> {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<Self> {
        expect_universal(&any, Tag::Integer)?;
        Integer::from_bytes(any.data)
    }
}

impl CheckDerConstraints for Integer<'_> {
    fn check_constraints(any: &Any) -> Result<()> {
        check_der_integer(der_primitive_content(any, Tag::Integer)?)
    }
}

/// Written in the DER form, whatever redundant octets it was read with.
#[cfg(feature = "std")]
impl PrimitiveContent for Integer<'_> {
    fn content_len(&self) -> Result<usize> {
        Ok(self.as_minimal_bytes().len())
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, self.as_minimal_bytes())
    }
}

der_primitive!('a: Integer<'a>);

impl ToStatic for Integer<'_> {
    type Owned = Integer<'static>;

    fn to_static(&self) -> Integer<'static> {
        Integer { content: Cow::Owned(self.content.to_vec()) }
    }
}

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

    #[test]
    fn integers_of_any_size() {
        let non_minimal = Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger));
        // (content, DER verdict, i64, u64); BER takes every non-empty content.
        type Case = (&'static [u8], Result<()>, Result<i64>, Result<u64>);
        let cases: &[Case] = &[
            (&[0x00], Ok(()), Ok(0), Ok(0)),
            (&[0x7f], Ok(()), Ok(127), Ok(127)),
            (&[0x80], Ok(()), Ok(-128), Err(Error::IntegerNegative)),
            (&[0x00, 0x80], Ok(()), Ok(128), Ok(128)),
            (&[0xff, 0x7f], Ok(()), Ok(-129), Err(Error::IntegerNegative)),
            // X.690 8.3.2: the first nine bits must not be all ones or all zeros.
            (&[0x00, 0x7f], non_minimal.clone(), Ok(127), Ok(127)),
            (&[0xff, 0x80], non_minimal.clone(), Ok(-128), Err(Error::IntegerNegative)),
            (&[0x00, 0x00], non_minimal, Ok(0), Ok(0)),
            (
                &[0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff],
                Ok(()),
                Err(Error::IntegerTooLarge),
                Ok(u64::MAX),
            ),
            (&[0x80, 0, 0, 0, 0, 0, 0, 0], Ok(()), Ok(i64::MIN), Err(Error::IntegerNegative)),
            (&[0x7f; 20], Ok(()), Err(Error::IntegerTooLarge), Err(Error::IntegerTooLarge)),
        ];
        for (content, der_verdict, as_i64, as_u64) in cases {
            let mut bytes = vec![0x02, content.len() as u8];
            bytes.extend_from_slice(content);
            let (_, n) = Integer::from_ber(&bytes).unwrap();
            assert_eq!(n.as_bytes(), *content);
            assert_eq!(
                &Integer::from_der(&bytes).map(|(_, d)| assert_eq!(d, n)).map_err(Error::from),
                der_verdict,
                "DER {content:02x?}"
            );
            assert_eq!(&n.to_i64(), as_i64, "i64 {content:02x?}");
            assert_eq!(&n.to_u64(), as_u64, "u64 {content:02x?}");
            // Whatever it was read with, it is written in DER.
            let written = n.to_der_vec().unwrap();
            assert_eq!(Integer::from_der(&written).unwrap().1.to_i128(), n.to_i128(), "{content:02x?}");
            assert_eq!(n.to_der_len(), Ok(written.len()));
        }
        assert_eq!(Integer::from_ber(&[0x02, 0x00]).map_err(Error::from).err(), Some(Error::InvalidValue));
        assert_eq!(Integer::from_der(&[0x02, 0x00]).map_err(Error::from).err(), Some(Error::InvalidValue));
        let constructed = Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Integer.constructed() };
        assert_eq!(Integer::from_ber(&[0x22, 0x03, 0x02, 0x01, 0x05]).map_err(Error::from).err(), Some(constructed));
    }

    #[test]
    fn integer_conversions_round_trip_at_the_edges() {
        for v in [0i128, 1, -1, 127, 128, -128, -129, i64::MIN.into(), i64::MAX.into(), i128::MIN, i128::MAX] {
            let n = Integer::from(v);
            assert_eq!(n.to_i128(), Ok(v));
            assert_eq!(n.as_bytes(), &v.to_der_vec().unwrap()[2..], "{v}");
            assert_eq!(n.to_string(), v.to_string());
        }
        for v in [0u128, 255, u64::MAX.into(), u128::MAX] {
            let n = Integer::from(v);
            assert_eq!(n.to_u128(), Ok(v));
            assert_eq!(n.as_bytes(), &v.to_der_vec().unwrap()[2..], "{v}");
        }
        assert_eq!(Integer::from(u128::MAX).to_i128(), Err(Error::IntegerTooLarge));
        assert_eq!(u8::try_from(&Integer::from(-1i8)), Err(Error::IntegerNegative));
    }

    #[test]
    fn magnitudes_of_every_sign_and_form() {
        // (content as encoded, magnitude, unsigned borrow)
        type Case = (&'static [u8], &'static [u8], Result<&'static [u8]>);
        let cases: &[Case] = &[
            (&[0x00], &[0x00], Ok(&[0x00])),
            (&[0x00, 0x00], &[0x00], Ok(&[0x00])),
            (&[0x00, 0xff], &[0xff], Ok(&[0xff])),
            (&[0x00, 0x00, 0x01, 0x00], &[0x01, 0x00], Ok(&[0x01, 0x00])),
            (&[0x7f], &[0x7f], Ok(&[0x7f])),
            (&[0xff], &[0x01], Err(Error::IntegerNegative)),
            (&[0x80], &[0x80], Err(Error::IntegerNegative)),
            (&[0xff, 0x7f], &[0x81], Err(Error::IntegerNegative)),
            (&[0xff, 0x00], &[0x01, 0x00], Err(Error::IntegerNegative)),
            (&[0xff, 0xff, 0x80, 0x00], &[0x80, 0x00], Err(Error::IntegerNegative)),
            (&[0x80, 0x00, 0x00], &[0x80, 0x00, 0x00], Err(Error::IntegerNegative)),
            (&[0xfe, 0xff, 0x01], &[0x01, 0x00, 0xff], Err(Error::IntegerNegative)),
        ];
        for (content, magnitude, unsigned) in cases {
            let n = Integer::from_bytes(*content).unwrap();
            assert_eq!(n.magnitude(), *magnitude, "{content:02x?}");
            assert_eq!(n.magnitude_octets().len(), magnitude.len(), "{content:02x?}");
            assert_eq!(
                n.magnitude_octets().rev().collect::<Vec<_>>(),
                magnitude.iter().rev().copied().collect::<Vec<_>>()
            );
            assert_eq!(n.as_unsigned_bytes(), *unsigned, "{content:02x?}");
        }
        // Against the machine integers, around every octet boundary.
        for v in [-65537i64, -65536, -65535, -257, -256, -255, -129, -128, -1, 0, 1, 127, 128, 255, 256, 65535, 65536] {
            let n = Integer::from(v);
            let expected = v.unsigned_abs().to_be_bytes();
            let skip = expected.iter().position(|&b| b != 0).unwrap_or(7);
            assert_eq!(n.magnitude(), &expected[skip..], "{v}");
        }
    }

    #[test]
    fn long_integers_print_in_decimal_up_to_the_cap_and_in_hex_past_it() {
        // 2^(8k) for k octets of zeros after a one: decimal digits checked
        // against the value's known leading digits and its length.
        let power = |zeros: usize, negative: bool| {
            let mut content = if negative { vec![0xff, 0x00] } else { vec![0x01] };
            content.resize(content.len() + zeros - usize::from(negative), 0);
            Integer::from_bytes(content).unwrap()
        };
        // 2^8192 = 1090748135619415929...; 2467 digits.
        let at_cap = power(1024, false).to_string();
        assert!(at_cap.starts_with("1090748135619415929"), "{}", &at_cap[..30]);
        assert_eq!(at_cap.len(), 2467);
        assert_eq!(power(1024, true).to_string(), format!("-{at_cap}"));
        // One octet more: hex, which says so.
        let past = power(1025, false);
        assert_eq!(past.to_string(), format!("0x01{}", "00".repeat(1025)));
        assert_eq!(format!("{past:?}"), format!("Integer(0x01{})", "00".repeat(1025)));
        assert_eq!(power(1025, true).to_string(), format!("-0x01{}", "00".repeat(1025)));
        // 64 KiB: hex, linear.
        assert_eq!(power(65536, false).to_string().len(), 2 + 2 * 65537);
    }

    #[test]
    fn big_integers_print_in_decimal_and_hex() {
        // 2^128 and -(2^128 + 1): past the machine integers.
        let two_128 = Integer::from_bytes(&[0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0][..]).unwrap();
        assert_eq!(two_128.to_string(), "340282366920938463463374607431768211456");
        assert_eq!(format!("{two_128:X}"), "0100000000000000000000000000000000");
        let minus = Integer::from_bytes(
            &[0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff][..],
        )
        .unwrap();
        assert_eq!(minus.to_string(), "-340282366920938463463374607431768211457");
        assert_eq!(format!("{minus:x}"), "-0100000000000000000000000000000001");
        assert_eq!(format!("{:X}", Integer::from(0u8)), "00");
        assert_eq!(format!("{:X}", Integer::from(-256i32)), "-0100");
    }
}
