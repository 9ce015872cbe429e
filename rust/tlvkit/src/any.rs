#[cfg(feature = "std")]
use std::io::Write;

#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{DerConstraint, Error, ParseResult, Result};
use crate::header::{parse_header, parse_header_general, parse_short_header, Header, Length, Rules};
use crate::prelude::*;
use crate::tag::{Class, Tag};
#[cfg(feature = "std")]
use crate::traits::ToDer;
use crate::traits::{BerDecode, CheckDerConstraints, FromDer, ToStatic};

/// One element, split off its input but not interpreted: its header and its
/// content octets. For an indefinite-length element `data` is the content
/// without the end-of-contents marker.
///
/// # Owned copies leak
///
/// `data` is a plain borrow, so an `Any<'static>` can only point at memory
/// that lives forever: [`to_static`](ToStatic::to_static) copies the content
/// into an allocation that is never freed, one allocation of `data.len()`
/// bytes per copy (none for empty content), which the allocator rounds up
/// (glibc: at least 32 bytes). Through the guide's certificate schema that is
/// about 120 content bytes in 7.5 copies per certificate of the CA bundle
/// (the attribute values of the names, algorithm parameters), some 280 bytes
/// of memory. Copy values that the program keeps for good; for values
/// copied over and over, keep the input alive and borrow from it, or hold
/// the element as owned octets (`Vec<u8>` from
/// [`to_der_vec`](crate::ToDer::to_der_vec), or [`Sequence`](crate::Sequence)
/// for a SEQUENCE).
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct Any<'a> {
    /// The identifier and length octets.
    pub header: Header,
    /// The content octets.
    pub data: &'a [u8],
}

impl<'a> Any<'a> {
    /// An element of the given header and content.
    pub const fn new(header: Header, data: &'a [u8]) -> Self {
        Any { header, data }
    }

    /// An element with the identifier `tag` (class and form included) and
    /// the content `data`.
    pub fn from_tag_and_data(tag: Tag, data: &'a [u8]) -> Self {
        let header = Header::from_tag(tag, Length::Definite(data.len()));
        Any { header, data }
    }

    /// The identifier: number (`.0`), class and form.
    pub fn tag(&self) -> Tag {
        self.header.tag()
    }

    /// The class of the identifier.
    pub fn class(&self) -> Class {
        self.header.class()
    }

    /// Splits one element off `bytes` with BER rules: any length form,
    /// indefinite lengths on constructed elements.
    #[inline]
    pub fn from_ber(bytes: &'a [u8]) -> ParseResult<'a, Any<'a>> {
        parse_any(bytes, Rules::Ber)
    }

    /// Splits one element off `bytes` with DER rules: definite lengths in
    /// their shortest form only. The content is not looked at.
    #[inline]
    pub fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Any<'a>> {
        parse_any(bytes, Rules::Der)
    }
}

#[inline(always)]
fn parse_any(bytes: &[u8], rules: Rules) -> ParseResult<'_, Any<'_>> {
    // The general paths hand back plain values, so that the short path's
    // stay in registers (see `parse_header`).
    let (rest, header) = match parse_short_header(bytes) {
        Some(parsed) => parsed,
        None => parse_header_general(bytes, rules)?,
    };
    let (content_len, skip) = match header.length() {
        Length::Definite(len) if len <= rest.len() => (len, len),
        _ => content_extent_general(rest, header)?,
    };
    Ok((&rest[skip..], Any { header, data: &rest[..content_len] }))
}

// An indefinite length, or content that runs past the input: kept out of
// line so that the definite case above stays small where it is inlined.
// Returns the content's length and how much of `rest` the element takes.
#[inline(never)]
fn content_extent_general(rest: &[u8], header: Header) -> core::result::Result<(usize, usize), ::nom::Err<Error>> {
    match header.length() {
        Length::Indefinite => {
            let content_len = match known_ends::lookup(rest) {
                Some(len) => len,
                None => find_end_of_contents(rest, None)?,
            };
            Ok((content_len, content_len + 2))
        }
        Length::Definite(len) if rest.len() < len => Err(::nom::Err::Incomplete(::nom::Needed::new(len - rest.len()))),
        Length::Definite(len) => Ok((len, len)),
    }
}

