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

/// The error for octets missing inside the content of an element that was
/// split off whole: a missing component or an element running past its
/// parent ([`Error::MissingComponent`](crate::Error::MissingComponent),
/// [`Error::PastParentEnd`](crate::Error::PastParentEnd)), never a
/// cut input.
#[cold]
pub fn short_content(n: ::nom::Needed) -> crate::error::Error {
    crate::located::shortfall_error(n)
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
