//! Character strings. `&str`, `Cow<str>` and `String` are UTF8String; the
//! other string types each have a type of their own, so that a field's type
//! says which tag it expects.
//!
//! In BER every string may come in constructed form (its segments are
//! OCTET STRINGs); the types that own or `Cow` their text join them, `&str`
//! cannot and says so. DER allows the primitive form only.

use core::fmt;
use core::ops::Deref;
#[cfg(feature = "std")]
use std::io::Write;

use crate::any::{der_primitive_content, Any};
use crate::constructed::{borrowed_content, string_content};
#[cfg(feature = "std")]
use crate::error::SerializeResult;
use crate::error::{Error, Result};
use crate::prelude::*;
use crate::primitive::{der_primitive, to_static_by_clone};
#[cfg(feature = "std")]
use crate::primitive::{write_all, PrimitiveContent};
use crate::tag::Tag;
use crate::traits::{CheckDerConstraints, Tagged, ToStatic};

fn utf8(bytes: Cow<'_, [u8]>) -> Result<Cow<'_, str>> {
    match bytes {
        Cow::Borrowed(b) => core::str::from_utf8(b).map(Cow::Borrowed).map_err(|_| Error::InvalidString),
        Cow::Owned(b) => String::from_utf8(b).map(Cow::Owned).map_err(|_| Error::InvalidString),
    }
}

fn check_der_utf8(any: &Any) -> Result<()> {
    core::str::from_utf8(der_primitive_content(any, Tag::Utf8String)?).map(|_| ()).map_err(|_| Error::InvalidString)
}

impl Tagged for &str {
    const TAG: Tag = Tag::Utf8String;
}

impl<'a> TryFrom<Any<'a>> for &'a str {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<&'a str> {
        let bytes = borrowed_content(&any, Tag::Utf8String)?;
        core::str::from_utf8(bytes).map_err(|_| Error::InvalidString)
    }
}

impl Tagged for Cow<'_, str> {
    const TAG: Tag = Tag::Utf8String;
}

impl<'a> TryFrom<Any<'a>> for Cow<'a, str> {
    type Error = Error;

    fn try_from(any: Any<'a>) -> Result<Cow<'a, str>> {
        utf8(string_content(&any, Tag::Utf8String)?)
    }
}

impl Tagged for String {
    const TAG: Tag = Tag::Utf8String;
}

impl TryFrom<Any<'_>> for String {
    type Error = Error;

    fn try_from(any: Any<'_>) -> Result<String> {
        Cow::<str>::try_from(any).map(Cow::into_owned)
    }
}

macro_rules! utf8_string {
    ($($t:ty),+) => {$(
        impl CheckDerConstraints for $t {
            fn check_constraints(any: &Any) -> Result<()> {
                check_der_utf8(any)
            }
        }

        #[cfg(feature = "std")]
        impl PrimitiveContent for $t {
            fn content_len(&self) -> Result<usize> {
                Ok(self.len())
            }

            fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
                write_all(writer, self.as_bytes())
            }
        }
    )+};
}