/// `Any::from_ber` for a decoder that goes on to decode the content while
/// `bytes` stays borrowed: an indefinite length's scan also notes where
/// every indefinite element inside it ends, so that decoding them finds
/// their ends without scanning again (nested indefinite lengths would
/// otherwise be scanned once per level above them). The notes last as long
/// as the returned scope.
#[inline(always)]
pub(crate) fn from_ber_noting_ends(bytes: &[u8]) -> ::nom::IResult<&[u8], (Any<'_>, Option<known_ends::Scope>), Error> {
    let (rest, header) = match parse_short_header(bytes) {
        Some(parsed) => parsed,
        None => parse_header_general(bytes, Rules::Ber)?,
    };
    match header.length() {
        Length::Definite(len) if len <= rest.len() => Ok((&rest[len..], (Any { header, data: &rest[..len] }, None))),
        Length::Indefinite => indefinite_noting_ends(rest, header),
        _ => {
            let (content_len, skip) = content_extent_general(rest, header)?;
            Ok((&rest[skip..], (Any { header, data: &rest[..content_len] }, None)))
        }
    }
}

#[inline(never)]
fn indefinite_noting_ends(rest: &[u8], header: Header) -> ::nom::IResult<&[u8], (Any<'_>, Option<known_ends::Scope>), Error> {
    let (content_len, scope) = match known_ends::lookup(rest) {
        Some(len) => (len, None),
        None => {
            let mut notes = known_ends::Notes::begin();
            let len = find_end_of_contents(rest, notes.as_mut())?;
            (len, notes.map(known_ends::Notes::finish))
        }
    };
    Ok((&rest[content_len + 2..], (Any { header, data: &rest[..content_len] }, scope)))
}

/// The length of an indefinite-length content, up to the marker that
/// closes it. Nested indefinite elements are counted with a stack of their
/// starts, not with recursion, and definite ones are skipped whole; with
/// `notes`, the end of each nested indefinite element is noted.
fn find_end_of_contents(
    content: &[u8],
    mut notes: Option<&mut known_ends::Notes>,
) -> core::result::Result<usize, ::nom::Err<Error>> {
    let mut depth: usize = 1;
    let mut pos = 0;
    loop {
        let rest = &content[pos..];
        if rest.starts_with(&[0, 0]) {
            depth -= 1;
            if depth == 0 {
                return Ok(pos);
            }
            if let Some(notes) = notes.as_deref_mut() {
                notes.close(content.as_ptr() as usize + pos);
            }
            pos += 2;
            continue;
        }
        let (after, header) = parse_header(rest, Rules::Ber)?;
        pos += rest.len() - after.len();
        match header.length() {
            Length::Definite(n) if n > after.len() => {
                return Err(::nom::Err::Incomplete(::nom::Needed::new(n - after.len())))
            }
            Length::Definite(n) => pos += n,
            Length::Indefinite => {
                depth += 1;
                if let Some(notes) = notes.as_deref_mut() {
                    notes.open(content.as_ptr() as usize + pos);
                }
            }
        }
    }
}

/// Where indefinite-length contents end, as a scan found them, keyed by the
/// address of the content's first octet.
///
/// Sound because a note is only looked at while the input it was taken from
/// is still borrowed by the decoder that took it (the `Scope` lives inside
/// that decoder's call): no other live memory can lie at those addresses,
/// and borrowed octets cannot change. A found end is used only when the
/// asking input reaches past it; the scan from that address would have read
/// nothing beyond it, so it would have found the same end.
#[cfg(feature = "std")]
pub(crate) mod known_ends {
    use std::cell::RefCell;

    #[derive(Default)]
    struct Known {
        // (content address, content length), one run per scan, each run in
        // the order of the input, so sorted.
        ends: Vec<(usize, usize)>,
        // Where each run starts in `ends`.
        runs: Vec<usize>,
    }

    std::thread_local! {
        static KNOWN: RefCell<Known> = RefCell::new(Known::default());
    }

    /// The noted content length of the indefinite element whose content
    /// starts at `content`, if a live scan noted it and it fits `content`.
    pub fn lookup(content: &[u8]) -> Option<usize> {
        let at = content.as_ptr() as usize;
        KNOWN
            .try_with(|known| {
                let known = known.borrow();
                let mut end = known.ends.len();
                // The latest scans first: they are the nearest enclosing ones.
                for &start in known.runs.iter().rev() {
                    let run = &known.ends[start..end];
                    end = start;
                    if let Ok(i) = run.binary_search_by_key(&at, |&(a, _)| a) {
                        let len = run[i].1;
                        return (len.checked_add(2)? <= content.len()).then_some(len);
                    }
                }
                None
            })
            .ok()
            .flatten()
    }

