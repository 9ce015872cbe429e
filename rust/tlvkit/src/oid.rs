use crate::prelude::*;
use core::fmt;
use core::str::FromStr;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, ParseResult, Result};
use crate::primitive::to_der_primitive;
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, FromDer, Tagged, ToStatic};

/// An OBJECT IDENTIFIER, kept as its content octets. Arcs are read as
/// `u128`, which holds every arc in use (UUID arcs included); encodings with
/// larger arcs are rejected.
#[derive(Clone, PartialEq, Eq, PartialOrd, Ord, Hash)]
pub struct Oid<'a> {
    content: Cow<'a, [u8]>,
}

/// Checks the content octets: base-128 subidentifiers without leading zero
/// digits, each fitting `u128`, the last one complete.
#[inline(always)]
pub(crate) fn validate(content: &[u8]) -> Result<()> {
    if content.last().is_none_or(|b| b & 0x80 != 0) {
        return Err(Error::InvalidOid);
    }
    if content.len() <= 18 {
        // Too short for an arc of 19 digits: only a leading zero digit is
        // left to find.
        return if has_leading_zero_digit(content) { Err(Error::InvalidOid) } else { Ok(()) };
    }
    validate_digits(content)
}

/// Whether a subidentifier of `content` (at most 18 octets) starts with the
/// digit 0x80: an octet 0x80 that is first or follows an octet below 0x80.
/// Read as two or three words, one octet a lane, whatever the length: a
/// loop over the octets costs a mispredicted exit per identifier.
#[inline(always)]
fn has_leading_zero_digit(content: &[u8]) -> bool {
    const HIGH: u64 = 0x8080_8080_8080_8080;
    const LOW: u64 = 0x7f7f_7f7f_7f7f_7f7f;
    // The lanes of `w` that start an arc with 0x80; `before` is the high
    // bit of the octet before lane 0, in lane 0's place. Lanes past the
    // content are zero octets, which are not 0x80.
    #[inline(always)]
    fn found(w: u64, before: u64) -> u64 {
        let x = w ^ HIGH;
        // The high bit of each lane where w's octet is 0x80; no lane
        // carries into the next.
        let is_0x80 = !(((x & LOW) + LOW) | x | LOW);
        is_0x80 & !((w & HIGH) << 8 | before)
    }
    // The word of the eight octets at `at` (the content has them), with the
    // high bit of the octet before; overlapping words test some octets
    // twice, with the same octets before them.
    #[inline(always)]
    fn word_at(content: &[u8], at: usize) -> u64 {
        let w = u64::from_le_bytes(content[at..at + 8].try_into().unwrap_or([0; 8]));
        let before = if at == 0 { 0 } else { u64::from(content[at - 1] & 0x80) };
        found(w, before)
    }
    let n = content.len();
    let lanes = match n {
        0 => 0,
        1..=3 => {
            // First, middle and last octet, each in its own lane.
            let w = u64::from(content[0]) | u64::from(content[n / 2]) << (8 * (n / 2)) | u64::from(content[n - 1]) << (8 * (n - 1));
            found(w, 0)
        }
        4..=7 => {
            // Two overlapping halves: shared octets land in the same lanes.
            let half = |at: usize| u64::from(u32::from_le_bytes(content[at..at + 4].try_into().unwrap_or([0; 4])));
            found(half(0) | half(n - 4) << (8 * (n - 4)), 0)
        }
        8..=15 => word_at(content, 0) | word_at(content, n - 8),
        _ => word_at(content, 0) | word_at(content, 8) | word_at(content, n - 8),
    };
    lanes != 0
}

// Digit by digit, with the count that bounds an arc.
#[inline(never)]
fn validate_digits(content: &[u8]) -> Result<()> {
    let mut digits = 0;
    let mut first_digit = 0;
    for &b in content {
        if digits == 0 {
            if b == 0x80 {
                return Err(Error::InvalidOid);
            }
            first_digit = b & 0x7f;
        }
        digits += 1;
        // 19 digits carry 133 bits: they fit when the first digit adds at most 2.
        if digits > 19 || (digits == 19 && first_digit > 3) {
            return Err(Error::InvalidOid);
        }
        if b & 0x80 == 0 {
            digits = 0;
        }
    }
    Ok(())
}

/// Appends `value` in base 128, most significant digit first, in the
/// fewest digits (X.690 8.19.2).
pub(crate) fn push_subidentifier(content: &mut Vec<u8>, value: u128) {
    let digits = ((128 - value.leading_zeros()).div_ceil(7)).max(1);
    for d in (0..digits).rev() {
        let more = if d == 0 { 0 } else { 0x80 };
        content.push(((value >> (7 * d)) & 0x7f) as u8 | more);
    }
}

