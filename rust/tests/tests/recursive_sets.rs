//! Types that hold a SET OF (or SEQUENCE OF) themselves compile, decode and
//! encode: the runtime's containers keep no element inline in a way that
//! makes the type's size depend on itself.

use std::borrow::Cow;

use tlvkit::{FromBer, FromDer, SetOf, ToDer, ToStatic};
use tlvkit_derive::{BerChoice, DerChoice, DerSequence, ToDerChoice, ToDerSequence, ToStatic};

/// `Node ::= SEQUENCE { id INTEGER, children SET OF Node }`
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, PartialEq)]
struct Node {
    id: u8,
    children: SetOf<Node>,
}

/// RFC 4511's Filter, cut down to the alternatives that recurse and one leaf:
/// `Filter ::= CHOICE { and [0] SET OF Filter, or [1] SET OF Filter,
/// present [7] AttributeDescription }`
#[derive(DerChoice, ToDerChoice, ToStatic, Debug, PartialEq)]
enum Filter<'a> {
    #[tag_implicit(0)]
    And(SetOf<Filter<'a>>),
    #[tag_implicit(1)]
    Or(SetOf<Filter<'a>>),
    #[tag_implicit(7)]
    Present(Cow<'a, [u8]>),
}

/// The same with SEQUENCE OF and BER.
#[derive(BerChoice, ToDerChoice, Debug, PartialEq)]
enum Tree {
    #[tag_explicit(0)]
    Branch(Vec<Tree>),
    #[tag_implicit(1)]
    Leaf(u8),
}

#[test]
fn a_node_holding_a_set_of_itself_round_trips() {
    let leaf = |id| Node { id, children: SetOf::default() };
    let tree = Node { id: 1, children: SetOf::new(vec![Node { id: 2, children: SetOf::new(vec![leaf(3)]) }, leaf(4)]) };
    let der = tree.to_der_vec().unwrap();
    // The children are written sorted: node 4's encoding (30 05 ...) before
    // node 2's (30 0c ...).
    let node3 = [0x30, 0x05, 0x02, 0x01, 0x03, 0x31, 0x00];
    let node4 = [0x30, 0x05, 0x02, 0x01, 0x04, 0x31, 0x00];
    let node2 = [&[0x30, 0x0c, 0x02, 0x01, 0x02, 0x31, 0x07][..], &node3].concat();
    let node1 = [&[0x30, 0x1a, 0x02, 0x01, 0x01, 0x31, 0x15][..], &node4, &node2].concat();
    assert_eq!(der, node1);
    let (rest, decoded) = Node::from_der(&der).unwrap();
    assert!(rest.is_empty());
    assert_eq!(decoded.children.len(), 2);
    assert_eq!(Node::from_ber(&der).unwrap().1, decoded);
    assert_eq!(decoded.to_static().to_der_vec().unwrap(), der);
}

#[test]
fn an_ldap_filter_with_nested_sets_round_trips() {
    // (&(|(cn=*)(sn=*))(mail=*)): and, or and present, each SET OF in DER
    // order (present [7] sorts before or [1], constructed).
    let der = [
        0xa0, 0x10, 0x87, 0x04, b'm', b'a', b'i', b'l', 0xa1, 0x08, 0x87, 0x02, b'c', b'n', 0x87, 0x02, b's', b'n',
    ];
    let (rest, filter) = Filter::from_der(&der).unwrap();
    assert!(rest.is_empty());
    let Filter::And(ref parts) = filter else { panic!("{filter:?}") };
    assert_eq!(parts.len(), 2);
    assert!(parts.iter().any(|p| matches!(p, Filter::Or(inner) if inner.len() == 2)));
    assert_eq!(filter.to_der_vec().unwrap(), der);
    assert_eq!(filter.to_static(), filter);
}

#[test]
fn a_tree_of_sequences_of_itself_round_trips() {
    let ber = [0xa0, 0x80, 0x30, 0x80, 0x81, 0x01, 0x07, 0xa0, 0x02, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00];
    let (rest, tree) = Tree::from_ber(&ber).unwrap();
    assert!(rest.is_empty());
    assert_eq!(tree, Tree::Branch(vec![Tree::Leaf(7), Tree::Branch(vec![])]));
    assert_eq!(tree.to_der_vec().unwrap(), [0xa0, 0x09, 0x30, 0x07, 0x81, 0x01, 0x07, 0xa0, 0x02, 0x30, 0x00]);
}
