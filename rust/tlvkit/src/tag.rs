//! Identifiers: class, form and tag number.

use core::cmp::Ordering;
use core::fmt;

use crate::error::{Error, Result};

/// The identifier of an element: tag number (`.0`), class, and whether the
/// encoding is constructed.
///
/// The number stays the public field `.0` so that `tag.0 == 3` reads as in
/// the identifier octets; the class and the form are reached through
/// [`Tag::class`] and [`Tag::is_constructed`].
///
/// The universal constants (`Tag::Integer`, `Tag::Sequence`, ...) carry the
/// class `UNIVERSAL` and the form their DER encoding has: constructed for
/// SEQUENCE and SET, primitive for everything else. `==` compares all three
/// parts; [`Tag::assert_eq`], the check decoders make, treats the form of a
/// primitive expectation as open, because BER may send strings in either
/// form and each type's own decoder rules on the form it meets.
#[derive(Clone, Copy, PartialEq, Eq, Hash)]
pub struct Tag(pub u32, Class, bool);

impl Tag {
    /// A primitive identifier of the given class and number.
    pub const fn new(class: Class, number: u32) -> Tag {
        Tag(number, class, false)
    }

    /// `[UNIVERSAL number]`, primitive.
    pub const fn universal(number: u32) -> Tag {
        Tag(number, Class::Universal, false)
    }

    /// `[APPLICATION number]`, primitive.
    pub const fn application(number: u32) -> Tag {
        Tag(number, Class::Application, false)
    }

    /// `[number]` (context-specific), primitive.
    pub const fn context(number: u32) -> Tag {
        Tag(number, Class::ContextSpecific, false)
    }

    /// `[PRIVATE number]`, primitive.
    pub const fn private(number: u32) -> Tag {
        Tag(number, Class::Private, false)
    }

    /// The same class and number in the given form.
    pub const fn with_constructed(self, constructed: bool) -> Tag {
        Tag(self.0, self.1, constructed)
    }

    /// The same class and number in constructed form.
    pub const fn constructed(self) -> Tag {
        self.with_constructed(true)
    }

    /// The tag number.
    pub const fn number(self) -> u32 {
        self.0
    }

    /// The class.
    pub const fn class(self) -> Class {
        self.1
    }

    /// Whether the identifier says constructed.
    pub const fn is_constructed(self) -> bool {
        self.2
    }

    /// Same class and number, whatever the form.
    pub const fn same_number_and_class(self, other: Tag) -> bool {
        self.0 == other.0 && self.1 as u8 == other.1 as u8
    }

    /// Whether an element with identifier `self` can be a value whose tag is
    /// `expected`: same class and number, and constructed when `expected`
    /// is constructed.
    pub const fn matches(self, expected: Tag) -> bool {
        self.same_number_and_class(expected) && (self.2 || !expected.2)
    }

    /// `Ok` when `self`, the tag met, [`matches`](Tag::matches) `expected`,
    /// else [`Error::UnexpectedTag`] naming both.
    #[inline]
    pub fn assert_eq(self, expected: Tag) -> Result<()> {
        if self.matches(expected) {
            Ok(())
        } else {
            Err(Error::UnexpectedTag { expected: Some(expected), actual: self })
        }
    }

    /// Like [`assert_eq`](Tag::assert_eq), but the form must be exactly
    /// `expected`'s: for types that have only one form.
    #[inline]
    pub fn assert_exact(self, expected: Tag) -> Result<()> {
        if self == expected {
            Ok(())
        } else {
            Err(Error::UnexpectedTag { expected: Some(expected), actual: self })
        }
    }

    /// The ASN.1 name of a universal tag number, as X.680 writes it.
    pub const fn universal_name(number: u32) -> Option<&'static str> {
        Some(match number {
            0 => "END OF CONTENTS",
            1 => "BOOLEAN",
            2 => "INTEGER",
            3 => "BIT STRING",
            4 => "OCTET STRING",
            5 => "NULL",
            6 => "OBJECT IDENTIFIER",
            7 => "ObjectDescriptor",
            8 => "EXTERNAL",
            9 => "REAL",
            10 => "ENUMERATED",
            11 => "EMBEDDED PDV",
            12 => "UTF8String",
            13 => "RELATIVE-OID",
            14 => "TIME",
            16 => "SEQUENCE",
            17 => "SET",
            18 => "NumericString",
            19 => "PrintableString",
            20 => "TeletexString",
            21 => "VideotexString",
            22 => "IA5String",
            23 => "UTCTime",
            24 => "GeneralizedTime",
            25 => "GraphicString",
            26 => "VisibleString",
            27 => "GeneralString",
            28 => "UniversalString",
            29 => "CHARACTER STRING",
            30 => "BMPString",
            31 => "DATE",
            32 => "TIME-OF-DAY",
            33 => "DATE-TIME",
            34 => "DURATION",
            35 => "OID-IRI",
            36 => "RELATIVE-OID-IRI",
            _ => return None,
        })
    }
}

