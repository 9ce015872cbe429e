//! RELATIVE-OID (X.690 8.20): the arcs below some object identifier that
//! the context names, each one subidentifier; unlike an OBJECT IDENTIFIER
//! the first two arcs are not folded into one.

use crate::prelude::*;
use core::fmt;
use core::str::FromStr;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, ParseResult, Result};
use crate::oid::{parse_dotted, push_subidentifier, subidentifiers, validate, Oid};
use crate::primitive::to_der_primitive;
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, FromDer, Tagged, ToStatic};

/// A RELATIVE-OID, kept as its content octets: one or more arcs, each up
/// to `u128`, as `Oid` reads them.
#[derive(Clone, PartialEq, Eq, PartialOrd, Ord, Hash)]
pub struct RelativeOid<'a> {
    content: Cow<'a, [u8]>,
}

impl<'a> RelativeOid<'a> {
    /// A relative identifier from its content octets: at least one
    /// subidentifier, each in the fewest digits and fitting `u128`.
    pub fn new(content: impl Into<Cow<'a, [u8]>>) -> Result<Self> {
        let content = content.into();
        validate(&content)?;
        Ok(RelativeOid { content })
    }

    /// A relative identifier from its arcs, at least one.
    pub fn from_arcs(arcs: &[u128]) -> Result<RelativeOid<'static>> {
        if arcs.is_empty() {
            return Err(Error::InvalidOid);
        }
        let mut content = Vec::new();
        for &arc in arcs {
            push_subidentifier(&mut content, arc);
        }
        Ok(RelativeOid { content: Cow::Owned(content) })
    }

    /// The content octets.
    pub fn as_bytes(&self) -> &[u8] {
        &self.content
    }

    /// The arcs.
    pub fn arcs(&self) -> impl Iterator<Item = u128> + '_ {
        subidentifiers(&self.content)
    }
}

// Both contents are whole subidentifiers, the last octet of each below
// 0x80, so they join and split at octet boundaries.
impl Oid<'_> {
    /// The identifier with the arcs of `relative` after its own.
    pub fn join(&self, relative: &RelativeOid) -> Oid<'static> {
        Oid::from_valid([self.as_bytes(), relative.as_bytes()].concat())
    }

    /// The arcs of `self` below `base`, when `base` names an ancestor of
    /// `self` (not `self` itself).
    pub fn relative_to(&self, base: &Oid) -> Option<RelativeOid<'static>> {
        match self.as_bytes().strip_prefix(base.as_bytes()) {
            Some(rest) if !rest.is_empty() => Some(RelativeOid { content: Cow::Owned(rest.to_vec()) }),
            _ => None,
        }
    }
}

impl fmt::Display for RelativeOid<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        for (i, arc) in self.arcs().enumerate() {
            if i > 0 {
                f.write_str(".")?;
            }
            write!(f, "{arc}")?;
        }
        Ok(())
    }
}

impl fmt::Debug for RelativeOid<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "RelativeOid({self})")
    }
}

/// Parses the dotted form, such as "8571.3.2".
impl FromStr for RelativeOid<'static> {
    type Err = Error;

    fn from_str(s: &str) -> Result<Self> {
        RelativeOid::from_arcs(&parse_dotted(s)?)
    }
}

impl Tagged for RelativeOid<'_> {
    const TAG: Tag = Tag::RelativeOid;
}

impl<'a> TryFrom<Any<'a>> for RelativeOid<'a> {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<Self> {
        expect_universal(&any, Tag::RelativeOid)?;
        RelativeOid::new(any.data)
    }
}

/// BER already wants the fewest digits per arc (X.690 8.20.2); DER adds
/// only the header rules.
impl CheckDerConstraints for RelativeOid<'_> {
    fn check_constraints(any: &Any) -> Result<()> {
        validate(der_primitive_content(any, Tag::RelativeOid)?)
    }
}

#[cfg(feature = "std")]
impl PrimitiveContent for RelativeOid<'_> {
    fn content_len(&self) -> Result<usize> {
        Ok(self.content.len())
    }

    fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        write_all(writer, &self.content)
    }
}

// One validation, as for `Oid`.
impl<'a> FromDer<'a> for RelativeOid<'a> {
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_der(bytes)?;
        validate(der_primitive_content(&any, Tag::RelativeOid)?)?;
        expect_universal(&any, Tag::RelativeOid)?;
        Ok((rem, RelativeOid { content: Cow::Borrowed(any.data) }))
    }
}

to_der_primitive!('a: RelativeOid<'a>);

