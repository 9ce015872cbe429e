#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, Result};
#[cfg(feature = "std")]
use crate::primitive::PrimitiveContent;
use crate::primitive::{der_primitive, to_static_by_clone};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged};

/// NULL is `()`.
impl Tagged for () {
    const TAG: Tag = Tag::Null;
}

impl TryFrom<Any<'_>> for () {
    type Error = Error;

    fn try_from(any: Any<'_>) -> Result<()> {
        expect_universal(&any, Tag::Null)?;
        if any.data.is_empty() {
            Ok(())
        } else {
            Err(Error::InvalidValue)
        }
    }
}

impl CheckDerConstraints for () {
    fn check_constraints(any: &Any) -> Result<()> {
        if der_primitive_content(any, Tag::Null)?.is_empty() {
            Ok(())
        } else {
            Err(Error::InvalidValue)
        }
    }
}

#[cfg(feature = "std")]
impl PrimitiveContent for () {
    fn content_len(&self) -> Result<usize> {
        Ok(0)
    }

    fn write_content(&self, _writer: &mut dyn Write) -> SerializeResult<usize> {
        Ok(0)
    }
}

der_primitive!('a: ());
to_static_by_clone!(());

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    #[test]
    fn null_has_no_content() {
        assert_eq!(<()>::from_der(&[0x05, 0x00]).unwrap().1, ());
        assert_eq!(<()>::from_ber(&[0x05, 0x01, 0x00]).map_err(Error::from).err(), Some(Error::InvalidValue));
        assert_eq!(().to_der_vec().unwrap(), [0x05, 0x00]);
    }
}
