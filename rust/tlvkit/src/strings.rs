//! Character strings. `&str`, `Cow<str>` and `String` are UTF8String; the
//! restricted string types each have a type of their own, so that a field's
//! type says which tag it expects.

use core::fmt;
use core::ops::Deref;
use std::borrow::Cow;
use std::io::Write;

use crate::any::{der_primitive_content, expect_universal, Any};
use crate::error::{Error, Result, SerializeResult};
use crate::octet_string::string_content;
use crate::primitive::{der_primitive, to_static_by_clone, write_all, PrimitiveContent};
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
        expect_universal(&any, Tag::Utf8String, false)?;
        core::str::from_utf8(any.data).map_err(|_| Error::InvalidString)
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

            pub fn as_str(&self) -> &str {
                &self.0
            }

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
}