    /// The notes of one scan, in the making.
    pub struct Notes {
        ends: Vec<(usize, usize)>,
        open: Vec<usize>,
    }

    impl Notes {
        pub fn begin() -> Option<Notes> {
            Some(Notes { ends: Vec::new(), open: Vec::new() })
        }

        pub fn open(&mut self, content: usize) {
            self.open.push(self.ends.len());
            self.ends.push((content, 0));
        }

        pub fn close(&mut self, end: usize) {
            if let Some(i) = self.open.pop() {
                self.ends[i].1 = end - self.ends[i].0;
            }
        }

        /// Publishes the notes for as long as the returned scope lives.
        pub fn finish(self) -> Scope {
            let published = KNOWN.try_with(|known| {
                let mut known = known.borrow_mut();
                let mark = (known.ends.len(), known.runs.len());
                if !self.ends.is_empty() {
                    let start = known.ends.len();
                    known.runs.push(start);
                    known.ends.extend_from_slice(&self.ends);
                }
                mark
            });
            Scope { mark: published.ok() }
        }
    }

    /// Keeps a scan's notes; dropping it (on every path, unwinding
    /// included) forgets them.
    pub struct Scope {
        mark: Option<(usize, usize)>,
    }

    impl Drop for Scope {
        fn drop(&mut self) {
            if let Some((ends, runs)) = self.mark {
                let _ = KNOWN.try_with(|known| {
                    let mut known = known.borrow_mut();
                    known.ends.truncate(ends);
                    known.runs.truncate(runs);
                });
            }
        }
    }
}

/// Without `std` there are no thread-locals: every indefinite length is
/// scanned where it is met.
#[cfg(not(feature = "std"))]
pub(crate) mod known_ends {
    pub fn lookup(_content: &[u8]) -> Option<usize> {
        None
    }

    pub enum Notes {}

    impl Notes {
        pub fn begin() -> Option<Notes> {
            None
        }

        pub fn open(&mut self, _content: usize) {
            match *self {}
        }

        pub fn close(&mut self, _end: usize) {
            match *self {}
        }

        pub fn finish(self) -> Scope {
            match self {}
        }
    }

    pub struct Scope;
}

impl<'a> BerDecode<'a> for Any<'a> {
    type Error = Error;

    #[inline]
    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        Any::from_ber(bytes)
    }
}

impl<'a> FromDer<'a> for Any<'a> {
    #[inline]
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        Any::from_der(bytes)
    }
}

impl CheckDerConstraints for Any<'_> {
    fn check_constraints(any: &Any) -> Result<()> {
        any.header.check_der()
    }
}

#[cfg(feature = "std")]
impl ToDer for Any<'_> {
    fn to_der_len(&self) -> Result<usize> {
        Ok(self.content_header().to_der_len()? + self.data.len())
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        self.content_header().write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        writer.write_all(self.data)?;
        Ok(self.data.len())
    }
}

#[cfg(feature = "std")]
impl Any<'_> {
    // An element parsed with an indefinite length is written with a definite one.
    fn content_header(&self) -> Header {
        self.header.with_length(Length::Definite(self.data.len()))
    }
}

/// Leaks its copy of the content (see [`Any`'s docs](Any#owned-copies-leak)):
/// the content is a plain `&'a [u8]` because the generated conversions read
/// `any.data` as the input of their field parsers, and the derives make an
/// owned copy the same type with `'static` lifetimes.
impl ToStatic for Any<'_> {
    type Owned = Any<'static>;

    fn to_static(&self) -> Any<'static> {
        let data: &'static [u8] = Box::leak(self.data.to_vec().into_boxed_slice());
        Any { header: self.header, data }
    }
}

impl ToStatic for Header {
    type Owned = Header;

    fn to_static(&self) -> Header {
        *self
    }
}

impl<'a> BerDecode<'a> for Header {
    type Error = Error;

    /// The header alone: the returned input starts at the content.
    #[inline]
    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        parse_header(bytes, Rules::Ber)
    }
}

impl<'a> FromDer<'a> for Header {
    #[inline]
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        parse_header(bytes, Rules::Der)
    }
}

