//! The Certificate schema (RFC 5280, section 4.1) with our derives, once per
//! derive family: `schema!(DerSequence, DerAlias)` and
//! `schema!(BerSequence, BerAlias)` expand the same structs, so the two
//! decoders walk the same structure. The CHOICE `Time` and the serial number
//! (an INTEGER of any size) are written by hand: no derive makes them.

// The benchmark reads few of the decoded fields.
#![allow(dead_code)]

use tlvkit::{
    Any, BerDecode, CheckDerConstraints, Class, Error, FromDer, GeneralizedTime, ParseResult, Tag, Tagged, UtcTime,
};

/// `Time ::= CHOICE { utcTime UTCTime, generalTime GeneralizedTime }`
#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}

impl Time {
    fn from_any(any: Any<'_>) -> tlvkit::Result<Time> {
        match (any.class(), any.tag()) {
            (Class::Universal, Tag::UtcTime) => UtcTime::try_from(any).map(Time::Utc),
            (Class::Universal, Tag::GeneralizedTime) => GeneralizedTime::try_from(any).map(Time::General),
            (_, actual) => Err(Error::UnexpectedTag { expected: None, actual }),
        }
    }
}

impl<'a> BerDecode<'a> for Time {
    type Error = Error;

    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_ber(bytes)?;
        Ok((rem, Time::from_any(any)?))
    }
}

impl<'a> FromDer<'a> for Time {
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_der(bytes)?;
        Time::check_constraints(&any)?;
        Ok((rem, Time::from_any(any)?))
    }
}

impl CheckDerConstraints for Time {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
        match any.tag() {
            Tag::UtcTime => UtcTime::check_constraints(any),
            _ => GeneralizedTime::check_constraints(any),
        }
    }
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

macro_rules! schema {
    ($sequence:ident, $alias:ident) => {
        use tlvkit::{Any, BitString, Oid, SetOf};
        use tlvkit_derive::{$alias, $sequence};

        use super::{Serial, Time};

        #[derive($sequence, Debug)]
        pub struct Certificate<'a> {
            pub tbs_certificate: TbsCertificate<'a>,
            pub signature_algorithm: AlgorithmIdentifier<'a>,
            pub signature_value: BitString<'a>,
        }

        #[derive($sequence, Debug)]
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

        #[derive($sequence, Debug)]
        pub struct AlgorithmIdentifier<'a> {
            pub algorithm: Oid<'a>,
            #[optional]
            pub parameters: Option<Any<'a>>,
        }

        /// `Name ::= SEQUENCE OF RelativeDistinguishedName`, each a SET OF.
        #[derive($alias, Debug)]
        pub struct Name<'a>(pub Vec<SetOf<AttributeTypeAndValue<'a>>>);

        #[derive($sequence, Debug)]
        pub struct AttributeTypeAndValue<'a> {
            pub attr_type: Oid<'a>,
            pub attr_value: Any<'a>,
        }

        #[derive($sequence, Debug)]
        pub struct Validity {
            pub not_before: Time,
            pub not_after: Time,
        }

        #[derive($sequence, Debug)]
        pub struct SubjectPublicKeyInfo<'a> {
            pub algorithm: AlgorithmIdentifier<'a>,
            pub subject_public_key: BitString<'a>,
        }

        #[derive($sequence, Debug)]
        pub struct Extension<'a> {
            pub extn_id: Oid<'a>,
            #[default(false)]
            pub critical: bool,
            pub extn_value: &'a [u8],
        }
    };
}

pub mod der {
    schema!(DerSequence, DerAlias);
}

pub mod ber {
    schema!(BerSequence, BerAlias);
}
