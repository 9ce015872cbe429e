//! SEQUENCE OF as `Vec<T>` and SET OF as `SetOf<T>`.
//!
//! SET OF has a type of its own because the two differ in tag and in DER
//! (a SET OF's elements are sorted by their encodings) but not in the Rust
//! value, so the field type has to say which one is meant.

use core::cmp::Ordering;
use core::fmt;
use core::hash::{Hash, Hasher};
use core::marker::PhantomData;
use core::mem::{align_of, size_of, ManuallyDrop, MaybeUninit};
use core::ops::Deref;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{from_inner_nom_error, inner_error, DerConstraint, Error, ParseResult, Result};
#[cfg(feature = "std")]
use crate::header::{Header, Length};
use crate::prelude::*;
use crate::tag::{Class, Tag};
#[cfg(feature = "std")]
use crate::traits::{planned, ToDer};
use crate::traits::{BerDecode, CheckDerConstraints, FromDer, Tagged, ToStatic};

/// SET OF: the elements in the order they were encoded (DER sorts them).
pub struct SetOf<T> {
    items: Items<T>,
}

// A SET of one element, as nearly every RDN is, keeps it in place: decoding
// a Name then allocates once per Name, not once per RDN.
//
// The place is untyped words, so that the layout of `SetOf<T>` does not
// depend on `T`'s and a type can hold a `SetOf` of itself (an LDAP filter's
// `and [0] SET OF Filter`) as it holds a `Vec` of itself; a `T` field would
// make such a type infinitely large. The words' `Drop` impl is not generic,
// so it asks nothing of `T`'s lifetimes, and the `PhantomData<T>` beside it
// tells the drop check that a `T` is dropped: the same promises `Vec<T>`
// makes, so a decoded value may outlive its input's owner as long as
// nothing in it reads borrowed data when dropped.
enum Items<T> {
    One(Inline, PhantomData<T>),
    Many(Vec<T>),
}

const INLINE_WORDS: usize = 8;

/// Room for one value of at most `INLINE_WORDS` words, always holding one,
/// and how to drop it.
struct Inline {
    words: MaybeUninit<[u64; INLINE_WORDS]>,
    drop_value: unsafe fn(*mut u64),
}

/// Drops the `T` that `words` holds.
///
/// # Safety
/// `words` holds an initialised `T`, not dropped yet and never used again.
unsafe fn drop_value<T>(words: *mut u64) {
    unsafe { core::ptr::drop_in_place(words.cast::<T>()) }
}

impl Drop for Inline {
    #[inline]
    fn drop(&mut self) {
        // SAFETY: an Inline always holds the value `drop_value` was made for
        // (see `Items::one`); it is dropped here once.
        unsafe { (self.drop_value)(self.words.as_mut_ptr().cast()) }
    }
}

impl<T> Items<T> {
    const FITS: bool = size_of::<T>() <= size_of::<[u64; INLINE_WORDS]>() && align_of::<T>() <= align_of::<u64>();

    #[inline(always)]
    fn one(item: T) -> Self {
        if !Self::FITS {
            return Items::Many(vec![item]);
        }
        let mut words = MaybeUninit::<[u64; INLINE_WORDS]>::uninit();
        // SAFETY: FITS: the words are large and aligned enough for a T.
        unsafe { words.as_mut_ptr().cast::<T>().write(item) };
        Items::One(Inline { words, drop_value: drop_value::<T> }, PhantomData)
    }

    fn as_slice(&self) -> &[T] {
        match self {
            // SAFETY: a One holds an initialised T (see `one`).
            Items::One(inline, _) => core::slice::from_ref(unsafe { &*inline.words.as_ptr().cast::<T>() }),
            Items::Many(items) => items,
        }
    }

    fn into_vec(self) -> Vec<T> {
        match self {
            Items::One(inline, _) => {
                let inline = ManuallyDrop::new(inline);
                // SAFETY: the T is moved out once and `inline` is not dropped.
                vec![unsafe { inline.words.as_ptr().cast::<T>().read() }]
            }
            Items::Many(items) => items,
        }
    }
}