utf8_string!(&str, Cow<'_, str>, String);
der_primitive!('a: &'a str, Cow<'a, str>, String);
to_static_by_clone!(String);

impl ToStatic for &str {
    type Owned = Cow<'static, str>;

    fn to_static(&self) -> Cow<'static, str> {
        Cow::Owned(self.to_string())
    }
}

fn is_printable(b: u8) -> bool {
    b.is_ascii_alphanumeric() || b" '()+,-./:=?".contains(&b)
}

fn is_ia5(b: u8) -> bool {
    b.is_ascii()
}

fn is_numeric(b: u8) -> bool {
    b.is_ascii_digit() || b == b' '
}

fn is_visible(b: u8) -> bool {
    (0x20..=0x7e).contains(&b)
}

/// String types whose characters are a subset of ASCII, held as `Cow<str>`.
macro_rules! restricted_string {
    ($(#[$doc:meta])* $name:ident, $tag:expr, $allowed:path) => {
        $(#[$doc])*
        #[derive(Clone, PartialEq, Eq, PartialOrd, Ord, Hash)]
        pub struct $name<'a>(Cow<'a, str>);

        impl<'a> $name<'a> {
            /// Fails with `InvalidString` for characters outside the type's set.
            pub fn new(s: impl Into<Cow<'a, str>>) -> Result<Self> {
                let s = s.into();
                if s.bytes().all($allowed) {
                    Ok($name(s))
                } else {
                    Err(Error::InvalidString)
                }
            }

            /// The text.
            pub fn as_str(&self) -> &str {
                &self.0
            }

            /// The text, borrowed from the input when it could be.
            pub fn into_cow(self) -> Cow<'a, str> {
                self.0
            }

            fn from_bytes(bytes: Cow<'a, [u8]>) -> Result<Self> {
                if bytes.iter().copied().all($allowed) {
                    // Every allowed character is ASCII, so the bytes are UTF-8.
                    utf8(bytes).map($name)
                } else {
                    Err(Error::InvalidString)
                }
            }
        }

        impl Deref for $name<'_> {
            type Target = str;

            fn deref(&self) -> &str {
                &self.0
            }
        }

        impl fmt::Debug for $name<'_> {
            fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                write!(f, "{}({:?})", stringify!($name), self.0)
            }
        }

        impl fmt::Display for $name<'_> {
            fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str(&self.0)
            }
        }

        impl Tagged for $name<'_> {
            const TAG: Tag = $tag;
        }

        impl<'a> TryFrom<Any<'a>> for $name<'a> {
            type Error = Error;

            fn try_from(any: Any<'a>) -> Result<Self> {
                $name::from_bytes(string_content(&any, $tag)?)
            }
        }

        impl CheckDerConstraints for $name<'_> {
            fn check_constraints(any: &Any) -> Result<()> {
                $name::from_bytes(Cow::Borrowed(der_primitive_content(any, $tag)?)).map(|_| ())
            }
        }

        #[cfg(feature = "std")]
        impl PrimitiveContent for $name<'_> {
            fn content_len(&self) -> Result<usize> {
                Ok(self.0.len())
            }

            fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
                write_all(writer, self.0.as_bytes())
            }
        }

        der_primitive!('a: $name<'a>);

        impl ToStatic for $name<'_> {
            type Owned = $name<'static>;

            fn to_static(&self) -> $name<'static> {
                $name(Cow::Owned(self.0.to_string()))
            }
        }
    };
}

restricted_string!(
    /// PrintableString: letters, digits, space and `'()+,-./:=?`.
    PrintableString,
    Tag::PrintableString,
    is_printable
);

restricted_string!(
    /// IA5String: ASCII.
    Ia5String,
    Tag::Ia5String,
    is_ia5
);

restricted_string!(
    /// NumericString: digits and space.
    NumericString,
    Tag::NumericString,
    is_numeric
);

restricted_string!(
    /// VisibleString (ISO646String): the printing ASCII characters and
    /// space, no control characters.
    VisibleString,
    Tag::VisibleString,
    is_visible
);

/// BMPString content: UCS-2, two octets per character, big-endian; the
/// surrogate range holds no characters.
fn validate_bmp(bytes: &[u8]) -> Result<()> {
    if !bytes.len().is_multiple_of(2) {
        return Err(Error::InvalidString);
    }
    for unit in bytes.chunks_exact(2) {
        if (0xd8..=0xdf).contains(&unit[0]) {
            return Err(Error::InvalidString);
        }
    }
    Ok(())
}

/// UniversalString content: UCS-4, four octets per character, big-endian,
/// each a Unicode scalar value.
fn validate_universal(bytes: &[u8]) -> Result<()> {
    if !bytes.len().is_multiple_of(4) {
        return Err(Error::InvalidString);
    }
    for unit in bytes.chunks_exact(4) {
        if char::from_u32(u32::from_be_bytes([unit[0], unit[1], unit[2], unit[3]])).is_none() {
            return Err(Error::InvalidString);
        }
    }
    Ok(())
}

/// TeletexString content: T.61's repertoire switches between registered
/// character sets by escape sequences, so any octet may stand in it; there
/// is nothing to reject.
fn validate_teletex(_bytes: &[u8]) -> Result<()> {
    Ok(())
}

/// GraphicString content (ObjectDescriptor's too): ISO 2022 graphic sets
/// and space, switched by escape sequences; no other control character.
fn validate_graphic(bytes: &[u8]) -> Result<()> {
    if bytes.iter().any(|&b| (b < 0x20 && b != 0x1b) || b == 0x7f) {
        return Err(Error::InvalidString);
    }
    Ok(())
}

