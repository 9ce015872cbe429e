#[cfg(feature = "std")]
use std::io::Write;

#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{fail, incomplete, DerConstraint, Error, ParseResult, Result};
use core::fmt;

use crate::tag::{Class, Tag};

/// The length of an element's content.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Length {
    /// The number of content octets.
    Definite(usize),
    /// BER only: the content ends with an end-of-contents marker.
    Indefinite,
}

impl Length {
    /// Whether the length is a number of octets.
    pub fn is_definite(&self) -> bool {
        matches!(self, Length::Definite(_))
    }

    /// The definite length, or an error for an indefinite one.
    pub fn definite(&self) -> Result<usize> {
        match *self {
            Length::Definite(n) => Ok(n),
            Length::Indefinite => Err(Error::IndefiniteLengthUnexpected),
        }
    }

    /// The number of length octets in DER (1 for the short form).
    pub fn to_der_len(&self) -> Result<usize> {
        match *self {
            Length::Definite(n) if n < 0x80 => Ok(1),
            Length::Definite(n) => Ok(1 + be_byte_count(n)),
            Length::Indefinite => Err(Error::DerConstraintFailed(DerConstraint::IndefiniteLength)),
        }
    }
}

/// Identifier and length octets of an element.
#[derive(Clone, Copy)]
pub struct Header {
    // Two words, so that a header moves in registers: headers are copied
    // with every element decoded. `flags` holds the class and the form
    // where the identifier octet has them (so the common header takes them
    // with one mask) and the two facts about the length octets (see the
    // constants below); `len` is the definite length, 0 when indefinite.
    number: u32,
    flags: u32,
    len: usize,
}

const CLASS_SHIFT: u32 = 6;
const CLASS_MASK: u32 = 0b11 << CLASS_SHIFT;
const CONSTRUCTED: u32 = 1 << 5;
// Set when BER parsing met a long-form or zero-padded length; kept so that a
// DER check of an element parsed with BER can still reject it.
const NON_MINIMAL_LENGTH: u32 = 1 << 8;
const INDEFINITE: u32 = 1 << 9;

impl Header {
    #[inline(always)]
    const fn pack(number: u32, class: Class, constructed: bool, length: Length, minimal_length: bool) -> Header {
        let (len, indefinite) = match length {
            Length::Definite(n) => (n, 0),
            Length::Indefinite => (0, INDEFINITE),
        };
        let form = if constructed { CONSTRUCTED } else { 0 };
        let padded = if minimal_length { 0 } else { NON_MINIMAL_LENGTH };
        Header { number, flags: (class as u32) << CLASS_SHIFT | form | padded | indefinite, len }
    }

    fn minimal_length(&self) -> bool {
        self.flags & NON_MINIMAL_LENGTH == 0
    }
}

// As the fields read before the header was packed.
impl fmt::Debug for Header {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("Header")
            .field("number", &self.number)
            .field("class", &self.class())
            .field("constructed", &self.is_constructed())
            .field("length", &self.length())
            .field("minimal_length", &self.minimal_length())
            .finish()
    }
}

// Two headers are equal when they say the same thing, however it was encoded.
impl PartialEq for Header {
    fn eq(&self, other: &Self) -> bool {
        self.tag() == other.tag() && self.length() == other.length()
    }
}

impl Eq for Header {}

/// Which encoding rules a parser enforces.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub(crate) enum Rules {
    Ber,
    Der,
}

// Identifier (1 + 5 octets for a u32 tag) plus length (1 + 8 octets).
const MAX_HEADER_LEN: usize = 15;

impl Header {
    /// A header of the given class, form, tag number (`tag.0`; the class
    /// and form of `tag` itself are replaced) and length.
    pub const fn new(class: Class, constructed: bool, tag: Tag, length: Length) -> Header {
        Header::pack(tag.0, class, constructed, length, true)
    }

    /// A header with the identifier `tag`, class and form included.
    pub const fn from_tag(tag: Tag, length: Length) -> Header {
        Header::pack(tag.0, tag.class(), tag.is_constructed(), length, true)
    }

    /// The class of the identifier.
    #[inline]
    pub fn class(&self) -> Class {
        Class::from_bits((self.flags >> CLASS_SHIFT) as u8)
    }

