//! BER's constructed strings (X.690 8.6.3, 8.7.3, 8.23.6): the content is a
//! series of segments, themselves primitive or constructed, of definite or
//! indefinite length. The string's value is the segments' contents joined.

use crate::any::Any;
use crate::error::{from_inner_nom_error, Error, Result, MAX_STRING_NESTING};
use crate::header::{parse_header, Length, Rules};
use crate::prelude::*;
use crate::tag::Tag;

/// Calls `segment` with the content of every primitive segment of `data`,
/// the content of a constructed string, in order.
///
/// One pass over the bytes with a stack of the segments still open, so the
/// cost stays linear however the segments nest; the stack is bounded by
/// `MAX_STRING_NESTING`.
pub(crate) fn for_each_segment<'a>(
    data: &'a [u8],
    segment_tag: Tag,
    mut segment: impl FnMut(&'a [u8]) -> Result<()>,
) -> Result<()> {
    // Per open segment: its end for a definite length (None: it ends with an
    // end-of-contents marker), and the end no segment inside may pass.
    let mut open: Vec<(Option<usize>, usize)> = Vec::new();
    let mut pos = 0;
    loop {
        loop {
            match open.last() {
                Some(&(Some(end), _)) if pos == end => {}
                Some(&(None, limit)) if data[pos..limit].starts_with(&[0, 0]) => pos += 2,
                _ => break,
            }
            open.pop();
        }
        let limit = open.last().map_or(data.len(), |&(_, limit)| limit);
        if pos == data.len() && open.is_empty() {
            return Ok(());
        }
        if pos >= limit {
            return Err(Error::InvalidLength);
        }
        let (after, header) = parse_header(&data[pos..limit], Rules::Ber).map_err(from_inner_nom_error)?;
        header.assert_tag(segment_tag)?;
        pos = limit - after.len();
        match header.length() {
            Length::Definite(n) if n > after.len() => return Err(Error::InvalidLength),
            Length::Definite(n) if header.is_constructed() => {
                if open.len() == MAX_STRING_NESTING {
                    return Err(Error::NestingTooDeep);
                }
                open.push((Some(pos + n), pos + n));
            }
            Length::Definite(n) => {
                segment(&after[..n])?;
                pos += n;
            }
            Length::Indefinite => {
                if open.len() == MAX_STRING_NESTING {
                    return Err(Error::NestingTooDeep);
                }
                open.push((None, limit));
            }
        }
    }
}

/// The content of a string element whose segments are OCTET STRINGs (OCTET
/// STRING itself and the character strings): borrowed when primitive, the
/// joined segments when constructed.
pub(crate) fn string_content<'a>(any: &Any<'a>, tag: Tag) -> Result<Cow<'a, [u8]>> {
    any.tag().assert_eq(tag)?;
    if !any.header.is_constructed() {
        return Ok(Cow::Borrowed(any.data));
    }
    // The segments' headers take at least two octets each, so the joined
    // content is never longer than the element's.
    let mut joined = Vec::with_capacity(any.data.len());
    for_each_segment(any.data, Tag::OctetString, |content| {
        joined.extend_from_slice(content);
        Ok(())
    })?;
    Ok(Cow::Owned(joined))
}

/// The content of a string element that a borrowing Rust type reads: only
/// the primitive form has one run of octets to borrow.
#[inline]
pub(crate) fn borrowed_content<'a>(any: &Any<'a>, tag: Tag) -> Result<&'a [u8]> {
    any.tag().assert_eq(tag)?;
    if any.header.is_constructed() {
        return Err(Error::ConstructedStringBorrowed { tag });
    }
    Ok(any.data)
}