// The universal tags, named as ASN.1 names the types.
#[allow(non_upper_case_globals)]
impl Tag {
    /// `UNIVERSAL 0`: the end-of-contents marker of indefinite lengths.
    pub const EndOfContent: Tag = Tag::universal(0);
    /// `UNIVERSAL 1`: BOOLEAN.
    pub const Boolean: Tag = Tag::universal(1);
    /// `UNIVERSAL 2`: INTEGER.
    pub const Integer: Tag = Tag::universal(2);
    /// `UNIVERSAL 3`: BIT STRING.
    pub const BitString: Tag = Tag::universal(3);
    /// `UNIVERSAL 4`: OCTET STRING.
    pub const OctetString: Tag = Tag::universal(4);
    /// `UNIVERSAL 5`: NULL.
    pub const Null: Tag = Tag::universal(5);
    /// `UNIVERSAL 6`: OBJECT IDENTIFIER.
    pub const Oid: Tag = Tag::universal(6);
    /// `UNIVERSAL 7`: ObjectDescriptor.
    pub const ObjectDescriptor: Tag = Tag::universal(7);
    /// `UNIVERSAL 8`: EXTERNAL (constructed).
    pub const External: Tag = Tag::universal(8).constructed();
    /// `UNIVERSAL 9`: REAL.
    pub const RealType: Tag = Tag::universal(9);
    /// `UNIVERSAL 10`: ENUMERATED.
    pub const Enumerated: Tag = Tag::universal(10);
    /// `UNIVERSAL 11`: EMBEDDED PDV (constructed).
    pub const EmbeddedPdv: Tag = Tag::universal(11).constructed();
    /// `UNIVERSAL 12`: UTF8String.
    pub const Utf8String: Tag = Tag::universal(12);
    /// `UNIVERSAL 13`: RELATIVE-OID.
    pub const RelativeOid: Tag = Tag::universal(13);
    /// `UNIVERSAL 16`: SEQUENCE and SEQUENCE OF, constructed.
    pub const Sequence: Tag = Tag::universal(16).constructed();
    /// `UNIVERSAL 17`: SET and SET OF, constructed.
    pub const Set: Tag = Tag::universal(17).constructed();
    /// `UNIVERSAL 18`: NumericString.
    pub const NumericString: Tag = Tag::universal(18);
    /// `UNIVERSAL 19`: PrintableString.
    pub const PrintableString: Tag = Tag::universal(19);
    /// `UNIVERSAL 20`: TeletexString (T61String).
    pub const T61String: Tag = Tag::universal(20);
    /// `UNIVERSAL 20`: TeletexString, under its X.680 name.
    pub const TeletexString: Tag = Tag::universal(20);
    /// `UNIVERSAL 21`: VideotexString.
    pub const VideotexString: Tag = Tag::universal(21);
    /// `UNIVERSAL 22`: IA5String.
    pub const Ia5String: Tag = Tag::universal(22);
    /// `UNIVERSAL 23`: UTCTime.
    pub const UtcTime: Tag = Tag::universal(23);
    /// `UNIVERSAL 24`: GeneralizedTime.
    pub const GeneralizedTime: Tag = Tag::universal(24);
    /// `UNIVERSAL 25`: GraphicString.
    pub const GraphicString: Tag = Tag::universal(25);
    /// `UNIVERSAL 26`: VisibleString.
    pub const VisibleString: Tag = Tag::universal(26);
    /// `UNIVERSAL 27`: GeneralString.
    pub const GeneralString: Tag = Tag::universal(27);
    /// `UNIVERSAL 28`: UniversalString.
    pub const UniversalString: Tag = Tag::universal(28);
    /// `UNIVERSAL 30`: BMPString.
    pub const BmpString: Tag = Tag::universal(30);
}

/// Class first, then number, then primitive before constructed: the order
/// of identifiers that X.690 uses for the components of a SET.
impl Ord for Tag {
    fn cmp(&self, other: &Self) -> Ordering {
        (self.1 as u8, self.0, self.2).cmp(&(other.1 as u8, other.0, other.2))
    }
}

impl PartialOrd for Tag {
    fn partial_cmp(&self, other: &Self) -> Option<Ordering> {
        Some(self.cmp(other))
    }
}

/// As X.690 names identifiers: `UNIVERSAL 16 (SEQUENCE)`, `[CONTEXT 3]`,
/// `[APPLICATION 7]`, `[PRIVATE 1]`. The form is not part of the text; the
/// alternate form (`{:#}`) appends it.
impl fmt::Display for Tag {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match (self.1, Tag::universal_name(self.0)) {
            (Class::Universal, Some(name)) => write!(f, "UNIVERSAL {} ({name})", self.0)?,
            (Class::Universal, None) => write!(f, "UNIVERSAL {}", self.0)?,
            (class, _) => write!(f, "[{} {}]", class.name(), self.0)?,
        }
        if f.alternate() {
            f.write_str(if self.2 { ", constructed" } else { ", primitive" })?;
        }
        Ok(())
    }
}

