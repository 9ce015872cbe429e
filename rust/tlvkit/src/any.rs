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
    crate::located::note(bytes);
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
                None => find_end_of_contents(rest)?,
            };
            Ok((content_len, content_len + 2))
        }
        Length::Definite(len) if rest.len() < len => {
            crate::located::note_shortfall(crate::located::Shortfall::Past);
            Err(::nom::Err::Incomplete(::nom::Needed::new(len - rest.len())))
        }
        Length::Definite(len) => Ok((len, len)),
    }
}

/// Notes where every indefinite element inside `any`'s content ends (`any`
/// itself indefinite), for a decoder that goes on to decode that content
/// while the input stays borrowed: without the notes, nested indefinite
/// lengths would be scanned once per level above them. The notes last as
/// long as the returned scope; none when an enclosing scan noted them
/// already.
#[cold]
#[inline(never)]
pub(crate) fn note_ends(any: Any<'_>) -> Option<known_ends::Scope> {
    let content = any.data;
    if known_ends::is_noted(content) {
        return None;
    }
    let mut notes = known_ends::Notes::begin()?;
    note_ends_within(content, &mut notes);
    Some(notes.finish())
}

/// The scan of `find_end_of_contents` over a whole content that the split
/// already scanned (or found noted), noting every indefinite element's end.
fn note_ends_within(content: &[u8], notes: &mut known_ends::Notes) {
    let mut open = 0usize;
    let mut pos = 0;
    while pos < content.len() {
        let rest = &content[pos..];
        if open > 0 && rest.starts_with(&[0, 0]) {
            open -= 1;
            notes.close(content.as_ptr() as usize + pos);
            pos += 2;
            continue;
        }
        let Ok((after, header)) = parse_header(rest, Rules::Ber) else {
            return;
        };
        pos += rest.len() - after.len();
        match header.length() {
            Length::Definite(n) if n > after.len() => return,
            Length::Definite(n) => pos += n,
            Length::Indefinite => {
                open += 1;
                notes.open(content.as_ptr() as usize + pos);
            }
        }
    }
}

