//! Helpers of the code the derives generate. Not meant to be called by
//! hand; their signatures follow what the generated code needs.

use crate::tag::Tag;
use crate::traits::FromDer;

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

#[cfg(feature = "std")]
pub use self::encode::*;

/// What the encoder derives generate besides `der_fields`: the six `ToDer`
/// methods, all through the helpers below, so that a derived type's fields
/// are listed once and the lengths of a nested value are planned once.
#[doc(hidden)]
#[macro_export]
macro_rules! __to_der_by_fields {
    () => {
        fn to_der_len(&self) -> $crate::Result<usize> {
            $crate::derive_support::len(self)
        }
        fn write_der_header(&self, writer: &mut dyn $crate::derive_support::Write) -> $crate::SerializeResult<usize> {
            $crate::derive_support::write_header(self, writer)
        }
        fn write_der_content(&self, writer: &mut dyn $crate::derive_support::Write) -> $crate::SerializeResult<usize> {
            $crate::derive_support::write_content(self, writer)
        }
        fn der_plan(&self, plan: &mut $crate::derive_support::Vec<usize>) -> $crate::Result<usize> {
            $crate::derive_support::plan(self, plan)
        }
        fn write_der_planned(
            &self,
            lengths: &mut ::core::slice::Iter<'_, usize>,
            writer: &mut dyn $crate::derive_support::Write,
        ) -> $crate::SerializeResult<usize> {
            $crate::derive_support::write_planned(self, lengths, writer)
        }
        fn write_der_content_planned(
            &self,
            lengths: &mut ::core::slice::Iter<'_, usize>,
            writer: &mut dyn $crate::derive_support::Write,
        ) -> $crate::SerializeResult<usize> {
            $crate::derive_support::write_content_planned(self, lengths, writer)
        }
    };
}

#[cfg(feature = "std")]
mod encode {
    use super::{content_len, element_len};
    use crate::error::{Error, Result, SerializeError, SerializeResult};
    use crate::header::{Header, Length};
    use crate::nesting;
    use crate::tag::Tag;
    use crate::traits::{planned, ToDer};
    use core::slice::Iter;
    pub use std::io::Write;
    pub use std::vec::Vec;

    /// The headers a derived type writes around what `der_fields` hands
    /// over.
    #[derive(Clone, Copy, Debug)]
    pub struct Frame {
        tag: Option<Tag>,
        inner: Option<Tag>,
    }

    impl Frame {
        /// No header of its own: an untagged choice's alternative, an
        /// alias's field, is the whole encoding.
        pub const NONE: Frame = Frame { tag: None, inner: None };

        /// One element under `tag` (SEQUENCE, SET, an implicit item tag, a
        /// choice's explicit tag).
        pub const fn tag(tag: Tag) -> Frame {
            Frame { tag: Some(tag), inner: None }
        }

        /// An explicit item tag: `tag` around an element under `inner`.
        pub const fn explicit(tag: Tag, inner: Tag) -> Frame {
            Frame { tag: Some(tag), inner: Some(inner) }
        }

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

        fn write_headers(self, tag: Tag, content: usize, writer: &mut dyn Write) -> SerializeResult<usize> {
            let outer = Header::from_tag(tag, Length::Definite(content)).write_der_header(writer)?;
            Ok(outer + self.write_inner(content, writer)?)
        }
    }

    /// A derived SEQUENCE, SET, CHOICE or alias: its fields (its
    /// alternative, its field) in the order they are written, handed one by
    /// one to a pass, so that one generic list serves every way of encoding.
    pub trait DerFields {
        const FRAME: Frame;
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

    /// `to_der_len`.
    pub fn len<T: DerFields + ?Sized>(value: &T) -> Result<usize> {
        let _guard = nesting::enter()?;
        let fields = value.der_fields(&mut Len)?;
        Ok(match T::FRAME.tag {
            Some(tag) => element_len(tag, T::FRAME.content(fields)),
            None => fields,
        })
    }

    /// `write_der_header`: the outer identifier and length only, the
    /// length from the linear `len`.
    pub fn write_header<T: DerFields + ?Sized>(value: &T, writer: &mut dyn Write) -> SerializeResult<usize> {
        let Some(tag) = T::FRAME.tag else {
            let _guard = nesting::enter()?;
            return value.der_fields(&mut HeaderOf(writer));
        };
        let content = content_len(tag, len(value)?);
        Header::from_tag(tag, Length::Definite(content)).write_der_header(writer)
    }

    /// `write_der_content`: everything below the outer identifier (an
    /// explicit item tag's inner header included, so that an implicit tag
    /// over the type stays right), the fields planned and then written with
    /// the plan, so that nothing below is measured once per level.
    pub fn write_content<T: DerFields + ?Sized>(value: &T, writer: &mut dyn Write) -> SerializeResult<usize> {
        let _guard = nesting::enter()?;
        if T::FRAME.tag.is_none() {
            return value.der_fields(&mut ContentOf(writer));
        }
        let mut plan = Vec::new();
        let fields = value.der_fields(&mut Plan(&mut plan))?;
        let inner = T::FRAME.write_inner(T::FRAME.content(fields), writer)?;
        Ok(inner + value.der_fields(&mut Planned { lengths: &mut plan.iter(), writer, content: false })?)
    }

    /// `der_plan`: a framed type pushes its content length and 1 before
    /// its fields' entries; an unframed one only its field's.
    pub fn plan<T: DerFields + ?Sized>(value: &T, plan: &mut Vec<usize>) -> Result<usize> {
        let _guard = nesting::enter()?;
        let Some(tag) = T::FRAME.tag else {
            return value.der_fields(&mut Plan(plan));
        };
        let slot = plan.len();
        plan.extend([0, 1]);
        let content = T::FRAME.content(value.der_fields(&mut Plan(plan))?);
        plan[slot] = content;
        Ok(element_len(tag, content))
    }

    /// `write_der_planned`.
    pub fn write_planned<T: DerFields + ?Sized>(
        value: &T,
        lengths: &mut Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let _guard = nesting::enter()?;
        let mut header = 0;
        if let Some(tag) = T::FRAME.tag {
            let (content, _) = planned(lengths)?;
            header = T::FRAME.write_headers(tag, content, writer)?;
        }
        Ok(header + value.der_fields(&mut Planned { lengths, writer, content: false })?)
    }

    /// `write_der_content_planned`: under an implicit tag, everything below
    /// the outer identifier (an explicit item tag's inner header included).
    pub fn write_content_planned<T: DerFields + ?Sized>(
        value: &T,
        lengths: &mut Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let _guard = nesting::enter()?;
        if T::FRAME.tag.is_none() {
            return value.der_fields(&mut Planned { lengths, writer, content: true });
        }
        let (content, _) = planned(lengths)?;
        let inner = T::FRAME.write_inner(content, writer)?;
        Ok(inner + value.der_fields(&mut Planned { lengths, writer, content: false })?)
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
        let tags = [Tag::Sequence, Tag::application(0), Tag::context(30), Tag::context(31), Tag::private(200), Tag::context(20000)];
        for tag in tags {
            for len in lens {
                let header = Header::new(tag.class(), true, tag, Length::Definite(len));
                let total = header.to_der_len().unwrap() + len;
                assert_eq!(element_len(tag, len), total, "{tag:?} {len}");
                assert_eq!(content_len(tag, total), len, "{tag:?} {len}");
            }
        }
    }
}
