//! REAL (X.690 8.5): a binary value M × 2^F × B^E with B 2, 8 or 16, a
//! decimal text in one of ISO 6093's three forms, or one of the special
//! values. A `Real` holds the value, not the form: base 8 and 16 and the
//! scale factor are folded into a power of two when decoding, and the DER
//! encoder writes X.690 11.3's one form for each value.

use core::fmt;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, Result};
use crate::prelude::*;
use crate::primitive::{der_primitive, to_static_by_clone};
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged};

/// A REAL value.
///
/// Binary values are kept as sign, odd mantissa and power of two, so that
/// every way of writing one value decodes to the same `Real`; decimal
/// values as sign, significant digits and power of ten. Mantissas up to
/// `u128` and exponents up to `i64` are read; larger ones fail with
/// `InvalidValue`. Equality compares these parts: a binary and a decimal
/// value are never equal, and `NOT_A_NUMBER` equals itself.
///
/// ```
/// use tlvkit::{FromDer, Real, ToDer};
///
/// let der = Real::from(-2.5).to_der_vec()?;
/// assert_eq!(der, [0x09, 0x03, 0xc0, 0xff, 0x05]); // -5 * 2^-1
/// assert_eq!(Real::from_der(&der)?.1.to_f64(), -2.5);
/// // Decimal text keeps its digits: 0.1 has no exact binary value.
/// assert_eq!(Real::decimal("0.1")?.to_der_vec()?, b"\x09\x06\x031.E-1");
/// # Ok::<(), Box<dyn std::error::Error>>(())
/// ```
#[derive(Clone, PartialEq, Eq, Hash)]
pub struct Real(Value);

#[derive(Clone, PartialEq, Eq, Hash)]
enum Value {
    Zero,
    MinusZero,
    PlusInfinity,
    MinusInfinity,
    NotANumber,
    // `mantissa` odd.
    Binary { negative: bool, mantissa: u128, exponent: i64 },
    // `digits` ASCII digits, neither the first nor the last one 0.
    Decimal { negative: bool, digits: String, exponent: i64 },
}

impl Real {
    /// Zero.
    pub const ZERO: Real = Real(Value::Zero);
    /// Minus zero (X.690 8.5.9).
    pub const MINUS_ZERO: Real = Real(Value::MinusZero);
    /// PLUS-INFINITY.
    pub const PLUS_INFINITY: Real = Real(Value::PlusInfinity);
    /// MINUS-INFINITY.
    pub const MINUS_INFINITY: Real = Real(Value::MinusInfinity);
    /// NOT-A-NUMBER.
    pub const NOT_A_NUMBER: Real = Real(Value::NotANumber);

    /// The value (-1)^negative × `mantissa` × 2^`exponent`; a zero
    /// mantissa is zero, of either sign. Fails with `InvalidValue` when the
    /// exponent with the mantissa's trailing zero bits moved into it passes
    /// `i64`.
    pub fn binary(negative: bool, mantissa: u128, exponent: i64) -> Result<Real> {
        if mantissa == 0 {
            return Ok(if negative { Real::MINUS_ZERO } else { Real::ZERO });
        }
        let shift = mantissa.trailing_zeros();
        let exponent = exponent.checked_add(i64::from(shift)).ok_or(Error::InvalidValue)?;
        Ok(Real(Value::Binary { negative, mantissa: mantissa >> shift, exponent }))
    }

    /// A decimal value from ISO 6093 text in any of its forms: `"42"`
    /// (NR1), `"-4.2"` or `"4,2"` (NR2), `"42E-1"` or `"4.2E+0"` (NR3).
    /// Zero is zero of the text's sign. Fails with `InvalidValue` for other
    /// text.
    pub fn decimal(text: &str) -> Result<Real> {
        parse_decimal(text.as_bytes(), None)
    }

    /// Sign, odd mantissa and power of two of a binary value.
    pub fn binary_parts(&self) -> Option<(bool, u128, i64)> {
        match self.0 {
            Value::Binary { negative, mantissa, exponent } => Some((negative, mantissa, exponent)),
            _ => None,
        }
    }

