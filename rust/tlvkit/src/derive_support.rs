//! Helpers of the code the derives generate. Not meant to be called by
//! hand; their signatures follow what the generated code needs.

use crate::any::Any;
use crate::choice::Choice;
use crate::error::{Error, ParseResult, Result};
use crate::header::Header;
use crate::tag::{Class, Tag};
use crate::tagged::TaggedValue;
use crate::traits::{CheckDerConstraints, FromBer, FromDer};

/// The box the derives' `TryFrom<Any> for Box<Self>` names, whether or not
/// the using crate has `std`.
pub use alloc::boxed::Box;

/// The number of content octets of an element whose whole DER encoding
/// (identifier, length and content octets) is `element_len` octets long
/// under the identifier `tag`.
///
/// An encoder's header needs its content length; measured by writing the
/// content, every level of a nested value would be written once more per
/// level above it. Derived from the linear `to_der_len` instead.
pub fn content_len(tag: Tag, element_len: usize) -> usize {
    let rest = element_len.saturating_sub(identifier_len(tag));
    // The length octets grow with the content, so exactly one count fits.
    for count in 1..=1 + core::mem::size_of::<usize>() {
        let Some(content) = rest.checked_sub(count) else {
            break;
        };
        if length_octets(content) == count {
            return content;
        }
    }
    0
}

/// The error for octets missing inside the content of an element that was
/// split off whole: a missing component or an element running past its
/// parent ([`Error::MissingComponent`](crate::Error::MissingComponent),
/// [`Error::PastParentEnd`](crate::Error::PastParentEnd)), never a
/// cut input.
#[cold]
pub fn short_content(n: ::nom::Needed) -> crate::error::Error {
    crate::located::shortfall_error(n)
}

/// The BER conversion of a derived type into a box, as recursive types
/// hold their own type.
pub fn try_from_boxed<'a, T: TryFrom<Any<'a>>>(any: Any<'a>) -> core::result::Result<Box<T>, T::Error> {
    match T::try_from(any) {
        Ok(value) => Ok(Box::new(value)),
        Err(e) => Err(e),
    }
}

// The decoders and checks below take the work the derives would otherwise
// write out at every component: each generated call names its types, so
// the compiler of the using crate has nothing to infer, and what does not
// depend on the component's type is compiled once, here.

/// A component's error inside a derived DER decoder: the element being
/// decoded was split off whole, so octets missing in it never come.
#[cold]
fn in_content(e: ::nom::Err<Error>) -> ::nom::Err<Error> {
    match e {
        ::nom::Err::Incomplete(n) => ::nom::Err::Error(short_content(n)),
        e => e,
    }
}

/// The element a derived DER decoder of a SEQUENCE or SET reads, with its
/// identifier checked (after the nesting guard, which decides how missing
/// octets are reported).
#[inline]
pub fn der_element(bytes: &[u8], tag: Tag) -> ParseResult<'_, Any<'_>> {
    let (rem, any) = Any::from_der(bytes)?;
    any.header.assert_tag(tag)?;
    Ok((rem, any))
}

// The component decoders are inlined always in optimized builds: out of line,
// each component's value comes back through memory and the caller's wide
// load of it stalls (about a sixth of a certificate's decoding time). A debug
// build, which would only grow, keeps the plain hint; tlvkit is built with
// the using crate's profile, so the two agree.

/// One component of a derived DER decoder.
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
pub fn der_field<'a, T: FromDer<'a>>(i: &'a [u8]) -> ParseResult<'a, T> {
    match T::from_der(i) {
        Ok(done) => Ok(done),
        Err(e) => Err(in_content(e)),
    }
}

/// [`der_field`] for a field of a struct literal: takes the component off
/// the front of `i`.
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
pub fn der_next<'a, T: FromDer<'a>>(i: &mut &'a [u8]) -> core::result::Result<T, ::nom::Err<Error>> {
    match T::from_der(i) {
        Ok((rem, value)) => {
            *i = rem;
            Ok(value)
        }
        Err(e) => Err(in_content(e)),
    }
}

/// [`der_tagged_field`] for a field of a struct literal.
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
pub fn der_next_tagged<'a, T, K, const CLASS: u8, const TAG: u32>(
    i: &mut &'a [u8],
) -> core::result::Result<Option<T>, ::nom::Err<Error>>
where
    TaggedValue<T, Error, K, CLASS, TAG>: FromDer<'a>,
{
    let (rem, value) = der_tagged_field::<T, K, CLASS, TAG>(i)?;
    *i = rem;
    Ok(value)
}

