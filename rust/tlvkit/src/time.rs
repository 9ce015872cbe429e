//! UTCTime and GeneralizedTime.
//!
//! BER reads every form X.680 allows except fractions of hours or minutes
//! and fractions of more than [`Fraction::MAX_DIGITS`] digits. DER (X.690
//! 11.7, 11.8) wants seconds, "Z", and for GeneralizedTime a "." fraction
//! without trailing zeros; UTCTime has no fraction. Only UTC times can be
//! encoded; there is no zone arithmetic.

use core::ops::Deref;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, Any};
use crate::constructed::string_content;
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{DerConstraint, Error, ParseResult, Result};
#[cfg(feature = "std")]
use crate::prelude::*;
use crate::primitive::{to_der_primitive, to_static_by_clone};
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, FromDer, Tagged};

/// Which time a `DateTime` is written in.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub enum TimeZone {
    /// "Z": UTC.
    Utc,
    /// Minutes east of UTC.
    Offset(i16),
    /// No zone given (GeneralizedTime only).
    Local,
}

/// A decimal fraction of a second, `numerator / 10^digits`, kept without
/// trailing zeros: ".5" and ".500" are one value, which DER writes ".5".
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq, PartialOrd, Ord, Hash)]
pub struct Fraction {
    numerator: u128,
    digits: u8,
}

impl Fraction {
    /// No fraction.
    pub const ZERO: Fraction = Fraction { numerator: 0, digits: 0 };
    /// The most digits a fraction holds (every one fits a `u128`).
    pub const MAX_DIGITS: usize = 38;

    /// `numerator / 10^digits`; fails with `InvalidDateTime` when that is
    /// not below one second or `digits` passes [`Fraction::MAX_DIGITS`].
    pub fn new(numerator: u128, digits: u8) -> Result<Fraction> {
        if usize::from(digits) > Fraction::MAX_DIGITS || numerator >= 10u128.pow(u32::from(digits)) {
            return Err(Error::InvalidDateTime);
        }
        let (mut numerator, mut digits) = (numerator, digits);
        if numerator == 0 {
            return Ok(Fraction::ZERO);
        }
        while numerator % 10 == 0 {
            numerator /= 10;
            digits -= 1;
        }
        Ok(Fraction { numerator, digits })
    }

    /// The fraction of `digits`, the text after the decimal mark ("25" is
    /// a quarter second).
    pub fn from_digits(digits: &str) -> Result<Fraction> {
        if digits.len() > Fraction::MAX_DIGITS || !digits.bytes().all(|b| b.is_ascii_digit()) {
            return Err(Error::InvalidDateTime);
        }
        let numerator = digits.bytes().fold(0u128, |v, b| v * 10 + u128::from(b - b'0'));
        Fraction::new(numerator, digits.len() as u8)
    }

    /// `nanos` billionths of a second (below 10^9).
    pub fn from_nanos(nanos: u32) -> Result<Fraction> {
        Fraction::new(u128::from(nanos), 9)
    }

    /// The numerator over `10^digits()`.
    pub fn numerator(&self) -> u128 {
        self.numerator
    }

    /// The number of digits, the last one not 0; 0 for no fraction.
    pub fn digits(&self) -> u8 {
        self.digits
    }

    /// The whole nanoseconds in the fraction, finer digits dropped.
    pub fn nanos(&self) -> u32 {
        let n = if self.digits <= 9 {
            self.numerator * 10u128.pow(9 - u32::from(self.digits))
        } else {
            self.numerator / 10u128.pow(u32::from(self.digits) - 9)
        };
        n as u32
    }
}

/// The digits after the decimal mark, as DER writes them.
impl core::fmt::Display for Fraction {
    fn fmt(&self, f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
        if self.digits == 0 {
            return Ok(());
        }
        write!(f, "{:0width$}", self.numerator, width = usize::from(self.digits))
    }
}

/// A calendar date and time of day.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub struct DateTime {
    /// The year, four digits.
    pub year: u16,
    /// 1 to 12.
    pub month: u8,
    /// 1 to 31.
    pub day: u8,
    /// 0 to 23.
    pub hour: u8,
    /// 0 to 59.
    pub minute: u8,
    /// Up to 60, for a leap second.
    pub second: u8,
    /// The fraction of the second.
    pub fraction: Fraction,
    /// The zone the time is written in.
    pub zone: TimeZone,
}

