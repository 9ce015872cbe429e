//! PLACEHOLDER_DOC

#![cfg_attr(not(feature = "std"), no_std)]
#![warn(missing_docs)]

extern crate alloc;

mod any;
mod bit_string;
mod boolean;
mod constructed;
mod error;
mod header;
mod integer;
mod null;
mod octet_string;
mod oid;
mod option;
mod prelude;
mod primitive;
mod sequence;
mod sequence_of;
mod strings;
mod tag;
mod tagged;
mod time;
mod traits;

/// The parser library the results and errors are built on, as `tlvkit::nom`.
pub mod nom {
    pub use ::nom::*;

    // The generated BER conversions glob-import this module and then read
    // `Self::TAG` without importing `Tagged`; this anonymous import is what
    // brings the trait into their scope.
    pub use crate::traits::Tagged as _;
}

pub use any::Any;
pub use bit_string::BitString;
pub use error::{from_nom_error, DerConstraint, Error, ParseResult, Result, MAX_STRING_NESTING};
#[cfg(feature = "std")]
pub use error::{SerializeError, SerializeResult};
pub use header::{Header, Length};
pub use integer::Integer;
pub use oid::Oid;
pub use sequence::Sequence;
pub use sequence_of::SetOf;
pub use strings::{
    BmpString, Ia5String, NumericString, PrintableString, TeletexString, UniversalString, VisibleString,
};
pub use tag::{Class, Tag};
pub use tagged::{Explicit, Implicit, TaggedValue};
pub use time::{DateTime, GeneralizedTime, TimeZone, UtcTime};
#[cfg(feature = "std")]
pub use traits::ToDer;
pub use traits::{BerDecode, CheckDerConstraints, FromBer, FromDer, Tagged, ToStatic};

primitive::to_static_by_clone!(Tag, Class, Length);

impl<T: ToStatic> ToStatic for alloc::boxed::Box<T> {
    type Owned = alloc::boxed::Box<T::Owned>;

    fn to_static(&self) -> Self::Owned {
        alloc::boxed::Box::new((**self).to_static())
    }
}