    /// Sign, significant digits (neither the first nor the last one 0) and
    /// power of ten of a decimal value.
    pub fn decimal_parts(&self) -> Option<(bool, &str, i64)> {
        match &self.0 {
            Value::Decimal { negative, digits, exponent } => Some((*negative, digits, *exponent)),
            _ => None,
        }
    }

    /// The nearest `f64` (ties to even): exact whenever an `f64` holds the
    /// value, infinite or zero past its range.
    pub fn to_f64(&self) -> f64 {
        match &self.0 {
            Value::Zero => 0.0,
            Value::MinusZero => -0.0,
            Value::PlusInfinity => f64::INFINITY,
            Value::MinusInfinity => f64::NEG_INFINITY,
            Value::NotANumber => f64::NAN,
            Value::Binary { negative, mantissa, exponent } => binary_to_f64(*negative, *mantissa, *exponent),
            Value::Decimal { negative, digits, exponent } => {
                // The standard parser rounds correctly.
                let magnitude: f64 = format!("{digits}e{exponent}").parse().unwrap_or(f64::NAN);
                if *negative {
                    -magnitude
                } else {
                    magnitude
                }
            }
        }
    }
}

/// Every `f64` is a binary REAL exactly; NaN's payload is not kept.
impl From<f64> for Real {
    fn from(v: f64) -> Real {
        if v.is_nan() {
            return Real::NOT_A_NUMBER;
        }
        let negative = v.is_sign_negative();
        if v.is_infinite() {
            return if negative { Real::MINUS_INFINITY } else { Real::PLUS_INFINITY };
        }
        let bits = v.to_bits();
        let biased = ((bits >> 52) & 0x7ff) as i64;
        let fraction = bits & ((1 << 52) - 1);
        let (mantissa, exponent) = if biased == 0 { (fraction, -1074) } else { (fraction | (1 << 52), biased - 1075) };
        // Exponents of an f64 are far inside i64.
        Real::binary(negative, u128::from(mantissa), exponent).unwrap_or(Real::NOT_A_NUMBER)
    }
}

impl From<&Real> for f64 {
    fn from(v: &Real) -> f64 {
        v.to_f64()
    }
}

impl From<Real> for f64 {
    fn from(v: Real) -> f64 {
        v.to_f64()
    }
}

/// The value rounded to the nearest `f64`, ties to even, subnormals
/// included.
fn binary_to_f64(negative: bool, mantissa: u128, exponent: i64) -> f64 {
    let len = i64::from(128 - mantissa.leading_zeros());
    // The weight of the leading bit; past these bounds the value is
    // infinite or rounds to zero whatever the mantissa.
    let top = exponent.saturating_add(len - 1);
    let magnitude = if top > 1023 {
        f64::INFINITY
    } else if top < -1076 {
        0.0
    } else {
        // Bits the result can keep: 53, fewer below the normal range.
        let keep = (top + 1075).min(53);
        let shift = (len - keep).max(0);
        if shift > len {
            // Below half the smallest subnormal.
            0.0
        } else {
            let (mut q, mut x) = (mantissa, exponent);
            if shift > 0 {
                let s = shift as u32;
                let (quotient, rest) =
                    if s == 128 { (0, mantissa) } else { (mantissa >> s, mantissa & ((1u128 << s) - 1)) };
                let half = 1u128 << (s - 1);
                q = quotient + u128::from(rest > half || (rest == half && quotient & 1 == 1));
                x += shift;
            }
            compose_f64(q as u64, x)
        }
    };
    if negative {
        -magnitude
    } else {
        magnitude
    }
}

/// `q` × 2^`x`, with `q` below 2^54 and the value on the `f64` grid.
fn compose_f64(mut q: u64, mut x: i64) -> f64 {
    if q == 0 {
        return 0.0;
    }
    while q >= 1 << 53 {
        q >>= 1;
        x += 1;
    }
    let len = i64::from(64 - q.leading_zeros());
    if x + len > -1022 {
        let up = 53 - len;
        let biased = x - up + 1075;
        if biased > 2046 {
            return f64::INFINITY;
        }
        f64::from_bits(((biased as u64) << 52) | ((q << up) & ((1 << 52) - 1)))
    } else {
        f64::from_bits(q << (x + 1074))
    }
}

