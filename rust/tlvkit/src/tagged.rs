//! `[n] EXPLICIT T` and `[n] IMPLICIT T` as `TaggedValue`, with the tag in
//! the type so that decoding needs no value to know it.

use core::fmt;
use core::marker::PhantomData;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{one_der_element, Any};
use crate::error::{from_inner_nom_error, inner_error, Error, ParseResult, Result};
#[cfg(feature = "std")]
use crate::error::{SerializeError, SerializeResult};
use crate::header::Header;
#[cfg(feature = "std")]
use crate::header::{parse_header, Length, Rules};
use crate::tag::{Class, Tag};
#[cfg(feature = "std")]
use crate::traits::{planned, ToDer};
use crate::traits::{CheckDerConstraints, FromBer, FromDer, Tagged, ToStatic};

/// Tag kind of a `TaggedValue` whose tag wraps the value's own element.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub struct Explicit;

/// Tag kind of a `TaggedValue` whose tag replaces the value's own tag.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub struct Implicit;

/// A value under the tag `[CLASS TAG]` (`CLASS` one of the `Class` constants),
/// applied the `TagKind` way. `E` is the error type its decoders return;
/// carrying it in the type lets the inner type's decoder decide it.
pub struct TaggedValue<T, E, TagKind, const CLASS: u8, const TAG: u32> {
    inner: T,
    _marker: PhantomData<fn() -> (E, TagKind)>,
}

impl<T, E, K, const CLASS: u8, const TAG: u32> TaggedValue<T, E, K, CLASS, TAG> {
    /// `inner` under the tag.
    pub const fn new(inner: T) -> Self {
        TaggedValue { inner, _marker: PhantomData }
    }

    /// The value without its tag.
    pub fn into_inner(self) -> T {
        self.inner
    }

    /// The value under the tag.
    pub fn inner(&self) -> &T {
        &self.inner
    }

    /// The class and number of the tag, primitive.
    const NUMBER_AND_CLASS: Tag = Tag::new(Class::from_const(CLASS), TAG);
}

/// An explicit tag is always constructed: it holds the inner element.
impl<T, E, const CLASS: u8, const TAG: u32> Tagged for TaggedValue<T, E, Explicit, CLASS, TAG> {
    const TAG: Tag = Self::NUMBER_AND_CLASS.constructed();
}

/// An implicit tag keeps the form of the type it replaces: `[0] IMPLICIT
/// SEQUENCE` is constructed, `[0] IMPLICIT INTEGER` primitive.
impl<T: Tagged, E, const CLASS: u8, const TAG: u32> Tagged for TaggedValue<T, E, Implicit, CLASS, TAG> {
    const TAG: Tag = Self::NUMBER_AND_CLASS.with_constructed(T::TAG.is_constructed());
}

impl<T: fmt::Debug, E, K, const CLASS: u8, const TAG: u32> fmt::Debug for TaggedValue<T, E, K, CLASS, TAG> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{} {:?}", Self::NUMBER_AND_CLASS, self.inner)
    }
}

impl<T: Clone, E, K, const CLASS: u8, const TAG: u32> Clone for TaggedValue<T, E, K, CLASS, TAG> {
    fn clone(&self) -> Self {
        Self::new(self.inner.clone())
    }
}

impl<T: PartialEq, E, K, const CLASS: u8, const TAG: u32> PartialEq for TaggedValue<T, E, K, CLASS, TAG> {
    fn eq(&self, other: &Self) -> bool {
        self.inner == other.inner
    }
}

impl<T: Eq, E, K, const CLASS: u8, const TAG: u32> Eq for TaggedValue<T, E, K, CLASS, TAG> {}

impl<T, E, const CLASS: u8, const TAG: u32> TaggedValue<T, E, Explicit, CLASS, TAG> {
    fn check_tag(header: &Header) -> Result<()> {
        header.assert_tag(<Self as Tagged>::TAG)
    }
}

impl<T, E, const CLASS: u8, const TAG: u32> TaggedValue<T, E, Implicit, CLASS, TAG> {
    // The form is the inner type's to judge: it sees the element with its
    // own tag and the form as met.
    fn check_tag(header: &Header) -> Result<()> {
        header.assert_tag(Self::NUMBER_AND_CLASS)
    }
}