impl<T: Clone> Clone for Items<T> {
    fn clone(&self) -> Self {
        match self {
            Items::One(..) => Items::one(self.as_slice()[0].clone()),
            Items::Many(items) => Items::Many(items.clone()),
        }
    }
}

impl<T> SetOf<T> {
    /// The set of `items`, in their order.
    pub fn new(items: Vec<T>) -> Self {
        SetOf { items: Items::Many(items) }
    }

    /// The elements.
    pub fn into_vec(self) -> Vec<T> {
        self.items.into_vec()
    }
}

impl<T> Deref for SetOf<T> {
    type Target = [T];

    fn deref(&self) -> &[T] {
        self.items.as_slice()
    }
}

// By hand rather than derived, for the bounds; each says what the
// derived impl over a `Vec` said.
impl<T: Clone> Clone for SetOf<T> {
    fn clone(&self) -> Self {
        SetOf { items: self.items.clone() }
    }
}

impl<T: fmt::Debug> fmt::Debug for SetOf<T> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("SetOf").field("items", &self.items.as_slice()).finish()
    }
}

impl<T> Default for SetOf<T> {
    fn default() -> Self {
        SetOf::new(Vec::new())
    }
}

impl<T: PartialEq> PartialEq for SetOf<T> {
    fn eq(&self, other: &Self) -> bool {
        **self == **other
    }
}

impl<T: Eq> Eq for SetOf<T> {}

impl<T: Hash> Hash for SetOf<T> {
    fn hash<H: Hasher>(&self, state: &mut H) {
        (**self).hash(state)
    }
}

impl<T> From<Vec<T>> for SetOf<T> {
    fn from(items: Vec<T>) -> Self {
        SetOf::new(items)
    }
}

impl<'s, T> IntoIterator for &'s SetOf<T> {
    type Item = &'s T;
    type IntoIter = core::slice::Iter<'s, T>;

    fn into_iter(self) -> Self::IntoIter {
        self.iter()
    }
}

impl<T> FromIterator<T> for SetOf<T> {
    fn from_iter<I: IntoIterator<Item = T>>(iter: I) -> Self {
        SetOf::new(iter.into_iter().collect())
    }
}

impl<T> Tagged for Vec<T> {
    const TAG: Tag = Tag::Sequence;
}

impl<T> Tagged for SetOf<T> {
    const TAG: Tag = Tag::Set;
}

// Room for the elements after the first at the first one's size, so that
// lists of similar elements (and the one-element SET of an RDN) take one
// allocation; capped so that a short first element in a long hostile input
// does not reserve far more than decoding it would.
#[inline]
fn capacity_after_first(first_len: usize, rest_len: usize) -> usize {
    const MAX_GUESS: usize = 16;
    1 + (rest_len / first_len.max(1)).min(MAX_GUESS - 1)
}

#[inline(always)]
fn decode_elements_ber<'a, T: BerDecode<'a>>(input: &'a [u8]) -> Result<Items<T>, T::Error> {
    let mut items = Vec::new();
    let mut input = input;
    while !input.is_empty() {
        let (rem, item) = match T::decode_ber(input) {
            Ok(done) => done,
            Err(e) => {
                #[cfg(feature = "error-paths")]
                crate::located::push_index(items.len());
                return Err(from_inner_nom_error(e));
            }
        };
        if rem.len() == input.len() {
            // An element type that can take nothing (an `Option`) would repeat forever.
            return Err(Error::InvalidValue.into());
        }
        if items.capacity() == 0 {
            if rem.is_empty() {
                return Ok(Items::one(item));
            }
            items = Vec::with_capacity(capacity_after_first(input.len() - rem.len(), rem.len()));
        }
        items.push(item);
        input = rem;
    }
    Ok(Items::Many(items))
}