/// One component of a derived BER conversion, taken off the front of `i`,
/// its error already the conversion's.
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
pub fn ber_next<'a, T: FromBer<'a>>(i: &mut &'a [u8]) -> Result<T> {
    let (rem, value) = T::from_ber(i)?;
    *i = rem;
    Ok(value)
}

/// [`ber_tagged_field`] for a field of a struct literal.
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
pub fn ber_next_tagged<'a, T, K, const CLASS: u8, const TAG: u32>(i: &mut &'a [u8]) -> Result<Option<T>>
where
    TaggedValue<T, Error, K, CLASS, TAG>: FromBer<'a>,
{
    let (rem, value) = ber_tagged_field::<T, K, CLASS, TAG>(i)?;
    *i = rem;
    Ok(value)
}

/// An OPTIONAL or DEFAULT component under a tag of class `CLASS` and
/// number `TAG`, present when the next element carries that tag (the class
/// counts: a universal BOOLEAN is no absent `[1]`).
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
pub fn der_tagged_field<'a, T, K, const CLASS: u8, const TAG: u32>(i: &'a [u8]) -> ParseResult<'a, Option<T>>
where
    TaggedValue<T, Error, K, CLASS, TAG>: FromDer<'a>,
{
    if !next_has_tag(i, const { Class::from_const(CLASS) }, TAG, Rules::Der)? {
        return Ok((i, None));
    }
    let (i, t) = der_field::<TaggedValue<T, Error, K, CLASS, TAG>>(i)?;
    Ok((i, Some(t.into_inner())))
}

/// [`der_tagged_field`] in a derived BER conversion.
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
pub fn ber_tagged_field<'a, T, K, const CLASS: u8, const TAG: u32>(i: &'a [u8]) -> ParseResult<'a, Option<T>>
where
    TaggedValue<T, Error, K, CLASS, TAG>: FromBer<'a>,
{
    if !next_has_tag(i, const { Class::from_const(CLASS) }, TAG, Rules::Ber)? {
        return Ok((i, None));
    }
    let (i, t) = <TaggedValue<T, Error, K, CLASS, TAG> as FromBer<'a>>::from_ber(i)?;
    Ok((i, Some(t.into_inner())))
}

#[derive(Clone, Copy)]
enum Rules {
    Ber,
    Der,
}

// Whether the next element is the tagged component: a decoder that finds
// it reads its header next, so a low tag number whose identifier octet
// matches (in either form) needs no parse here; the full parse is left for
// the other identifiers, which must still be well formed.
#[cfg_attr(debug_assertions, inline)]
#[cfg_attr(not(debug_assertions), inline(always))]
fn next_has_tag(i: &[u8], class: Class, number: u32, rules: Rules) -> core::result::Result<bool, ::nom::Err<Error>> {
    let Some(&first) = i.first() else {
        return Ok(false);
    };
    if number < 0x1f && first & !0x20 == (class as u8) << 6 | number as u8 {
        return Ok(true);
    }
    next_has_tag_parsed(i, class, number, rules)
}

#[inline]
fn next_has_tag_parsed(
    i: &[u8],
    class: Class,
    number: u32,
    rules: Rules,
) -> core::result::Result<bool, ::nom::Err<Error>> {
    if i.is_empty() {
        return Ok(false);
    }
    let (_, header) = match rules {
        Rules::Ber => <Header as FromBer>::from_ber(i)?,
        Rules::Der => match <Header as FromDer>::from_der(i) {
            Ok(done) => done,
            Err(e) => return Err(in_content(e)),
        },
    };
    Ok(header.tag().0 == number && header.class() == class)
}

