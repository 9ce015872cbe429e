//! Depth and the container derives: hostile nesting is an error, never a
//! stack overflow, and encoding writes each value once whatever its depth.
#![cfg(feature = "std")]

use std::cell::Cell;
use std::io::Write;

use tlvkit::{Error, FromBer, FromDer, SerializeResult, ToDer};
use tlvkit_derive::{BerAlias, BerSequence, DerAlias, DerSequence, DerSet, ToDerAlias, ToDerSequence, ToDerSet};

// Recursive schemas, one per container kind.
#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct Node {
    children: Vec<Node>,
}

#[derive(DerSet, ToDerSet, Debug, PartialEq)]
struct SetNode {
    children: Vec<SetNode>,
}

#[derive(DerAlias, ToDerAlias, Debug, PartialEq)]
struct Tree(Vec<Tree>);

#[derive(BerSequence, Debug)]
#[allow(dead_code)]
struct BerNode {
    children: Vec<BerNode>,
}

#[derive(BerAlias, Debug)]
#[allow(dead_code)]
struct BerTree(Vec<BerTree>);

/// `levels` nested elements, each the only content of the one above, with
/// identifiers taken from `ids` in turn from the outside in (`id 80 ... 00
/// 00` when `indefinite`).
fn nested(ids: &[u8], levels: usize, indefinite: bool) -> Vec<u8> {
    let id = |k: usize| ids[k % ids.len()];
    let mut out = Vec::with_capacity(levels * 6);
    if indefinite {
        for k in 0..levels {
            out.extend_from_slice(&[id(k), 0x80]);
        }
        out.extend(std::iter::repeat_n(0u8, levels * 2));
        return out;
    }
    // The headers from the inside out with the length each one covers,
    // then written from the outside in.
    let mut headers = Vec::with_capacity(levels);
    let mut inner = 0usize;
    for k in (0..levels).rev() {
        let mut h = vec![id(k)];
        if inner < 0x80 {
            h.push(inner as u8);
        } else {
            let bytes = inner.to_be_bytes();
            let skip = bytes.iter().take_while(|&&b| b == 0).count();
            h.push(0x80 | (bytes.len() - skip) as u8);
            h.extend_from_slice(&bytes[skip..]);
        }
        inner += h.len();
        headers.push(h);
    }
    for h in headers.iter().rev() {
        out.extend_from_slice(h);
    }
    out
}

fn der_err<T>(r: tlvkit::ParseResult<'_, T>) -> Option<Error> {
    r.err().map(Error::from)
}

#[test]
fn hostile_nesting_is_an_error() {
    // Deep enough to overflow any stack without a limit; in a thread of
    // 64 KiB a few hundred levels already would.
    let deep = nested(&[0x30], 100_000, false);
    let deep_set = nested(&[0x31, 0x30], 100_000, false);
    let deep_ber = nested(&[0x30], 100_000, true);
    let cases: [(&str, fn(&[u8]) -> Option<Error>, &[u8]); 7] = [
        ("DerSequence from_der", |b| der_err(Node::from_der(b)), &deep),
        ("DerSequence from_ber", |b| der_err(Node::from_ber(b)), &deep),
        ("DerSet from_der", |b| der_err(SetNode::from_der(b)), &deep_set),
        ("DerAlias from_der", |b| der_err(Tree::from_der(b)), &deep),
        ("BerSequence indefinite", |b| der_err(BerNode::from_ber(b)), &deep_ber),
        ("BerAlias indefinite", |b| der_err(BerTree::from_ber(b)), &deep_ber),
        ("CheckDerConstraints", |b| {
            let (_, any) = tlvkit::Any::from_der(b).unwrap();
            <Node as tlvkit::CheckDerConstraints>::check_constraints(&any).err()
        }, &deep),
    ];
    for (name, decode, input) in cases {
        let input = input.to_vec();
        let verdict = std::thread::Builder::new()
            .stack_size(64 * 1024)
            .spawn(move || decode(&input))
            .unwrap()
            .join()
            .unwrap_or_else(|_| panic!("{name}: panicked"));
        assert_eq!(verdict, Some(Error::DepthLimit), "{name}");
    }
    // Real depths pass.
    let (_, node) = Node::from_der(&nested(&[0x30], 40, false)).unwrap();
    let mut depth = 1;
    let mut at = &node;
    while let Some(child) = at.children.first() {
        depth += 1;
        at = child;
    }
    assert_eq!(depth, 20, "a Node and its SEQUENCE OF per two levels");
}

