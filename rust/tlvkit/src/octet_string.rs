//! OCTET STRING as `&[u8]` (primitive encodings only) and as `Cow<[u8]>`
//! (also BER's constructed encodings, whose segments are joined into an
//! owned copy).

use std::borrow::Cow;
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
use crate::error::{Error, Result, SerializeResult};
use crate::header::{parse_header, Length, Rules};
use crate::primitive::{der_primitive, write_all, PrimitiveContent};
use crate::tag::{Class, Tag};
use crate::traits::{CheckDerConstraints, Tagged, ToStatic};

/// The content of a string element: borrowed when primitive; for a BER
/// constructed string, the contents of its OCTET STRING segments in order.
///
/// Nested segments are walked in one pass over the bytes, with a stack of
/// the segments still open, so the cost stays linear however deep they nest.
pub(crate) fn string_content<'a>(any: &Any<'a>, tag: Tag) -> Result<Cow<'a, [u8]>> {
    any.header.assert_class(Class::Universal)?;
    any.header.assert_tag(tag)?;
    if !any.header.is_constructed() {
        return Ok(Cow::Borrowed(any.data));
    }
    let data = any.data;
    let mut joined = Vec::new();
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
            return Ok(Cow::Owned(joined));
        }
        if pos >= limit {
            return Err(Error::InvalidLength);
        }
        let (after, segment) = parse_header(&data[pos..limit], Rules::Ber)?;
        segment.assert_class(Class::Universal)?;
        segment.assert_tag(Tag::OctetString)?;
        pos = limit - after.len();
        match segment.length() {
            Length::Definite(n) if n > after.len() => return Err(Error::InvalidLength),
            Length::Definite(n) if segment.is_constructed() => open.push((Some(pos + n), pos + n)),
            Length::Definite(n) => {
                joined.extend_from_slice(&after[..n]);
                pos += n;
            }
            Length::Indefinite => open.push((None, limit)),
        }
    }
}

impl Tagged for &[u8] {
    const TAG: Tag = Tag::OctetString;
}

impl<'a> TryFrom<Any<'a>> for &'a [u8] {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<&'a [u8]> {
        expect_universal(&any, Tag::OctetString, false)?;
        Ok(any.data)
    }
}

impl CheckDerConstraints for &[u8] {
    fn check_constraints(any: &Any) -> Result<()> {
        der_primitive_content(any, Tag::OctetString).map(|_| ())
    }
}

impl PrimitiveContent for &[u8] {
    fn content_len(&self) -> Result<usize> {
        Ok(self.len())
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, self)
    }
}

impl Tagged for Cow<'_, [u8]> {
    const TAG: Tag = Tag::OctetString;
}

impl<'a> TryFrom<Any<'a>> for Cow<'a, [u8]> {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<Cow<'a, [u8]>> {
        string_content(&any, Tag::OctetString)
    }
}

impl CheckDerConstraints for Cow<'_, [u8]> {
    fn check_constraints(any: &Any) -> Result<()> {
        der_primitive_content(any, Tag::OctetString).map(|_| ())
    }
}

impl PrimitiveContent for Cow<'_, [u8]> {
    fn content_len(&self) -> Result<usize> {
        Ok(self.len())
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, self)
    }
}

der_primitive!('a: &'a [u8], Cow<'a, [u8]>);

impl ToStatic for &[u8] {
    type Owned = Cow<'static, [u8]>;

    fn to_static(&self) -> Cow<'static, [u8]> {
        Cow::Owned(self.to_vec())
    }
}

impl<B> ToStatic for Cow<'_, B>
where
    B: ToOwned + ?Sized + 'static,
    B::Owned: 'static,
{
    type Owned = Cow<'static, B>;

    fn to_static(&self) -> Cow<'static, B> {
        Cow::Owned(self.as_ref().to_owned())
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    #[test]
    fn primitive_octet_strings_borrow() {
        let bytes = [0x04, 0x03, 1, 2, 3];
        let (_, s) = <&[u8]>::from_der(&bytes).unwrap();
        assert_eq!(s, [1, 2, 3]);
        assert!(matches!(Cow::<[u8]>::from_der(&bytes).unwrap().1, Cow::Borrowed(_)));
        assert_eq!((&[1u8, 2, 3][..]).to_der_vec().unwrap(), bytes);
        assert_eq!(Cow::<[u8]>::Owned(vec![1, 2, 3]).to_der_vec().unwrap(), bytes);
    }

    #[test]
    fn constructed_octet_strings_are_ber_only() {
        // Two segments, the second itself constructed, inside an indefinite length.
        let bytes = [0x24, 0x80, 0x04, 0x01, 0xaa, 0x24, 0x03, 0x04, 0x01, 0xbb, 0x00, 0x00];
        let (rem, s) = Cow::<[u8]>::from_ber(&bytes).unwrap();
        assert!(rem.is_empty());
        assert_eq!(&*s, [0xaa, 0xbb]);
        assert_eq!(<&[u8]>::from_ber(&bytes).map_err(Error::from).err(), Some(Error::ConstructUnexpected));
        assert!(Cow::<[u8]>::from_der(&bytes).is_err());
        let definite = [0x24, 0x03, 0x04, 0x01, 0xaa];
        assert_eq!(Cow::<[u8]>::from_der(&definite).map_err(Error::from).err(), Some(Error::ConstructUnexpected));
        let cases: &[(&str, &[u8], Error)] = &[
            ("segment past its parent", &[0x24, 0x05, 0x24, 0x03, 0x04, 0x02, 0xaa, 0xbb], Error::InvalidLength),
            ("segment past the string", &[0x24, 0x03, 0x04, 0x02, 0xaa], Error::InvalidLength),
            ("unterminated inner segment", &[0x24, 0x05, 0x24, 0x80, 0x04, 0x01, 0xaa], Error::InvalidLength),
            ("stray end marker", &[0x24, 0x04, 0x04, 0x00, 0x00, 0x00], Error::IndefiniteLengthUnexpected),
        ];
        for (name, bytes, expected) in cases {
            assert_eq!(Cow::<[u8]>::from_ber(bytes).map_err(Error::from).err().as_ref(), Some(expected), "{name}");
        }
        let bad_segment = [0x24, 0x03, 0x02, 0x01, 0xaa];
        assert_eq!(
            Cow::<[u8]>::from_ber(&bad_segment).map_err(Error::from).err(),
            Some(Error::UnexpectedTag { expected: Some(Tag::OctetString), actual: Tag::Integer })
        );
    }

    #[test]
    fn deeply_nested_segments_take_one_pass() {
        let depth = 50_000;
        let mut bytes = Vec::new();
        for _ in 0..depth {
            bytes.extend_from_slice(&[0x24, 0x80]);
        }
        bytes.extend_from_slice(&[0x04, 0x01, 0x7a]);
        for _ in 0..depth {
            bytes.extend_from_slice(&[0x00, 0x00]);
        }
        assert_eq!(&*Cow::<[u8]>::from_ber(&bytes).unwrap().1, [0x7a]);
    }

    #[test]
    fn owned_copies_are_cows() {
        let data = vec![7u8, 8];
        let borrowed: &[u8] = &data;
        let owned: Cow<'static, [u8]> = borrowed.to_static();
        drop(data);
        assert_eq!(&*owned, [7, 8]);
    }
}