/// One component's DER check in a derived check: what follows the
/// component's element, or why the element breaks the rules.
pub type CheckStep = for<'a> fn(&'a [u8]) -> Result<&'a [u8]>;

/// The DER check of a derived SEQUENCE or SET: its identifier, then each
/// component's step in order. One function for every derived type, so a
/// derive writes a list of steps rather than statements.
pub fn check_sequence(any: &Any, tag: Tag, steps: &[CheckStep]) -> Result<()> {
    let _guard = crate::nesting::enter()?;
    any.tag().assert_eq(tag)?;
    let mut rem = any.data;
    for step in steps {
        rem = step(rem)?;
    }
    Ok(())
}

/// The DER check of the next component, which must be there; returns what
/// follows it.
pub fn check_field<T: CheckDerConstraints + ?Sized>(rem: &[u8]) -> Result<&[u8]> {
    let (rem, any) = Any::from_der(rem)?;
    T::check_constraints(&any)?;
    Ok(rem)
}

/// The DER check of an OPTIONAL or DEFAULT component under a tag of class
/// `CLASS` and number `TAG`, when the next element carries it.
pub fn check_tagged_field<T: CheckDerConstraints + ?Sized, const CLASS: u8, const TAG: u32>(
    rem: &[u8],
) -> Result<&[u8]> {
    if next_has_tag_parsed(rem, const { Class::from_const(CLASS) }, TAG, Rules::Der).map_err(Error::from)? {
        return check_field::<T>(rem);
    }
    Ok(rem)
}

/// The DER check of an untagged OPTIONAL or DEFAULT component, when one of
/// its type's alternatives takes the next element (as its decoders decide).
pub fn check_choice_field<T: CheckDerConstraints + Choice + ?Sized>(rem: &[u8]) -> Result<&[u8]> {
    if rem.is_empty() {
        return Ok(rem);
    }
    let (_, header) = <Header as FromDer>::from_der(rem)?;
    if T::can_decode(&header) {
        return check_field::<T>(rem);
    }
    Ok(rem)
}

/// The DER check of an OPTIONAL `Any`, which takes any next element.
pub fn check_any_field<T: CheckDerConstraints + ?Sized>(rem: &[u8]) -> Result<&[u8]> {
    if rem.is_empty() {
        return Ok(rem);
    }
    check_field::<T>(rem)
}

/// The number of octets of the DER encoding of an element under `tag`
/// with `content_len` content octets.
pub fn element_len(tag: Tag, content_len: usize) -> usize {
    identifier_len(tag) + length_octets(content_len) + content_len
}

/// Whether `bytes` begins with a DER element that decodes as `T` and
/// equals `default`: a component DER leaves out. An element that does not
/// decode is not the DEFAULT (its own check reports what is wrong).
pub fn is_default<'a, T, E>(bytes: &'a [u8], default: &T) -> bool
where
    T: FromDer<'a, E> + PartialEq,
{
    matches!(T::from_der(bytes), Ok((_, value)) if value == *default)
}