#[test]
fn encoding_a_value_built_too_deep_is_an_error() {
    let mut node = Node { children: vec![] };
    for _ in 0..1000 {
        node = Node { children: vec![node] };
    }
    let result = std::thread::Builder::new()
        .stack_size(64 * 1024)
        .spawn(move || {
            let r = node.to_der_vec().map(|v| v.len()).map_err(|e| e.to_string());
            std::mem::forget(node);
            r
        })
        .unwrap()
        .join()
        .unwrap();
    assert!(result.is_err(), "{result:?}");
}

thread_local! {
    static LEAF_WRITES: Cell<usize> = const { Cell::new(0) };
}

/// An INTEGER 0 that counts how often its content is written.
#[derive(Debug)]
struct Leaf;

impl ToDer for Leaf {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
        Ok(3)
    }
    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        writer.write_all(&[0x02, 0x01])?;
        Ok(2)
    }
    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        LEAF_WRITES.with(|c| c.set(c.get() + 1));
        writer.write_all(&[0x00])?;
        Ok(1)
    }
}

// L0 holds a leaf; each Ln a leaf and an L(n-1), through the three
// encoder derives in turn.
#[derive(ToDerSequence)]
struct L0 {
    leaf: Leaf,
}

macro_rules! levels {
    ($prev:ident => $name:ident $(, $rest:ident)*) => {
        #[derive(ToDerSequence)]
        struct $name {
            leaf: Leaf,
            inner: Wrapped<$prev>,
        }
        levels!($name => $($rest),*);
    };
    ($prev:ident => ) => {};
}

#[derive(ToDerSet)]
struct Wrapped<T: ToDer> {
    inner: Alias<T>,
}

#[derive(ToDerAlias)]
struct Alias<T: ToDer>(T);

levels!(L0 => L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L13, L14, L15, L16, L17, L18, L19, L20, L21, L22, L23, L24);

fn leaf_writes(value: &dyn ToDer) -> (usize, Vec<u8>) {
    LEAF_WRITES.with(|c| c.set(0));
    let der = value.to_der_vec().unwrap();
    (LEAF_WRITES.with(|c| c.get()), der)
}

#[test]
fn each_leaf_is_written_once_at_any_depth() {
    // (levels, value): a value of n levels holds n + 1 leaves.
    let l1 = L1 { leaf: Leaf, inner: Wrapped { inner: Alias(L0 { leaf: Leaf }) } };
    let l8 = build8();
    let cases: [(usize, &dyn ToDer); 3] = [(1, &l1), (8, &l8), (24, &build24())];
    for (levels, value) in cases {
        let (writes, der) = leaf_writes(value);
        assert_eq!(writes, levels + 1, "{levels} levels");
        assert_eq!(der.len(), value.to_der_len().unwrap(), "{levels} levels");
    }
    // The bytes, for the smallest: SEQUENCE { 0, SET { SEQUENCE { 0 } } }.
    assert_eq!(leaf_writes(&l1).1, [0x30, 0x0a, 2, 1, 0, 0x31, 5, 0x30, 3, 2, 1, 0]);
}

macro_rules! build {
    ($fn:ident: $last:ident => $($name:ident),*) => {
        fn $fn() -> $last {
            let v = L0 { leaf: Leaf };
            $(let v = $name { leaf: Leaf, inner: Wrapped { inner: Alias(v) } };)*
            v
        }
    };
}

build!(build8: L8 => L1, L2, L3, L4, L5, L6, L7, L8);
build!(build24: L24 => L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L13, L14, L15, L16, L17, L18, L19, L20, L21, L22, L23, L24);