impl fmt::Debug for Real {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let sign = |negative: bool| if negative { "-" } else { "" };
        match &self.0 {
            Value::Zero => f.write_str("Real(0)"),
            Value::MinusZero => f.write_str("Real(-0)"),
            Value::PlusInfinity => f.write_str("Real(PLUS-INFINITY)"),
            Value::MinusInfinity => f.write_str("Real(MINUS-INFINITY)"),
            Value::NotANumber => f.write_str("Real(NOT-A-NUMBER)"),
            Value::Binary { negative, mantissa, exponent } => {
                write!(f, "Real({}{mantissa} * 2^{exponent})", sign(*negative))
            }
            Value::Decimal { negative, digits, exponent } => write!(f, "Real({}{digits}E{exponent})", sign(*negative)),
        }
    }
}

// ---- decoding ----

/// The value, and whether the content is the one DER allows.
fn parse_content(content: &[u8]) -> Result<(Real, bool)> {
    let Some((&first, rest)) = content.split_first() else {
        return Ok((Real::ZERO, true));
    };
    if first & 0x80 != 0 {
        return parse_binary(first, rest);
    }
    if first & 0x40 != 0 {
        // X.690 8.5.9: one octet, four values.
        let value = match (first, rest.is_empty()) {
            (0x40, true) => Real::PLUS_INFINITY,
            (0x41, true) => Real::MINUS_INFINITY,
            (0x42, true) => Real::NOT_A_NUMBER,
            (0x43, true) => Real::MINUS_ZERO,
            _ => return Err(Error::InvalidValue),
        };
        return Ok((value, true));
    }
    let form = match first {
        1 => Form::Nr1,
        2 => Form::Nr2,
        3 => Form::Nr3,
        _ => return Err(Error::InvalidValue),
    };
    let value = parse_decimal(rest, Some(form))?;
    let canonical = form == Form::Nr3 && matches!(value.0, Value::Decimal { .. }) && is_canonical_nr3(rest);
    Ok((value, canonical))
}

fn parse_binary(first: u8, rest: &[u8]) -> Result<(Real, bool)> {
    let negative = first & 0x40 != 0;
    let base_bits = match (first >> 4) & 3 {
        0 => 1,
        1 => 3,
        2 => 4,
        _ => return Err(Error::InvalidValue),
    };
    let scale = i64::from((first >> 2) & 3);
    let (exponent_octets, rest) = match first & 3 {
        3 => {
            let (&n, rest) = rest.split_first().ok_or(Error::InvalidValue)?;
            let n = usize::from(n);
            if n == 0 || n > rest.len() {
                return Err(Error::InvalidValue);
            }
            rest.split_at(n)
        }
        n => rest.split_at_checked(usize::from(n) + 1).ok_or(Error::InvalidValue)?,
    };
    let exponent = twos_complement(exponent_octets)?;
    let leading_zeros = rest.iter().take_while(|&&b| b == 0).count();
    let mantissa_octets = &rest[leading_zeros..];
    // Zero has its own encoding, the empty content.
    if mantissa_octets.is_empty() || mantissa_octets.len() > 16 {
        return Err(Error::InvalidValue);
    }
    let mantissa = mantissa_octets.iter().fold(0u128, |v, &b| v << 8 | u128::from(b));
    let exponent = exponent.checked_mul(base_bits).and_then(|e| e.checked_add(scale)).ok_or(Error::InvalidValue)?;
    let value = Real::binary(negative, mantissa, exponent)?;
    // X.690 11.3.1: base 2, no scale, odd mantissa, each part in the fewest octets.
    let exponent_form_fits = match exponent_octets.len() {
        n @ 1..=3 => usize::from(first & 3) == n - 1,
        _ => first & 3 == 3,
    };
    let canonical = base_bits == 1
        && scale == 0
        && mantissa & 1 == 1
        && leading_zeros == 0
        && exponent_octets.len() == twos_complement_len(exponent)
        && exponent_form_fits;
    Ok((value, canonical))
}

