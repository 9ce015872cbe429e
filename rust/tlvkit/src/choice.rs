//! CHOICE and ENUMERATED: what the `BerChoice`, `DerChoice`, `ToDerChoice`
//! and `Enumerated` derives need beyond the rest of the runtime.
//!
//! A CHOICE has no tag of its own, so it is not `Tagged`: which elements it
//! takes is a question of the whole identifier, asked through `Choice`.
//! Every `Tagged` type answers it for its one identifier, so the generated
//! code asks every alternative the same way, whether its type is a CHOICE
//! itself or not, and `Option<T>` uses it to tell whether `T` is present.

use crate::any::Any;
use crate::error::{Error, Result};
use crate::header::Header;
use crate::tag::Tag;
use crate::traits::Tagged;

/// The identifiers a type's decoders take: its own tag for a `Tagged`
/// type, any of its alternatives' for a CHOICE (which the choice derives
/// implement it for).
///
/// An IMPLICIT tag replaces the tag of a type, so it needs `Tagged`, which a
/// CHOICE is not: X.680 31.2.7 forbids the IMPLICIT tag there, and the
/// compiler reports the missing `Tagged` impl.
#[diagnostic::on_unimplemented(
    message = "`{Self}` does not say which elements it takes (`tlvkit::Choice`)",
    note = "a type with a tag of its own gets it from `tlvkit::Tagged`; derive `BerChoice` or `DerChoice` for a CHOICE"
)]
pub trait Choice {
    /// Whether the type's decoders take an element with this header's
    /// identifier.
    fn can_decode(header: &Header) -> bool;
}

/// By class and number, as `Option` tells presence: an element of the
/// type's class and number in the wrong form is the type encoded wrongly,
/// which its decoder reports.
impl<T: Tagged> Choice for T {
    fn can_decode(header: &Header) -> bool {
        header.tag().same_number_and_class(T::TAG)
    }
}

impl Error {
    /// The error of a CHOICE that none of its alternatives takes `header`:
    /// the identifier found, with no single one expected.
    pub fn no_alternative(header: &Header) -> Error {
        Error::UnexpectedTag { expected: None, actual: header.tag() }
    }
}

/// A CHOICE with a tag of its own (`[1] EXPLICIT CHOICE {...}`, the only
/// tag X.680 31.2.7 allows on one) holds its alternative as the one element
/// inside an outer element of that tag. These are the steps the choice
/// derives generate for it.
impl<'a> Any<'a> {
    /// The one element inside `self`, which must have the identifier `tag`
    /// (BER): content after it is `TrailingData`, as inside any EXPLICIT tag.
    #[doc(hidden)]
    pub fn explicit_choice_ber(self, tag: Tag) -> Result<Any<'a>> {
        self.header.assert_tag(tag)?;
        let (rem, inner) = Any::from_ber(self.data)?;
        if !rem.is_empty() {
            return Err(Error::TrailingData);
        }
        Ok(inner)
    }

    /// [`Any::explicit_choice_ber`] under DER: the outer and inner headers
    /// must be DER's too.
    #[doc(hidden)]
    pub fn explicit_choice_der(&self, tag: Tag) -> Result<Any<'a>> {
        self.header.check_der()?;
        self.header.assert_tag(tag)?;
        crate::any::one_der_element(self.data)
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    #[cfg(feature = "std")]
    use crate::traits::ToDer;
    use crate::header::Length;
    use crate::tag::{Class, Tag};
    use crate::tagged::{Explicit, TaggedValue};

    fn header(tag: Tag) -> Header {
        Header::from_tag(tag, Length::Definite(0))
    }

    #[test]
    fn tagged_types_take_their_class_and_number_in_either_form() {
        type Ctx2 = TaggedValue<bool, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 2>;
        let cases = [
            ("INTEGER", Tag::Integer, true, false),
            ("INTEGER constructed", Tag::Integer.constructed(), true, false),
            ("[2]", Tag::context(2).constructed(), false, true),
            ("[APPLICATION 2]", Tag::application(2).constructed(), false, false),
            ("BOOLEAN", Tag::Boolean, false, false),
        ];
        for (name, tag, int, ctx2) in cases {
            assert_eq!(<u32 as Choice>::can_decode(&header(tag)), int, "u32 {name}");
            assert_eq!(<Ctx2 as Choice>::can_decode(&header(tag)), ctx2, "[2] {name}");
        }
    }

    #[test]
    fn no_alternative_names_the_whole_identifier() {
        let e = Error::no_alternative(&header(Tag::context(8)));
        assert_eq!(e, Error::UnexpectedTag { expected: None, actual: Tag::context(8) });
        assert_eq!(e.to_string(), "unexpected tag: found [CONTEXT 8]");
        assert_eq!(Error::UnknownEnumerated(-3).to_string(), "ENUMERATED value -3 is none of the type's values");
    }

    #[cfg(feature = "std")]
    #[test]
    fn a_borrow_encodes_as_its_value() {
        let v = 5u32;
        assert_eq!((&v).to_der_vec().unwrap(), [0x02, 0x01, 0x05]);
        let tagged = TaggedValue::<&u32, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 4>::new(&v);
        assert_eq!(tagged.to_der_vec().unwrap(), [0xa4, 0x03, 0x02, 0x01, 0x05]);
        assert_eq!(tagged.to_der_len(), Ok(5));
    }
}