// `set_order`: also check, in the same pass, that each element's encoding
// sorts after the one before (SET OF under DER).
#[inline(always)]
fn decode_elements_der<'a, T, E>(content: &'a [u8], set_order: bool) -> core::result::Result<Items<T>, ::nom::Err<E>>
where
    T: FromDer<'a, E>,
    E: From<Error>,
{
    let mut items = Vec::new();
    let mut input = content;
    let mut previous: &[u8] = &[];
    while !input.is_empty() {
        let (rem, item) = match T::from_der(input) {
            Ok(done) => done,
            Err(e) => {
                let e = set_order_error_first(content, set_order, inner_error(e));
                #[cfg(feature = "error-paths")]
                crate::located::push_index(items.len());
                return Err(e);
            }
        };
        if rem.len() == input.len() {
            return Err(::nom::Err::Error(Error::InvalidValue.into()));
        }
        let encoding = &input[..input.len() - rem.len()];
        if set_order && !items.is_empty() && der_set_order(previous, encoding) == Ordering::Greater {
            let not_sorted = Error::DerConstraintFailed(DerConstraint::SetNotSorted);
            return Err(set_order_error_first(content, set_order, not_sorted.into()));
        }
        if items.capacity() == 0 {
            if rem.is_empty() {
                return Ok(Items::one(item));
            }
            items = Vec::with_capacity(capacity_after_first(encoding.len(), rem.len()));
        }
        items.push(item);
        previous = encoding;
        input = rem;
    }
    Ok(Items::Many(items))
}

// A SET OF reports an order fault (or an element that cannot be split off)
// before any fault of an element's value, as when the order was checked in
// a pass before decoding: on failure, that pass runs after all.
#[cold]
fn set_order_error_first<E: From<Error>>(content: &[u8], set_order: bool, e: ::nom::Err<E>) -> ::nom::Err<E> {
    match set_order.then(|| check_set_order(content)) {
        Some(Err(order)) => order.into(),
        _ => e,
    }
}

fn check_elements_der(content: &[u8], mut check: impl FnMut(&Any, &[u8], Option<&[u8]>) -> Result<()>) -> Result<()> {
    let mut input = content;
    let mut previous: Option<&[u8]> = None;
    while !input.is_empty() {
        let (rem, element) = Any::from_der(input)?;
        let encoding = &input[..input.len() - rem.len()];
        check(&element, encoding, previous)?;
        previous = Some(encoding);
        input = rem;
    }
    Ok(())
}

/// The header check shared by both: DER header, constructed, and the
/// universal tag unless the element is implicitly tagged.
fn check_container_header(any: &Any, tag: Tag) -> Result<()> {
    any.header.check_der()?;
    any.header.assert_constructed()?;
    if any.class() == Class::Universal {
        any.header.assert_tag(tag)?;
    }
    Ok(())
}

/// The order of SET OF elements in DER: as octet strings, the shorter one
/// padded with zero octets at its end.
pub(crate) fn der_set_order(a: &[u8], b: &[u8]) -> Ordering {
    let common = a.len().min(b.len());
    match a[..common].cmp(&b[..common]) {
        Ordering::Equal => {}
        other => return other,
    }
    let a_tail_zero = a[common..].iter().all(|&x| x == 0);
    let b_tail_zero = b[common..].iter().all(|&x| x == 0);
    match (a_tail_zero, b_tail_zero) {
        (true, true) => Ordering::Equal,
        (false, _) => Ordering::Greater,
        (_, false) => Ordering::Less,
    }
}

#[cfg(feature = "std")]
fn write_constructed_header(tag: Tag, len: usize, writer: &mut dyn Write) -> SerializeResult<usize> {
    Header::from_tag(tag, Length::Definite(len)).write_der_header(writer)
}

#[cfg(feature = "std")]
fn constructed_der_len(tag: Tag, content: usize) -> Result<usize> {
    Ok(Header::from_tag(tag, Length::Definite(content)).to_der_len()? + content)
}

impl<'a, T: BerDecode<'a>> TryFrom<Any<'a>> for Vec<T> {
    type Error = T::Error;

    fn try_from(any: Any<'a>) -> Result<Self, T::Error> {
        expect_universal(&any, Tag::Sequence)?;
        decode_elements_ber(any.data).map(Items::into_vec)
    }
}