/// What the encoder derives generate besides `der_fields`: the six `ToDer`
/// methods, all through the helpers below, so that a derived type's fields
/// are listed once and the lengths of a nested value are planned once.
/// With a [`Frame`] the type writes its own header(s) around its fields;
/// without, its one field (an untagged choice's alternative, an alias's
/// field) is its whole encoding. The methods are `#[inline]`, so a crate
/// compiles those it calls, not all six per type.
#[doc(hidden)]
#[macro_export]
macro_rules! __to_der_by_fields {
    () => {
        $crate::__to_der_by_fields!(@ transparent,);
    };
    ($frame:expr) => {
        $crate::__to_der_by_fields!(@ framed, $frame);
    };
    (@ $via:ident, $($frame:expr)?) => {
        #[inline]
        fn to_der_len(&self) -> $crate::Result<usize> {
            $crate::derive_support::$via::len(self, $($frame)?)
        }
        #[inline]
        fn write_der_header(&self, writer: &mut dyn $crate::derive_support::Write) -> $crate::SerializeResult<usize> {
            $crate::derive_support::$via::write_header(self, $($frame,)? writer)
        }
        #[inline]
        fn write_der_content(&self, writer: &mut dyn $crate::derive_support::Write) -> $crate::SerializeResult<usize> {
            $crate::derive_support::$via::write_content(self, $($frame,)? writer)
        }
        #[inline]
        fn der_plan(&self, plan: &mut $crate::derive_support::Vec<usize>) -> $crate::Result<usize> {
            $crate::derive_support::$via::plan(self, $($frame,)? plan)
        }
        #[inline]
        fn write_der_planned(
            &self,
            lengths: &mut ::core::slice::Iter<'_, usize>,
            writer: &mut dyn $crate::derive_support::Write,
        ) -> $crate::SerializeResult<usize> {
            $crate::derive_support::$via::write_planned(self, $($frame,)? lengths, writer)
        }
        #[inline]
        fn write_der_content_planned(
            &self,
            lengths: &mut ::core::slice::Iter<'_, usize>,
            writer: &mut dyn $crate::derive_support::Write,
        ) -> $crate::SerializeResult<usize> {
            $crate::derive_support::$via::write_content_planned(self, $($frame,)? lengths, writer)
        }
    };
}

#[cfg(feature = "std")]
pub use self::encode::{framed, transparent, DerFields, Frame, Pass, Vec, Write};

#[cfg(feature = "std")]
mod encode {
    use super::{content_len, element_len};
    use crate::error::{Error, Result, SerializeError, SerializeResult};
    use crate::header::{Header, Length};
    use crate::tag::Tag;
    use crate::traits::ToDer;
    use core::slice::Iter;
    pub use std::io::Write;
    pub use std::vec::Vec;

    /// The headers a framed derived type writes around its fields: one
    /// element under `tag` (SEQUENCE, SET, an implicit item tag, a
    /// choice's explicit tag), or, for an explicit item tag, `tag` around
    /// an element under `inner`.
    #[derive(Clone, Copy, Debug)]
    pub struct Frame {
        tag: Tag,
        inner: Option<Tag>,
    }

    impl Frame {
        pub const fn tag(tag: Tag) -> Frame {
            Frame { tag, inner: None }
        }

        pub const fn explicit(tag: Tag, inner: Tag) -> Frame {
            Frame { tag, inner: Some(inner) }
        }

        /// The outer element's content length for `fields` octets of fields.
        fn content(self, fields: usize) -> usize {
            self.inner.map_or(fields, |inner| element_len(inner, fields))
        }

        fn write_inner(self, content: usize, writer: &mut dyn Write) -> SerializeResult<usize> {
            match self.inner {
                Some(inner) => {
                    Header::from_tag(inner, Length::Definite(content_len(inner, content))).write_der_header(writer)
                }
                None => Ok(0),
            }
        }
    }

    /// A derived SEQUENCE, SET, CHOICE or alias: its fields (its
    /// alternative, its field) in the order they are written, handed one by
    /// one to a pass, so that one generic list serves every way of encoding.
    pub trait DerFields {
        /// The sum of what `pass` returns for each field that is written
        /// (DEFAULT comparisons included).
        fn der_fields<P: Pass>(&self, pass: &mut P) -> core::result::Result<usize, P::Error>;
    }

    /// One way of encoding the fields of a [`DerFields`].
    pub trait Pass {
        type Error;
        fn field<T: ToDer + ?Sized>(&mut self, value: &T) -> core::result::Result<usize, Self::Error>;
    }