fn twos_complement(octets: &[u8]) -> Result<i64> {
    // Octets that only repeat the sign bit of the next one.
    let redundant =
        octets.windows(2).take_while(|w| (w[0] == 0 && w[1] & 0x80 == 0) || (w[0] == 0xff && w[1] & 0x80 != 0)).count();
    let significant = &octets[redundant..];
    if significant.len() > 8 {
        return Err(Error::InvalidValue);
    }
    let start: i64 = if significant[0] & 0x80 != 0 { -1 } else { 0 };
    Ok(significant.iter().fold(start, |v, &b| (v << 8) | i64::from(b)))
}

/// The fewest octets of `value` in two's complement.
fn twos_complement_len(value: i64) -> usize {
    let bits = if value < 0 { 64 - (!value).leading_zeros() } else { 64 - value.leading_zeros() };
    (bits as usize + 1).div_ceil(8).max(1)
}

#[derive(Clone, Copy, PartialEq, Eq)]
enum Form {
    Nr1,
    Nr2,
    Nr3,
}

/// ISO 6093 text: leading spaces, a sign, digits with a decimal mark (NR2,
/// NR3) and an exponent (NR3). `form` None: whichever form the text has.
fn parse_decimal(text: &[u8], form: Option<Form>) -> Result<Real> {
    let bad = Error::InvalidValue;
    let mut pos = text.iter().take_while(|&&b| b == b' ').count();
    let sign = |pos: &mut usize| match text.get(*pos) {
        Some(b'-') => {
            *pos += 1;
            true
        }
        Some(b'+') => {
            *pos += 1;
            false
        }
        _ => false,
    };
    let negative = sign(&mut pos);
    let int_start = pos;
    while text.get(pos).is_some_and(u8::is_ascii_digit) {
        pos += 1;
    }
    let int_digits = &text[int_start..pos];
    let mut frac_digits: &[u8] = &[];
    let has_mark = matches!(text.get(pos), Some(b'.' | b','));
    if has_mark {
        pos += 1;
        let start = pos;
        while text.get(pos).is_some_and(u8::is_ascii_digit) {
            pos += 1;
        }
        frac_digits = &text[start..pos];
    }
    if int_digits.is_empty() && frac_digits.is_empty() {
        return Err(bad);
    }
    let mut exponent: i64 = 0;
    let has_exponent = matches!(text.get(pos), Some(b'E' | b'e'));
    if has_exponent {
        pos += 1;
        let negative_exponent = sign(&mut pos);
        let start = pos;
        while text.get(pos).is_some_and(u8::is_ascii_digit) {
            exponent =
                exponent.checked_mul(10).and_then(|e| e.checked_add(i64::from(text[pos] - b'0'))).ok_or(bad.clone())?;
            pos += 1;
        }
        if pos == start {
            return Err(bad);
        }
        if negative_exponent {
            exponent = -exponent;
        }
    }
    let form_ok = match form {
        None => true,
        Some(Form::Nr1) => !has_mark && !has_exponent,
        Some(Form::Nr2) => has_mark && !has_exponent,
        Some(Form::Nr3) => has_exponent,
    };
    if pos != text.len() || !form_ok {
        return Err(bad);
    }
    // Significant digits: the fraction's become whole by lowering the exponent.
    let all = || int_digits.iter().chain(frac_digits).copied();
    let leading = all().take_while(|&b| b == b'0').count();
    let count = int_digits.len() + frac_digits.len();
    if leading == count {
        return Ok(if negative { Real::MINUS_ZERO } else { Real::ZERO });
    }
    let trailing = all().rev().take_while(|&b| b == b'0').count();
    let digits: String = all().skip(leading).take(count - leading - trailing).map(char::from).collect();
    let (trailing, fraction) = (i64::try_from(trailing), i64::try_from(frac_digits.len()));
    let (Ok(trailing), Ok(fraction)) = (trailing, fraction) else {
        return Err(bad);
    };
    let exponent = exponent.checked_add(trailing).and_then(|e| e.checked_sub(fraction)).ok_or(bad)?;
    Ok(Real(Value::Decimal { negative, digits, exponent }))
}

