//! `Box<T>` in recursive schemas: what the encoder and copy derives write.
//! The decoding derives also write a BER conversion, which a box cannot
//! reach yet (see the runtime's `boxed` module).
#![cfg(feature = "std")]

use std::borrow::Cow;

use tlvkit::{FromDer, ToDer, ToStatic};
use tlvkit_derive::{ToDerChoice, ToDerSequence, ToStatic};

/// `Chain ::= SEQUENCE { value INTEGER, name OCTET STRING, next Chain OPTIONAL }`
#[derive(ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
struct Chain<'a> {
    value: u32,
    name: Cow<'a, [u8]>,
    #[optional]
    next: Option<Box<Chain<'a>>>,
}

/// A piece of RFC 4511's Filter: `not [2] Filter`, `present [7]
/// AttributeDescription`.
#[derive(ToDerChoice, ToStatic, Debug, Clone, PartialEq)]
enum Filter<'a> {
    #[tag_explicit(2)]
    Not(Box<Filter<'a>>),
    #[tag_implicit(7)]
    Present(Cow<'a, [u8]>),
}

#[test]
fn recursive_values_encode_as_their_nesting() {
    let chain = Chain {
        value: 1,
        name: Cow::Borrowed(b"a"),
        next: Some(Box::new(Chain { value: 2, name: Cow::Borrowed(b""), next: None })),
    };
    let der = [0x30, 0x0d, 0x02, 0x01, 0x01, 0x04, 0x01, b'a', 0x30, 0x05, 0x02, 0x01, 0x02, 0x04, 0x00];
    assert_eq!(chain.to_der_vec().unwrap(), der);
    assert_eq!(chain.to_der_len(), Ok(der.len()));
    let owned: Chain<'static> = chain.to_static();
    assert_eq!(owned, chain);

    // (!(!(cn=*))): LDAP's encoding, each NOT an explicit [2].
    let filter = Filter::Not(Box::new(Filter::Not(Box::new(Filter::Present(Cow::Borrowed(b"cn"))))));
    let der = [0xa2, 0x06, 0xa2, 0x04, 0x87, 0x02, b'c', b'n'];
    assert_eq!(filter.to_der_vec().unwrap(), der);
    assert_eq!(filter.to_static(), filter);
    // The runtime's DER decoders take a box as they take what it holds.
    type Not<T> = tlvkit::TaggedValue<T, tlvkit::Error, tlvkit::Explicit, { tlvkit::Class::CONTEXT_SPECIFIC }, 2>;
    let (_, outer) = Not::<Box<Not<Box<tlvkit::Any>>>>::from_der(&der).unwrap();
    assert_eq!(outer.inner().inner().data, b"cn");
}