/// The single element that `bytes` must consist of, with DER rules.
pub(crate) fn one_der_element(bytes: &[u8]) -> Result<Any<'_>> {
    let (rem, any) = Any::from_der(bytes)?;
    if !rem.is_empty() {
        return Err(Error::TrailingData);
    }
    Ok(any)
}

/// The content octets of a primitive element, for a DER check: the element
/// itself when it is universal (with `tag`) or implicitly tagged, the one
/// element inside when it is explicitly tagged.
#[inline]
pub(crate) fn der_primitive_content<'a>(any: &Any<'a>, tag: Tag) -> Result<&'a [u8]> {
    // The type's own tag with a DER length: nothing else to look at.
    if any.tag() == tag && any.header.check_der().is_ok() {
        return Ok(any.data);
    }
    der_primitive_content_general(any, tag)
}

fn der_primitive_content_general<'a>(any: &Any<'a>, tag: Tag) -> Result<&'a [u8]> {
    any.header.check_der()?;
    if any.class() != Class::Universal && !any.header.is_constructed() {
        return Ok(any.data);
    }
    let element = if any.class() == Class::Universal { *any } else { one_der_element(any.data)? };
    if element.header.is_constructed() && element.tag().same_number_and_class(tag) && is_string(tag) {
        return Err(Error::DerConstraintFailed(DerConstraint::ConstructedString));
    }
    element.tag().assert_exact(tag)?;
    Ok(element.data)
}

/// The universal types that BER may send in constructed form.
fn is_string(tag: Tag) -> bool {
    matches!(tag.0, 3 | 4 | 7 | 12 | 18..=30)
}