    struct Len;
    struct Plan<'p>(&'p mut Vec<usize>);
    struct HeaderOf<'w>(&'w mut dyn Write);
    struct ContentOf<'w>(&'w mut dyn Write);
    struct Planned<'l, 's, 'w> {
        lengths: &'l mut Iter<'s, usize>,
        writer: &'w mut dyn Write,
        content: bool,
    }

    impl Pass for Len {
        type Error = Error;
        #[inline]
        fn field<T: ToDer + ?Sized>(&mut self, value: &T) -> Result<usize> {
            value.to_der_len()
        }
    }

    impl Pass for Plan<'_> {
        type Error = Error;
        #[inline]
        fn field<T: ToDer + ?Sized>(&mut self, value: &T) -> Result<usize> {
            value.der_plan(self.0)
        }
    }

    impl Pass for HeaderOf<'_> {
        type Error = SerializeError;
        #[inline]
        fn field<T: ToDer + ?Sized>(&mut self, value: &T) -> SerializeResult<usize> {
            value.write_der_header(self.0)
        }
    }

    impl Pass for ContentOf<'_> {
        type Error = SerializeError;
        #[inline]
        fn field<T: ToDer + ?Sized>(&mut self, value: &T) -> SerializeResult<usize> {
            value.write_der_content(self.0)
        }
    }

    impl Pass for Planned<'_, '_, '_> {
        type Error = SerializeError;
        #[inline]
        fn field<T: ToDer + ?Sized>(&mut self, value: &T) -> SerializeResult<usize> {
            if self.content {
                value.write_der_content_planned(self.lengths, self.writer)
            } else {
                value.write_der_planned(self.lengths, self.writer)
            }
        }
    }

    /// The `ToDer` methods of a type with its own header(s). Two modules,
    /// so that a type is compiled with the passes it uses only.
    pub mod framed {
        use super::*;
        use crate::nesting;
        use crate::traits::planned;

        pub fn len<T: DerFields + ?Sized>(value: &T, frame: Frame) -> Result<usize> {
            let _guard = nesting::enter()?;
            let fields = value.der_fields(&mut Len)?;
            Ok(element_len(frame.tag, frame.content(fields)))
        }

        /// The outer identifier and length only, the length from `len`.
        pub fn write_header<T: DerFields + ?Sized>(
            value: &T,
            frame: Frame,
            writer: &mut dyn Write,
        ) -> SerializeResult<usize> {
            let content = content_len(frame.tag, len(value, frame)?);
            Header::from_tag(frame.tag, Length::Definite(content)).write_der_header(writer)
        }

        /// Everything below the outer identifier (an explicit item tag's
        /// inner header included, so that an implicit tag over the type
        /// stays right), the fields planned and then written with the plan,
        /// so that nothing below is measured once per level.
        pub fn write_content<T: DerFields + ?Sized>(
            value: &T,
            frame: Frame,
            writer: &mut dyn Write,
        ) -> SerializeResult<usize> {
            let _guard = nesting::enter()?;
            let mut plan = Vec::new();
            let fields = value.der_fields(&mut Plan(&mut plan))?;
            let inner = frame.write_inner(frame.content(fields), writer)?;
            Ok(inner + value.der_fields(&mut Planned { lengths: &mut plan.iter(), writer, content: false })?)
        }

        /// Pushes the content length and 1 before the fields' entries.
        pub fn plan<T: DerFields + ?Sized>(value: &T, frame: Frame, plan: &mut Vec<usize>) -> Result<usize> {
            let _guard = nesting::enter()?;
            let slot = plan.len();
            plan.extend([0, 1]);
            let content = frame.content(value.der_fields(&mut Plan(plan))?);
            plan[slot] = content;
            Ok(element_len(frame.tag, content))
        }

        pub fn write_planned<T: DerFields + ?Sized>(
            value: &T,
            frame: Frame,
            lengths: &mut Iter<'_, usize>,
            writer: &mut dyn Write,
        ) -> SerializeResult<usize> {
            let _guard = nesting::enter()?;
            let (content, _) = planned(lengths)?;
            let outer = Header::from_tag(frame.tag, Length::Definite(content)).write_der_header(writer)?;
            let inner = frame.write_inner(content, writer)?;
            Ok(outer + inner + value.der_fields(&mut Planned { lengths, writer, content: false })?)
        }

        /// As `write_content`, with the plan's lengths.
        pub fn write_content_planned<T: DerFields + ?Sized>(
            value: &T,
            frame: Frame,
            lengths: &mut Iter<'_, usize>,
            writer: &mut dyn Write,
        ) -> SerializeResult<usize> {
            let _guard = nesting::enter()?;
            let (content, _) = planned(lengths)?;
            let inner = frame.write_inner(content, writer)?;
            Ok(inner + value.der_fields(&mut Planned { lengths, writer, content: false })?)
        }
    }

    /// The `ToDer` methods of a type whose one field is its encoding: each
    /// the field's own, under the nesting guard.
    pub mod transparent {
        use super::*;
        use crate::nesting;

        pub fn len<T: DerFields + ?Sized>(value: &T) -> Result<usize> {
            let _guard = nesting::enter()?;
            value.der_fields(&mut Len)
        }

        pub fn write_header<T: DerFields + ?Sized>(value: &T, writer: &mut dyn Write) -> SerializeResult<usize> {
            let _guard = nesting::enter()?;
            value.der_fields(&mut HeaderOf(writer))
        }

        pub fn write_content<T: DerFields + ?Sized>(value: &T, writer: &mut dyn Write) -> SerializeResult<usize> {
            let _guard = nesting::enter()?;
            value.der_fields(&mut ContentOf(writer))
        }

        pub fn plan<T: DerFields + ?Sized>(value: &T, plan: &mut Vec<usize>) -> Result<usize> {
            let _guard = nesting::enter()?;
            value.der_fields(&mut Plan(plan))
        }

        pub fn write_planned<T: DerFields + ?Sized>(
            value: &T,
            lengths: &mut Iter<'_, usize>,
            writer: &mut dyn Write,
        ) -> SerializeResult<usize> {
            let _guard = nesting::enter()?;
            value.der_fields(&mut Planned { lengths, writer, content: false })
        }

        pub fn write_content_planned<T: DerFields + ?Sized>(
            value: &T,
            lengths: &mut Iter<'_, usize>,
            writer: &mut dyn Write,
        ) -> SerializeResult<usize> {
            let _guard = nesting::enter()?;
            value.der_fields(&mut Planned { lengths, writer, content: true })
        }
    }
}