impl<'a, T, E, const CLASS: u8, const TAG: u32> TryFrom<Any<'a>> for TaggedValue<T, E, Explicit, CLASS, TAG>
where
    T: FromBer<'a, E>,
    E: From<Error>,
{
    type Error = E;

    fn try_from(any: Any<'a>) -> Result<Self, E> {
        Self::check_tag(&any.header)?;
        let (rem, inner) = match T::from_ber(any.data) {
            Ok(done) => done,
            Err(e) => return Err(from_inner_nom_error(e)),
        };
        if !rem.is_empty() {
            return Err(Error::TrailingData.into());
        }
        Ok(Self::new(inner))
    }
}

impl<'a, T, E, const CLASS: u8, const TAG: u32> TryFrom<Any<'a>> for TaggedValue<T, E, Implicit, CLASS, TAG>
where
    T: TryFrom<Any<'a>, Error = E> + Tagged,
    E: From<Error>,
{
    type Error = E;

    fn try_from(any: Any<'a>) -> Result<Self, E> {
        Self::check_tag(&any.header)?;
        let untagged = Any::new(any.header.with_tag(T::TAG), any.data);
        match T::try_from(untagged) {
            Ok(inner) => Ok(Self::new(inner)),
            Err(e) => Err(e),
        }
    }
}

impl<'a, T, E, const CLASS: u8, const TAG: u32> FromDer<'a, E> for TaggedValue<T, E, Explicit, CLASS, TAG>
where
    T: FromDer<'a, E>,
    E: From<Error>,
{
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self, E> {
        let (rem, any) = match Any::from_der(bytes) {
            Ok(done) => done,
            Err(e) => return Err(::nom::Err::convert(e)),
        };
        Self::check_tag(&any.header)?;
        let (inner_rem, inner) = match T::from_der(any.data) {
            Ok(done) => done,
            Err(e) => return Err(inner_error(e)),
        };
        if !inner_rem.is_empty() {
            return Err(::nom::Err::Error(Error::TrailingData.into()));
        }
        Ok((rem, Self::new(inner)))
    }
}

impl<'a, T, E, const CLASS: u8, const TAG: u32> FromDer<'a, E> for TaggedValue<T, E, Implicit, CLASS, TAG>
where
    T: TryFrom<Any<'a>, Error = E> + Tagged + CheckDerConstraints,
    E: From<Error>,
{
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self, E> {
        let (rem, any) = match Any::from_der(bytes) {
            Ok(done) => done,
            Err(e) => return Err(::nom::Err::convert(e)),
        };
        Self::check_tag(&any.header)?;
        let untagged = Any::new(any.header.with_tag(T::TAG), any.data);
        T::check_constraints(&untagged)?;
        match T::try_from(untagged) {
            Ok(inner) => Ok((rem, Self::new(inner))),
            Err(e) => Err(::nom::Err::Error(e)),
        }
    }
}

impl<T, E, const CLASS: u8, const TAG: u32> CheckDerConstraints for TaggedValue<T, E, Explicit, CLASS, TAG>
where
    T: CheckDerConstraints,
{
    fn check_constraints(any: &Any) -> Result<()> {
        any.header.check_der()?;
        Self::check_tag(&any.header)?;
        T::check_constraints(&one_der_element(any.data)?)
    }
}

impl<T, E, const CLASS: u8, const TAG: u32> CheckDerConstraints for TaggedValue<T, E, Implicit, CLASS, TAG>
where
    T: CheckDerConstraints + Tagged,
{
    fn check_constraints(any: &Any) -> Result<()> {
        Self::check_tag(&any.header)?;
        T::check_constraints(&Any::new(any.header.with_tag(T::TAG), any.data))
    }
}

#[cfg(feature = "std")]
impl<T, E, const CLASS: u8, const TAG: u32> ToDer for TaggedValue<T, E, Explicit, CLASS, TAG>
where
    T: ToDer,
{
    fn to_der_len(&self) -> Result<usize> {
        let inner = self.inner.to_der_len()?;
        Ok(self.header(true, inner).to_der_len()? + inner)
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        let inner = self.inner.to_der_len()?;
        self.header(true, inner).write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        self.inner.write_der(writer)
    }

    fn der_plan(&self, plan: &mut Vec<usize>) -> Result<usize> {
        let slot = plan.len();
        plan.extend([0, 1]);
        let inner = self.inner.der_plan(plan)?;
        plan[slot] = inner;
        Ok(self.header(true, inner).to_der_len()? + inner)
    }

    fn write_der_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let (content, _) = planned(lengths)?;
        let header = self.header(true, content).write_der_header(writer)?;
        Ok(header + self.inner.write_der_planned(lengths, writer)?)
    }

    fn write_der_content_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        planned(lengths)?;
        self.inner.write_der_planned(lengths, writer)
    }
}

