use crate::prelude::*;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, Any};
use crate::constructed::bit_string_segments;
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{DerConstraint, Error, Result};
use crate::primitive::der_primitive;
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged, ToStatic};

/// A BIT STRING: octets and the number of unused bits at the end of the
/// last one. BER's constructed form is read into an owned copy; DER allows
/// the primitive form only.
#[derive(Clone, Debug, PartialEq, Eq, Hash)]
pub struct BitString<'a> {
    unused_bits: u8,
    data: Cow<'a, [u8]>,
}

impl<'a> BitString<'a> {
    /// Fails for more than 7 unused bits, or unused bits without octets.
    pub fn new(unused_bits: u8, data: impl Into<Cow<'a, [u8]>>) -> Result<Self> {
        let data = data.into();
        if unused_bits > 7 || (data.is_empty() && unused_bits != 0) {
            return Err(Error::InvalidBitString);
        }
        Ok(BitString { unused_bits, data })
    }

    /// The number of unused bits at the end of the last octet (0 to 7).
    pub fn unused_bits(&self) -> u8 {
        self.unused_bits
    }

    /// The octets, unused bits included.
    pub fn data(&self) -> &[u8] {
        &self.data
    }

    /// The number of bits.
    pub fn len(&self) -> usize {
        self.data.len() * 8 - usize::from(self.unused_bits)
    }

    /// Whether there are no bits.
    pub fn is_empty(&self) -> bool {
        self.data.is_empty()
    }

    /// Bit `i`, counted from the most significant bit of the first octet.
    pub fn is_set(&self, i: usize) -> bool {
        i < self.len() && self.data[i / 8] & (0x80 >> (i % 8)) != 0
    }

    fn from_content(content: &'a [u8]) -> Result<Self> {
        let (&unused, data) = content.split_first().ok_or(Error::InvalidBitString)?;
        BitString::new(unused, data)
    }

    fn padding_mask(&self) -> u8 {
        (1u8 << self.unused_bits) - 1
    }
}

impl Tagged for BitString<'_> {
    const TAG: Tag = Tag::BitString;
}

impl<'a> TryFrom<Any<'a>> for BitString<'a> {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<Self> {
        any.tag().assert_eq(Tag::BitString)?;
        if any.header.is_constructed() {
            let (unused, data) = bit_string_segments(any.data)?;
            return BitString::new(unused, data);
        }
        BitString::from_content(any.data)
    }
}

/// DER: the unused bits are zero.
impl CheckDerConstraints for BitString<'_> {
    fn check_constraints(any: &Any) -> Result<()> {
        let bits = BitString::from_content(der_primitive_content(any, Tag::BitString)?)?;
        match bits.data.last() {
            Some(last) if last & bits.padding_mask() != 0 => {
                Err(Error::DerConstraintFailed(DerConstraint::UnusedBitsNotZero))
            }
            _ => Ok(()),
        }
    }
}

/// The unused bits are written as zeros whatever the value holds.
#[cfg(feature = "std")]
impl PrimitiveContent for BitString<'_> {
    fn content_len(&self) -> Result<usize> {
        Ok(1 + self.data.len())
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, &[self.unused_bits])?;
        if let Some((last, head)) = self.data.split_last() {
            write_all(writer, head)?;
            write_all(writer, &[last & !self.padding_mask()])?;
        }
        Ok(1 + self.data.len())
    }
}

der_primitive!('a: BitString<'a>);

impl ToStatic for BitString<'_> {
    type Owned = BitString<'static>;

    fn to_static(&self) -> BitString<'static> {
        BitString { unused_bits: self.unused_bits, data: Cow::Owned(self.data.to_vec()) }
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    #[test]
    fn bits_and_padding() {
        let bytes = [0x03, 0x02, 0x04, 0xb0];
        let (_, bits) = BitString::from_der(&bytes).unwrap();
        assert_eq!((bits.len(), bits.unused_bits()), (4, 4));
        assert_eq!((0..5).map(|i| bits.is_set(i)).collect::<Vec<_>>(), [true, false, true, true, false]);
        assert_eq!(bits.to_der_vec().unwrap(), bytes);

        let padded = [0x03, 0x02, 0x04, 0xb1];
        assert_eq!(
            BitString::from_der(&padded).map_err(Error::from).err(),
            Some(Error::DerConstraintFailed(DerConstraint::UnusedBitsNotZero))
        );
        let (_, ber) = BitString::from_ber(&padded).unwrap();
        assert_eq!(ber.to_der_vec().unwrap(), bytes);

        for bad in [&[0x03, 0x00][..], &[0x03, 0x01, 0x01], &[0x03, 0x02, 0x08, 0x00]] {
            assert_eq!(
                BitString::from_ber(bad).map_err(Error::from).err(),
                Some(Error::InvalidBitString),
                "{bad:02x?}"
            );
        }
        assert_eq!(BitString::from_der(&[0x03, 0x01, 0x00]).unwrap().1.len(), 0);
    }
}