/// The subidentifiers of validated content.
pub(crate) fn subidentifiers(content: &[u8]) -> impl Iterator<Item = u128> + '_ {
    content
        .split_inclusive(|b| b & 0x80 == 0)
        .map(|digits| digits.iter().fold(0u128, |v, &b| v << 7 | u128::from(b & 0x7f)))
}

/// The dotted form's arcs: digits only, each fitting `u128`.
pub(crate) fn parse_dotted(s: &str) -> Result<Vec<u128>> {
    s.split('.')
        .map(|arc| {
            if arc.is_empty() || !arc.bytes().all(|b| b.is_ascii_digit()) {
                return Err(Error::InvalidOid);
            }
            arc.parse::<u128>().map_err(|_| Error::InvalidOid)
        })
        .collect()
}

impl<'a> Oid<'a> {
    /// An identifier from its content octets.
    pub fn new(content: impl Into<Cow<'a, [u8]>>) -> Result<Self> {
        let content = content.into();
        validate(&content)?;
        Ok(Oid { content })
    }

    /// An identifier from its arcs: at least two, the first 0, 1 or 2, and
    /// the second below 40 unless the first is 2.
    pub fn from_arcs(arcs: &[u128]) -> Result<Oid<'static>> {
        let [first, second, rest @ ..] = arcs else {
            return Err(Error::InvalidOid);
        };
        if *first > 2 || (*first < 2 && *second >= 40) {
            return Err(Error::InvalidOid);
        }
        let head = (first * 40).checked_add(*second).ok_or(Error::InvalidOid)?;
        let mut content = Vec::new();
        for arc in core::iter::once(head).chain(rest.iter().copied()) {
            push_subidentifier(&mut content, arc);
        }
        Ok(Oid { content: Cow::Owned(content) })
    }

    /// The content octets.
    pub fn as_bytes(&self) -> &[u8] {
        &self.content
    }

    /// Content octets known to be valid: subidentifiers joined end to end.
    pub(crate) fn from_valid(content: Vec<u8>) -> Oid<'static> {
        Oid { content: Cow::Owned(content) }
    }

    /// The arcs, the first two split out of the first subidentifier.
    pub fn arcs(&self) -> impl Iterator<Item = u128> + '_ {
        let mut subids = subidentifiers(&self.content);
        let head = subids.next().unwrap_or(0);
        let (first, second) = match head {
            0..=39 => (0, head),
            40..=79 => (1, head - 40),
            _ => (2, head - 80),
        };
        [first, second].into_iter().chain(subids)
    }
}

impl fmt::Display for Oid<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        for (i, arc) in self.arcs().enumerate() {
            if i > 0 {
                f.write_str(".")?;
            }
            write!(f, "{arc}")?;
        }
        Ok(())
    }
}

impl fmt::Debug for Oid<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "Oid({self})")
    }
}

/// Parses the dotted form, such as "1.2.840.113549".
impl FromStr for Oid<'static> {
    type Err = Error;

    fn from_str(s: &str) -> Result<Self> {
        Oid::from_arcs(&parse_dotted(s)?)
    }
}

impl Tagged for Oid<'_> {
    const TAG: Tag = Tag::Oid;
}

impl<'a> TryFrom<Any<'a>> for Oid<'a> {
    type Error = Error;

    #[inline]
    fn try_from(any: Any<'a>) -> Result<Self> {
        expect_universal(&any, Tag::Oid)?;
        Oid::new(any.data)
    }
}

/// The encoding of an identifier is unique already; DER adds only the
/// header rules.
impl CheckDerConstraints for Oid<'_> {
    fn check_constraints(any: &Any) -> Result<()> {
        validate(der_primitive_content(any, Tag::Oid)?)
    }
}

#[cfg(feature = "std")]
impl PrimitiveContent for Oid<'_> {
    fn content_len(&self) -> Result<usize> {
        Ok(self.content.len())
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, &self.content)
    }
}

// The DER check and the conversion would each validate the content.
impl<'a> FromDer<'a> for Oid<'a> {
    #[inline(always)]
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_der(bytes)?;
        validate(der_primitive_content(&any, Tag::Oid)?)?;
        // A tagged element passes the check above, not the conversion.
        expect_universal(&any, Tag::Oid)?;
        Ok((rem, Oid { content: Cow::Borrowed(any.data) }))
    }
}

to_der_primitive!('a: Oid<'a>);

