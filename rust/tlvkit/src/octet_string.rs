//! OCTET STRING as `&[u8]` (primitive encodings only) and as `Cow<[u8]>`
//! (also BER's constructed encodings, whose segments are joined into an
//! owned copy).

#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, Any};
use crate::constructed::{borrowed_content, string_content};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, Result};
use crate::prelude::*;
use crate::primitive::der_primitive;
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged, ToStatic};

impl Tagged for &[u8] {
    const TAG: Tag = Tag::OctetString;
}

impl<'a> TryFrom<Any<'a>> for &'a [u8] {
    type Error = Error;

    #[inline]
    fn try_from(any: Any<'a>) -> Result<&'a [u8]> {
        borrowed_content(&any, Tag::OctetString)
    }
}

impl CheckDerConstraints for &[u8] {
    #[inline]
    fn check_constraints(any: &Any) -> Result<()> {
        der_primitive_content(any, Tag::OctetString).map(|_| ())
    }
}

#[cfg(feature = "std")]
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

#[cfg(feature = "std")]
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
    use crate::traits::{FromDer, ToDer};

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
    fn owned_copies_are_cows() {
        let data = vec![7u8, 8];
        let borrowed: &[u8] = &data;
        let owned: Cow<'static, [u8]> = borrowed.to_static();
        drop(data);
        assert_eq!(&*owned, [7, 8]);
    }
}