/// The length of an indefinite-length content, up to the marker that
/// closes it. Nested indefinite elements are counted with a depth counter,
/// not with recursion, and definite ones are skipped whole.
fn find_end_of_contents(content: &[u8]) -> core::result::Result<usize, ::nom::Err<Error>> {
    let mut depth: usize = 1;
    let mut pos = 0;
    loop {
        let rest = &content[pos..];
        if rest.starts_with(&[0, 0]) {
            depth -= 1;
            if depth == 0 {
                return Ok(pos);
            }
            pos += 2;
            continue;
        }
        let (after, header) = parse_header(rest, Rules::Ber)?;
        pos += rest.len() - after.len();
        match header.length() {
            Length::Definite(n) if n > after.len() => {
                crate::located::note_shortfall(crate::located::Shortfall::Past);
                return Err(::nom::Err::Incomplete(::nom::Needed::new(n - after.len())));
            }
            Length::Definite(n) => pos += n,
            Length::Indefinite => depth += 1,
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

    /// Whether a live scan noted the indefinite element whose content is
    /// exactly `content`: then it noted everything inside it too.
    pub fn is_noted(content: &[u8]) -> bool {
        let at = content.as_ptr() as usize;
        KNOWN
            .try_with(|known| {
                let known = known.borrow();
                let mut end = known.ends.len();
                for &start in known.runs.iter().rev() {
                    let run = &known.ends[start..end];
                    end = start;
                    if let Ok(i) = run.binary_search_by_key(&at, |&(a, _)| a) {
                        return run[i].1 == content.len();
                    }
                }
                false
            })
            .unwrap_or(false)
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

    pub fn is_noted(_content: &[u8]) -> bool {
        false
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

/// Writes DER: BER content is re-encoded, lengths definite and minimal,
/// universal strings in constructed form joined into their primitive form,
/// down to every element inside. Content that has no DER form without its
/// schema (a BOOLEAN true other than 0xFF, an INTEGER with a redundant
/// octet, nonzero unused bits, a time not in its DER form, a SET whose
/// elements, as read, are in neither SET OF order nor tag order) is an
/// error naming the rule ([`Error::DerConstraintFailed`]). Implicitly
/// tagged strings in constructed form stay constructed: without the schema
/// they cannot be told from a tagged SEQUENCE.
#[cfg(feature = "std")]
impl ToDer for Any<'_> {
    fn to_der_len(&self) -> Result<usize> {
        let plan = der::plan(self, None)?;
        Ok(plan.header.to_der_len()? + plan.content_len)
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        der::plan(self, None)?.header.write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        let mut lengths = Vec::new();
        let plan = der::plan(self, Some(&mut lengths))?;
        if plan.unchanged {
            writer.write_all(self.data)?;
            return Ok(self.data.len());
        }
        der::write(self, &plan, &lengths, writer)?;
        Ok(plan.content_len)
    }
}

/// The DER form of an element's content, found without recursion: one pass
/// plans it (every constructed element's new content length, in the order
/// of the input), a second writes it.
#[cfg(feature = "std")]
mod der {
    use std::io::Write;

    use super::{find_end_of_contents, Any};
    use crate::bit_string::BitString;
    use crate::constructed::{bit_string_segments, for_each_segment};
    use crate::error::{DerConstraint, Error, Result, SerializeResult};
    use crate::header::{parse_header, Header, Length, Rules};
    use crate::integer::{check_der_integer, Integer};
    use crate::prelude::*;
    use crate::sequence_of::der_set_order;
    use crate::tag::{Class, Tag};
    use crate::time::{GeneralizedTime, UtcTime};
    use crate::traits::CheckDerConstraints;

    pub struct Plan {
        /// The element's DER header.
        pub header: Header,
        pub content_len: usize,
        /// The content octets are DER already.
        pub unchanged: bool,
    }

    fn is_string(tag: Tag) -> bool {
        tag.class() == Class::Universal && matches!(tag.0, 3 | 4 | 7 | 12 | 18..=30)
    }

    fn der_len(tag: Tag, content: usize) -> Result<usize> {
        Ok(Header::from_tag(tag, Length::Definite(content)).to_der_len()? + content)
    }

    /// The rules of the universal primitive types whose DER form is more
    /// than a length: checked, since without the schema they cannot be
    /// rewritten.
    fn check_primitive(number: u32, content: &[u8]) -> Result<()> {
        let any = |tag: Tag| Any::from_tag_and_data(tag, content);
        match number {
            1 => bool::check_constraints(&any(Tag::Boolean)),
            2 => Integer::check_constraints(&any(Tag::Integer)),
            3 => BitString::check_constraints(&any(Tag::BitString)),
            10 => check_der_integer(content),
            23 => UtcTime::check_constraints(&any(Tag::UtcTime)),
            24 => GeneralizedTime::check_constraints(&any(Tag::GeneralizedTime)),
            _ => Ok(()),
        }
    }

    /// The universal types whose one form is primitive, or constructed.
    fn check_form(tag: Tag) -> Result<()> {
        if tag.class() != Class::Universal {
            return Ok(());
        }
        let constructed = match tag.0 {
            1 | 2 | 5 | 6 | 9 | 10 | 13 => false,
            16 | 17 => true,
            _ => return Ok(()),
        };
        tag.assert_exact(Tag::new(Class::Universal, tag.0).with_constructed(constructed))
    }

    /// The joined content of a constructed string (its segments' contents;
    /// a BIT STRING's with one initial octet).
    fn joined_len(tag: Tag, content: &[u8]) -> Result<usize> {
        if tag.0 == Tag::BitString.0 {
            let (_, octets) = bit_string_segments(content)?;
            return Ok(1 + octets.len());
        }
        let mut len = 0usize;
        for_each_segment(content, Tag::OctetString, |segment| {
            len += segment.len();
            Ok(())
        })?;
        Ok(len)
    }

    /// Universal SET: the last element's encoding as read (start, end,
    /// tag), and whether the elements so far are in SET OF order and in tag
    /// order.
    type SetOrder = (Option<(usize, usize, Tag)>, bool, bool);

    /// A constructed element still open in the walk.
    struct Open {
        /// Where its content ends; `None`: at its end-of-contents marker.
        end: Option<usize>,
        /// How far its elements may reach: its end, or the enclosing one's.
        limit: usize,
        tag: Tag,
        /// Where its identifier starts, and its slot in the lengths.
        start: usize,
        slot: usize,
        /// DER length of what it holds so far.
        content: usize,
        unchanged: bool,
        set: Option<SetOrder>,
    }

    impl Open {
        fn element_done(&mut self, data: &[u8], start: usize, end: usize, tag: Tag, len: usize, unchanged: bool) {
            self.content += len;
            self.unchanged &= unchanged;
            if let Some((last, by_encoding, by_tag)) = &mut self.set {
                if let Some((a, b, last_tag)) = *last {
                    *by_encoding &= der_set_order(&data[a..b], &data[start..end]) != core::cmp::Ordering::Greater;
                    *by_tag &= (last_tag.class() as u8, last_tag.0) < (tag.class() as u8, tag.0);
                }
                *last = Some((start, end, tag));
            }
        }
    }

    /// One element of the content, split off at `pos` (identifier octets).
    enum Element<'a> {
        Primitive { header: Header, content: &'a [u8], next: usize },
        JoinedString { header: Header, content: &'a [u8], next: usize },
        Constructed { header: Header, content_start: usize },
    }

    fn split(data: &[u8], pos: usize, limit: usize) -> Result<Element<'_>> {
        let input = &data[pos..limit];
        let (after, header) = parse_header(input, Rules::Ber).map_err(Error::from)?;
        check_form(header.tag())?;
        let content_start = limit - after.len();
        if !header.is_constructed() {
            let n = header.length().definite()?;
            let content = after.get(..n).ok_or(Error::InvalidLength)?;
            if header.class() == Class::Universal {
                check_primitive(header.tag().0, content)?;
            }
            return Ok(Element::Primitive { header, content, next: content_start + n });
        }
        if is_string(header.tag()) {
            let (content, skip) = match header.length() {
                Length::Definite(n) => (after.get(..n).ok_or(Error::InvalidLength)?, n),
                Length::Indefinite => {
                    let n = find_end_of_contents(after).map_err(|e| match e {
                        ::nom::Err::Incomplete(_) => Error::InvalidLength,
                        e => Error::from(e),
                    })?;
                    (&after[..n], n + 2)
                }
            };
            return Ok(Element::JoinedString { header, content, next: content_start + skip });
        }
        if let Length::Definite(n) = header.length() {
            if n > after.len() {
                return Err(Error::InvalidLength);
            }
        }
        Ok(Element::Constructed { header, content_start })
    }

    fn open(header: Header, start: usize, content_start: usize, limit: usize, slot: usize) -> Open {
        let tag = header.tag();
        let end = match header.length() {
            Length::Definite(n) => Some(content_start + n),
            Length::Indefinite => None,
        };
        Open {
            end,
            limit: end.unwrap_or(limit),
            tag,
            start,
            slot,
            content: 0,
            unchanged: header.check_der().is_ok(),
            set: (tag == Tag::Set).then_some((None, true, true)),
        }
    }

    /// Plans the DER form of `any`; with `lengths`, notes the new content
    /// length of every constructed element inside, in the order of the input.
    pub fn plan(any: &Any, mut lengths: Option<&mut Vec<usize>>) -> Result<Plan> {
        let tag = any.tag();
        check_form(tag)?;
        let data = any.data;
        if !tag.is_constructed() {
            if tag.class() == Class::Universal {
                check_primitive(tag.0, data)?;
            }
            return Ok(Plan {
                header: Header::from_tag(tag, Length::Definite(data.len())),
                content_len: data.len(),
                unchanged: true,
            });
        }
        if is_string(tag) {
            let len = joined_len(tag, data)?;
            let header = Header::from_tag(tag.with_constructed(false), Length::Definite(len));
            return Ok(Plan { header, content_len: len, unchanged: false });
        }
        let mut stack = vec![Open {
            end: Some(data.len()),
            limit: data.len(),
            tag,
            start: 0,
            slot: usize::MAX,
            content: 0,
            unchanged: true,
            set: (tag == Tag::Set).then_some((None, true, true)),
        }];
        let mut pos = 0;
        let mut slots = 0;
        loop {
            let top = stack.last_mut().expect("the element itself stays open");
            let closes = match top.end {
                Some(end) => pos == end,
                None if data[pos..top.limit].starts_with(&[0, 0]) => {
                    pos += 2;
                    true
                }
                None => false,
            };
            if closes {
                let done = stack.pop().expect("checked above");
                if let Some((_, false, false)) = done.set {
                    return Err(Error::DerConstraintFailed(DerConstraint::SetNotSorted));
                }
                let Some(parent) = stack.last_mut() else {
                    let header = Header::from_tag(tag, Length::Definite(done.content));
                    return Ok(Plan { header, content_len: done.content, unchanged: done.unchanged });
                };
                if let Some(lengths) = lengths.as_deref_mut() {
                    lengths[done.slot] = done.content;
                }
                let len = der_len(done.tag, done.content)?;
                parent.element_done(data, done.start, pos, done.tag, len, done.unchanged);
                continue;
            }
            if pos >= top.limit {
                return Err(Error::InvalidLength);
            }
            let limit = top.limit;
            match split(data, pos, limit)? {
                Element::Primitive { header, content, next } => {
                    let len = der_len(header.tag(), content.len())?;
                    top.element_done(data, pos, next, header.tag(), len, header.check_der().is_ok());
                    pos = next;
                }
                Element::JoinedString { header, content, next } => {
                    let len = der_len(header.tag().with_constructed(false), joined_len(header.tag(), content)?)?;
                    top.element_done(data, pos, next, header.tag(), len, false);
                    pos = next;
                }
                Element::Constructed { header, content_start } => {
                    if let Some(lengths) = lengths.as_deref_mut() {
                        lengths.push(0);
                    }
                    stack.push(open(header, pos, content_start, limit, slots));
                    slots += 1;
                    pos = content_start;
                }
            }
        }
    }

    /// Writes the content of `any` as `plan` and its `lengths` say.
    pub fn write(any: &Any, plan: &Plan, lengths: &[usize], writer: &mut dyn Write) -> SerializeResult<()> {
        let data = any.data;
        let tag = any.tag();
        if is_string(tag) && tag.is_constructed() {
            return write_joined(tag, data, writer);
        }
        debug_assert!(plan.header.is_constructed());
        // (end, limit) of the open elements; the lengths were planned in
        // the order met here.
        let mut stack: Vec<(Option<usize>, usize)> = vec![(Some(data.len()), data.len())];
        let mut pos = 0;
        let mut slots = lengths.iter();
        while let Some(&(end, limit)) = stack.last() {
            match end {
                Some(end) if pos == end => {
                    stack.pop();
                    continue;
                }
                None if data[pos..limit].starts_with(&[0, 0]) => {
                    pos += 2;
                    stack.pop();
                    continue;
                }
                _ => {}
            }
            match split(data, pos, limit)? {
                Element::Primitive { header, content, next } => {
                    Header::from_tag(header.tag(), Length::Definite(content.len())).write_der_header(writer)?;
                    writer.write_all(content)?;
                    pos = next;
                }
                Element::JoinedString { header, content, next } => {
                    let tag = header.tag().with_constructed(false);
                    Header::from_tag(tag, Length::Definite(joined_len(header.tag(), content)?))
                        .write_der_header(writer)?;
                    write_joined(header.tag(), content, writer)?;
                    pos = next;
                }
                Element::Constructed { header, content_start } => {
                    let len = *slots.next().ok_or(Error::InvalidLength)?;
                    Header::from_tag(header.tag(), Length::Definite(len)).write_der_header(writer)?;
                    let end = header.length().definite().ok().map(|n| content_start + n);
                    stack.push((end, end.unwrap_or(limit)));
                    pos = content_start;
                }
            }
        }
        Ok(())
    }

    fn write_joined(tag: Tag, content: &[u8], writer: &mut dyn Write) -> SerializeResult<()> {
        if tag.0 == Tag::BitString.0 {
            let (unused, octets) = bit_string_segments(content)?;
            writer.write_all(&[unused])?;
            writer.write_all(&octets)?;
            return Ok(());
        }
        let mut failed = None;
        for_each_segment(content, Tag::OctetString, |segment| {
            if failed.is_none() {
                failed = writer.write_all(segment).err();
            }
            Ok(())
        })?;
        match failed {
            Some(e) => Err(e.into()),
            None => Ok(()),
        }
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

#[inline(never)]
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
    #[cfg(feature = "std")]
    use crate::error::SerializeError;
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
        let (rest, any) = Any::from_ber(&bytes).unwrap();
        assert!(rest.is_empty());
        assert_eq!(any.data, &bytes[2..13]);
        let scope = note_ends(any);
        assert!(scope.is_some());
        let first = &bytes[4..];
        let second = &bytes[11..];
        assert_eq!(known_ends::lookup(first), Some(3));
        assert_eq!(known_ends::lookup(second), Some(0));
        // An input that stops before the noted end is scanned, not trusted.
        assert_eq!(known_ends::lookup(&bytes[4..8]), None);
        assert_eq!(Any::from_ber(&bytes[2..]).unwrap().1.data, [0x02, 0x01, 0x05]);
        // Inside the first scan's notes, a nested element needs none of its own.
        let (_, inner) = Any::from_ber(&bytes[2..]).unwrap();
        assert!(note_ends(inner).is_none(), "the enclosing scan had noted this element");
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
    fn der_encoders_rewrite_ber_content_as_der() {
        use crate::error::DerConstraint::*;
        const NOT_SORTED: Error = Error::DerConstraintFailed(SetNotSorted);
        // (name, element read with BER, its DER or the error)
        type Case = (&'static str, &'static [u8], core::result::Result<&'static [u8], Error>);
        let cases: &[Case] = &[
            (
                "DER already",
                &[0x30, 0x06, 0x02, 0x01, 0x05, 0x01, 0x01, 0xff],
                Ok(&[0x30, 0x06, 0x02, 0x01, 0x05, 0x01, 0x01, 0xff]),
            ),
            (
                "indefinite lengths",
                &[0x30, 0x80, 0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00, 0x31, 0x80, 0x00, 0x00, 0x00, 0x00],
                Ok(&[0x30, 0x07, 0x30, 0x03, 0x02, 0x01, 0x05, 0x31, 0x00]),
            ),
            (
                "long-form length inside",
                &[0x30, 0x05, 0x04, 0x81, 0x02, 0xaa, 0xbb],
                Ok(&[0x30, 0x04, 0x04, 0x02, 0xaa, 0xbb]),
            ),
            (
                "constructed OCTET STRING inside",
                &[0x30, 0x80, 0x24, 0x80, 0x04, 0x01, 0xaa, 0x24, 0x03, 0x04, 0x01, 0xbb, 0x00, 0x00, 0x00, 0x00],
                Ok(&[0x30, 0x04, 0x04, 0x02, 0xaa, 0xbb]),
            ),
            ("the element a constructed string", &[0x24, 0x80, 0x04, 0x01, 0xaa, 0x00, 0x00], Ok(&[0x04, 0x01, 0xaa])),
            (
                "constructed BIT STRING",
                &[0x30, 0x0a, 0x23, 0x08, 0x03, 0x02, 0x00, 0x0a, 0x03, 0x02, 0x04, 0xf0],
                Ok(&[0x30, 0x05, 0x03, 0x03, 0x04, 0x0a, 0xf0]),
            ),
            (
                "UTF8String in segments under an explicit tag",
                &[0xa0, 0x80, 0x2c, 0x80, 0x04, 0x01, 0xc3, 0x04, 0x01, 0xa9, 0x00, 0x00, 0x00, 0x00],
                Ok(&[0xa0, 0x04, 0x0c, 0x02, 0xc3, 0xa9]),
            ),
            (
                "implicitly tagged string stays constructed",
                &[0xa4, 0x80, 0x04, 0x01, 0xaa, 0x00, 0x00],
                Ok(&[0xa4, 0x03, 0x04, 0x01, 0xaa]),
            ),
            (
                "SET in tag order, forms mixed",
                &[0x31, 0x05, 0xa0, 0x00, 0x81, 0x01, 0x05],
                Ok(&[0x31, 0x05, 0xa0, 0x00, 0x81, 0x01, 0x05]),
            ),
            (
                "SET OF in order",
                &[0x31, 0x06, 0x02, 0x01, 0x02, 0x02, 0x01, 0x05],
                Ok(&[0x31, 0x06, 0x02, 0x01, 0x02, 0x02, 0x01, 0x05]),
            ),
            ("SET OF out of order", &[0x31, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x02], Err(NOT_SORTED)),
            ("SET out of tag order", &[0x30, 0x08, 0x31, 0x06, 0x81, 0x01, 0x05, 0x80, 0x01, 0x01], Err(NOT_SORTED)),
            (
                "BOOLEAN 01",
                &[0x30, 0x80, 0x01, 0x01, 0x01, 0x00, 0x00],
                Err(Error::DerConstraintFailed(InvalidBoolean)),
            ),
            (
                "INTEGER padded",
                &[0x30, 0x04, 0x02, 0x02, 0x00, 0x05],
                Err(Error::DerConstraintFailed(NonMinimalInteger)),
            ),
            ("ENUMERATED padded", &[0x0a, 0x02, 0xff, 0x80], Err(Error::DerConstraintFailed(NonMinimalInteger))),
            (
                "unused bits set",
                &[0x30, 0x04, 0x03, 0x02, 0x04, 0xf1],
                Err(Error::DerConstraintFailed(UnusedBitsNotZero)),
            ),
            (
                "UTCTime with seconds missing",
                b"\x30\x0d\x17\x0b9901011200Z",
                Err(Error::DerConstraintFailed(NonCanonicalTime)),
            ),
            (
                "INTEGER in tagged content is not looked at",
                &[0xa0, 0x04, 0x80, 0x02, 0x00, 0x05],
                Ok(&[0xa0, 0x04, 0x80, 0x02, 0x00, 0x05]),
            ),
            (
                "constructed INTEGER",
                &[0x30, 0x05, 0x22, 0x03, 0x02, 0x01, 0x05],
                Err(Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Integer.constructed() }),
            ),
        ];
        for (name, ber, expected) in cases {
            let (rest, any) = Any::from_ber(ber).unwrap_or_else(|e| panic!("{name}: {e:?}"));
            assert!(rest.is_empty(), "{name}");
            let got = any.to_der_vec().map_err(|e| match e {
                SerializeError::Encoding(e) => e,
                e => panic!("{name}: {e}"),
            });
            assert_eq!(got.as_deref(), expected.as_ref().map(|d| *d).map_err(Clone::clone).as_deref(), "{name}");
            match expected {
                Ok(der) => {
                    assert_eq!(any.to_der_len(), Ok(der.len()), "{name}");
                    assert_eq!(Any::from_der(der).unwrap().1.to_der_vec().unwrap(), *der, "{name}: DER in, same out");
                }
                Err(e) => assert_eq!(any.to_der_len().as_ref(), Err(e), "{name}"),
            }
        }
        // Content cut short inside: an error, not a guess.
        let broken = Any::from_tag_and_data(Tag::Sequence, &[0x02, 0x05, 0x01]);
        assert!(broken.to_der_vec().is_err());
        assert!(broken.to_der_len().is_err());
    }

    #[test]
    fn deep_ber_content_is_rewritten_without_recursion() {
        let depth = 100_000;
        let mut ber = Vec::new();
        for _ in 0..depth {
            ber.extend_from_slice(&[0x30, 0x80]);
        }
        ber.resize(4 * depth, 0);
        let (_, any) = Any::from_ber(&ber).unwrap();
        let der = any.to_der_vec().unwrap();
        assert_eq!(any.to_der_len(), Ok(der.len()));
        // Each level's header grows with the length it carries.
        assert_eq!(&der[..2], [0x30, 0x83]);
        let (rest, outer) = Any::from_der(&der).unwrap();
        assert!(rest.is_empty());
        assert_eq!(outer.to_der_vec().unwrap(), der);
    }

    #[test]
    fn der_check_of_any_is_the_header_check() {
        let (_, padded) = Any::from_ber(&[0x04, 0x81, 0x01, 0x00]).unwrap();
        assert!(Any::check_constraints(&padded).is_err());
        let (_, plain) = Any::from_ber(&[0x04, 0x01, 0x00]).unwrap();
        assert_eq!(Any::check_constraints(&plain), Ok(()));
    }
}
