use crate::error::{Error, Result};

/// An ASN.1 tag number. The class travels separately (`Class`), as in the
/// identifier octets.
#[derive(Clone, Copy, Debug, PartialEq, Eq, PartialOrd, Ord, Hash)]
pub struct Tag(pub u32);

// The universal tags, named as ASN.1 names the types.
#[allow(non_upper_case_globals)]
impl Tag {
    pub const EndOfContent: Tag = Tag(0);
    pub const Boolean: Tag = Tag(1);
    pub const Integer: Tag = Tag(2);
    pub const BitString: Tag = Tag(3);
    pub const OctetString: Tag = Tag(4);
    pub const Null: Tag = Tag(5);
    pub const Oid: Tag = Tag(6);
    pub const ObjectDescriptor: Tag = Tag(7);
    pub const External: Tag = Tag(8);
    pub const RealType: Tag = Tag(9);
    pub const Enumerated: Tag = Tag(10);
    pub const EmbeddedPdv: Tag = Tag(11);
    pub const Utf8String: Tag = Tag(12);
    pub const RelativeOid: Tag = Tag(13);
    pub const Sequence: Tag = Tag(16);
    pub const Set: Tag = Tag(17);
    pub const NumericString: Tag = Tag(18);
    pub const PrintableString: Tag = Tag(19);
    pub const T61String: Tag = Tag(20);
    pub const VideotexString: Tag = Tag(21);
    pub const Ia5String: Tag = Tag(22);
    pub const UtcTime: Tag = Tag(23);
    pub const GeneralizedTime: Tag = Tag(24);
    pub const GraphicString: Tag = Tag(25);
    pub const VisibleString: Tag = Tag(26);
    pub const GeneralString: Tag = Tag(27);
    pub const UniversalString: Tag = Tag(28);
    pub const BmpString: Tag = Tag(30);
}

impl Tag {
    /// `Ok` when `self` is `expected`, else the tag error.
    pub fn assert_eq(self, expected: Tag) -> Result<()> {
        if self == expected {
            Ok(())
        } else {
            Err(Error::UnexpectedTag { expected: Some(expected), actual: self })
        }
    }
}

/// The class of a tag. The associated `u8` constants stand for the variants
/// where a const generic argument needs a number (`TaggedValue`).
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
#[repr(u8)]
pub enum Class {
    Universal = 0,
    Application = 1,
    ContextSpecific = 2,
    Private = 3,
}

impl Class {
    pub const UNIVERSAL: u8 = 0;
    pub const APPLICATION: u8 = 1;
    pub const CONTEXT_SPECIFIC: u8 = 2;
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
}