#[cfg(feature = "std")]
impl<T, E, const CLASS: u8, const TAG: u32> ToDer for TaggedValue<T, E, Implicit, CLASS, TAG>
where
    T: ToDer,
{
    fn to_der_len(&self) -> Result<usize> {
        let inner = self.inner_header_for_len()?;
        let content = inner.length().definite()?;
        Ok(self.header(inner.is_constructed(), content).to_der_len()? + content)
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        let inner = self.inner_header()?;
        let content = inner.length().definite()?;
        self.header(inner.is_constructed(), content).write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        self.inner.write_der_content(writer)
    }

    fn der_plan(&self, plan: &mut Vec<usize>) -> Result<usize> {
        let slot = plan.len();
        plan.extend([0, 0]);
        self.inner.der_plan(plan)?;
        // An inner value that plans says its content length and form in
        // its first two entries; another is asked for its header.
        let (content, constructed) = if plan.len() >= slot + 4 {
            (plan[slot + 2], plan[slot + 3] == 1)
        } else {
            let header = self.inner_header_for_len()?;
            (header.length().definite()?, header.is_constructed())
        };
        plan[slot] = content;
        plan[slot + 1] = usize::from(constructed);
        Ok(self.header(constructed, content).to_der_len()? + content)
    }

    fn write_der_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let (content, constructed) = planned(lengths)?;
        let header = self.header(constructed, content).write_der_header(writer)?;
        Ok(header + self.inner.write_der_content_planned(lengths, writer)?)
    }

    fn write_der_content_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        planned(lengths)?;
        self.inner.write_der_content_planned(lengths, writer)
    }
}

#[cfg(feature = "std")]
impl<T: ToDer, E, K, const CLASS: u8, const TAG: u32> TaggedValue<T, E, K, CLASS, TAG> {
    fn header(&self, constructed: bool, content_len: usize) -> Header {
        Header::from_tag(Self::NUMBER_AND_CLASS.with_constructed(constructed), Length::Definite(content_len))
    }

    // The inner value's own header says whether it is constructed and how
    // long its content is; an implicit tag keeps both. Headers are short, and
    // writing one costs what the inner value's length costs.
    fn inner_header(&self) -> SerializeResult<Header> {
        let mut buf = [0u8; 16];
        let mut rest = &mut buf[..];
        self.inner.write_der_header(&mut rest)?;
        let written = 16 - rest.len();
        let (_, header) = parse_header(&buf[..written], Rules::Der).map_err(|e| SerializeError::Encoding(e.into()))?;
        Ok(header)
    }

    // `inner_header` where a length is asked: writing into a stack buffer
    // cannot fail for I/O, so only the encoding error is left.
    fn inner_header_for_len(&self) -> Result<Header> {
        self.inner_header().map_err(|e| match e {
            SerializeError::Encoding(e) => e,
            SerializeError::Io(_) => Error::InvalidValue,
        })
    }
}