/// String types kept as their content octets, because their characters
/// are not UTF-8 on the wire.
macro_rules! octet_string_type {
    ($(#[$doc:meta])* $name:ident, $tag:expr, $validate:path) => {
        $(#[$doc])*
        #[derive(Clone, PartialEq, Eq, PartialOrd, Ord, Hash)]
        pub struct $name<'a>(Cow<'a, [u8]>);

        impl<'a> $name<'a> {
            /// The string of the given content octets; fails with
            /// `InvalidString` when they are not of the type's set.
            pub fn from_bytes(bytes: impl Into<Cow<'a, [u8]>>) -> Result<Self> {
                let bytes = bytes.into();
                $validate(&bytes)?;
                Ok($name(bytes))
            }

            /// The content octets as encoded.
            pub fn as_bytes(&self) -> &[u8] {
                &self.0
            }

            /// The content octets, borrowed from the input when they could be.
            pub fn into_cow(self) -> Cow<'a, [u8]> {
                self.0
            }
        }

        impl Tagged for $name<'_> {
            const TAG: Tag = $tag;
        }

        impl<'a> TryFrom<Any<'a>> for $name<'a> {
            type Error = Error;

            fn try_from(any: Any<'a>) -> Result<Self> {
                $name::from_bytes(string_content(&any, $tag)?)
            }
        }

        impl CheckDerConstraints for $name<'_> {
            fn check_constraints(any: &Any) -> Result<()> {
                $validate(der_primitive_content(any, $tag)?)
            }
        }

        #[cfg(feature = "std")]
        impl PrimitiveContent for $name<'_> {
            fn content_len(&self) -> Result<usize> {
                Ok(self.0.len())
            }

            fn write_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
                write_all(writer, &self.0)
            }
        }

        der_primitive!('a: $name<'a>);

        impl ToStatic for $name<'_> {
            type Owned = $name<'static>;

            fn to_static(&self) -> $name<'static> {
                $name(Cow::Owned(self.0.to_vec()))
            }
        }
    };
}

octet_string_type!(
    /// BMPString: characters of the Basic Multilingual Plane, two octets
    /// each (UCS-2, big-endian). Read the text with `chars` or `Display`.
    BmpString,
    Tag::BmpString,
    validate_bmp
);

octet_string_type!(
    /// UniversalString: any Unicode character, four octets each (UCS-4,
    /// big-endian). Read the text with `chars` or `Display`.
    UniversalString,
    Tag::UniversalString,
    validate_universal
);

octet_string_type!(
    /// TeletexString (T61String), kept as octets: which characters they
    /// stand for depends on the escape sequences inside. Most encoders put
    /// Latin-1 in it; `latin1_chars` reads it so.
    TeletexString,
    Tag::TeletexString,
    validate_teletex
);

octet_string_type!(
    /// GeneralString, kept as octets: any registered character set,
    /// control characters included, switched by escape sequences. Kerberos
    /// (`KerberosString`) and LDAP's older peers put ASCII in it;
    /// `latin1_chars` reads it so.
    GeneralString,
    Tag::GeneralString,
    validate_teletex
);

octet_string_type!(
    /// GraphicString, kept as octets: the graphic characters of any
    /// registered set and space, switched by escape sequences; control
    /// characters other than ESC are rejected.
    GraphicString,
    Tag::GraphicString,
    validate_graphic
);

octet_string_type!(
    /// VideotexString (T.100, T.101), kept as octets: its control functions
    /// and mosaic sets leave nothing to reject.
    VideotexString,
    Tag::VideotexString,
    validate_teletex
);

octet_string_type!(
    /// ObjectDescriptor: a GraphicString that describes an object in
    /// words, kept as octets with a GraphicString's check.
    ObjectDescriptor,
    Tag::ObjectDescriptor,
    validate_graphic
);

impl BmpString<'static> {
    /// The string of `text`; fails with `InvalidString` for characters past
    /// U+FFFF, which UCS-2 cannot hold.
    pub fn new(text: &str) -> Result<Self> {
        let mut bytes = Vec::with_capacity(text.len() * 2);
        for c in text.chars() {
            let unit = u16::try_from(u32::from(c)).map_err(|_| Error::InvalidString)?;
            bytes.extend_from_slice(&unit.to_be_bytes());
        }
        Ok(BmpString(Cow::Owned(bytes)))
    }
}

impl BmpString<'_> {
    /// The characters.
    pub fn chars(&self) -> impl Iterator<Item = char> + '_ {
        // Checked when made: every unit is a character outside the surrogates.
        self.0
            .chunks_exact(2)
            .map(|u| char::from_u32(u32::from(u16::from_be_bytes([u[0], u[1]]))).unwrap_or(char::REPLACEMENT_CHARACTER))
    }
}

impl UniversalString<'static> {
    /// The string of `text`.
    pub fn new(text: &str) -> Self {
        let mut bytes = Vec::with_capacity(text.len() * 4);
        for c in text.chars() {
            bytes.extend_from_slice(&u32::from(c).to_be_bytes());
        }
        UniversalString(Cow::Owned(bytes))
    }
}

