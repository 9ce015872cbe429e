//! `ToStatic`: owned copies of borrowed values, for structs of every field
//! kind and for enums.

use std::borrow::Cow;

use tlvkit::{Any, BitString, FromDer, Oid, ToStatic};
use tlvkit_derive::{DerSequence, ToStatic};

#[derive(DerSequence, ToStatic, Debug, Clone, PartialEq)]
struct Entry<'a> {
    key: Oid<'a>,
    label: Cow<'a, str>,
    bits: BitString<'a>,
    extra: Option<Cow<'a, [u8]>>,
    count: u32,
}

#[derive(ToStatic, Debug, PartialEq)]
struct Two<'a, 'b> {
    a: Cow<'a, str>,
    b: Vec<Cow<'b, [u8]>>,
}

#[derive(ToStatic, Debug, PartialEq)]
struct Tuple<'a>(Cow<'a, str>, u8);

#[derive(ToStatic, Debug, PartialEq)]
struct Unit;

#[derive(ToStatic, Debug, PartialEq)]
struct NoFields {}

#[derive(ToStatic, Debug, PartialEq)]
enum Choice<'a> {
    Named { text: Cow<'a, str>, n: u16 },
    Unnamed(Cow<'a, [u8]>, Box<Choice<'a>>),
    Unit,
}

#[derive(ToStatic)]
enum Never {}

fn entry_der() -> Vec<u8> {
    let mut der = vec![0x30, 0x00];
    der.extend([0x06, 0x03, 0x2b, 0x06, 0x01]); // 1.3.6.1
    der.extend([0x0c, 0x02, b'h', b'i']);
    der.extend([0x03, 0x02, 0x00, 0xa5]);
    der.extend([0x04, 0x01, 0x7f]);
    der.extend([0x02, 0x01, 0x03]);
    der[1] = (der.len() - 2) as u8;
    der
}

#[test]
fn decoded_values_outlive_their_buffer() {
    let owned: Entry<'static> = {
        let buffer = entry_der();
        let (_, borrowed) = Entry::from_der(&buffer).unwrap();
        assert!(matches!(borrowed.label, Cow::Borrowed(_)));
        let owned = borrowed.to_static();
        assert_eq!(owned, borrowed);
        owned
    };
    assert_eq!(owned.key.to_string(), "1.3.6.1");
    assert_eq!(&*owned.label, "hi");
    assert_eq!(owned.bits.data(), [0xa5]);
    assert_eq!(owned.extra.as_deref(), Some(&[0x7f][..]));
    assert_eq!(owned.count, 3);
}

#[test]
fn every_field_kind() {
    let text = String::from("text");
    let bytes = vec![1u8, 2];

    let two = Two {
        a: Cow::Borrowed(&text[..]),
        b: vec![Cow::Borrowed(&bytes[..])],
    };
    let two_owned: Two<'static, 'static> = two.to_static();
    let tuple_owned: Tuple<'static> = Tuple(Cow::Borrowed(&text[..]), 9).to_static();
    let choices = [
        Choice::Named {
            text: Cow::Borrowed(&text[..]),
            n: 1,
        },
        Choice::Unnamed(Cow::Borrowed(&bytes[..]), Box::new(Choice::Unit)),
        Choice::Unit,
    ];
    let choices_owned: Vec<Choice<'static>> = choices.iter().map(ToStatic::to_static).collect();
    assert_eq!(two_owned, two);
    assert_eq!(choices_owned, choices);
    drop(two);
    drop(choices);
    drop((text, bytes));

    assert_eq!(
        two_owned,
        Two {
            a: Cow::Borrowed("text"),
            b: vec![Cow::Borrowed(&[1u8, 2][..])]
        }
    );
    assert_eq!(tuple_owned, Tuple(Cow::Borrowed("text"), 9));
    assert_eq!(
        choices_owned[1],
        Choice::Unnamed(Cow::Borrowed(&[1, 2][..]), Box::new(Choice::Unit))
    );
    assert_eq!(Unit.to_static(), Unit);
    assert_eq!(NoFields {}.to_static(), NoFields {});
    // `Owned` of an item without lifetimes is the item itself.
    let _: fn(&Never) -> Never = Never::to_static;
}

#[test]
fn any_fields_keep_their_content() {
    #[derive(ToStatic, Debug)]
    struct Holder<'a> {
        value: Any<'a>,
    }
    let buffer = vec![0x04, 0x02, 0xab, 0xcd];
    let owned: Holder<'static> = Holder {
        value: Any::from_der(&buffer).unwrap().1,
    }
    .to_static();
    drop(buffer);
    assert_eq!(owned.value.data, [0xab, 0xcd]);
    assert_eq!(owned.value.tag(), tlvkit::Tag::OctetString);
}
