//! The Certificate schema (RFC 5280, section 4.1) with our derives, once per
//! derive family: `schema!(DerSequence, DerAlias)` and
//! `schema!(BerSequence, BerAlias)` expand the same structs, so the two
//! decoders walk the same structure. The CHOICE `Time` derives `DerChoice`
//! (which also gives the BER decoder); the serial number (an INTEGER of any
//! size, kept as its octets) is written by hand. The DER types also derive
//! the encoders, for the encoding benchmark.

// The benchmark reads few of the decoded fields.
#![allow(dead_code)]

use tlvkit::{Any, CheckDerConstraints, Error, FromDer, GeneralizedTime, ParseResult, Tag, Tagged, UtcTime};
use tlvkit_derive::{DerChoice, ToDerChoice};

/// `Time ::= CHOICE { utcTime UTCTime, generalTime GeneralizedTime }`
#[derive(DerChoice, ToDerChoice, Debug, Clone, Copy, PartialEq, Eq)]
pub enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}

/// CertificateSerialNumber: the INTEGER's content octets.
#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub struct Serial<'a>(pub &'a [u8]);

impl Tagged for Serial<'_> {
    const TAG: Tag = Tag::Integer;
}

impl<'a> TryFrom<Any<'a>> for Serial<'a> {
    type Error = Error;

    fn try_from(any: Any<'a>) -> tlvkit::Result<Self> {
        any.header.assert_tag(Tag::Integer)?;
        any.header.assert_primitive()?;
        if any.data.is_empty() {
            return Err(Error::InvalidValue);
        }
        Ok(Serial(any.data))
    }
}

impl CheckDerConstraints for Serial<'_> {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
        any.header.check_der()?;
        match any.data {
            [0x00, next, ..] | [0xff, next, ..] if (next & 0x80 == 0) == (any.data[0] == 0) => {
                Err(Error::DerConstraintFailed(tlvkit::DerConstraint::NonMinimalInteger))
            }
            _ => Ok(()),
        }
    }
}

impl<'a> FromDer<'a> for Serial<'a> {
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_der(bytes)?;
        Serial::check_constraints(&any)?;
        Ok((rem, Serial::try_from(any)?))
    }
}

// The serial's encoder, for the encoding benchmark.
impl tlvkit::ToDer for Serial<'_> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
        Ok(self.header().to_der_len()? + self.0.len())
    }

    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        self.header().write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        writer.write_all(self.0)?;
        Ok(self.0.len())
    }
}

impl Serial<'_> {
    fn header(&self) -> tlvkit::Header {
        tlvkit::Header::from_tag(Tag::Integer, tlvkit::Length::Definite(self.0.len()))
    }
}

macro_rules! schema {
    ($sequence:ident $(+ $seq_enc:ident)?, $alias:ident $(+ $alias_enc:ident)?) => {
        use tlvkit::{Any, BitString, Oid, SetOf};
        use tlvkit_derive::{$alias, $sequence $(, $seq_enc)? $(, $alias_enc)?};

        use super::{Serial, Time};

        #[derive($sequence $(, $seq_enc)?, Debug)]
        pub struct Certificate<'a> {
            pub tbs_certificate: TbsCertificate<'a>,
            pub signature_algorithm: AlgorithmIdentifier<'a>,
            pub signature_value: BitString<'a>,
        }

        #[derive($sequence $(, $seq_enc)?, Debug)]
        pub struct TbsCertificate<'a> {
            #[tag_explicit(0)]
            #[default(0)]
            pub version: u32,
            pub serial_number: Serial<'a>,
            pub signature: AlgorithmIdentifier<'a>,
            pub issuer: Name<'a>,
            pub validity: Validity,
            pub subject: Name<'a>,
            pub subject_public_key_info: SubjectPublicKeyInfo<'a>,
            #[tag_implicit(1)]
            #[optional]
            pub issuer_unique_id: Option<BitString<'a>>,
            #[tag_implicit(2)]
            #[optional]
            pub subject_unique_id: Option<BitString<'a>>,
            #[tag_explicit(3)]
            #[optional]
            pub extensions: Option<Vec<Extension<'a>>>,
        }

        #[derive($sequence $(, $seq_enc)?, Debug)]
        pub struct AlgorithmIdentifier<'a> {
            pub algorithm: Oid<'a>,
            #[optional]
            pub parameters: Option<Any<'a>>,
        }

        /// `Name ::= SEQUENCE OF RelativeDistinguishedName`, each a SET OF.
        #[derive($alias $(, $alias_enc)?, Debug)]
        pub struct Name<'a>(pub Vec<SetOf<AttributeTypeAndValue<'a>>>);

        #[derive($sequence $(, $seq_enc)?, Debug)]
        pub struct AttributeTypeAndValue<'a> {
            pub attr_type: Oid<'a>,
            pub attr_value: Any<'a>,
        }

        #[derive($sequence $(, $seq_enc)?, Debug)]
        pub struct Validity {
            pub not_before: Time,
            pub not_after: Time,
        }

        #[derive($sequence $(, $seq_enc)?, Debug)]
        pub struct SubjectPublicKeyInfo<'a> {
            pub algorithm: AlgorithmIdentifier<'a>,
            pub subject_public_key: BitString<'a>,
        }

        #[derive($sequence $(, $seq_enc)?, Debug)]
        pub struct Extension<'a> {
            pub extn_id: Oid<'a>,
            #[default(false)]
            pub critical: bool,
            pub extn_value: &'a [u8],
        }
    };
}

pub mod der {
    schema!(DerSequence + ToDerSequence, DerAlias + ToDerAlias);
}

pub mod ber {
    schema!(BerSequence, BerAlias);
}
