//! CHOICE and ENUMERATED: what the `BerChoice`, `DerChoice`, `ToDerChoice`
//! and `Enumerated` derives need beyond the rest of the runtime.
//!
//! A CHOICE has no tag of its own, so it is not `Tagged`: which elements it
//! takes is a question of the whole identifier, asked through `Choice`.
//! Every `Tagged` type answers it for its one identifier, so the generated
//! code asks every alternative the same way, whether its type is a CHOICE
//! itself or not, and `Option<T>` uses it to tell whether `T` is present.

use std::io::Write;

use crate::error::{Error, Result, SerializeResult};
use crate::header::Header;
use crate::traits::{Tagged, ToDer};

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
    fn can_decode(header: &Header) -> bool;
}

impl<T: Tagged> Choice for T {
    fn can_decode(header: &Header) -> bool {
        header.tag() == T::TAG && header.class() == T::CLASS
    }
}

impl Error {
    /// The error of a CHOICE that none of its alternatives takes `header`.
    pub fn no_alternative(header: &Header) -> Error {
        Error::NoAlternative { class: header.class(), constructed: header.is_constructed(), tag: header.tag() }
    }
}

/// A borrowed value encodes as the value: the choice encoder puts its
/// alternatives, which it only borrows, under their tags with `TaggedValue`.
impl<T: ToDer + ?Sized> ToDer for &T {
    fn to_der_len(&self) -> Result<usize> {
        (**self).to_der_len()
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        (**self).write_der_header(writer)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        (**self).write_der_content(writer)
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::header::Length;
    use crate::tag::{Class, Tag};
    use crate::tagged::{Explicit, TaggedValue};

    fn header(class: Class, constructed: bool, tag: u32) -> Header {
        Header::new(class, constructed, Tag(tag), Length::Definite(0))
    }

    #[test]
    fn tagged_types_take_their_class_and_number_only() {
        type Ctx2 = TaggedValue<bool, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 2>;
        let cases = [
            ("INTEGER", header(Class::Universal, false, 2), true, false),
            ("[2] under CONTEXT", header(Class::ContextSpecific, true, 2), false, true),
            ("[2] under APPLICATION", header(Class::Application, true, 2), false, false),
            ("BOOLEAN", header(Class::Universal, false, 1), false, false),
        ];
        for (name, h, int, ctx2) in cases {
            assert_eq!(<u32 as Choice>::can_decode(&h), int, "u32 {name}");
            assert_eq!(<Ctx2 as Choice>::can_decode(&h), ctx2, "[2] {name}");
        }
    }

    #[test]
    fn no_alternative_names_the_whole_identifier() {
        let e = Error::no_alternative(&header(Class::ContextSpecific, true, 8));
        assert_eq!(e, Error::NoAlternative { class: Class::ContextSpecific, constructed: true, tag: Tag(8) });
        assert_eq!(e.to_string(), "no alternative of the CHOICE takes [ContextSpecific 8] constructed");
        assert_eq!(Error::UnknownEnumerated(-3).to_string(), "ENUMERATED value -3 is none of the type's values");
    }

    #[test]
    fn a_borrow_encodes_as_its_value() {
        let v = 5u32;
        assert_eq!((&v).to_der_vec().unwrap(), [0x02, 0x01, 0x05]);
        let tagged = TaggedValue::<&u32, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 4>::new(&v);
        assert_eq!(tagged.to_der_vec().unwrap(), [0xa4, 0x03, 0x02, 0x01, 0x05]);
        assert_eq!(tagged.to_der_len(), Ok(5));
    }
}