impl ToStatic for RelativeOid<'_> {
    type Owned = RelativeOid<'static>;

    fn to_static(&self) -> RelativeOid<'static> {
        RelativeOid { content: Cow::Owned(self.content.to_vec()) }
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, ToDer};

    #[test]
    fn dotted_form_round_trips_through_der() {
        // Encodings written by pyasn1 0.6.3 (`univ.RelativeOID`).
        let cases: &[(&str, &[u8])] = &[
            ("8571.3.2", &[0x0d, 0x04, 0xc2, 0x7b, 0x03, 0x02]),
            ("0", &[0x0d, 0x01, 0x00]),
            ("127", &[0x0d, 0x01, 0x7f]),
            ("128", &[0x0d, 0x02, 0x81, 0x00]),
            ("16383.16384", &[0x0d, 0x05, 0xff, 0x7f, 0x81, 0x80, 0x00]),
            ("18446744073709551616", &[0x0d, 0x0a, 0x82, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00]),
            // Three arcs that an OBJECT IDENTIFIER would fold into two.
            ("1.2.840", &[0x0d, 0x04, 0x01, 0x02, 0x86, 0x48]),
        ];
        for (text, der) in cases {
            let rel: RelativeOid = text.parse().unwrap();
            assert_eq!(rel.to_der_vec().unwrap(), *der, "{text}");
            assert_eq!(rel.to_der_len(), Ok(der.len()), "{text}");
            let (rem, decoded) = RelativeOid::from_der(der).unwrap();
            assert!(rem.is_empty());
            assert_eq!((decoded.to_string(), &decoded), (text.to_string(), &rel), "{text}");
            assert_eq!(RelativeOid::from_ber(der).unwrap().1.to_static(), rel, "{text}");
        }
        assert_eq!(RelativeOid::from_arcs(&[5, 0, 300]).unwrap().arcs().collect::<Vec<_>>(), [5, 0, 300]);
    }

    #[test]
    fn relative_identifiers_join_and_split_absolute_ones() {
        let oid = |s: &str| s.parse::<Oid>().unwrap();
        let rel = |s: &str| s.parse::<RelativeOid>().unwrap();
        // (absolute, base, arcs below it: None when base is no ancestor)
        let cases: &[(&str, &str, Option<&str>)] = &[
            ("1.3.6.1.4.1.8571.3.2", "1.3.6.1.4.1", Some("8571.3.2")),
            ("2.999.1", "2.999", Some("1")),
            ("1.2.840.113549", "1.2", Some("840.113549")),
            ("1.2.3", "1.2.3", None),
            ("1.2.129", "1.2.1", None),
            ("1.2.3", "1.2.3.4", None),
            ("1.3.6.1", "2.5", None),
        ];
        for (absolute, base, below) in cases {
            assert_eq!(oid(absolute).relative_to(&oid(base)), below.map(rel), "{absolute} below {base}");
            if let Some(below) = below {
                assert_eq!(oid(base).join(&rel(below)).to_string(), *absolute);
            }
        }
    }

    #[test]
    fn malformed_relative_identifiers_are_rejected() {
        let cases: &[(&str, &[u8], Error)] = &[
            ("no arcs", &[0x0d, 0x00], Error::InvalidOid),
            ("last arc cut off", &[0x0d, 0x02, 0x03, 0x81], Error::InvalidOid),
            ("leading zero digit", &[0x0d, 0x02, 0x80, 0x01], Error::InvalidOid),
            (
                "an OBJECT IDENTIFIER",
                &[0x06, 0x01, 0x2a],
                Error::UnexpectedTag { expected: Some(Tag::RelativeOid), actual: Tag::Oid },
            ),
        ];
        for (name, bytes, expected) in cases {
            assert_eq!(RelativeOid::from_ber(bytes).map_err(Error::from).err().as_ref(), Some(expected), "BER {name}");
            assert_eq!(RelativeOid::from_der(bytes).map_err(Error::from).err().as_ref(), Some(expected), "DER {name}");
        }
        assert_eq!(
            RelativeOid::from_der(&[0x0d, 0x81, 0x01, 0x05]).map_err(Error::from).err(),
            Some(Error::DerConstraintFailed(crate::error::DerConstraint::NonMinimalLength))
        );
        for text in ["", "1..2", "1.", "x", "340282366920938463463374607431768211456"] {
            assert_eq!(text.parse::<RelativeOid>().err(), Some(Error::InvalidOid), "{text:?}");
        }
        assert_eq!(RelativeOid::from_arcs(&[]).err(), Some(Error::InvalidOid));
    }
}