#[inline]
fn days_in_month(year: u16, month: u8) -> u8 {
    const DAYS: [u8; 12] = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
    if month == 2 {
        let leap = year.is_multiple_of(4) && (!year.is_multiple_of(100) || year.is_multiple_of(400));
        return if leap { 29 } else { 28 };
    }
    DAYS.get(usize::from(month).wrapping_sub(1)).copied().unwrap_or(31)
}

impl DateTime {
    /// A UTC time, checked.
    pub fn new(year: u16, month: u8, day: u8, hour: u8, minute: u8, second: u8) -> Result<DateTime> {
        let t = DateTime { year, month, day, hour, minute, second, fraction: Fraction::ZERO, zone: TimeZone::Utc };
        t.validate()?;
        Ok(t)
    }

    /// The same time with `fraction` of a second: GeneralizedTime writes
    /// it, UTCTime has no fraction and refuses to encode one.
    pub fn with_fraction(self, fraction: Fraction) -> DateTime {
        DateTime { fraction, ..self }
    }

    /// Fails with `InvalidDateTime` for a field out of its range.
    #[inline]
    pub fn validate(&self) -> Result<()> {
        let offset_ok = match self.zone {
            TimeZone::Offset(m) => m.unsigned_abs() < 24 * 60,
            _ => true,
        };
        let ok = (1..=12).contains(&self.month)
            && self.day >= 1
            && self.day <= days_in_month(self.year, self.month)
            && self.hour < 24
            && self.minute < 60
            && self.second <= 60
            && offset_ok;
        if ok {
            Ok(())
        } else {
            Err(Error::InvalidDateTime)
        }
    }
}

struct Cursor<'a> {
    s: &'a [u8],
    pos: usize,
}

impl Cursor<'_> {
    fn number(&mut self, digits: usize) -> Result<u32> {
        let text = self.s.get(self.pos..self.pos + digits).ok_or(Error::InvalidDateTime)?;
        if !text.iter().all(u8::is_ascii_digit) {
            return Err(Error::InvalidDateTime);
        }
        self.pos += digits;
        Ok(text.iter().fold(0, |v, &b| v * 10 + u32::from(b - b'0')))
    }

    fn two(&mut self) -> Result<u8> {
        self.number(2).map(|v| v as u8)
    }

    fn peek(&self) -> Option<u8> {
        self.s.get(self.pos).copied()
    }

    fn digit_next(&self) -> bool {
        self.peek().is_some_and(|b| b.is_ascii_digit())
    }

    /// A zone designator and the end of the text. `minutes_required` is
    /// UTCTime's "+hhmm"; GeneralizedTime also allows "+hh".
    fn zone(&mut self, local_allowed: bool, minutes_required: bool) -> Result<TimeZone> {
        let zone = match self.peek() {
            None if local_allowed => TimeZone::Local,
            Some(b'Z') => {
                self.pos += 1;
                TimeZone::Utc
            }
            Some(sign @ (b'+' | b'-')) => {
                self.pos += 1;
                let hours = i16::from(self.two()?);
                let minutes = if minutes_required || self.digit_next() { i16::from(self.two()?) } else { 0 };
                if hours > 23 || minutes > 59 {
                    return Err(Error::InvalidDateTime);
                }
                let total = hours * 60 + minutes;
                TimeZone::Offset(if sign == b'-' { -total } else { total })
            }
            _ => return Err(Error::InvalidDateTime),
        };
        if self.pos != self.s.len() {
            return Err(Error::InvalidDateTime);
        }
        Ok(zone)
    }
}