fn identifier_len(tag: Tag) -> usize {
    if tag.0 < 31 {
        1
    } else {
        1 + (32 - tag.0.leading_zeros() as usize).div_ceil(7)
    }
}

fn length_octets(len: usize) -> usize {
    if len < 0x80 {
        1
    } else {
        1 + (usize::BITS as usize - len.leading_zeros() as usize).div_ceil(8)
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::header::{Header, Length};

    #[test]
    fn content_len_inverts_the_header() {
        // Around each change in the number of length octets, and tag
        // numbers that take one, two and three identifier octets.
        let lens = [0, 1, 126, 127, 128, 129, 255, 256, 257, 65535, 65536, 1 << 24];
        let tags = [
            Tag::Sequence,
            Tag::application(0),
            Tag::context(30),
            Tag::context(31),
            Tag::private(200),
            Tag::context(20000),
        ];
        for tag in tags {
            for len in lens {
                let header = Header::new(tag.class(), true, tag, Length::Definite(len));
                let total = header.to_der_len().unwrap() + len;
                assert_eq!(element_len(tag, len), total, "{tag:?} {len}");
                assert_eq!(content_len(tag, total), len, "{tag:?} {len}");
            }
        }
    }

    #[test]
    fn a_tagged_optional_component_is_present_by_class_and_number() {
        use crate::tagged::{Explicit, Implicit};
        const CTX: u8 = Class::CONTEXT_SPECIFIC;
        type Got = core::result::Result<(Option<u32>, usize), ()>;
        fn der<const TAG: u32>(bytes: &[u8]) -> Got {
            der_tagged_field::<u32, Implicit, CTX, TAG>(bytes).map(|(r, v)| (v, r.len())).map_err(|_| ())
        }
        fn ber<const TAG: u32>(bytes: &[u8]) -> Got {
            ber_tagged_field::<u32, Implicit, CTX, TAG>(bytes).map(|(r, v)| (v, r.len())).map_err(|_| ())
        }
        struct Case {
            name: &'static str,
            bytes: &'static [u8],
            decode: fn(&[u8]) -> Got,
            want: Got,
        }
        let cases = [
            Case { name: "[1] present", bytes: &[0x81, 0x01, 0x05, 0x05, 0x00], decode: der::<1>, want: Ok((Some(5), 2)) },
            Case { name: "[1] absent before [2]", bytes: &[0x82, 0x01, 0x05], decode: der::<1>, want: Ok((None, 3)) },
            Case { name: "UNIVERSAL 1 is no [1]", bytes: &[0x01, 0x01, 0xff], decode: der::<1>, want: Ok((None, 3)) },
            Case { name: "[1] at the end", bytes: &[], decode: der::<1>, want: Ok((None, 0)) },
            // Present in the constructed form: the component's decoder
            // rejects the form rather than skipping the element.
            Case { name: "[1] constructed", bytes: &[0xa1, 0x03, 0x02, 0x01, 0x05], decode: der::<1>, want: Err(()) },
            Case { name: "[1], length too long for DER", bytes: &[0x81, 0x81, 0x01, 0x05], decode: der::<1>, want: Err(()) },
            Case { name: "[1], length too long, BER", bytes: &[0x81, 0x81, 0x01, 0x05], decode: ber::<1>, want: Ok((Some(5), 0)) },
            Case { name: "[1] cut short", bytes: &[0x81, 0x02, 0x05], decode: der::<1>, want: Err(()) },
            // An absent component still leaves a well-formed element behind.
            Case { name: "[2] with broken length octets", bytes: &[0x82, 0x85, 0x01], decode: der::<1>, want: Err(()) },
            Case { name: "[2] with broken length octets, BER", bytes: &[0x82, 0x85, 0x01], decode: ber::<1>, want: Err(()) },
            Case { name: "[30] present", bytes: &[0x9e, 0x01, 0x07], decode: der::<30>, want: Ok((Some(7), 0)) },
            Case { name: "[31] present", bytes: &[0x9f, 0x1f, 0x01, 0x07], decode: der::<31>, want: Ok((Some(7), 0)) },
            Case { name: "[32] is no [31]", bytes: &[0x9f, 0x20, 0x01, 0x07], decode: der::<31>, want: Ok((None, 4)) },
            Case { name: "[31] is no [1]", bytes: &[0x9f, 0x1f, 0x01, 0x07], decode: der::<1>, want: Ok((None, 4)) },
        ];
        for case in &cases {
            assert_eq!((case.decode)(case.bytes), case.want, "{}", case.name);
        }
        // A cut component inside split-off content is a missing or overlong
        // component, not a cut input.
        let cut = der_tagged_field::<u32, Implicit, CTX, 1>(&[0x81, 0x02, 0x05]);
        assert!(matches!(&cut, Err(::nom::Err::Error(e)) if !matches!(e, Error::Incomplete(_))), "{cut:?}");
        // An explicit tag in the constructed form it takes.
        let explicit = der_tagged_field::<u32, Explicit, CTX, 3>(&[0xa3, 0x03, 0x02, 0x01, 0x09]);
        assert_eq!(explicit.map(|(r, v)| (v, r.len())), Ok((Some(9), 0)));
    }
}

/// Adds the field or alternative `name` to the path of an error that
/// leaves its decoder, for [`Located::path`](crate::Located::path) (the
/// derives' `error-paths` feature). On success nothing runs.
#[inline(always)]
pub fn in_field<E>(name: &'static str) -> impl FnOnce(E) -> E {
    move |e| {
        crate::located::push_field(name);
        e
    }
}
