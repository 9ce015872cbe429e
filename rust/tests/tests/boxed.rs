//! `Box<T>` in recursive schemas, through the derives: encoding and copies
//! as they are, decoding through the impl for `Box<Self>` that the
//! container derives write (and a hand-written one for a CHOICE).
#![cfg(feature = "std")]

use std::borrow::Cow;

use tlvkit::{Any, CheckDerConstraints, FromBer, FromDer, ToDer, ToStatic};
use tlvkit_derive::{BerSequence, DerChoice, DerSequence, ToDerChoice, ToDerSequence, ToStatic};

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
// A box of a type reaches BER decoding only through an impl for the box
// itself, which the runtime cannot write (the orphan rule, and BerDecode's
// blanket impl). The container derives write `TryFrom<Any>` for
// `Box<Self>`; the choice derives do not write theirs yet, so the one for
// the CHOICE below stands for what they would add.

/// `Node ::= SEQUENCE { value INTEGER, next Node OPTIONAL }`
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, Clone, PartialEq)]
struct Node {
    value: u32,
    #[optional]
    next: Option<Box<Node>>,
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

/// A boxed CHOICE as an optional component: `Choice` picks it out.
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct Search<'a> {
    base: &'a [u8],
    #[optional]
    filter: Option<Box<LdapFilter<'a>>>,
    limit: u32,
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
    let search = Search { base: b"o=x", filter: Some(Box::new(filter.clone())), limit: 5 };
    let encoded = search.to_der_vec().unwrap();
    assert_eq!(Search::from_der(&encoded).unwrap().1, search);
    assert_eq!(Search::from_ber(&encoded).unwrap().1, search);
    let bare = Search { filter: None, ..search };
    assert_eq!(Search::from_ber(&bare.to_der_vec().unwrap()).unwrap().1, bare);
    // A NOT in primitive form is no NOT.
    let mut bad = der;
    bad[2] = 0x82;
    assert!(LdapFilter::from_der(&bad).is_err());
}

// ---- a box of a sequence, bare and under an explicit tag ----

/// `Tree ::= SEQUENCE { value INTEGER, next Tree OPTIONAL,
/// down [0] EXPLICIT Tree OPTIONAL }`, once per decoding derive.
macro_rules! tree {
    ($name:ident, $derive:ident) => {
        #[derive($derive, ToDerSequence, Debug, PartialEq)]
        struct $name {
            value: u32,
            #[optional]
            next: Option<Box<$name>>,
            #[tag_explicit(0)]
            #[optional]
            down: Option<Box<$name>>,
        }
    };
}
tree!(BerTree, BerSequence);
tree!(DerTree, DerSequence);

/// `levels` trees, each holding the next one as its `down` (under
/// `a0`) when `explicit`, else as its `next`; indefinite lengths when
/// `indefinite`. Built from the inside out, written from the outside in.
fn chain(levels: usize, explicit: bool, indefinite: bool) -> Vec<u8> {
    let length = |len: usize| -> Vec<u8> {
        if indefinite {
            vec![0x80]
        } else if len < 0x80 {
            vec![len as u8]
        } else {
            let bytes = len.to_be_bytes();
            let skip = bytes.iter().take_while(|&&b| b == 0).count();
            let mut out = vec![0x80 | (bytes.len() - skip) as u8];
            out.extend_from_slice(&bytes[skip..]);
            out
        }
    };
    let mut pieces = Vec::with_capacity(levels);
    let (mut inner, mut ends) = (0usize, 0usize);
    for k in (0..levels).rev() {
        let mut wrapper = vec![];
        if explicit && k + 1 < levels {
            wrapper.push(0xa0);
            wrapper.extend(length(inner));
            ends += 1;
        }
        let content = 3 + wrapper.len() + inner;
        let mut piece = vec![0x30];
        piece.extend(length(content));
        piece.extend_from_slice(&[0x02, 0x01, k as u8]);
        piece.extend(wrapper);
        ends += 1;
        inner = piece.len() + inner;
        pieces.push(piece);
    }
    let mut out: Vec<u8> = pieces.into_iter().rev().flatten().collect();
    if indefinite {
        out.extend(std::iter::repeat_n(0u8, 2 * ends));
    }
    out
}