/// Two-digit fields `YY MM DD HH MM SS` of a text that is exactly those
/// twelve digits and `Z` after `prefix` more digits: the form DER requires,
/// and nearly every time met, read without the cursor.
#[inline]
fn canonical_fields(s: &[u8], prefix: usize) -> Option<[u8; 6]> {
    let (head, rest) = s.split_at_checked(prefix)?;
    let &[ref twelve @ .., b'Z'] = rest else {
        return None;
    };
    let twelve: &[u8; 12] = twelve.try_into().ok()?;
    if !head.iter().all(u8::is_ascii_digit) {
        return None;
    }
    // Eight digits and four, one octet a lane: ASCII digits are 0x30 to
    // 0x39, so the high nibble is 3 and adding 6 keeps it 3.
    let (a, b) = twelve.split_at(8);
    let a = u64::from_le_bytes(a.try_into().ok()?);
    let b = u64::from(u32::from_le_bytes(b.try_into().ok()?)) | 0x3030_3030_0000_0000;
    const HIGH: u64 = 0xf0f0_f0f0_f0f0_f0f0;
    const THREES: u64 = 0x3030_3030_3030_3030;
    const SIXES: u64 = 0x0606_0606_0606_0606;
    let digits = |w: u64| w & HIGH == THREES && (w + SIXES) & HIGH == THREES;
    if !(digits(a) && digits(b)) {
        return None;
    }
    // Each 16-bit lane's low octet becomes first digit * 10 + second; no
    // lane carries into the next (at most 99).
    let pairs = |w: u64| {
        let d = w & 0x0f0f_0f0f_0f0f_0f0f;
        d * 10 + (d >> 8)
    };
    let (a, b) = (pairs(a), pairs(b));
    Some([a as u8, (a >> 16) as u8, (a >> 32) as u8, (a >> 48) as u8, b as u8, (b >> 16) as u8])
}

/// The time, and whether the text is the one DER allows.
#[inline]
fn parse_utc_time(s: &[u8]) -> Result<(DateTime, bool)> {
    if let Some([yy, month, day, hour, minute, second]) = canonical_fields(s, 0) {
        let year = if yy >= 50 { 1900 } else { 2000 } + u16::from(yy);
        let t = DateTime { year, month, day, hour, minute, second, fraction: Fraction::ZERO, zone: TimeZone::Utc };
        t.validate()?;
        return Ok((t, true));
    }
    parse_utc_time_general(s)
}

#[inline(never)]
fn parse_utc_time_general(s: &[u8]) -> Result<(DateTime, bool)> {
    let mut c = Cursor { s, pos: 0 };
    let yy = c.two()?;
    // Two-digit years: 50 to 99 are 19xx, 00 to 49 are 20xx.
    let year = if yy >= 50 { 1900 } else { 2000 } + u16::from(yy);
    let (month, day, hour, minute) = (c.two()?, c.two()?, c.two()?, c.two()?);
    let has_seconds = c.digit_next();
    let second = if has_seconds { c.two()? } else { 0 };
    let zone = c.zone(false, true)?;
    let t = DateTime { year, month, day, hour, minute, second, fraction: Fraction::ZERO, zone };
    t.validate()?;
    Ok((t, has_seconds && zone == TimeZone::Utc))
}

#[inline]
fn parse_generalized_time(s: &[u8]) -> Result<(DateTime, bool)> {
    if let Some([yy, month, day, hour, minute, second]) = canonical_fields(s, 2) {
        let century = u16::from((s[0] - b'0') * 10 + (s[1] - b'0'));
        let year = century * 100 + u16::from(yy);
        let t = DateTime { year, month, day, hour, minute, second, fraction: Fraction::ZERO, zone: TimeZone::Utc };
        t.validate()?;
        return Ok((t, true));
    }
    parse_generalized_time_general(s)
}

#[inline(never)]
fn parse_generalized_time_general(s: &[u8]) -> Result<(DateTime, bool)> {
    let mut c = Cursor { s, pos: 0 };
    let year = c.number(4)? as u16;
    let (month, day, hour) = (c.two()?, c.two()?, c.two()?);
    let has_minutes = c.digit_next();
    let minute = if has_minutes { c.two()? } else { 0 };
    let has_seconds = has_minutes && c.digit_next();
    let second = if has_seconds { c.two()? } else { 0 };
    let mut canonical_fraction = true;
    let mut fraction = Fraction::ZERO;
    if let Some(sep @ (b'.' | b',')) = c.peek() {
        if !has_seconds {
            return Err(Error::InvalidDateTime);
        }
        c.pos += 1;
        let start = c.pos;
        while c.digit_next() {
            c.pos += 1;
        }
        let digits = &s[start..c.pos];
        if digits.is_empty() || digits.len() > Fraction::MAX_DIGITS {
            return Err(Error::InvalidDateTime);
        }
        let value = digits.iter().fold(0u128, |v, &b| v * 10 + u128::from(b - b'0'));
        fraction = Fraction::new(value, digits.len() as u8)?;
        canonical_fraction = sep == b'.' && digits.last() != Some(&b'0');
    }
    let zone = c.zone(true, false)?;
    let t = DateTime { year, month, day, hour, minute, second, fraction, zone };
    t.validate()?;
    Ok((t, has_seconds && canonical_fraction && zone == TimeZone::Utc))
}