/// `Ok` for an element with the identifier `tag`, exactly (class, number
/// and form).
#[inline]
pub(crate) fn expect_universal(any: &Any, tag: Tag) -> Result<()> {
    any.tag().assert_exact(tag)
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::FromBer;

    #[test]
    fn definite_element_splits_off_its_content() {
        let bytes = [0x04, 0x02, 0xaa, 0xbb, 0x05, 0x00];
        let (rem, any) = Any::from_der(&bytes).unwrap();
        assert_eq!(any.tag(), Tag::OctetString);
        assert_eq!(any.data, &[0xaa, 0xbb]);
        assert_eq!(rem, &[0x05, 0x00]);
        assert_eq!(Any::from_der(&bytes[..3]), Err(::nom::Err::Incomplete(::nom::Needed::new(1))));
    }

    #[test]
    fn indefinite_lengths_end_at_the_matching_marker() {
        struct Case {
            name: &'static str,
            bytes: &'static [u8],
            data: core::result::Result<&'static [u8], Error>,
            rem: &'static [u8],
        }
        let cases = [
            Case {
                name: "flat",
                bytes: &[0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00, 0xff],
                data: Ok(&[0x02, 0x01, 0x05]),
                rem: &[0xff],
            },
            Case {
                name: "nested indefinite",
                bytes: &[0x30, 0x80, 0x30, 0x80, 0x05, 0x00, 0x00, 0x00, 0x02, 0x01, 0x07, 0x00, 0x00],
                data: Ok(&[0x30, 0x80, 0x05, 0x00, 0x00, 0x00, 0x02, 0x01, 0x07]),
                rem: &[],
            },
            Case {
                name: "zero bytes inside a definite element are content",
                bytes: &[0x30, 0x80, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00],
                data: Ok(&[0x04, 0x02, 0x00, 0x00]),
                rem: &[],
            },
            Case { name: "empty", bytes: &[0xa0, 0x80, 0x00, 0x00], data: Ok(&[]), rem: &[] },
            Case {
                name: "no marker",
                bytes: &[0x30, 0x80, 0x02, 0x01, 0x05],
                data: Err(Error::Incomplete(::nom::Needed::new(1))),
                rem: &[],
            },
            Case {
                name: "inner element runs past the input",
                bytes: &[0x30, 0x80, 0x04, 0x05, 0x00],
                data: Err(Error::Incomplete(::nom::Needed::new(4))),
                rem: &[],
            },
        ];
        for case in &cases {
            let got = Any::from_ber(case.bytes).map_err(Error::from);
            match (&got, &case.data) {
                (Ok((rem, any)), Ok(data)) => {
                    assert_eq!(any.data, *data, "{}", case.name);
                    assert_eq!(*rem, case.rem, "{}", case.name);
                    assert_eq!(any.header.length(), Length::Indefinite, "{}", case.name);
                }
                (Err(e), Err(expected)) => assert_eq!(e, expected, "{}", case.name),
                _ => panic!("{}: got {got:?}", case.name),
            }
            assert!(Any::from_der(case.bytes).is_err(), "DER accepted {}", case.name);
        }
    }

    #[test]
    fn deep_nesting_is_not_recursive() {
        let depth = 100_000;
        let mut bytes = Vec::new();
        for _ in 0..depth {
            bytes.extend_from_slice(&[0x30, 0x80]);
        }
        for _ in 0..depth {
            bytes.extend_from_slice(&[0x00, 0x00]);
        }
        let (rem, any) = Any::from_ber(&bytes).unwrap();
        assert!(rem.is_empty());
        assert_eq!(any.data.len(), bytes.len() - 4);
    }

    #[cfg(feature = "std")]
    #[test]
    fn a_scan_notes_the_ends_inside_for_as_long_as_its_input_is_borrowed() {
        // SEQUENCE { SEQUENCE { INTEGER 5 } SEQUENCE { } }, all indefinite.
        let bytes = [0x30, 0x80, 0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00, 0x30, 0x80, 0x00, 0x00, 0x00, 0x00];
        let (rest, (any, scope)) = from_ber_noting_ends(&bytes).unwrap();
        assert!(rest.is_empty());
        assert_eq!(any.data, &bytes[2..13]);
        assert!(scope.is_some());
        let first = &bytes[4..];
        let second = &bytes[11..];
        assert_eq!(known_ends::lookup(first), Some(3));
        assert_eq!(known_ends::lookup(second), Some(0));
        // An input that stops before the noted end is scanned, not trusted.
        assert_eq!(known_ends::lookup(&bytes[4..8]), None);
        assert_eq!(Any::from_ber(&bytes[2..]).unwrap().1.data, [0x02, 0x01, 0x05]);
        // A scan inside the first one's notes adds its own and takes them away.
        {
            let (_, (_, inner)) = from_ber_noting_ends(&bytes[2..]).unwrap();
            assert!(inner.is_none(), "the enclosing scan had noted this element");
        }
        drop(scope);
        assert_eq!(known_ends::lookup(first), None);
        assert_eq!(known_ends::lookup(second), None);
    }

    #[test]
    fn nested_indefinite_lengths_decode_through_the_notes() {
        // SEQUENCE OF SEQUENCE OF SEQUENCE OF INTEGER, indefinite at every
        // level but one, against the same in definite lengths.
        let ber = [
            0x30, 0x80, 0x30, 0x80, 0x30, 0x80, 0x02, 0x01, 0x01, 0x00, 0x00, 0x30, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00,
            0x30, 0x80, 0x30, 0x80, 0x02, 0x01, 0x03, 0x02, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        ];
        let (rest, v) = Vec::<Vec<Vec<u8>>>::from_ber(&ber).unwrap();
        assert!(rest.is_empty());
        assert_eq!(v, [vec![vec![1], vec![2]], vec![vec![3, 4]]]);
        // A marker missing deep inside is still an error at the top.
        let cut = &ber[..ber.len() - 2];
        assert!(Vec::<Vec<Vec<u8>>>::from_ber(cut).is_err());
        #[cfg(feature = "std")]
        assert_eq!(known_ends::lookup(&ber[4..]), None, "no note outlives its decoding");
    }

    #[test]
    fn any_writes_definite_der_and_copies_to_static() {
        let (_, any) = Any::from_ber(&[0xa1, 0x80, 0x05, 0x00, 0x00, 0x00]).unwrap();
        assert_eq!(any.to_der_vec().unwrap(), [0xa1, 0x02, 0x05, 0x00]);
        assert_eq!(any.to_der_len(), Ok(4));
        let owned: Any<'static> = any.to_static();
        assert_eq!(owned, Any::new(any.header, &[0x05, 0x00]));
    }

    #[test]
    fn der_check_of_any_is_the_header_check() {
        let (_, padded) = Any::from_ber(&[0x04, 0x81, 0x01, 0x00]).unwrap();
        assert!(Any::check_constraints(&padded).is_err());
        let (_, plain) = Any::from_ber(&[0x04, 0x01, 0x00]).unwrap();
        assert_eq!(Any::check_constraints(&plain), Ok(()));
    }
}