    /// The whole identifier: number (`.0`), class and form.
    #[inline]
    pub fn tag(&self) -> Tag {
        Tag::new(self.class(), self.number).with_constructed(self.is_constructed())
    }

    /// Whether the identifier says constructed.
    #[inline]
    pub fn is_constructed(&self) -> bool {
        self.flags & CONSTRUCTED != 0
    }

    /// The length octets' value.
    #[inline]
    pub fn length(&self) -> Length {
        if self.flags & INDEFINITE == 0 {
            Length::Definite(self.len)
        } else {
            Length::Indefinite
        }
    }

    /// The same header under another class and tag number, in the same
    /// form (implicit tagging).
    pub fn with_class_and_tag(self, class: Class, tag: Tag) -> Header {
        self.with_tag(Tag::new(class, tag.0))
    }

    /// The same header under the class and number of `tag`, in the same
    /// form: what an implicit tag leaves of the element it replaces.
    pub fn with_tag(self, tag: Tag) -> Header {
        Header { number: tag.0, flags: self.flags & !CLASS_MASK | (tag.class() as u32) << CLASS_SHIFT, ..self }
    }

    /// The same header with another length, canonically encoded.
    pub fn with_length(self, length: Length) -> Header {
        Header::pack(self.number, self.class(), self.is_constructed(), length, true)
    }

    /// `Ok` when the identifier can carry a value tagged `tag`: class and
    /// number equal, constructed if `tag` is (see [`Tag::assert_eq`]).
    #[inline]
    pub fn assert_tag(&self, tag: Tag) -> Result<()> {
        self.tag().assert_eq(tag)
    }

    /// `Ok` for the primitive form, else the tag error naming both forms.
    pub fn assert_primitive(&self) -> Result<()> {
        self.tag().assert_exact(self.tag().with_constructed(false))
    }

    /// `Ok` for the constructed form, else the tag error naming both forms.
    pub fn assert_constructed(&self) -> Result<()> {
        self.tag().assert_exact(self.tag().constructed())
    }

    /// The DER rules on a header: definite length in its shortest form.
    pub fn check_der(&self) -> Result<()> {
        if !self.length().is_definite() {
            return Err(Error::DerConstraintFailed(DerConstraint::IndefiniteLength));
        }
        if !self.minimal_length() {
            return Err(Error::DerConstraintFailed(DerConstraint::NonMinimalLength));
        }
        Ok(())
    }

    /// The number of identifier and length octets in DER.
    pub fn to_der_len(&self) -> Result<usize> {
        let mut buf = [0u8; MAX_HEADER_LEN];
        self.encode(&mut buf)
    }

    /// Writes the identifier and length octets in DER; returns their number.
    #[cfg(feature = "std")]
    pub fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        let mut buf = [0u8; MAX_HEADER_LEN];
        let n = self.encode(&mut buf)?;
        writer.write_all(&buf[..n])?;
        Ok(n)
    }

    fn encode(&self, buf: &mut [u8; MAX_HEADER_LEN]) -> Result<usize> {
        let Length::Definite(len) = self.length() else {
            return Err(Error::DerConstraintFailed(DerConstraint::IndefiniteLength));
        };
        let first = (self.class() as u8) << 6 | u8::from(self.is_constructed()) << 5;
        let number = self.number;
        let mut n = 0;
        if number < 31 {
            buf[0] = first | number as u8;
            n = 1;
        } else {
            buf[0] = first | 0x1f;
            n += 1;
            let digits = (32 - number.leading_zeros()).div_ceil(7);
            for d in (0..digits).rev() {
                let more = if d == 0 { 0 } else { 0x80 };
                buf[n] = ((number >> (7 * d)) & 0x7f) as u8 | more;
                n += 1;
            }
        }
        if len < 0x80 {
            buf[n] = len as u8;
            return Ok(n + 1);
        }
        let count = be_byte_count(len);
        buf[n] = 0x80 | count as u8;
        n += 1;
        for i in (0..count).rev() {
            buf[n] = (len >> (8 * i)) as u8;
            n += 1;
        }
        Ok(n)
    }
}