/// The unused-bit count and the octets of a constructed BIT STRING: every
/// segment starts with its own count, and only the last may leave bits
/// unused (X.690 8.6.4).
pub(crate) fn bit_string_segments(data: &[u8]) -> Result<(u8, Vec<u8>)> {
    let mut joined = Vec::with_capacity(data.len());
    let mut unused: Option<u8> = None;
    for_each_segment(data, Tag::BitString, |content| {
        let (&bits, octets) = content.split_first().ok_or(Error::InvalidBitString)?;
        if unused.is_some_and(|u| u != 0) || bits > 7 || (octets.is_empty() && bits != 0) {
            return Err(Error::InvalidBitString);
        }
        unused = Some(bits);
        joined.extend_from_slice(octets);
        Ok(())
    })?;
    Ok((unused.unwrap_or(0), joined))
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::bit_string::BitString;
    use crate::error::DerConstraint;
    use crate::strings::PrintableString;
    use crate::traits::{FromBer, FromDer};

    type Verdict<T> = core::result::Result<T, Error>;
    /// (name, encoding, BER verdict, DER verdict)
    type Case<T> = (&'static str, &'static [u8], Verdict<T>, Verdict<T>);

    fn ber<'a, T: FromBer<'a>>(bytes: &'a [u8]) -> Verdict<T> {
        match T::from_ber(bytes) {
            Ok(([], v)) => Ok(v),
            Ok(_) => Err(Error::TrailingData),
            Err(e) => Err(e.into()),
        }
    }

    fn der<'a, T: FromDer<'a>>(bytes: &'a [u8]) -> Verdict<T> {
        T::from_der(bytes).map(|(_, v)| v).map_err(Error::from)
    }

    const INDEFINITE: Error = Error::DerConstraintFailed(DerConstraint::IndefiniteLength);
    const CONSTRUCTED: Error = Error::DerConstraintFailed(DerConstraint::ConstructedString);

    #[test]
    fn bit_strings_in_both_forms() {
        let x690 = [0x0a, 0x3b, 0x5f, 0x29, 0x1c, 0xd0];
        // (name, encoding, BER verdict, DER verdict); Ok holds (unused bits, octets).
        let cases: &[Case<(u8, &[u8])>] = &[
            (
                "X.690 8.6.4.2, primitive",
                &[0x03, 0x07, 0x04, 0x0a, 0x3b, 0x5f, 0x29, 0x1c, 0xd0],
                Ok((4, &x690)),
                Ok((4, &x690)),
            ),
            (
                "X.690 8.6.4.2, constructed indefinite",
                &[0x23, 0x80, 0x03, 0x03, 0x00, 0x0a, 0x3b, 0x03, 0x05, 0x04, 0x5f, 0x29, 0x1c, 0xd0, 0x00, 0x00],
                Ok((4, &x690)),
                Err(INDEFINITE),
            ),
            (
                "constructed definite",
                &[0x23, 0x0c, 0x03, 0x03, 0x00, 0x0a, 0x3b, 0x03, 0x05, 0x04, 0x5f, 0x29, 0x1c, 0xd0],
                Ok((4, &x690)),
                Err(CONSTRUCTED),
            ),
            (
                "nested segments",
                &[0x23, 0x09, 0x23, 0x04, 0x03, 0x02, 0x00, 0x0a, 0x03, 0x01, 0x00],
                Ok((0, &[0x0a])),
                Err(CONSTRUCTED),
            ),
            (
                "unused bits before the last segment",
                &[0x23, 0x08, 0x03, 0x02, 0x04, 0xa0, 0x03, 0x02, 0x00, 0xff],
                Err(Error::InvalidBitString),
                Err(CONSTRUCTED),
            ),
            (
                "segment without its initial octet",
                &[0x23, 0x02, 0x03, 0x00],
                Err(Error::InvalidBitString),
                Err(CONSTRUCTED),
            ),
            ("empty, constructed", &[0x23, 0x00], Ok((0, &[])), Err(CONSTRUCTED)),
            (
                "unused bits not zero",
                &[0x03, 0x02, 0x04, 0xb1],
                Ok((4, &[0xb1])),
                Err(Error::DerConstraintFailed(DerConstraint::UnusedBitsNotZero)),
            ),
            (
                "eight unused bits",
                &[0x03, 0x02, 0x08, 0x00],
                Err(Error::InvalidBitString),
                Err(Error::InvalidBitString),
            ),
            (
                "OCTET STRING segment",
                &[0x23, 0x03, 0x04, 0x01, 0x00],
                Err(Error::UnexpectedTag { expected: Some(Tag::BitString), actual: Tag::OctetString }),
                Err(CONSTRUCTED),
            ),
        ];
        let bits = |v: Verdict<BitString>| v.map(|b| (b.unused_bits(), b.data().to_vec()));
        for (name, bytes, ber_verdict, der_verdict) in cases {
            let owned = |v: &Verdict<(u8, &[u8])>| v.clone().map(|(u, d)| (u, d.to_vec()));
            assert_eq!(bits(ber(bytes)), owned(ber_verdict), "BER {name}");
            assert_eq!(bits(der(bytes)), owned(der_verdict), "DER {name}");
        }
    }

    #[test]
    fn octet_and_character_strings_in_both_forms() {
        // (name, encoding, BER verdict, DER verdict) of Cow<[u8]> (tag 0x04)
        // or String (tag 0x0c); Ok holds the joined content.
        let cases: &[Case<&[u8]>] = &[
            ("primitive", &[0x04, 0x02, 0xaa, 0xbb], Ok(&[0xaa, 0xbb]), Ok(&[0xaa, 0xbb])),
            (
                "nested, indefinite outside",
                &[0x24, 0x80, 0x04, 0x01, 0xaa, 0x24, 0x03, 0x04, 0x01, 0xbb, 0x00, 0x00],
                Ok(&[0xaa, 0xbb]),
                Err(INDEFINITE),
            ),
            (
                "indefinite inside definite",
                &[0x24, 0x07, 0x24, 0x80, 0x04, 0x01, 0xaa, 0x00, 0x00],
                Ok(&[0xaa]),
                Err(CONSTRUCTED),
            ),
            ("definite", &[0x24, 0x03, 0x04, 0x01, 0xaa], Ok(&[0xaa]), Err(CONSTRUCTED)),
            (
                "segment past its parent",
                &[0x24, 0x05, 0x24, 0x03, 0x04, 0x02, 0xaa, 0xbb],
                Err(Error::InvalidLength),
                Err(CONSTRUCTED),
            ),
            ("segment past the string", &[0x24, 0x03, 0x04, 0x02, 0xaa], Err(Error::InvalidLength), Err(CONSTRUCTED)),
            (
                "segment header cut by the string",
                &[0x24, 0x04, 0x04, 0x01, 0xaa, 0x04],
                Err(Error::PastParentEnd(1)),
                Err(CONSTRUCTED),
            ),
            (
                "unterminated inner segment",
                &[0x24, 0x05, 0x24, 0x80, 0x04, 0x01, 0xaa],
                Err(Error::InvalidLength),
                Err(CONSTRUCTED),
            ),
            (
                "stray end marker",
                &[0x24, 0x04, 0x04, 0x00, 0x00, 0x00],
                Err(Error::IndefiniteLengthUnexpected),
                Err(CONSTRUCTED),
            ),
            (
                "INTEGER segment",
                &[0x24, 0x03, 0x02, 0x01, 0xaa],
                Err(Error::UnexpectedTag { expected: Some(Tag::OctetString), actual: Tag::Integer }),
                Err(CONSTRUCTED),
            ),
            (
                "UTF8String split inside a character",
                &[0x2c, 0x80, 0x04, 0x01, 0xc3, 0x04, 0x02, 0xa9, b'a', 0x00, 0x00],
                Ok("éa".as_bytes()),
                Err(INDEFINITE),
            ),
            (
                "UTF8String, invalid once joined",
                &[0x2c, 0x06, 0x04, 0x01, 0xc3, 0x04, 0x01, b'a'],
                Err(Error::InvalidString),
                Err(CONSTRUCTED),
            ),
        ];
        for (name, bytes, ber_verdict, der_verdict) in cases {
            let (got_ber, got_der) = if bytes[0] & 0x1f == 0x0c {
                let text = |v: Verdict<String>| v.map(String::into_bytes);
                (text(ber(bytes)), text(der(bytes)))
            } else {
                let octets = |v: Verdict<Cow<[u8]>>| v.map(Cow::into_owned);
                (octets(ber(bytes)), octets(der(bytes)))
            };
            assert_eq!(got_ber, ber_verdict.clone().map(<[u8]>::to_vec), "BER {name}");
            assert_eq!(got_der, der_verdict.clone().map(<[u8]>::to_vec), "DER {name}");
        }
    }

    #[test]
    fn borrowing_types_name_the_type_that_holds_a_constructed_string() {
        let octets = [0x24, 0x80, 0x04, 0x01, 0xaa, 0x00, 0x00];
        let text = [0x2c, 0x03, 0x04, 0x01, b'a'];
        let err = ber::<&[u8]>(&octets).unwrap_err();
        assert_eq!(err, Error::ConstructedStringBorrowed { tag: Tag::OctetString });
        assert_eq!(
            err.to_string(),
            "UNIVERSAL 4 (OCTET STRING) in constructed form (BER segments) cannot be borrowed as &[u8]: decode it as Cow<[u8]>"
        );
        assert_eq!(ber::<&str>(&text).unwrap_err(), Error::ConstructedStringBorrowed { tag: Tag::Utf8String });
        assert_eq!(ber::<Cow<str>>(&text).unwrap(), "a");
        // The restricted string types join segments too.
        let printable = [0x33, 0x08, 0x04, 0x02, b'A', b'B', 0x04, 0x02, b'C', b'D'];
        assert_eq!(ber::<PrintableString>(&printable).unwrap().as_str(), "ABCD");
        assert_eq!(der::<PrintableString>(&printable).unwrap_err(), CONSTRUCTED);
    }

    #[test]
    fn nesting_is_limited() {
        let nested = |depth: usize| {
            let mut bytes = Vec::new();
            for _ in 0..depth {
                bytes.extend_from_slice(&[0x24, 0x80]);
            }
            bytes.extend_from_slice(&[0x04, 0x01, 0x7a]);
            for _ in 0..depth {
                bytes.extend_from_slice(&[0x00, 0x00]);
            }
            bytes
        };
        // The string itself and MAX_STRING_NESTING segments inside it.
        assert_eq!(&*ber::<Cow<[u8]>>(&nested(MAX_STRING_NESTING + 1)).unwrap(), [0x7a]);
        assert_eq!(ber::<Cow<[u8]>>(&nested(MAX_STRING_NESTING + 2)).unwrap_err(), Error::NestingTooDeep);
        assert_eq!(ber::<Cow<[u8]>>(&nested(100_000)).unwrap_err(), Error::NestingTooDeep);
    }
}