impl UniversalString<'_> {
    /// The characters.
    pub fn chars(&self) -> impl Iterator<Item = char> + '_ {
        self.0.chunks_exact(4).map(|u| {
            char::from_u32(u32::from_be_bytes([u[0], u[1], u[2], u[3]])).unwrap_or(char::REPLACEMENT_CHARACTER)
        })
    }
}

macro_rules! latin1_chars {
    ($($name:ident),+) => {$(
        impl $name<'_> {
            /// The octets read as Latin-1, one character each.
            pub fn latin1_chars(&self) -> impl Iterator<Item = char> + '_ {
                self.0.iter().map(|&b| char::from(b))
            }
        }
    )+};
}

latin1_chars!(TeletexString, GeneralString, GraphicString, VideotexString, ObjectDescriptor);

macro_rules! text_formatting {
    ($($name:ident: $chars:ident),+) => {$(
        impl fmt::Display for $name<'_> {
            fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                self.$chars().try_for_each(|c| fmt::Write::write_char(f, c))
            }
        }

        impl fmt::Debug for $name<'_> {
            fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                write!(f, "{}({:?})", stringify!($name), self.to_string())
            }
        }
    )+};
}

text_formatting!(
    BmpString: chars,
    UniversalString: chars,
    TeletexString: latin1_chars,
    GeneralString: latin1_chars,
    GraphicString: latin1_chars,
    VideotexString: latin1_chars,
    ObjectDescriptor: latin1_chars
);

#[cfg(test)]
mod tests {
    use super::*;
    use crate::traits::{FromBer, FromDer, ToDer};

    #[test]
    fn each_string_type_expects_its_own_tag() {
        let utf8 = [0x0c, 0x03, 0xc3, 0xa9, b'a'];
        let printable = [0x13, 0x02, b'H', b'i'];
        let ia5 = [0x16, 0x03, b'a', b'@', b'b'];
        assert_eq!(<&str>::from_der(&utf8).unwrap().1, "éa");
        assert_eq!(String::from_ber(&utf8).unwrap().1, "éa");
        assert_eq!(PrintableString::from_der(&printable).unwrap().1.as_str(), "Hi");
        assert_eq!(Ia5String::from_der(&ia5).unwrap().1.as_str(), "a@b");
        let wrong = |expected: Tag, actual: Tag| Some(Error::UnexpectedTag { expected: Some(expected), actual });
        assert_eq!(
            <&str>::from_der(&printable).map_err(Error::from).err(),
            wrong(Tag::Utf8String, Tag::PrintableString)
        );
        assert_eq!(
            PrintableString::from_der(&ia5).map_err(Error::from).err(),
            wrong(Tag::PrintableString, Tag::Ia5String)
        );
        assert_eq!(Ia5String::from_ber(&utf8).map_err(Error::from).err(), wrong(Tag::Ia5String, Tag::Utf8String));
    }

    #[test]
    fn characters_outside_the_set_are_rejected() {
        let cases: &[(&str, &[u8], bool)] = &[
            ("utf8 invalid", &[0x0c, 0x01, 0xff], false),
            ("printable @", &[0x13, 0x01, b'@'], false),
            ("printable punctuation", &[0x13, 0x05, b'(', b'?', b'=', b' ', b'\''], true),
            ("ia5 high byte", &[0x16, 0x01, 0x80], false),
        ];
        for (name, bytes, ok) in cases {
            let got = match bytes[0] {
                0x0c => <&str>::from_der(bytes).map(|_| ()),
                0x13 => PrintableString::from_der(bytes).map(|_| ()),
                _ => Ia5String::from_der(bytes).map(|_| ()),
            };
            if *ok {
                assert!(got.is_ok(), "{name}: {got:?}");
            } else {
                assert_eq!(got.map_err(Error::from).err(), Some(Error::InvalidString), "{name}");
            }
        }
        assert_eq!(PrintableString::new("a*b").err(), Some(Error::InvalidString));
        assert_eq!(Ia5String::new("ü").err(), Some(Error::InvalidString));
    }

    #[test]
    fn strings_encode_and_copy() {
        assert_eq!("hé".to_der_vec().unwrap(), [0x0c, 0x03, b'h', 0xc3, 0xa9]);
        let p = PrintableString::new("AB").unwrap();
        assert_eq!(p.to_der_vec().unwrap(), [0x13, 0x02, b'A', b'B']);
        let owned: PrintableString<'static> = p.to_static();
        assert_eq!(owned, p);
        let constructed = [0x33, 0x08, 0x04, 0x02, b'A', b'B', 0x04, 0x02, b'C', b'D'];
        assert_eq!(PrintableString::from_ber(&constructed).unwrap().1.as_str(), "ABCD");
        assert!(PrintableString::from_der(&constructed).is_err());
    }