impl<'a, T: BerDecode<'a>> TryFrom<Any<'a>> for SetOf<T> {
    type Error = T::Error;

    fn try_from(any: Any<'a>) -> Result<Self, T::Error> {
        expect_universal(&any, Tag::Set)?;
        decode_elements_ber(any.data).map(|items| SetOf { items })
    }
}

impl<'a, T, E> FromDer<'a, E> for Vec<T>
where
    T: FromDer<'a, E>,
    E: From<Error>,
{
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self, E> {
        let (rem, any) = Any::from_der(bytes).map_err(::nom::Err::convert)?;
        expect_universal(&any, Tag::Sequence)?;
        Ok((rem, decode_elements_der(any.data, false)?.into_vec()))
    }
}

impl<'a, T, E> FromDer<'a, E> for SetOf<T>
where
    T: FromDer<'a, E>,
    E: From<Error>,
{
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self, E> {
        let (rem, any) = Any::from_der(bytes).map_err(::nom::Err::convert)?;
        expect_universal(&any, Tag::Set)?;
        Ok((rem, SetOf { items: decode_elements_der(any.data, true)? }))
    }
}

fn check_set_order(content: &[u8]) -> Result<()> {
    check_elements_der(content, |_, encoding, previous| match previous {
        Some(p) if der_set_order(p, encoding) == Ordering::Greater => {
            Err(Error::DerConstraintFailed(DerConstraint::SetNotSorted))
        }
        _ => Ok(()),
    })
}

impl<T: CheckDerConstraints> CheckDerConstraints for Vec<T> {
    fn check_constraints(any: &Any) -> Result<()> {
        check_container_header(any, Tag::Sequence)?;
        check_elements_der(any.data, |element, _, _| T::check_constraints(element))
    }
}

impl<T: CheckDerConstraints> CheckDerConstraints for SetOf<T> {
    fn check_constraints(any: &Any) -> Result<()> {
        check_container_header(any, Tag::Set)?;
        check_set_order(any.data)?;
        check_elements_der(any.data, |element, _, _| T::check_constraints(element))
    }
}

/// The content length: the sum of the elements' lengths, each asked once.
#[cfg(feature = "std")]
fn content_der_len<T: ToDer>(items: &[T]) -> Result<usize> {
    let mut content = 0usize;
    for item in items {
        content = content.checked_add(item.to_der_len()?).ok_or(Error::InvalidLength)?;
    }
    Ok(content)
}

#[cfg(feature = "std")]
impl<T: ToDer> ToDer for Vec<T> {
    fn to_der_len(&self) -> Result<usize> {
        constructed_der_len(Tag::Sequence, content_der_len(self)?)
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_constructed_header(Tag::Sequence, content_der_len(self)?, writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        let mut n = 0;
        for item in self {
            n += item.write_der(writer)?;
        }
        Ok(n)
    }

    fn der_plan(&self, plan: &mut Vec<usize>) -> Result<usize> {
        plan_elements(Tag::Sequence, self, plan)
    }

    fn write_der_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let (content, _) = planned(lengths)?;
        let header = write_constructed_header(Tag::Sequence, content, writer)?;
        Ok(header + write_sequence_planned(self, lengths, writer)?)
    }

    fn write_der_content_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        planned(lengths)?;
        write_sequence_planned(self, lengths, writer)
    }
}

/// The plan of a SEQUENCE OF or SET OF: its content length, then its
/// elements' plans.
#[cfg(feature = "std")]
fn plan_elements<T: ToDer>(tag: Tag, items: &[T], plan: &mut Vec<usize>) -> Result<usize> {
    let slot = plan.len();
    plan.extend([0, 1]);
    let mut content = 0usize;
    for item in items {
        content = content.checked_add(item.der_plan(plan)?).ok_or(Error::InvalidLength)?;
    }
    plan[slot] = content;
    constructed_der_len(tag, content)
}