/// X.690 11.3.2: NR3 with no space, a sign only when negative, a mantissa
/// of whole digits that neither starts nor ends with 0, then ".E", then
/// "+0" or the exponent without "+" and leading zeros.
fn is_canonical_nr3(text: &[u8]) -> bool {
    let text = text.strip_prefix(b"-").unwrap_or(text);
    let digits = text.iter().take_while(|b| b.is_ascii_digit()).count();
    let (mantissa, rest) = text.split_at(digits);
    let mantissa_ok = mantissa.first().is_some_and(|&b| b != b'0') && mantissa.last() != Some(&b'0');
    let Some(exponent) = rest.strip_prefix(b".E") else {
        return false;
    };
    let exponent_ok = exponent == b"+0" || {
        let e = exponent.strip_prefix(b"-").unwrap_or(exponent);
        !e.is_empty() && e[0] != b'0' && e.iter().all(u8::is_ascii_digit)
    };
    mantissa_ok && exponent_ok
}

impl Tagged for Real {
    const TAG: Tag = Tag::RealType;
}

impl TryFrom<Any<'_>> for Real {
    type Error = Error;

    fn try_from(any: Any<'_>) -> Result<Real> {
        expect_universal(&any, Tag::RealType)?;
        parse_content(any.data).map(|(v, _)| v)
    }
}

impl CheckDerConstraints for Real {
    fn check_constraints(any: &Any) -> Result<()> {
        match parse_content(der_primitive_content(any, Tag::RealType)?)? {
            (_, true) => Ok(()),
            (_, false) => Err(Error::DerConstraintFailed(crate::error::DerConstraint::NonCanonicalReal)),
        }
    }
}

// ---- encoding ----

#[cfg(feature = "std")]
impl Real {
    // The content octets of X.690 11.3's form.
    fn der_content(&self) -> Vec<u8> {
        match &self.0 {
            Value::Zero => Vec::new(),
            Value::PlusInfinity => vec![0x40],
            Value::MinusInfinity => vec![0x41],
            Value::NotANumber => vec![0x42],
            Value::MinusZero => vec![0x43],
            Value::Binary { negative, mantissa, exponent } => {
                let exponent_len = twos_complement_len(*exponent);
                let mut out = Vec::with_capacity(2 + exponent_len + 16);
                let sign = if *negative { 0x40 } else { 0 };
                if exponent_len <= 3 {
                    out.push(0x80 | sign | (exponent_len as u8 - 1));
                } else {
                    out.extend_from_slice(&[0x80 | sign | 3, exponent_len as u8]);
                }
                out.extend_from_slice(&exponent.to_be_bytes()[8 - exponent_len..]);
                let mantissa_len = (128 - mantissa.leading_zeros()).div_ceil(8) as usize;
                out.extend_from_slice(&mantissa.to_be_bytes()[16 - mantissa_len..]);
                out
            }
            Value::Decimal { negative, digits, exponent } => {
                let exponent = if *exponent == 0 { "+0".to_string() } else { exponent.to_string() };
                format!("\x03{}{digits}.E{exponent}", if *negative { "-" } else { "" }).into_bytes()
            }
        }
    }
}

#[cfg(feature = "std")]
impl PrimitiveContent for Real {
    fn content_len(&self) -> Result<usize> {
        Ok(self.der_content().len())
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, &self.der_content())
    }
}