/// UTCTime: years 1950 to 2049, whole seconds.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub struct UtcTime(pub DateTime);

/// GeneralizedTime: four-digit years, fractions of a second.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub struct GeneralizedTime(pub DateTime);

impl Deref for UtcTime {
    type Target = DateTime;

    fn deref(&self) -> &DateTime {
        &self.0
    }
}

impl Deref for GeneralizedTime {
    type Target = DateTime;

    fn deref(&self) -> &DateTime {
        &self.0
    }
}

#[cfg(feature = "std")]
fn push_two(out: &mut Vec<u8>, v: u8) {
    out.extend_from_slice(&[b'0' + v / 10, b'0' + v % 10]);
}

#[cfg(feature = "std")]
fn der_fields(t: &DateTime) -> Result<()> {
    t.validate()?;
    if t.zone != TimeZone::Utc {
        return Err(Error::InvalidDateTime);
    }
    Ok(())
}

#[cfg(feature = "std")]
impl UtcTime {
    fn der_content(&self) -> Result<Vec<u8>> {
        let t = &self.0;
        der_fields(t)?;
        if !(1950..=2049).contains(&t.year) || t.fraction != Fraction::ZERO {
            return Err(Error::InvalidDateTime);
        }
        let mut out = Vec::with_capacity(13);
        for v in [(t.year % 100) as u8, t.month, t.day, t.hour, t.minute, t.second] {
            push_two(&mut out, v);
        }
        out.push(b'Z');
        Ok(out)
    }
}

#[cfg(feature = "std")]
impl GeneralizedTime {
    fn der_content(&self) -> Result<Vec<u8>> {
        let t = &self.0;
        der_fields(t)?;
        if t.year > 9999 {
            return Err(Error::InvalidDateTime);
        }
        let mut out = Vec::with_capacity(24);
        push_two(&mut out, (t.year / 100) as u8);
        for v in [(t.year % 100) as u8, t.month, t.day, t.hour, t.minute, t.second] {
            push_two(&mut out, v);
        }
        if t.fraction != Fraction::ZERO {
            out.push(b'.');
            out.extend_from_slice(t.fraction.to_string().as_bytes());
        }
        out.push(b'Z');
        Ok(out)
    }
}

macro_rules! time_type {
    ($t:ident, $tag:expr, $parse:ident) => {
        impl Tagged for $t {
            const TAG: Tag = $tag;
        }

        impl TryFrom<Any<'_>> for $t {
            type Error = Error;

            fn try_from(any: Any<'_>) -> Result<$t> {
                // Both are VisibleStrings underneath, so BER may segment them.
                $parse(&string_content(&any, $tag)?).map(|(t, _)| $t(t))
            }
        }

        impl CheckDerConstraints for $t {
            fn check_constraints(any: &Any) -> Result<()> {
                match $parse(der_primitive_content(any, $tag)?)? {
                    (_, true) => Ok(()),
                    (_, false) => Err(Error::DerConstraintFailed(DerConstraint::NonCanonicalTime)),
                }
            }
        }

        #[cfg(feature = "std")]
        impl PrimitiveContent for $t {
            fn content_len(&self) -> Result<usize> {
                self.der_content().map(|c| c.len())
            }

            fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
                write_all(writer, &self.der_content()?)
            }
        }

        // The DER check and the conversion in one parse: the check's
        // content and the conversion's are the same octets once the check
        // has passed (primitive, the type's own tag or an implicit one).
        impl<'a> FromDer<'a> for $t {
            #[inline]
            fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
                let (rem, any) = Any::from_der(bytes)?;
                let (t, canonical) = $parse(der_primitive_content(&any, $tag)?)?;
                if !canonical {
                    return Err(::nom::Err::Error(Error::DerConstraintFailed(DerConstraint::NonCanonicalTime)));
                }
                // A tagged element passes the check, not the conversion.
                any.tag().assert_eq($tag)?;
                Ok((rem, $t(t)))
            }
        }

        to_der_primitive!('a: $t);
        to_static_by_clone!($t);
    };
}