/// Octets needed for `n` in big-endian, without leading zeros (0 for 0).
pub(crate) fn be_byte_count(n: usize) -> usize {
    (usize::BITS - n.leading_zeros()).div_ceil(8) as usize
}

/// Parses the identifier and length octets at the start of `bytes`. The
/// returned input starts at the content.
// Inlined for the identifiers and lengths that nearly every element has: a
// tag number below 31 and a length in at most two octets, minimal (so the
// same under BER and DER). Everything else, errors included, takes the
// general parser below.
#[inline(always)]
pub(crate) fn parse_header(bytes: &[u8], rules: Rules) -> ParseResult<'_, Header> {
    // Taken apart and put together again, so that the short path's values
    // stay in registers rather than meeting the general parser's result in
    // memory.
    let (rest, header) = match parse_short_header(bytes) {
        Some(parsed) => parsed,
        None => parse_header_general(bytes, rules)?,
    };
    Ok((rest, header))
}

/// The header when it is in the short form that `parse_header` inlines.
#[inline(always)]
pub(crate) fn parse_short_header(bytes: &[u8]) -> Option<(&[u8], Header)> {
    let [first, l0, ref rest @ ..] = *bytes else {
        return None;
    };
    let number = first & 0x1f;
    // Not the high-tag-number form, not UNIVERSAL 0 (end of contents).
    if number == 0x1f || (number == 0 && first & 0xc0 == 0) {
        return None;
    }
    // Class and form sit in the octet as in `flags`.
    let flags = u32::from(first) & (CLASS_MASK | CONSTRUCTED);
    let header = |len: usize| Header { number: u32::from(number), flags, len };
    if l0 < 0x80 {
        return Some((rest, header(usize::from(l0))));
    }
    match (l0, rest) {
        (0x81, [b, ref content @ ..]) if *b >= 0x80 => Some((content, header(usize::from(*b)))),
        (0x82, [b0, b1, ref content @ ..]) if *b0 != 0 => {
            Some((content, header(usize::from(*b0) << 8 | usize::from(*b1))))
        }
        _ => None,
    }
}

