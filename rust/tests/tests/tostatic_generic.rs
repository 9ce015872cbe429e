//! `ToStatic` on generic types: `Owned` has each type parameter's own
//! owned copy, so the copy of a borrowing argument outlives its buffer.

use std::borrow::Cow;

use tlvkit::{FromDer, Oid, ToStatic};
use tlvkit_derive::{DerSequence, ToStatic};

#[derive(ToStatic, Debug, PartialEq)]
struct Wrapper<T> {
    value: T,
}

// CMS's ContentInfo with the content's type left to the user, and the
// header the decoder below reads it with.
#[derive(ToStatic, Debug, PartialEq)]
struct ContentInfo<'a, T> {
    content_type: Oid<'a>,
    content: T,
}

#[derive(DerSequence)]
struct RawContentInfo<'a> {
    content_type: Oid<'a>,
    #[tag_explicit(0)]
    content: Cow<'a, [u8]>,
}

#[derive(ToStatic, Debug, PartialEq)]
enum Either<'a, L, R, const N: usize> {
    Left(L),
    Right { value: R, label: Cow<'a, str> },
    // N only shapes the type: the copy keeps it.
    Fixed(u8),
}

// id-data (1.2.840.113549.1.7.1) holding the OCTET STRING "hi".
const CONTENT_INFO: &[u8] = &[
    0x30, 0x11, 0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x07, 0x01, 0xa0, 0x04,
    0x04, 0x02, b'h', b'i',
];

#[test]
fn copies_of_generic_values_own_their_parameters() {
    let wrapped: Wrapper<Cow<'static, str>> = {
        let text = String::from("borrowed");
        let w = Wrapper { value: Cow::Borrowed(&text[..]) };
        let owned = w.to_static();
        assert_eq!(owned, w);
        owned
    };
    assert_eq!(wrapped.value, "borrowed");
    // A parameter that is owned already keeps its type.
    let plain: Wrapper<u32> = Wrapper { value: 7u32 }.to_static();
    assert_eq!(plain.value, 7);

    let info: ContentInfo<'static, Cow<'static, [u8]>> = {
        let buffer = CONTENT_INFO.to_vec();
        let (rest, raw) = RawContentInfo::from_der(&buffer).unwrap();
        assert!(rest.is_empty());
        let info = ContentInfo { content_type: raw.content_type, content: raw.content };
        assert!(matches!(info.content, Cow::Borrowed(_)));
        info.to_static()
    };
    assert_eq!(info.content_type.to_string(), "1.2.840.113549.1.7.1");
    assert_eq!(&*info.content, b"hi");

    let text = String::from("right");
    let cases: [Either<Cow<[u8]>, Wrapper<Cow<str>>, 2>; 3] = [
        Either::Left(Cow::Borrowed(&b"left"[..])),
        Either::Right {
            value: Wrapper { value: Cow::Borrowed(&text[..]) },
            label: Cow::Borrowed(&text[1..]),
        },
        Either::Fixed(1),
    ];
    for value in &cases {
        let owned: Either<'static, Cow<'static, [u8]>, Wrapper<Cow<'static, str>>, 2> =
            value.to_static();
        assert_eq!(&owned, value);
    }
}