#[cfg(feature = "std")]
fn write_sequence_planned<T: ToDer>(
    items: &[T],
    lengths: &mut core::slice::Iter<'_, usize>,
    writer: &mut dyn Write,
) -> SerializeResult<usize> {
    let mut n = 0;
    for item in items {
        n += item.write_der_planned(lengths, writer)?;
    }
    Ok(n)
}

/// The header needs only the elements' lengths; the content sorts their
/// encodings, once per encoding, in one buffer.
#[cfg(feature = "std")]
impl<T: ToDer> ToDer for SetOf<T> {
    fn to_der_len(&self) -> Result<usize> {
        constructed_der_len(Tag::Set, content_der_len(self)?)
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_constructed_header(Tag::Set, content_der_len(self)?, writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_set_content(self, writer, |item, out| item.write_der(out))
    }

    fn der_plan(&self, plan: &mut Vec<usize>) -> Result<usize> {
        plan_elements(Tag::Set, self, plan)
    }

    fn write_der_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        let (content, _) = planned(lengths)?;
        let header = write_constructed_header(Tag::Set, content, writer)?;
        Ok(header + write_set_content(self, writer, |item, out| item.write_der_planned(lengths, out))?)
    }

    fn write_der_content_planned(
        &self,
        lengths: &mut core::slice::Iter<'_, usize>,
        writer: &mut dyn Write,
    ) -> SerializeResult<usize> {
        planned(lengths)?;
        write_set_content(self, writer, |item, out| item.write_der_planned(lengths, out))
    }
}

/// The elements' encodings, each written by `write` in the set's order (as
/// a plan has them), then sorted once and copied out.
#[cfg(feature = "std")]
fn write_set_content<T>(
    items: &[T],
    writer: &mut dyn Write,
    mut write: impl FnMut(&T, &mut dyn Write) -> SerializeResult<usize>,
) -> SerializeResult<usize> {
    if let [item] = items {
        return write(item, writer);
    }
    let mut encodings = Vec::new();
    let mut ranges: Vec<(usize, usize)> = Vec::with_capacity(items.len());
    for item in items {
        let start = encodings.len();
        write(item, &mut encodings)?;
        ranges.push((start, encodings.len()));
    }
    ranges.sort_by(|a, b| der_set_order(&encodings[a.0..a.1], &encodings[b.0..b.1]));
    for (start, end) in ranges {
        writer.write_all(&encodings[start..end])?;
    }
    Ok(encodings.len())
}

impl<T: ToStatic> ToStatic for Vec<T> {
    type Owned = Vec<T::Owned>;

    fn to_static(&self) -> Self::Owned {
        self.iter().map(T::to_static).collect()
    }
}

impl<T: ToStatic> ToStatic for SetOf<T> {
    type Owned = SetOf<T::Owned>;