#[test]
fn boxed_sequences_decode_through_ber_and_der() {
    // 1, its next 2, whose down is 3: `30 0f 02 01 01 30 0a 02 01 02 a0 05
    // 30 03 02 01 03`, and the same with indefinite lengths.
    let der = [0x30, 0x0f, 0x02, 0x01, 0x01, 0x30, 0x0a, 0x02, 0x01, 0x02, 0xa0, 0x05, 0x30, 0x03, 0x02, 0x01, 0x03];
    let ber = [
        0x30, 0x80, 0x02, 0x01, 0x01, 0x30, 0x80, 0x02, 0x01, 0x02, 0xa0, 0x80, 0x30, 0x80, 0x02, 0x01, 0x03, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    ];
    let leaf = |value| DerTree { value, next: None, down: None };
    let want = DerTree { value: 1, next: Some(Box::new(DerTree { down: Some(Box::new(leaf(3))), ..leaf(2) })), down: None };
    assert_eq!(want.to_der_vec().unwrap(), der);

    for (name, input) in [("DER", &der[..]), ("BER", &ber[..])] {
        let (rem, tree) = DerTree::from_ber(input).unwrap_or_else(|e| panic!("{name}: {e:?}"));
        assert!(rem.is_empty(), "{name}");
        assert_eq!(tree, want, "{name}");
        let (_, tree) = BerTree::from_ber(input).unwrap_or_else(|e| panic!("{name}: {e:?}"));
        assert_eq!(tree.to_der_vec().unwrap(), der, "{name}");
        // A box decodes as what it holds.
        let (_, boxed) = <Box<DerTree>>::from_ber(input).unwrap();
        assert_eq!(*boxed, want, "{name}");
    }
    assert_eq!(DerTree::from_der(&der).unwrap().1, want);
    assert_eq!(<Box<DerTree>>::from_der(&der).unwrap().1, Box::new(want));
    assert!(DerTree::from_der(&ber).is_err(), "indefinite lengths are not DER");

    // The chains the hostile cases use, at a depth that is allowed.
    for explicit in [false, true] {
        let (_, tree) = DerTree::from_der(&chain(4, explicit, false)).unwrap();
        let third = if explicit { tree.down.and_then(|t| t.down) } else { tree.next.and_then(|t| t.next) };
        assert_eq!(third.map(|t| t.value), Some(2), "explicit {explicit}");
        let (_, tree) = BerTree::from_ber(&chain(4, explicit, true)).unwrap();
        assert_eq!(tree.to_der_vec().unwrap(), chain(4, explicit, false), "explicit {explicit}");
    }
}

#[test]
fn hostile_depth_through_boxes_is_an_error() {
    type Decode = fn(&[u8]) -> Option<tlvkit::Error>;
    fn err<T>(r: tlvkit::ParseResult<'_, T>) -> Option<tlvkit::Error> {
        r.err().map(tlvkit::Error::from)
    }
    let cases: [(&str, Decode, bool); 3] = [
        ("DerTree from_der", |b| err(DerTree::from_der(b)), false),
        ("DerTree from_ber", |b| err(DerTree::from_ber(b)), true),
        ("BerTree from_ber", |b| err(BerTree::from_ber(b)), true),
    ];
    for (name, decode, indefinite) in cases {
        for explicit in [false, true] {
            let input = chain(100_000, explicit, indefinite);
            let verdict = std::thread::Builder::new()
                .stack_size(64 * 1024)
                .spawn(move || decode(&input))
                .unwrap()
                .join()
                .unwrap_or_else(|_| panic!("{name}: panicked"));
            assert_eq!(verdict, Some(tlvkit::Error::DepthLimit), "{name}, explicit {explicit}");
        }
    }
}