impl ToStatic for Oid<'_> {
    type Owned = Oid<'static>;

    fn to_static(&self) -> Oid<'static> {
        Oid { content: Cow::Owned(self.content.to_vec()) }
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    #[test]
    fn dotted_form_round_trips_through_der() {
        let cases: &[(&str, &[u8])] = &[
            ("1.2.840.113549.1.1.11", &[0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x0b]),
            ("2.5.4.3", &[0x55, 0x04, 0x03]),
            ("1.2.16384", &[0x2a, 0x81, 0x80, 0x00]),
            ("0.0", &[0x00]),
            ("2.999.3", &[0x88, 0x37, 0x03]),
            ("1.39", &[0x4f]),
            (
                "2.25.329800735698586629295641978511506172918",
                &[
                    0x69, 0x83, 0xf0, 0x9d, 0xa7, 0xeb, 0xcf, 0xde, 0xe0, 0xc7, 0xa1, 0xa7, 0xb2, 0xc0, 0x94, 0x8c,
                    0xc8, 0xf9, 0xd7, 0x76,
                ],
            ),
        ];
        for (text, content) in cases {
            let oid: Oid = text.parse().unwrap();
            assert_eq!(oid.as_bytes(), *content, "{text}");
            assert_eq!(oid.to_string(), *text);
            let bytes = oid.to_der_vec().unwrap();
            assert_eq!(&bytes[2..], *content);
            assert_eq!(Oid::from_der(&bytes).unwrap().1, oid, "{text}");
            assert_eq!(Oid::from_ber(&bytes).unwrap().1.to_static(), oid);
        }
    }

    #[test]
    fn malformed_identifiers_are_rejected() {
        let contents: &[(&str, &[u8])] = &[
            ("empty", &[]),
            ("cut off", &[0x2a, 0x86]),
            ("leading zero digit", &[0x2a, 0x80, 0x01]),
            ("leading zero digit first", &[0x80, 0x01]),
            (
                "arc past u128",
                &[
                    0x2a, 0x84, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                    0x80, 0x80, 0x80, 0x00,
                ],
            ),
        ];
        for (name, content) in contents {
            assert_eq!(Oid::new(*content).err(), Some(Error::InvalidOid), "{name}");
        }
        let widest = [
            0x2a, 0x83, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
            0x80, 0x00,
        ];
        assert_eq!(Oid::new(&widest[..]).unwrap().arcs().last(), Some(3 << 126));
        for text in ["", "1", "3.1", "1.40", "1..2", "1.2.", "1.-2", "1.+2", "1.2.x"] {
            assert_eq!(text.parse::<Oid>().err(), Some(Error::InvalidOid), "{text:?}");
        }
    }

    #[test]
    fn leading_zero_digits_found_in_every_lane() {
        // Octet by octet, as the word-wise scan must agree.
        fn reference(content: &[u8]) -> bool {
            let mut arc_starts = true;
            for &b in content {
                if arc_starts && b == 0x80 {
                    return true;
                }
                arc_starts = b < 0x80;
            }
            false
        }
        // Octets on both sides of the two boundaries the scan tests, at
        // every position of every length the short path takes.
        let octets = [0x00, 0x01, 0x7f, 0x80, 0x81, 0xff];
        let mut state = 0x2545_f491u32;
        for len in 0..=18 {
            for _ in 0..4000 {
                let content: Vec<u8> = (0..len)
                    .map(|_| {
                        state = state.wrapping_mul(1_103_515_245).wrapping_add(12_345);
                        octets[(state >> 16) as usize % octets.len()]
                    })
                    .collect();
                assert_eq!(has_leading_zero_digit(&content), reference(&content), "{content:02x?}");
            }
        }
    }

    #[test]
    fn der_parsing_fails_as_the_check_then_the_conversion() {
        // Each failing input breaks one rule, the last ones two at once.
        let cases: &[(&str, &[u8])] = &[
            ("valid", &[0x06, 0x03, 0x55, 0x04, 0x03]),
            ("bad content", &[0x06, 0x02, 0x2a, 0x86]),
            ("long-form length", &[0x06, 0x81, 0x01, 0x00]),
            ("constructed", &[0x26, 0x03, 0x06, 0x01, 0x00]),
            ("another universal tag", &[0x04, 0x01, 0x00]),
            ("implicitly tagged", &[0x80, 0x01, 0x00]),
            ("implicitly tagged, bad content", &[0x80, 0x01, 0x80]),
            ("explicitly tagged", &[0xa0, 0x03, 0x06, 0x01, 0x00]),
            ("explicitly tagged, bad content", &[0xa0, 0x03, 0x06, 0x01, 0x80]),
        ];
        for (name, bytes) in cases {
            let stepwise = Any::from_der(bytes).map_err(Error::from).and_then(|(rem, any)| {
                Oid::check_constraints(&any)?;
                Ok((rem, Oid::try_from(any)?))
            });
            assert_eq!(Oid::from_der(bytes).map_err(Error::from), stepwise, "{name}");
        }
    }
}