    #[test]
    fn each_string_type_checks_its_character_set() {
        fn verdict<'a, T: FromBer<'a> + FromDer<'a>>(bytes: &'a [u8]) -> (bool, bool) {
            (T::from_ber(bytes).is_ok(), T::from_der(bytes).is_ok())
        }
        // (name, encoding, accepted); BER and DER agree on the character set.
        let cases: &[(&str, &[u8], bool)] = &[
            ("numeric digits and space", &[0x12, 0x04, b'1', b' ', b'2', b'3'], true),
            ("numeric letter", &[0x12, 0x02, b'1', b'a'], false),
            ("visible printing ASCII", &[0x1a, 0x03, b'~', b' ', b'!'], true),
            ("visible control character", &[0x1a, 0x02, b'a', 0x0a], false),
            ("visible DEL", &[0x1a, 0x01, 0x7f], false),
            ("BMP e-acute", &[0x1e, 0x02, 0x00, 0xe9], true),
            ("BMP odd length", &[0x1e, 0x03, 0x00, 0xe9, 0x00], false),
            ("BMP surrogate", &[0x1e, 0x02, 0xd8, 0x3d], false),
            ("universal emoji", &[0x1c, 0x04, 0x00, 0x01, 0xf6, 0x00], true),
            ("universal past U+10FFFF", &[0x1c, 0x04, 0x00, 0x11, 0x00, 0x00], false),
            ("universal length not a multiple of 4", &[0x1c, 0x02, 0x00, 0x41], false),
            ("teletex Latin-1", &[0x14, 0x02, b'a', 0xe9], true),
            ("general control characters", &[0x1b, 0x03, b'a', 0x0a, 0x7f], true),
            ("graphic with an escape sequence", &[0x19, 0x04, 0x1b, 0x28, 0x42, b'a'], true),
            ("graphic line feed", &[0x19, 0x02, b'a', 0x0a], false),
            ("graphic DEL", &[0x19, 0x01, 0x7f], false),
            ("videotex any octet", &[0x15, 0x03, 0x00, 0x1f, 0xff], true),
            ("object descriptor text", &[0x07, 0x03, b'R', b'S', b'A'], true),
            ("object descriptor tab", &[0x07, 0x01, 0x09], false),
        ];
        for (name, bytes, accepted) in cases {
            let got = match bytes[0] {
                0x12 => verdict::<NumericString>(bytes),
                0x1a => verdict::<VisibleString>(bytes),
                0x1e => verdict::<BmpString>(bytes),
                0x1c => verdict::<UniversalString>(bytes),
                0x1b => verdict::<GeneralString>(bytes),
                0x19 => verdict::<GraphicString>(bytes),
                0x15 => verdict::<VideotexString>(bytes),
                0x07 => verdict::<ObjectDescriptor>(bytes),
                _ => verdict::<TeletexString>(bytes),
            };
            assert_eq!(got, (*accepted, *accepted), "{name}");
        }
        assert_eq!(NumericString::from_der(&[0x12, 0x01, b'a']).map_err(Error::from).err(), Some(Error::InvalidString));
    }

    #[test]
    fn wide_strings_read_and_write_their_characters() {
        let bmp = BmpString::from_der(&[0x1e, 0x04, 0x00, b'H', 0x20, 0xac]).unwrap().1;
        assert_eq!(bmp.to_string(), "H€");
        assert_eq!(BmpString::new("H€").unwrap(), bmp);
        assert_eq!(BmpString::new("😀").err(), Some(Error::InvalidString));
        let universal = UniversalString::new("a😀");
        assert_eq!(universal.as_bytes(), [0, 0, 0, b'a', 0x00, 0x01, 0xf6, 0x00]);
        assert_eq!(universal.to_der_vec().unwrap()[..2], [0x1c, 0x08]);
        assert_eq!(UniversalString::from_ber(&universal.to_der_vec().unwrap()).unwrap().1.to_string(), "a😀");
        let teletex = TeletexString::from_der(&[0x14, 0x02, b'a', 0xe9]).unwrap().1;
        assert_eq!(teletex.to_string(), "aé");
        // BER's constructed form joins segments before the check: a
        // character may straddle two of them.
        let split = [0x3e, 0x08, 0x04, 0x01, 0x20, 0x04, 0x03, 0xac, 0x00, b'H'];
        assert_eq!(BmpString::from_ber(&split).unwrap().1.to_string(), "€H");
        let owned: BmpString<'static> = BmpString::from_ber(&split).unwrap().1.to_static();
        assert_eq!(owned.to_string(), "€H");
    }
}
