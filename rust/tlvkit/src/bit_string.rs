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

    /// The bits at `positions` set and no others (a named-bit list such as
    /// KeyUsage), counted from the most significant bit of the first octet,
    /// in DER's form for such lists (X.690 11.2.2): the string ends at its
    /// last set bit, so no bits set is the empty string, `03 01 00`.
    /// Positions may repeat and come in any order; the string takes
    /// `max / 8 + 1` octets.
    pub fn from_bits(positions: &[usize]) -> BitString<'static> {
        let Some(&last) = positions.iter().max() else {
            return BitString { unused_bits: 0, data: Cow::Owned(Vec::new()) };
        };
        let mut data = vec![0u8; last / 8 + 1];
        for &i in positions {
            data[i / 8] |= 0x80 >> (i % 8);
        }
        BitString { unused_bits: 7 - (last % 8) as u8, data: Cow::Owned(data) }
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

    /// Bit `i`, counted from the most significant bit of the first octet;
    /// false past the end, so a named bit reads the same whether or not an
    /// encoder left trailing zero bits in.
    pub fn is_set(&self, i: usize) -> bool {
        i < self.len() && self.data[i / 8] & (0x80 >> (i % 8)) != 0
    }

    #[inline]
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

    #[inline]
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
    #[inline]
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

    #[test]
    fn named_bits_end_at_the_last_one_set() {
        let cases: &[(&[usize], &[u8])] = &[
            (&[], &[0x03, 0x01, 0x00]),
            (&[0], &[0x03, 0x02, 0x07, 0x80]),
            (&[7], &[0x03, 0x02, 0x00, 0x01]),
            (&[8], &[0x03, 0x03, 0x07, 0x00, 0x80]),
            (&[5, 0, 5, 2], &[0x03, 0x02, 0x02, 0xa4]),
            (&[0, 15], &[0x03, 0x03, 0x00, 0x80, 0x01]),
        ];
        for (positions, der) in cases {
            let bits = BitString::from_bits(positions);
            assert_eq!(bits.to_der_vec().unwrap(), *der, "{positions:?}");
            let (_, decoded) = BitString::from_der(der).unwrap();
            let set: Vec<usize> = (0..20).filter(|&i| decoded.is_set(i)).collect();
            let mut expected = positions.to_vec();
            expected.sort_unstable();
            expected.dedup();
            assert_eq!(set, expected, "{positions:?}");
        }
        // An encoder that kept trailing zero bits: the same named bits.
        let (_, padded) = BitString::from_ber(&[0x03, 0x03, 0x00, 0xa0, 0x00]).unwrap();
        assert_eq!((0..24).filter(|&i| padded.is_set(i)).collect::<Vec<_>>(), [0, 2]);
        assert!(!padded.is_set(usize::MAX));
    }
}