impl<T, E, K, const CLASS: u8, const TAG: u32> ToStatic for TaggedValue<T, E, K, CLASS, TAG>
where
    T: ToStatic,
    E: 'static,
    K: 'static,
{
    type Owned = TaggedValue<T::Owned, E, K, CLASS, TAG>;

    fn to_static(&self) -> Self::Owned {
        TaggedValue::new(self.inner.to_static())
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::error::DerConstraint;
    use crate::traits::FromBer;

    type ExplicitCtx0<T> = TaggedValue<T, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 0>;
    type ImplicitApp5<T> = TaggedValue<T, Error, Implicit, { Class::APPLICATION }, 5>;
    type ExplicitPrivate300<T> = TaggedValue<T, Error, Explicit, { Class::PRIVATE }, 300>;
    type ImplicitUniversal9<T> = TaggedValue<T, Error, Implicit, { Class::UNIVERSAL }, 9>;

    #[test]
    fn explicit_wraps_the_whole_inner_element() {
        let bytes = [0xa0, 0x03, 0x02, 0x01, 0x2a];
        let (rem, v) = ExplicitCtx0::<u32>::from_der(&bytes).unwrap();
        assert!(rem.is_empty());
        assert_eq!(v.into_inner(), 42);
        let (_, v) = ExplicitCtx0::<u32>::from_ber(&bytes).unwrap();
        assert_eq!(v.into_inner(), 42);
        assert_eq!(ExplicitCtx0::new(42u32).to_der_vec().unwrap(), bytes);
        assert_eq!(ExplicitCtx0::new(42u32).to_der_len(), Ok(bytes.len()));
        assert_eq!(ExplicitCtx0::<u32>::check_constraints(&Any::from_der(&bytes).unwrap().1), Ok(()));
    }

    #[test]
    fn implicit_replaces_the_inner_tag() {
        let int = [0x45, 0x01, 0x07];
        let (_, v) = ImplicitApp5::<u8>::from_der(&int).unwrap();
        assert_eq!(v.into_inner(), 7);
        assert_eq!(ImplicitApp5::new(7u8).to_der_vec().unwrap(), int);
        // A constructed inner value stays constructed.
        let seq = [0x65, 0x03, 0x02, 0x01, 0x01];
        let (_, v) = ImplicitApp5::<Vec<u8>>::from_der(&seq).unwrap();
        assert_eq!(v.inner(), &vec![1]);
        assert_eq!(ImplicitApp5::new(vec![1u8]).to_der_vec().unwrap(), seq);
        assert_eq!(ImplicitApp5::new(vec![1u8]).to_der_len(), Ok(seq.len()));
    }

    #[test]
    fn every_class_and_long_tag_numbers_round_trip() {
        let v = ExplicitPrivate300::new(true);
        let bytes = v.to_der_vec().unwrap();
        assert_eq!(bytes, [0xff, 0x82, 0x2c, 0x03, 0x01, 0x01, 0xff]);
        assert_eq!(ExplicitPrivate300::<bool>::from_der(&bytes).unwrap().1, v);
        let v = ImplicitUniversal9::new(-1i8);
        let bytes = v.to_der_vec().unwrap();
        assert_eq!(bytes, [0x09, 0x01, 0xff]);
        assert_eq!(ImplicitUniversal9::<i8>::from_ber(&bytes).unwrap().1, v);
    }

    #[test]
    fn decoding_rejects_other_tags_and_forms() {
        let cases: &[(&str, &[u8], Error)] = &[
            (
                "other number",
                &[0xa1, 0x03, 0x02, 0x01, 0x2a],
                Error::UnexpectedTag {
                    expected: Some(Tag::context(0).constructed()),
                    actual: Tag::context(1).constructed(),
                },
            ),
            (
                "other class",
                &[0x60, 0x03, 0x02, 0x01, 0x2a],
                Error::UnexpectedTag {
                    expected: Some(Tag::context(0).constructed()),
                    actual: Tag::application(0).constructed(),
                },
            ),
            (
                "primitive explicit tag",
                &[0x80, 0x01, 0x2a],
                Error::UnexpectedTag { expected: Some(Tag::context(0).constructed()), actual: Tag::context(0) },
            ),
            ("two elements inside", &[0xa0, 0x06, 0x02, 0x01, 0x2a, 0x02, 0x01, 0x2b], Error::TrailingData),
            ("inner element cut short", &[0xa0, 0x03, 0x02, 0x02, 0x2a], Error::PastParentEnd(1)),
        ];
        for (name, bytes, expected) in cases {
            assert_eq!(
                ExplicitCtx0::<u32>::from_der(bytes).map_err(Error::from).err().as_ref(),
                Some(expected),
                "DER {name}"
            );
            assert_eq!(
                ExplicitCtx0::<u32>::from_ber(bytes).map_err(Error::from).err().as_ref(),
                Some(expected),
                "BER {name}"
            );
        }
        // The implicit DER parser checks the inner type's DER rules.
        assert_eq!(
            ImplicitApp5::<u32>::from_der(&[0x45, 0x02, 0x00, 0x01]).map_err(Error::from).err(),
            Some(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger))
        );
        assert_eq!(ImplicitApp5::<u32>::from_ber(&[0x45, 0x02, 0x00, 0x01]).unwrap().1.into_inner(), 1);
    }

    #[test]
    fn optional_tagged_value_matches_class_and_number() {
        let bytes = [0xa0, 0x03, 0x02, 0x01, 0x2a];
        let (rem, v) = Option::<ExplicitCtx0<u32>>::from_der(&bytes).unwrap();
        assert!(rem.is_empty());
        assert_eq!(v.map(TaggedValue::into_inner), Some(42));
        let other_class = [0x60, 0x03, 0x02, 0x01, 0x2a];
        let (rem, v) = Option::<ExplicitCtx0<u32>>::from_ber(&other_class).unwrap();
        assert_eq!((rem.len(), v), (other_class.len(), None));
    }
}