    fn to_static(&self) -> Self::Owned {
        self.iter().map(T::to_static).collect()
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::FromBer;

    #[test]
    fn sequence_of_decodes_every_element() {
        let bytes = [0x30, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x02];
        assert_eq!(Vec::<u8>::from_der(&bytes).unwrap().1, [1, 2]);
        assert_eq!(Vec::<u8>::from_ber(&bytes).unwrap().1, [1, 2]);
        assert_eq!(vec![1u8, 2].to_der_vec().unwrap(), bytes);
        assert_eq!(vec![1u8, 2].to_der_len(), Ok(bytes.len()));
        let indefinite = [0x30, 0x80, 0x02, 0x01, 0x01, 0x00, 0x00];
        assert_eq!(Vec::<u8>::from_ber(&indefinite).unwrap().1, [1]);
        assert!(Vec::<u8>::from_der(&indefinite).is_err());
        assert_eq!(Vec::<u8>::from_der(&[0x30, 0x00]).unwrap().1, Vec::<u8>::new());
    }

    #[test]
    fn sequence_of_rejects_bad_elements() {
        let cases: &[(&str, &[u8], Error)] = &[
            (
                "set tag",
                &[0x31, 0x03, 0x02, 0x01, 0x01],
                Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::Set },
            ),
            (
                "primitive",
                &[0x10, 0x00],
                Error::UnexpectedTag { expected: Some(Tag::Sequence), actual: Tag::universal(16) },
            ),
            (
                "wrong element",
                &[0x30, 0x03, 0x01, 0x01, 0xff],
                Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Boolean },
            ),
            ("short element", &[0x30, 0x02, 0x02, 0x01], Error::PastParentEnd(1)),
        ];
        for (name, bytes, expected) in cases {
            assert_eq!(Vec::<u8>::from_der(bytes).map_err(Error::from).err().as_ref(), Some(expected), "DER {name}");
            assert_eq!(Vec::<u8>::from_ber(bytes).map_err(Error::from).err().as_ref(), Some(expected), "BER {name}");
        }
        // An element that may be absent cannot make the loop stall.
        assert_eq!(
            Vec::<Option<bool>>::from_ber(&[0x30, 0x03, 0x02, 0x01, 0x01]).err().map(Error::from),
            Some(Error::InvalidValue)
        );
    }

    #[test]
    fn set_of_is_sorted_in_der() {
        let set = SetOf::new(vec![300u32, 5, 2]);
        let bytes = set.to_der_vec().unwrap();
        assert_eq!(bytes, [0x31, 0x0a, 0x02, 0x01, 0x02, 0x02, 0x01, 0x05, 0x02, 0x02, 0x01, 0x2c]);
        assert_eq!(set.to_der_len(), Ok(bytes.len()));
        assert_eq!(SetOf::<u32>::from_der(&bytes).unwrap().1.into_vec(), [2, 5, 300]);
        let unsorted = [0x31, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x02];
        let not_sorted = Error::DerConstraintFailed(DerConstraint::SetNotSorted);
        assert_eq!(SetOf::<u32>::from_der(&unsorted).map_err(Error::from).err(), Some(not_sorted.clone()));
        let (_, any) = Any::from_ber(&unsorted).unwrap();
        assert_eq!(SetOf::<u32>::check_constraints(&any), Err(not_sorted));
        assert_eq!(&*SetOf::<u32>::from_ber(&unsorted).unwrap().1, [5, 2]);
    }

    #[test]
    fn a_decoded_one_element_set_is_the_set_of_a_vector() {
        use std::collections::hash_map::DefaultHasher;
        fn hash(set: &SetOf<u32>) -> u64 {
            let mut h = DefaultHasher::new();
            set.hash(&mut h);
            h.finish()
        }
        let bytes = [0x31, 0x03, 0x02, 0x01, 0x07];
        let decoded = [SetOf::<u32>::from_der(&bytes).unwrap().1, SetOf::<u32>::from_ber(&bytes).unwrap().1];
        let built = SetOf::new(vec![7u32]);
        for set in decoded {
            assert_eq!(set, built);
            assert_eq!(hash(&set), hash(&built));
            assert_eq!(format!("{set:?}"), "SetOf { items: [7] }");
            assert_eq!(format!("{:?}", set.clone()), format!("{built:?}"));
            assert_eq!(set.to_der_vec().unwrap(), bytes);
            assert_eq!(set.to_static(), built);
            assert_eq!(set.into_vec(), [7]);
        }
        assert_eq!(SetOf::<u32>::from_der(&[0x31, 0x00]).unwrap().1, SetOf::default());
    }

    // An INTEGER that counts the copies of it dropped, with `PAD` words of
    // padding to try both places a one-element set keeps its element in.
    #[derive(Clone, Debug, PartialEq)]
    struct Counted<const PAD: usize>(u8, [u64; PAD]);

    std::thread_local! {
        static DROPS: core::cell::Cell<usize> = const { core::cell::Cell::new(0) };
    }

    impl<const PAD: usize> Drop for Counted<PAD> {
        fn drop(&mut self) {
            DROPS.with(|d| d.set(d.get() + 1));
        }
    }

    impl<const PAD: usize> Tagged for Counted<PAD> {
        const TAG: Tag = Tag::Integer;
    }

    impl<const PAD: usize> TryFrom<Any<'_>> for Counted<PAD> {
        type Error = Error;

        fn try_from(any: Any<'_>) -> Result<Self> {
            Ok(Counted(u8::try_from(any)?, [0; PAD]))
        }
    }

    fn every_copy_is_dropped_once<const PAD: usize>() {
        DROPS.with(|d| d.set(0));
        let bytes = [0x31, 0x03, 0x02, 0x01, 0x07];
        {
            let set = SetOf::<Counted<PAD>>::from_ber(&bytes).unwrap().1;
            let copy = set.clone();
            assert_eq!(copy[0].0, 7);
            assert_eq!(DROPS.with(|d| d.get()), 0);
            let moved = set.into_vec();
            assert_eq!(DROPS.with(|d| d.get()), 0, "moving the element out drops nothing");
            assert_eq!(moved[0], copy[0]);
        }
        assert_eq!(DROPS.with(|d| d.get()), 2, "{PAD} words of padding");
    }

    #[test]
    fn one_element_sets_drop_their_element_once_in_place_or_not() {
        // Fits the in-place words; does not.
        every_copy_is_dropped_once::<1>();
        every_copy_is_dropped_once::<9>();
    }

    #[test]
    fn set_of_reports_its_order_before_its_elements() {
        // Content octets of SET OF INTEGER; the reference checks the order in
        // a pass of its own, then decodes.
        let cases: &[(&str, &[u8])] = &[
            ("sorted", &[0x02, 0x01, 0x02, 0x02, 0x01, 0x05]),
            ("equal elements", &[0x02, 0x01, 0x05, 0x02, 0x01, 0x05]),
            ("unsorted", &[0x02, 0x01, 0x05, 0x02, 0x01, 0x02]),
            ("bad element, then unsorted", &[0x02, 0x02, 0x00, 0x05, 0x02, 0x01, 0x01]),
            ("unsorted, then a bad element", &[0x02, 0x01, 0x05, 0x02, 0x01, 0x02, 0x02, 0x02, 0x00, 0x01]),
            ("sorted, bad element", &[0x02, 0x01, 0x01, 0x02, 0x02, 0x00, 0x05]),
            ("bad element, then one cut off", &[0x02, 0x02, 0x00, 0x05, 0x02, 0x05, 0x01]),
            ("bad element, then an indefinite length", &[0x02, 0x02, 0x00, 0x05, 0x30, 0x80, 0x00, 0x00]),
        ];
        for (name, content) in cases {
            let mut bytes = vec![0x31, content.len() as u8];
            bytes.extend_from_slice(content);
            let reference = check_set_order(content)
                .map_err(::nom::Err::Error)
                .and_then(|()| decode_elements_der::<u32, Error>(content, false).map(Items::into_vec));
            let got = SetOf::<u32>::from_der(&bytes).map(|(_, set)| set.into_vec());
            assert_eq!(got, reference, "{name}");
        }
    }

    #[test]
    fn set_order_pads_with_zeros() {
        use Ordering::*;
        let cases: &[(&[u8], &[u8], Ordering)] = &[
            (&[1, 2], &[1, 3], Less),
            (&[1], &[1, 0], Equal),
            (&[1], &[1, 1], Less),
            (&[2], &[1, 9], Greater),
            (&[], &[], Equal),
        ];
        for (a, b, expected) in cases {
            assert_eq!(der_set_order(a, b), *expected, "{a:?} {b:?}");
            assert_eq!(der_set_order(b, a), expected.reverse(), "{b:?} {a:?}");
        }
    }

    #[test]
    fn element_checks_run_on_each_element() {
        let bytes = [0x30, 0x07, 0x02, 0x01, 0x01, 0x02, 0x02, 0x00, 0x05];
        let (_, any) = Any::from_der(&bytes).unwrap();
        assert_eq!(
            Vec::<u32>::check_constraints(&any),
            Err(Error::DerConstraintFailed(DerConstraint::NonMinimalInteger))
        );
        assert_eq!(Vec::<u32>::from_ber(&bytes).unwrap().1, [1, 5]);
    }
}