der_primitive!('a: Real);
to_static_by_clone!(Real);

#[cfg(test)]
mod tests {
    use super::*;
    use crate::error::DerConstraint;
    use crate::traits::{FromBer, FromDer, ToDer};

    fn element(content: &[u8]) -> Vec<u8> {
        let mut bytes = vec![0x09, content.len() as u8];
        bytes.extend_from_slice(content);
        bytes
    }

    fn bin(negative: bool, mantissa: u128, exponent: i64) -> Real {
        Real::binary(negative, mantissa, exponent).unwrap()
    }

    fn dec(text: &str) -> Real {
        Real::decimal(text).unwrap()
    }

    #[test]
    fn every_form_decodes_and_der_keeps_one() {
        let invalid = Err(Error::InvalidValue);
        // (name, content, BER value, DER accepts). pyasn1 0.6.3 wrote or read
        // the binary ones alike.
        let cases: &[(&str, &[u8], Result<Real>, bool)] = &[
            ("zero", &[], Ok(Real::ZERO), true),
            ("plus infinity", &[0x40], Ok(Real::PLUS_INFINITY), true),
            ("minus infinity", &[0x41], Ok(Real::MINUS_INFINITY), true),
            ("not a number", &[0x42], Ok(Real::NOT_A_NUMBER), true),
            ("minus zero", &[0x43], Ok(Real::MINUS_ZERO), true),
            ("reserved special value", &[0x44], invalid.clone(), false),
            ("special value and more", &[0x40, 0x00], invalid.clone(), false),
            ("one", &[0x80, 0x00, 0x01], Ok(bin(false, 1, 0)), true),
            ("-5 * 2^-3", &[0xc0, 0xfd, 0x05], Ok(bin(true, 5, -3)), true),
            ("255 * 2^300", &[0x81, 0x01, 0x2c, 0xff], Ok(bin(false, 255, 300)), true),
            ("smallest subnormal", &[0x81, 0xfb, 0xce, 0x01], Ok(bin(false, 1, -1074)), true),
            ("base 16", &[0xa0, 0x01, 0x01], Ok(bin(false, 1, 4)), false),
            ("base 8", &[0x90, 0x01, 0xff], Ok(bin(false, 255, 3)), false),
            ("scale factor", &[0x88, 0x03, 0x01], Ok(bin(false, 1, 5)), false),
            ("even mantissa", &[0x80, 0x00, 0x02], Ok(bin(false, 1, 1)), false),
            ("mantissa leading zero", &[0x80, 0x00, 0x00, 0x01], Ok(bin(false, 1, 0)), false),
            ("exponent leading zero", &[0x81, 0x00, 0x01, 0x01], Ok(bin(false, 1, 1)), false),
            ("exponent in the long form", &[0x83, 0x01, 0x01, 0x01], Ok(bin(false, 1, 1)), false),
            ("reserved base", &[0xb0, 0x01, 0x01], invalid.clone(), false),
            ("no mantissa", &[0x80, 0x01], invalid.clone(), false),
            ("zero mantissa", &[0x80, 0x01, 0x00], invalid.clone(), false),
            ("no exponent", &[0x81, 0x01], invalid.clone(), false),
            ("long form of no octets", &[0x83, 0x00, 0x01], invalid.clone(), false),
            ("exponent past i64", &[0x83, 0x09, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x01], invalid.clone(), false),
            ("NR3 in DER's form", b"\x031.E+0", Ok(dec("1")), true),
            ("NR3 negative fraction", b"\x03-15.E-1", Ok(dec("-1.5")), true),
            ("NR3 without the full stop", b"\x031E+0", Ok(dec("1")), false),
            ("NR3 with a trailing zero", b"\x0310.E+0", Ok(dec("1E1")), false),
            ("NR3 exponent with a plus", b"\x031.E+1", Ok(dec("10")), false),
            ("NR3 exponent zero unsigned", b"\x031.E0", Ok(dec("1")), false),
            ("NR3 lower-case e", b"\x031.5e2", Ok(dec("150")), false),
            ("NR1 with spaces and a sign", b"\x01  -0120", Ok(dec("-12E1")), false),
            ("NR2 with a comma", b"\x022,50", Ok(dec("2.5")), false),
            ("NR2 mark only at the end", b"\x027.", Ok(dec("7")), false),
            ("NR2 decimal zero", b"\x02-0.0", Ok(Real::MINUS_ZERO), false),
            ("NR1 with a mark", b"\x011.5", invalid.clone(), false),
            ("NR2 without a mark", b"\x0215", invalid.clone(), false),
            ("NR3 without an exponent", b"\x031.5", invalid.clone(), false),
            ("NR3 exponent without digits", b"\x031.E", invalid.clone(), false),
            ("no digits", b"\x02.", invalid.clone(), false),
            ("space inside", b"\x011 2", invalid.clone(), false),
            ("form 4", b"\x041", invalid.clone(), false),
        ];
        for (name, content, value, der_ok) in cases {
            let bytes = element(content);
            assert_eq!(&Real::from_ber(&bytes).map(|r| r.1).map_err(Error::from), value, "BER {name}");
            let der = Real::from_der(&bytes).map(|r| r.1).map_err(Error::from);
            match (value, der_ok) {
                (Ok(v), true) => assert_eq!(der.as_ref(), Ok(v), "DER {name}"),
                (Ok(_), false) => {
                    assert_eq!(der, Err(Error::DerConstraintFailed(DerConstraint::NonCanonicalReal)), "DER {name}")
                }
                (Err(e), _) => assert_eq!(der.as_ref(), Err(e), "DER {name}"),
            }
            // DER writes each value in the accepted form.
            if let (Ok(v), true) = (value, der_ok) {
                assert_eq!(v.to_der_vec().unwrap(), bytes, "encoding {name}");
                assert_eq!(v.to_der_len(), Ok(bytes.len()), "length {name}");
            }
        }
    }

    // DER keeps one encoding per value: whatever BER reads, the encoder
    // writes in a form DER reads back as the same value, and DER accepts
    // nothing but that form.
    #[test]
    fn der_accepts_exactly_what_the_encoder_writes() {
        let mut contents: Vec<Vec<u8>> = vec![vec![]];
        for a in 0..=255u8 {
            contents.push(vec![a]);
            for b in 0..=255u8 {
                contents.push(vec![a, b]);
                if matches!(a, 0x80 | 0x81 | 0x83 | 0x88 | 0x90 | 0xa0 | 0xc0 | 0xc1) {
                    contents.extend((0..=255u8).map(|c| vec![a, b, c]));
                }
            }
        }
        for content in &contents {
            let bytes = element(content);
            let Ok((_, value)) = Real::from_ber(&bytes) else {
                assert!(Real::from_der(&bytes).is_err(), "{content:02x?}");
                continue;
            };
            let der = value.to_der_vec().unwrap();
            assert_eq!(Real::from_der(&der).map(|r| r.1), Ok(value.clone()), "{content:02x?}");
            assert_eq!(Real::from_der(&bytes).is_ok(), der == bytes, "{content:02x?}");
        }
    }

    #[test]
    fn every_f64_round_trips_exactly() {
        // The DER of pyasn1 0.6.3 for the same sign, odd mantissa and exponent.
        let cases: &[(f64, &[u8])] = &[
            (0.0, &[0x09, 0x00]),
            (-0.0, &[0x09, 0x01, 0x43]),
            (1.0, &[0x09, 0x03, 0x80, 0x00, 0x01]),
            (0.5, &[0x09, 0x03, 0x80, 0xff, 0x01]),
            (-2.5, &[0x09, 0x03, 0xc0, 0xff, 0x05]),
            (3.0, &[0x09, 0x03, 0x80, 0x00, 0x03]),
            (0.1, &[0x09, 0x09, 0x80, 0xc9, 0x0c, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcd]),
            (1e300, &[0x09, 0x0a, 0x81, 0x03, 0xb2, 0x05, 0xf9, 0x0f, 0x22, 0x00, 0x1d, 0x67]),
            (f64::MAX, &[0x09, 0x0a, 0x81, 0x03, 0xcb, 0x1f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff]),
            (f64::MIN_POSITIVE, &[0x09, 0x04, 0x81, 0xfc, 0x02, 0x01]),
            (5e-324, &[0x09, 0x04, 0x81, 0xfb, 0xce, 0x01]),
            (-1.5e-310, &[0x09, 0x09, 0xc1, 0xfb, 0xce, 0x1b, 0x9c, 0xd1, 0x29, 0x59, 0x41]),
            (f64::INFINITY, &[0x09, 0x01, 0x40]),
            (f64::NEG_INFINITY, &[0x09, 0x01, 0x41]),
            (f64::NAN, &[0x09, 0x01, 0x42]),
        ];
        for (x, der) in cases {
            let real = Real::from(*x);
            assert_eq!(real.to_der_vec().unwrap(), *der, "{x:e}");
            let back = Real::from_der(der).unwrap().1.to_f64();
            assert_eq!(back.to_bits(), x.to_bits(), "{x:e}");
        }
    }

    #[test]
    fn values_past_f64_round_to_nearest_even() {
        let two53 = 1u128 << 53;
        let cases: &[(&str, Real, f64)] = &[
            ("tie below", bin(false, two53 + 1, 0), 9007199254740992.0),
            ("tie above", bin(false, two53 + 3, 0), 9007199254740996.0),
            ("above half", bin(false, (two53 << 8) + 257, 0), 2305843009213693952.0 + 512.0),
            ("below half", bin(false, (two53 << 8) + 255, 0), 2305843009213693952.0),
            ("128-bit mantissa", bin(false, u128::MAX, -128), 1.0),
            ("largest", bin(false, two53 - 1, 971), f64::MAX),
            ("rounds past the largest", bin(true, (two53 << 1) - 1, 970), f64::NEG_INFINITY),
            ("far too large", bin(false, 1, i64::MAX), f64::INFINITY),
            ("subnormal tie to zero", bin(false, 1, -1075), 0.0),
            ("subnormal above half", bin(false, 3, -1076), 5e-324),
            ("subnormal tie up to even", bin(false, 3, -1075), 1e-323),
            ("subnormal carries into normal", bin(false, (1 << 53) - 1, -1075), f64::MIN_POSITIVE),
            ("far too small", bin(true, u128::MAX, i64::MIN), -0.0),
            ("decimal", dec("0.1"), 0.1),
            ("decimal too large", dec("1E400"), f64::INFINITY),
            ("decimal too small", dec("-1E-400"), -0.0),
        ];
        for (name, real, expected) in cases {
            assert_eq!(real.to_f64().to_bits(), expected.to_bits(), "{name}: {real:?}");
        }
    }

    #[test]
    fn built_values_write_their_der_form() {
        let cases: &[(&str, Real, &[u8])] = &[
            ("even mantissa folded", bin(false, 12, 0), &[0x80, 0x02, 0x03]),
            ("zero mantissa", bin(true, 0, 7), &[0x43]),
            ("exponent of 4 octets", bin(false, 1, 1 << 24), &[0x83, 0x04, 0x01, 0x00, 0x00, 0x00, 0x01]),
            ("mantissa of 16 octets", bin(true, u128::MAX, 0), &[&[0xc0, 0x00][..], &[0xff; 16]].concat()),
            ("decimal fraction", dec("0.0150E3"), b"\x0315.E+0"),
            ("decimal large", dec("-120E5"), b"\x03-12.E6"),
            ("decimal small", dec("0.007"), b"\x037.E-3"),
        ];
        for (name, real, content) in cases {
            let der = real.to_der_vec().unwrap();
            assert_eq!(der, element(content), "{name}");
            assert_eq!(Real::from_der(&der).unwrap().1, *real, "{name}");
        }
        assert_eq!(Real::binary(false, 2, i64::MAX).err(), Some(Error::InvalidValue));
        for text in ["", "1.5.2", "E5", "1E99999999999999999999", "0x10", "1 "] {
            assert_eq!(Real::decimal(text).err(), Some(Error::InvalidValue), "{text:?}");
        }
        assert_eq!(dec("-0120").decimal_parts(), Some((true, "12", 1)));
        assert_eq!(Real::from(-0.75).binary_parts(), Some((true, 3, -2)));
    }
}