impl fmt::Debug for Tag {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "Tag({self:#})")
    }
}

/// The class of a tag. The associated `u8` constants stand for the variants
/// where a const generic argument needs a number (`TaggedValue`).
#[derive(Clone, Copy, Debug, PartialEq, Eq, PartialOrd, Ord, Hash)]
#[repr(u8)]
pub enum Class {
    /// Types defined by X.680 itself.
    Universal = 0,
    /// Tags that hold throughout one application (one module).
    Application = 1,
    /// Tags that mean something only inside the enclosing type: `[3]`.
    ContextSpecific = 2,
    /// Tags of private use.
    Private = 3,
}

impl Class {
    /// `Class::Universal` as a const generic argument.
    pub const UNIVERSAL: u8 = 0;
    /// `Class::Application` as a const generic argument.
    pub const APPLICATION: u8 = 1;
    /// `Class::ContextSpecific` as a const generic argument.
    pub const CONTEXT_SPECIFIC: u8 = 2;
    /// `Class::Private` as a const generic argument.
    pub const PRIVATE: u8 = 3;

    /// The class of the two top bits of an identifier octet, shifted down.
    pub const fn from_bits(bits: u8) -> Class {
        match bits & 3 {
            0 => Class::Universal,
            1 => Class::Application,
            2 => Class::ContextSpecific,
            _ => Class::Private,
        }
    }

    /// The class a const generic argument names. Evaluated in constants, so a
    /// number past 3 stops the build instead of picking some class.
    pub const fn from_const(value: u8) -> Class {
        assert!(value < 4, "a tag class is 0 to 3 (use the Class constants)");
        Class::from_bits(value)
    }

    /// The class's word in X.690's notation: `UNIVERSAL`, `APPLICATION`,
    /// `CONTEXT`, `PRIVATE`.
    pub const fn name(self) -> &'static str {
        match self {
            Class::Universal => "UNIVERSAL",
            Class::Application => "APPLICATION",
            Class::ContextSpecific => "CONTEXT",
            Class::Private => "PRIVATE",
        }
    }
}

impl fmt::Display for Class {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(self.name())
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn identifiers_print_as_x690_writes_them() {
        let cases = [
            (Tag::Sequence, "UNIVERSAL 16 (SEQUENCE)", "UNIVERSAL 16 (SEQUENCE), constructed"),
            (Tag::Integer, "UNIVERSAL 2 (INTEGER)", "UNIVERSAL 2 (INTEGER), primitive"),
            (Tag::universal(99), "UNIVERSAL 99", "UNIVERSAL 99, primitive"),
            (Tag::context(3).constructed(), "[CONTEXT 3]", "[CONTEXT 3], constructed"),
            (Tag::application(7), "[APPLICATION 7]", "[APPLICATION 7], primitive"),
            (Tag::private(300), "[PRIVATE 300]", "[PRIVATE 300], primitive"),
        ];
        for (tag, plain, alternate) in cases {
            assert_eq!(format!("{tag}"), plain);
            assert_eq!(format!("{tag:#}"), alternate);
        }
    }

    #[test]
    fn a_constructed_expectation_demands_the_constructed_form() {
        // (met, expected, matches)
        let cases = [
            (Tag::Sequence, Tag::Sequence, true),
            (Tag::universal(16), Tag::Sequence, false),
            (Tag::context(16).constructed(), Tag::Sequence, false),
            (Tag::application(16).constructed(), Tag::Sequence, false),
            (Tag::Set, Tag::Sequence, false),
            // Strings may be constructed in BER; their decoders decide.
            (Tag::OctetString.constructed(), Tag::OctetString, true),
            (Tag::OctetString, Tag::OctetString, true),
            (Tag::context(2), Tag::application(2), false),
            (Tag::private(2), Tag::private(2), true),
        ];
        for (met, expected, matches) in cases {
            assert_eq!(met.matches(expected), matches, "{met:#} against {expected:#}");
            assert_eq!(met.assert_eq(expected).is_ok(), matches, "{met:#} against {expected:#}");
        }
        assert!(Tag::OctetString.constructed().assert_exact(Tag::OctetString).is_err());
    }

    #[test]
    fn identifiers_order_by_class_then_number() {
        let mut tags = [Tag::context(0), Tag::Sequence, Tag::application(1), Tag::Integer, Tag::private(0)];
        tags.sort();
        assert_eq!(tags, [Tag::Integer, Tag::Sequence, Tag::application(1), Tag::context(0), Tag::private(0)]);
    }
}