#[inline(never)]
pub(crate) fn parse_header_general(bytes: &[u8], rules: Rules) -> ParseResult<'_, Header> {
    let Some(&first) = bytes.first() else {
        let needed = incomplete(1);
        crate::located::note_shortfall(crate::located::Shortfall::Missing);
        return needed;
    };
    let class = Class::from_bits(first >> 6);
    let constructed = first & 0x20 != 0;
    let mut pos = 1;
    let tag = if first & 0x1f != 0x1f {
        u32::from(first & 0x1f)
    } else {
        // High-tag-number form: base 128, most significant digit first, no
        // leading zero digit, and only for numbers the short form cannot hold.
        let mut value: u32 = 0;
        loop {
            let Some(&b) = bytes.get(pos) else {
                return incomplete(1);
            };
            if pos == 1 && b == 0x80 {
                return fail(Error::InvalidTag);
            }
            if value > u32::MAX >> 7 {
                return fail(Error::InvalidTag);
            }
            value = value << 7 | u32::from(b & 0x7f);
            pos += 1;
            if b & 0x80 == 0 {
                break;
            }
        }
        if value < 31 {
            return fail(Error::InvalidTag);
        }
        value
    };

    let Some(&l0) = bytes.get(pos) else {
        return incomplete(1);
    };
    pos += 1;
    let (length, minimal_length) = match l0 {
        0..=0x7f => (Length::Definite(usize::from(l0)), true),
        0x80 => {
            if rules == Rules::Der {
                return fail(Error::DerConstraintFailed(DerConstraint::IndefiniteLength));
            }
            if !constructed {
                return fail(Error::IndefiniteLengthUnexpected);
            }
            (Length::Indefinite, true)
        }
        0xff => return fail(Error::InvalidLength),
        _ => {
            let count = usize::from(l0 & 0x7f);
            let Some(octets) = bytes.get(pos..pos + count) else {
                return incomplete(pos + count - bytes.len());
            };
            pos += count;
            let mut value: usize = 0;
            for &b in octets {
                if value > usize::MAX >> 8 {
                    return fail(Error::InvalidLength);
                }
                value = value << 8 | usize::from(b);
            }
            let minimal = value >= 0x80 && octets[0] != 0;
            if rules == Rules::Der && !minimal {
                return fail(Error::DerConstraintFailed(DerConstraint::NonMinimalLength));
            }
            (Length::Definite(value), minimal)
        }
    };
    if class == Class::Universal && tag == 0 {
        // [UNIVERSAL 0] only ever marks the end of an indefinite-length content.
        let stray_end = !constructed && length == Length::Definite(0);
        return fail(if stray_end { Error::IndefiniteLengthUnexpected } else { Error::InvalidTag });
    }
    let header = Header::pack(tag, class, constructed, length, minimal_length);
    Ok((&bytes[pos..], header))
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::error::DerConstraint::*;

    fn universal(tag: u32, constructed: bool, length: Length) -> Header {
        Header::new(Class::Universal, constructed, Tag::universal(tag), length)
    }

    // With the DER check, which reads the flag that `==` leaves out.
    fn seen(r: ParseResult<'_, Header>) -> ParseResult<'_, (Header, Result<()>)> {
        r.map(|(rest, h)| (rest, (h, h.check_der())))
    }

    #[test]
    fn debug_names_every_part() {
        let (_, padded) = parse_header(&[0x30, 0x81, 0x05], Rules::Ber).unwrap();
        let text =
            "Header { number: 16, class: Universal, constructed: true, length: Definite(5), minimal_length: false }";
        assert_eq!(format!("{padded:?}"), text);
        let (_, indefinite) = parse_header(&[0xbf, 0x21, 0x80], Rules::Ber).unwrap();
        let text =
            "Header { number: 33, class: ContextSpecific, constructed: true, length: Indefinite, minimal_length: true }";
        assert_eq!(format!("{indefinite:?}"), text);
        assert_eq!(indefinite.with_tag(Tag::application(2)).tag(), Tag::application(2).constructed());
        assert_eq!(padded.with_length(Length::Definite(5)).check_der(), Ok(()));
    }

    #[test]
    fn inlined_short_forms_agree_with_the_general_parser() {
        // Every first and second octet, followed by octets that make the
        // long length forms minimal or not, at every input length.
        let tails: &[&[u8]] =
            &[&[], &[0x00], &[0x7f], &[0x80], &[0xff], &[0x00, 0x80], &[0x01, 0x00], &[0xff, 0xff, 0x05]];
        for first in 0..=255u8 {
            for l0 in 0..=255u8 {
                for tail in tails {
                    let mut bytes = vec![first, l0];
                    bytes.extend_from_slice(tail);
                    for end in 0..=bytes.len() {
                        let input = &bytes[..end];
                        for rules in [Rules::Ber, Rules::Der] {
                            let fast = seen(parse_header(input, rules));
                            let general = seen(parse_header_general(input, rules));
                            assert_eq!(fast, general, "{input:02x?} {rules:?}");
                        }
                    }
                }
            }
        }
    }

    struct Case {
        name: &'static str,
        bytes: &'static [u8],
        ber: core::result::Result<(Header, usize), Error>,
        der: core::result::Result<(Header, usize), Error>,
    }

    fn run(bytes: &[u8], rules: Rules) -> core::result::Result<(Header, usize), Error> {
        parse_header(bytes, rules).map(|(rem, h)| (h, bytes.len() - rem.len())).map_err(Error::from)
    }

    #[test]
    fn parse_lengths_and_tags() {
        let int5 = universal(2, false, Length::Definite(5));
        let cases = [
            Case { name: "short length", bytes: &[0x02, 0x05], ber: Ok((int5, 2)), der: Ok((int5, 2)) },
            Case {
                name: "long length 200",
                bytes: &[0x04, 0x81, 0xc8],
                ber: Ok((universal(4, false, Length::Definite(200)), 3)),
                der: Ok((universal(4, false, Length::Definite(200)), 3)),
            },
            Case {
                name: "two-octet length",
                bytes: &[0x30, 0x82, 0x01, 0x00],
                ber: Ok((universal(16, true, Length::Definite(256)), 4)),
                der: Ok((universal(16, true, Length::Definite(256)), 4)),
            },
            Case {
                name: "long form for a short length",
                bytes: &[0x02, 0x81, 0x05],
                ber: Ok((int5, 3)),
                der: Err(Error::DerConstraintFailed(NonMinimalLength)),
            },
            Case {
                name: "zero-padded long form",
                bytes: &[0x04, 0x82, 0x00, 0xc8],
                ber: Ok((universal(4, false, Length::Definite(200)), 4)),
                der: Err(Error::DerConstraintFailed(NonMinimalLength)),
            },
            Case {
                name: "indefinite constructed",
                bytes: &[0x30, 0x80],
                ber: Ok((universal(16, true, Length::Indefinite), 2)),
                der: Err(Error::DerConstraintFailed(IndefiniteLength)),
            },
            Case {
                name: "indefinite primitive",
                bytes: &[0x04, 0x80],
                ber: Err(Error::IndefiniteLengthUnexpected),
                der: Err(Error::DerConstraintFailed(IndefiniteLength)),
            },
            Case {
                name: "reserved length octet",
                bytes: &[0x04, 0xff],
                ber: Err(Error::InvalidLength),
                der: Err(Error::InvalidLength),
            },
            Case {
                name: "length past usize",
                bytes: &[0x04, 0x89, 1, 0, 0, 0, 0, 0, 0, 0, 0],
                ber: Err(Error::InvalidLength),
                der: Err(Error::InvalidLength),
            },
            Case {
                name: "context tag 31, two octets",
                bytes: &[0xbf, 0x1f, 0x00],
                ber: Ok((Header::new(Class::ContextSpecific, true, Tag::universal(31), Length::Definite(0)), 3)),
                der: Ok((Header::new(Class::ContextSpecific, true, Tag::universal(31), Length::Definite(0)), 3)),
            },
            Case {
                name: "application tag 201, three octets",
                bytes: &[0x5f, 0x81, 0x49, 0x01],
                ber: Ok((Header::new(Class::Application, false, Tag::universal(201), Length::Definite(1)), 4)),
                der: Ok((Header::new(Class::Application, false, Tag::universal(201), Length::Definite(1)), 4)),
            },
            Case {
                name: "largest tag number",
                bytes: &[0xdf, 0x8f, 0xff, 0xff, 0xff, 0x7f, 0x00],
                ber: Ok((Header::new(Class::Private, false, Tag::universal(u32::MAX), Length::Definite(0)), 7)),
                der: Ok((Header::new(Class::Private, false, Tag::universal(u32::MAX), Length::Definite(0)), 7)),
            },
            Case {
                name: "tag number past u32",
                bytes: &[0x1f, 0x90, 0x80, 0x80, 0x80, 0x00, 0x00],
                ber: Err(Error::InvalidTag),
                der: Err(Error::InvalidTag),
            },
            Case {
                name: "leading zero digit in tag",
                bytes: &[0x1f, 0x80, 0x20, 0x00],
                ber: Err(Error::InvalidTag),
                der: Err(Error::InvalidTag),
            },
            Case {
                name: "long tag form for a short number",
                bytes: &[0x1f, 0x05, 0x00],
                ber: Err(Error::InvalidTag),
                der: Err(Error::InvalidTag),
            },
            Case {
                name: "stray end-of-contents",
                bytes: &[0x00, 0x00],
                ber: Err(Error::IndefiniteLengthUnexpected),
                der: Err(Error::IndefiniteLengthUnexpected),
            },
            Case {
                name: "universal tag 0 with content",
                bytes: &[0x00, 0x01, 0x00],
                ber: Err(Error::InvalidTag),
                der: Err(Error::InvalidTag),
            },
            Case {
                name: "empty input",
                bytes: &[],
                ber: Err(Error::Incomplete(::nom::Needed::new(1))),
                der: Err(Error::Incomplete(::nom::Needed::new(1))),
            },
            Case {
                name: "tag digits cut off",
                bytes: &[0x1f, 0x81],
                ber: Err(Error::Incomplete(::nom::Needed::new(1))),
                der: Err(Error::Incomplete(::nom::Needed::new(1))),
            },
            Case {
                name: "length octets cut off",
                bytes: &[0x04, 0x83, 0x01],
                ber: Err(Error::Incomplete(::nom::Needed::new(2))),
                der: Err(Error::Incomplete(::nom::Needed::new(2))),
            },
        ];
        for case in &cases {
            assert_eq!(run(case.bytes, Rules::Ber), case.ber, "BER: {}", case.name);
            assert_eq!(run(case.bytes, Rules::Der), case.der, "DER: {}", case.name);
        }
    }

    #[test]
    fn identifier_octets_of_every_class_and_form() {
        // X.690 8.1.2.2: bits 8-7 the class, bit 6 the form, bits 5-1 the number.
        let cases = [
            (0x02, Tag::Integer),
            (0x22, Tag::Integer.constructed()),
            (0x30, Tag::Sequence),
            (0x10, Tag::universal(16)),
            (0x47, Tag::application(7)),
            (0x67, Tag::application(7).constructed()),
            (0x83, Tag::context(3)),
            (0xa3, Tag::context(3).constructed()),
            (0xde, Tag::private(30)),
            (0xfe, Tag::private(30).constructed()),
        ];
        for (identifier, tag) in cases {
            for rules in [Rules::Ber, Rules::Der] {
                let (_, header) = parse_header(&[identifier, 0x00], rules).unwrap();
                assert_eq!(header.tag(), tag, "{identifier:02x}");
                assert_eq!((header.class(), header.is_constructed()), (tag.class(), tag.is_constructed()));
            }
            let mut out = Vec::new();
            Header::from_tag(tag, Length::Definite(0)).write_der_header(&mut out).unwrap();
            assert_eq!(out, [identifier, 0x00], "{tag:#}");
        }
    }

    #[test]
    fn der_check_rejects_what_only_ber_accepts() {
        let (_, padded) = parse_header(&[0x02, 0x81, 0x05], Rules::Ber).unwrap();
        assert_eq!(padded.check_der(), Err(Error::DerConstraintFailed(NonMinimalLength)));
        let (_, indefinite) = parse_header(&[0x30, 0x80], Rules::Ber).unwrap();
        assert_eq!(indefinite.check_der(), Err(Error::DerConstraintFailed(IndefiniteLength)));
        let (_, plain) = parse_header(&[0x02, 0x05], Rules::Ber).unwrap();
        assert_eq!(plain.check_der(), Ok(()));
    }

    #[test]
    fn write_is_minimal_and_parses_back() {
        let cases: &[(Header, &[u8])] = &[
            (universal(2, false, Length::Definite(0)), &[0x02, 0x00]),
            (universal(4, false, Length::Definite(127)), &[0x04, 0x7f]),
            (universal(4, false, Length::Definite(128)), &[0x04, 0x81, 0x80]),
            (universal(16, true, Length::Definite(0x1_0000)), &[0x30, 0x83, 0x01, 0x00, 0x00]),
            (Header::new(Class::ContextSpecific, true, Tag::universal(30), Length::Definite(1)), &[0xbe, 0x01]),
            (
                Header::new(Class::Application, false, Tag::universal(128), Length::Definite(2)),
                &[0x5f, 0x81, 0x00, 0x02],
            ),
            (
                Header::new(Class::Private, true, Tag::universal(u32::MAX), Length::Definite(0)),
                &[0xff, 0x8f, 0xff, 0xff, 0xff, 0x7f, 0x00],
            ),
        ];
        for (header, bytes) in cases {
            let mut out = Vec::new();
            assert_eq!(header.write_der_header(&mut out).unwrap(), bytes.len(), "{header:?}");
            assert_eq!(&out, bytes, "{header:?}");
            assert_eq!(header.to_der_len(), Ok(bytes.len()), "{header:?}");
            assert_eq!(parse_header(bytes, Rules::Der).unwrap().1, *header);
        }
        let indefinite = universal(16, true, Length::Indefinite);
        assert!(indefinite.write_der_header(&mut Vec::new()).is_err());
    }

    #[test]
    fn length_octet_count() {
        for (len, octets) in [(0, 1), (127, 1), (128, 2), (255, 2), (256, 3), (0xff_ffff, 4), (0x100_0000, 5)] {
            assert_eq!(Length::Definite(len).to_der_len(), Ok(octets), "{len}");
        }
        assert!(Length::Indefinite.to_der_len().is_err());
    }
}