time_type!(UtcTime, Tag::UtcTime, parse_utc_time);
time_type!(GeneralizedTime, Tag::GeneralizedTime, parse_generalized_time);
to_static_by_clone!(DateTime, TimeZone, Fraction);

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    fn element(tag: u8, text: &str) -> Vec<u8> {
        let mut bytes = vec![tag, text.len() as u8];
        bytes.extend_from_slice(text.as_bytes());
        bytes
    }

    fn at(year: u16, month: u8, day: u8, hour: u8, minute: u8, second: u8, zone: TimeZone) -> DateTime {
        DateTime { year, month, day, hour, minute, second, fraction: Fraction::ZERO, zone }
    }

    #[test]
    fn canonical_texts_read_as_the_general_parser_reads_them() {
        // Each text, and each with every octet replaced by one of a few others.
        let texts = ["491231235959Z", "500101000000Z", "240229120000Z", "19991231235960Z", "20230229000000Z"];
        let replacements = b"0129:/Z+.";
        for text in texts {
            let mut inputs = vec![text.as_bytes().to_vec(), text.as_bytes()[..text.len() - 1].to_vec()];
            for i in 0..text.len() {
                for &r in replacements {
                    let mut input = text.as_bytes().to_vec();
                    input[i] = r;
                    inputs.push(input);
                }
            }
            for input in &inputs {
                let shown = String::from_utf8_lossy(input);
                assert_eq!(parse_utc_time(input), parse_utc_time_general(input), "UTCTime {shown}");
                assert_eq!(
                    parse_generalized_time(input),
                    parse_generalized_time_general(input),
                    "GeneralizedTime {shown}"
                );
            }
        }
    }

    #[test]
    fn utc_time_forms() {
        let non_canonical = Err(Error::DerConstraintFailed(DerConstraint::NonCanonicalTime));
        let cases: &[(&str, Result<DateTime>, Result<()>)] = &[
            ("491231235959Z", Ok(at(2049, 12, 31, 23, 59, 59, TimeZone::Utc)), Ok(())),
            ("500101000000Z", Ok(at(1950, 1, 1, 0, 0, 0, TimeZone::Utc)), Ok(())),
            ("0402291200Z", Ok(at(2004, 2, 29, 12, 0, 0, TimeZone::Utc)), non_canonical.clone()),
            ("040229120000+0130", Ok(at(2004, 2, 29, 12, 0, 0, TimeZone::Offset(90))), non_canonical.clone()),
            ("040229120000-0000", Ok(at(2004, 2, 29, 12, 0, 0, TimeZone::Offset(0))), non_canonical),
            ("030229120000Z", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("041301000000Z", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("040101240000Z", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("040101000000", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("040101000000+01", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("040101000000Zx", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("04010100000Z", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
        ];
        for (text, ber, der) in cases {
            let bytes = element(0x17, text);
            assert_eq!(&UtcTime::from_ber(&bytes).map(|r| r.1 .0).map_err(Error::from), ber, "BER {text}");
            assert_eq!(&UtcTime::from_der(&bytes).map(|_| ()).map_err(Error::from), der, "DER {text}");
        }
    }

    #[test]
    fn generalized_time_forms() {
        let non_canonical = Err(Error::DerConstraintFailed(DerConstraint::NonCanonicalTime));
        let with_ns = |ns| at(2024, 5, 6, 7, 8, 9, TimeZone::Utc).with_fraction(Fraction::from_nanos(ns).unwrap());
        let with_digits = |d| at(2024, 5, 6, 7, 8, 9, TimeZone::Utc).with_fraction(Fraction::from_digits(d).unwrap());
        let cases: &[(&str, Result<DateTime>, Result<()>)] = &[
            ("20240506070809Z", Ok(with_ns(0)), Ok(())),
            ("20240506070809.5Z", Ok(with_ns(500_000_000)), Ok(())),
            ("20240506070809.123456789Z", Ok(with_ns(123_456_789)), Ok(())),
            ("20240506070809.50Z", Ok(with_ns(500_000_000)), non_canonical.clone()),
            ("20240506070809,5Z", Ok(with_ns(500_000_000)), non_canonical.clone()),
            ("2024050607Z", Ok(at(2024, 5, 6, 7, 0, 0, TimeZone::Utc)), non_canonical.clone()),
            ("20240506070809", Ok(at(2024, 5, 6, 7, 8, 9, TimeZone::Local)), non_canonical.clone()),
            ("20240506070809-05", Ok(at(2024, 5, 6, 7, 8, 9, TimeZone::Offset(-300))), non_canonical),
            ("20240506070809.Z", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("202405060708.5Z", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
            ("20240506070809.1234567891Z", Ok(with_digits("1234567891")), Ok(())),
            (
                "20240506070809.12345678901234567890123456789012345678Z",
                Ok(with_digits("12345678901234567890123456789012345678")),
                Ok(()),
            ),
            (
                "20240506070809.123456789012345678901234567890123456789Z",
                Err(Error::InvalidDateTime),
                Err(Error::InvalidDateTime),
            ),
            ("20000229000000Z", Ok(at(2000, 2, 29, 0, 0, 0, TimeZone::Utc)), Ok(())),
            ("21000229000000Z", Err(Error::InvalidDateTime), Err(Error::InvalidDateTime)),
        ];
        for (text, ber, der) in cases {
            let bytes = element(0x18, text);
            assert_eq!(&GeneralizedTime::from_ber(&bytes).map(|r| r.1 .0).map_err(Error::from), ber, "BER {text}");
            assert_eq!(&GeneralizedTime::from_der(&bytes).map(|_| ()).map_err(Error::from), der, "DER {text}");
        }
    }

    #[test]
    fn der_parsing_fails_as_the_check_then_the_conversion() {
        // Each failing input breaks one rule, some two at once.
        let tagged = |tag: u8, inner: &[u8]| {
            let mut bytes = vec![tag, inner.len() as u8];
            bytes.extend_from_slice(inner);
            bytes
        };
        let utc = element(0x17, "240506070809Z");
        let generalized = element(0x18, "20240506070809.5Z");
        let cases: Vec<(&str, Vec<u8>)> = vec![
            ("UTCTime", utc.clone()),
            ("GeneralizedTime", generalized.clone()),
            ("UTCTime without seconds", element(0x17, "2405060708Z")),
            ("GeneralizedTime with a comma", element(0x18, "20240506070809,5Z")),
            ("no such day", element(0x17, "240231070809Z")),
            ("not a time", element(0x18, "2024050607080xZ")),
            ("long-form length", [&[0x17, 0x81, 0x0d][..], &utc[2..]].concat()),
            ("constructed", tagged(0x37, &utc)),
            ("another universal tag", tagged(0x04, &utc[2..])),
            ("implicitly tagged", tagged(0x80, &utc[2..])),
            ("implicitly tagged, not canonical", tagged(0x80, &element(0x17, "2405060708Z")[2..])),
            ("implicitly tagged, constructed", tagged(0xa0, &utc)),
            ("explicitly tagged", tagged(0xa0, &generalized)),
            ("explicitly tagged, not canonical", tagged(0xa0, &element(0x18, "202405060708Z"))),
            ("empty", vec![0x17, 0x00]),
            ("cut off", utc[..8].to_vec()),
        ];
        fn stepwise<'a, T: TryFrom<Any<'a>, Error = Error> + CheckDerConstraints>(bytes: &'a [u8]) -> Result<T> {
            let (_, any) = Any::from_der(bytes).map_err(Error::from)?;
            T::check_constraints(&any)?;
            T::try_from(any)
        }
        for (name, bytes) in &cases {
            let one_pass = |r: crate::error::ParseResult<'_, UtcTime>| r.map(|(_, t)| t).map_err(Error::from);
            assert_eq!(one_pass(UtcTime::from_der(bytes)), stepwise::<UtcTime>(bytes), "UTCTime: {name}");
            let one_pass = |r: crate::error::ParseResult<'_, GeneralizedTime>| r.map(|(_, t)| t).map_err(Error::from);
            assert_eq!(
                one_pass(GeneralizedTime::from_der(bytes)),
                stepwise::<GeneralizedTime>(bytes),
                "GeneralizedTime: {name}"
            );
        }
    }

    #[test]
    fn fractions_write_their_digits_without_trailing_zeros() {
        let t = DateTime::new(2026, 12, 30, 3, 50, 0).unwrap();
        let cases: &[(&str, Result<Fraction>, &str)] = &[
            ("none", Ok(Fraction::ZERO), "20261230035000Z"),
            ("tenths", Fraction::from_digits("5"), "20261230035000.5Z"),
            ("trailing zeros dropped", Fraction::from_digits("1230"), "20261230035000.123Z"),
            ("leading zeros kept", Fraction::new(5, 3), "20261230035000.005Z"),
            ("nanoseconds", Fraction::from_nanos(1), "20261230035000.000000001Z"),
            ("past nanoseconds", Fraction::from_digits("0000000000001"), "20261230035000.0000000000001Z"),
            ("all zeros", Fraction::from_digits("000"), "20261230035000Z"),
        ];
        for (name, fraction, text) in cases {
            let g = GeneralizedTime(t.with_fraction(fraction.clone().unwrap()));
            let der = g.to_der_vec().unwrap();
            assert_eq!(der, element(0x18, text), "{name}");
            assert_eq!(GeneralizedTime::from_der(&der).unwrap().1, g, "{name}");
            if g.fraction != Fraction::ZERO {
                // UTCTime has no fraction to write.
                assert_eq!(UtcTime(g.0).to_der_vec().map_err(|_| ()), Err(()), "{name}");
            }
        }
        assert_eq!(Fraction::from_digits("25").unwrap(), Fraction::from_nanos(250_000_000).unwrap());
        assert_eq!(
            (Fraction::from_digits("0012").unwrap().nanos(), Fraction::from_digits("1234567891").unwrap().nanos()),
            (1_200_000, 123_456_789)
        );
        for bad in [
            Fraction::new(10, 1),
            Fraction::new(1, 39),
            Fraction::from_nanos(1_000_000_000),
            Fraction::from_digits("1a"),
            Fraction::from_digits(&"1".repeat(39)),
        ] {
            assert_eq!(bad, Err(Error::InvalidDateTime));
        }
    }

    #[test]
    fn constructed_times_are_ber_only() {
        let segmented = [
            0x37, 0x11, 0x04, 0x06, b'2', b'4', b'0', b'5', b'0', b'6', 0x04, 0x07, b'0', b'7', b'0', b'8', b'0', b'9',
            b'Z',
        ];
        let (_, t) = UtcTime::from_ber(&segmented).unwrap();
        assert_eq!(t.0, at(2024, 5, 6, 7, 8, 9, TimeZone::Utc));
        assert_eq!(
            UtcTime::from_der(&segmented).map_err(Error::from).err(),
            Some(Error::DerConstraintFailed(DerConstraint::ConstructedString))
        );
    }

    #[test]
    fn encoding_writes_the_der_form() {
        let t = DateTime::new(2024, 5, 6, 7, 8, 9).unwrap();
        assert_eq!(UtcTime(t).to_der_vec().unwrap(), element(0x17, "240506070809Z"));
        let g = GeneralizedTime(t.with_fraction(Fraction::from_nanos(250_000_000).unwrap()));
        assert_eq!(g.to_der_vec().unwrap(), element(0x18, "20240506070809.25Z"));
        assert_eq!(GeneralizedTime::from_der(&g.to_der_vec().unwrap()).unwrap().1, g);
        assert_eq!(g.year, 2024);
        let cases = [
            UtcTime(DateTime { year: 2050, ..t }),
            UtcTime(DateTime { zone: TimeZone::Offset(60), ..t }),
            UtcTime(t.with_fraction(Fraction::from_nanos(1).unwrap())),
            UtcTime(DateTime { month: 13, ..t }),
        ];
        for bad in cases {
            assert!(bad.to_der_vec().is_err(), "{bad:?}");
            assert_eq!(bad.to_der_len(), Err(Error::InvalidDateTime), "{bad:?}");
        }
        assert!(GeneralizedTime(DateTime { zone: TimeZone::Local, ..t }).to_der_vec().is_err());
    }
}
