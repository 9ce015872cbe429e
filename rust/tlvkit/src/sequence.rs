use crate::prelude::*;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, ParseResult, Result};
use crate::tag::Tag;
#[cfg(feature = "std")]
use crate::traits::ToDer;
use crate::traits::{CheckDerConstraints, FromDer, Tagged, ToStatic};

/// A SEQUENCE whose components are left undecoded: its content octets.
#[derive(Clone, Debug, PartialEq, Eq, Hash)]
pub struct Sequence<'a> {
    content: Cow<'a, [u8]>,
}

impl Sequence<'_> {
    /// Inherent, so that generated encoders can name it without importing
    /// `Tagged`.
    pub const TAG: Tag = Tag::Sequence;
}

impl<'a> Sequence<'a> {
    /// The SEQUENCE of the given content octets (its components encoded).
    pub fn new(content: impl Into<Cow<'a, [u8]>>) -> Self {
        Sequence { content: content.into() }
    }

    /// The content octets.
    pub fn content(&self) -> &[u8] {
        &self.content
    }

    #[cfg(feature = "std")]
    fn as_any(&self) -> Any<'_> {
        Any::from_tag_and_data(Tag::Sequence, &self.content)
    }
}

impl Tagged for Sequence<'_> {
    const TAG: Tag = Tag::Sequence;
}

impl<'a> TryFrom<Any<'a>> for Sequence<'a> {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<Self> {
        expect_universal(&any, Tag::Sequence)?;
        Ok(Sequence::new(any.data))
    }
}

impl<'a> FromDer<'a> for Sequence<'a> {
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_der(bytes)?;
        let value = Sequence::try_from(any)?;
        Sequence::check_constraints(&any)?;
        Ok((rem, value))
    }
}

/// The header, and the headers of the components one level down; the
/// components' contents are theirs to check.
impl CheckDerConstraints for Sequence<'_> {
    fn check_constraints(any: &Any) -> Result<()> {
        any.header.check_der()?;
        any.header.assert_constructed()?;
        let mut input = any.data;
        while !input.is_empty() {
            input = Any::from_der(input)?.0;
        }
        Ok(())
    }
}

/// Writes DER as [`Any`] does: content read with BER is re-encoded
/// (definite lengths, strings joined), or refused when it has no DER form.
#[cfg(feature = "std")]
impl ToDer for Sequence<'_> {
    fn to_der_len(&self) -> Result<usize> {
        self.as_any().to_der_len()
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        self.as_any().write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        self.as_any().write_der_content(writer)
    }
}

impl ToStatic for Sequence<'_> {
    type Owned = Sequence<'static>;

    fn to_static(&self) -> Sequence<'static> {
        Sequence::new(self.content.to_vec())
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::FromBer;

    #[test]
    fn raw_sequence_keeps_its_content() {
        let bytes = [0x30, 0x03, 0x02, 0x01, 0x07];
        let (_, seq) = Sequence::from_der(&bytes).unwrap();
        assert_eq!(seq.content(), &bytes[2..]);
        assert_eq!(seq.to_der_vec().unwrap(), bytes);
        let owned: Sequence<'static> = seq.to_static();
        assert_eq!(owned, seq);
        let (_, seq) = Sequence::from_ber(&[0x30, 0x80, 0x05, 0x00, 0x00, 0x00]).unwrap();
        assert_eq!(seq.content(), &[0x05, 0x00]);
        // BER inside is written as DER.
        let (_, seq) =
            Sequence::from_ber(&[0x30, 0x80, 0x30, 0x80, 0x02, 0x81, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00]).unwrap();
        assert_eq!(seq.to_der_vec().unwrap(), [0x30, 0x05, 0x30, 0x03, 0x02, 0x01, 0x05]);
        assert_eq!(seq.to_der_len(), Ok(7));
        assert!(Sequence::from_der(&[0x30, 0x04, 0x02, 0x81, 0x01, 0x07]).is_err());
    }
}
