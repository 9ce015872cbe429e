#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{DerConstraint, Error, Result};
use crate::primitive::{der_primitive, to_static_by_clone};
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged};

impl Tagged for bool {
    const TAG: Tag = Tag::Boolean;
}

/// BER: one octet, any non-zero value is true.
impl TryFrom<Any<'_>> for bool {
    type Error = Error;

    #[inline]
    fn try_from(any: Any<'_>) -> Result<bool> {
        expect_universal(&any, Tag::Boolean)?;
        match any.data {
            [b] => Ok(*b != 0),
            _ => Err(Error::InvalidValue),
        }
    }
}

/// DER: true is 0xFF only.
impl CheckDerConstraints for bool {
    #[inline]
    fn check_constraints(any: &Any) -> Result<()> {
        match der_primitive_content(any, Tag::Boolean)? {
            [0x00] | [0xff] => Ok(()),
            [_] => Err(Error::DerConstraintFailed(DerConstraint::InvalidBoolean)),
            _ => Err(Error::InvalidValue),
        }
    }
}

#[cfg(feature = "std")]
impl PrimitiveContent for bool {
    fn content_len(&self) -> Result<usize> {
        Ok(1)
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, &[if *self { 0xff } else { 0x00 }])
    }
}

der_primitive!('a: bool);
to_static_by_clone!(bool);

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    #[test]
    fn boolean_values_under_ber_and_der() {
        let constructed = Error::UnexpectedTag { expected: Some(Tag::Boolean), actual: Tag::Boolean.constructed() };
        let cases: &[(&[u8], Result<bool>, Result<bool>)] = &[
            (&[0x01, 0x01, 0x00], Ok(false), Ok(false)),
            (&[0x01, 0x01, 0xff], Ok(true), Ok(true)),
            (&[0x01, 0x01, 0x01], Ok(true), Err(Error::DerConstraintFailed(DerConstraint::InvalidBoolean))),
            (&[0x01, 0x00], Err(Error::InvalidValue), Err(Error::InvalidValue)),
            (&[0x01, 0x02, 0xff, 0xff], Err(Error::InvalidValue), Err(Error::InvalidValue)),
            (&[0x21, 0x03, 0x01, 0x01, 0xff], Err(constructed.clone()), Err(constructed)),
        ];
        for (bytes, ber, der) in cases {
            assert_eq!(&bool::from_ber(bytes).map(|r| r.1).map_err(Error::from), ber, "BER {bytes:02x?}");
            assert_eq!(&bool::from_der(bytes).map(|r| r.1).map_err(Error::from), der, "DER {bytes:02x?}");
        }
        assert_eq!(true.to_der_vec().unwrap(), [0x01, 0x01, 0xff]);
        assert_eq!(false.to_der_vec().unwrap(), [0x01, 0x01, 0x00]);
    }
}
