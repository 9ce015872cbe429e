//! `Box<T>` in recursive schemas, through the derives: encoding and copies
//! as they are, decoding with the one impl per type that the derives do not
//! write yet.
#![cfg(feature = "std")]

use std::borrow::Cow;

use tlvkit::{Any, CheckDerConstraints, FromBer, FromDer, ToDer, ToStatic};
use tlvkit_derive::{DerChoice, DerSequence, ToDerChoice, ToDerSequence, ToStatic};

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

// ---- decoding ----
//
// The decoding derives write `TryFrom<Any>` for the type, and a box of a
// type reaches BER decoding only through an impl for the box itself: one
// the runtime cannot write (the orphan rule, and BerDecode's blanket impl),
// and the derives do not write yet. The user crate can, for its own types;
// these two stand for what a derive would add.

/// `Node ::= SEQUENCE { value INTEGER, next Node OPTIONAL }`
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
struct Node {
    value: u32,
    #[optional]
    next: Option<Box<Node>>,
}

impl<'ber> TryFrom<Any<'ber>> for Box<Node> {
    type Error = tlvkit::Error;

    fn try_from(any: Any<'ber>) -> Result<Self, tlvkit::Error> {
        Node::try_from(any).map(Box::new)
    }
}

/// RFC 4511's Filter, in part: `and [0] SET OF Filter` (a `Vec`, in the
/// order given), `not [2] Filter`, `equalityMatch [3]
/// AttributeValueAssertion`, `present [7] AttributeDescription`.
#[derive(DerChoice, ToDerChoice, Debug, Clone, PartialEq)]
enum LdapFilter<'a> {
    #[tag_implicit(0)]
    And(Vec<LdapFilter<'a>>),
    #[tag_explicit(2)]
    Not(Box<LdapFilter<'a>>),
    #[tag_implicit(3)]
    EqualityMatch(Assertion<'a>),
    #[tag_implicit(7)]
    Present(&'a [u8]),
}

#[derive(DerSequence, ToDerSequence, Debug, Clone, PartialEq)]
struct Assertion<'a> {
    attribute: &'a [u8],
    value: &'a [u8],
}

// A CHOICE is not `Tagged`, so its box needs BER decoding of its own too.
impl<'ber: 'a, 'a> tlvkit::BerDecode<'ber> for Box<LdapFilter<'a>> {
    type Error = tlvkit::Error;

    fn decode_ber(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {
        let (rem, filter) = LdapFilter::from_ber(bytes)?;
        Ok((rem, Box::new(filter)))
    }
}

#[test]
fn recursive_schemas_decode_and_re_encode() {
    // 1 -> 2 -> 3.
    let der = [0x30, 0x0d, 0x02, 0x01, 0x01, 0x30, 0x08, 0x02, 0x01, 0x02, 0x30, 0x03, 0x02, 0x01, 0x03];
    let chain = Node::from_der(&der).unwrap().1;
    assert_eq!(chain.next.as_ref().and_then(|n| n.next.as_ref()).map(|n| n.value), Some(3));
    assert_eq!(Node::from_ber(&der).unwrap().1, chain);
    assert_eq!(chain.to_der_vec().unwrap(), der);
    assert_eq!(Node::check_constraints(&Any::from_der(&der).unwrap().1), Ok(()));

    // (&(!(cn=*))(!(!(sn=x)))), written out by hand from RFC 4511's tags.
    let der = [
        0xa0, 0x15, // and
        0xa2, 0x04, 0x87, 0x02, b'c', b'n', // not present cn
        0xa2, 0x0d, 0xa2, 0x0b, // not not
        0xa3, 0x09, 0x04, 0x02, b's', b'n', 0x04, 0x03, b'x', b'y', b'z', // equalityMatch sn=xyz
    ];
    let filter = LdapFilter::from_der(&der).unwrap().1;
    let present = LdapFilter::Not(Box::new(LdapFilter::Present(b"cn")));
    let sn = LdapFilter::EqualityMatch(Assertion { attribute: b"sn", value: b"xyz" });
    let double = LdapFilter::Not(Box::new(LdapFilter::Not(Box::new(sn))));
    assert_eq!(filter, LdapFilter::And(vec![present, double]));
    assert_eq!(LdapFilter::from_ber(&der).unwrap().1, filter);
    assert_eq!(filter.to_der_vec().unwrap(), der);
    assert_eq!(LdapFilter::check_constraints(&Any::from_der(&der).unwrap().1), Ok(()));
    // A NOT in primitive form is no NOT.
    let mut bad = der;
    bad[2] = 0x82;
    assert!(LdapFilter::from_der(&bad).is_err());
}
