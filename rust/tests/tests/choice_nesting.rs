//! A CHOICE that contains itself (`nest [0] SEQUENCE OF Node`) on hostile
//! depths: every derived operation gives a value or `DepthLimit`, on a
//! small thread and a large one, and never overflows the stack. Its own
//! test binary, so that an overflow fails this file alone.
#![cfg(feature = "std")]

use std::thread;

use tlvkit::{Any, CheckDerConstraints, Error, FromBer, FromDer, ToDer, ToStatic};
use tlvkit_derive::{DerChoice, ToDerChoice, ToStatic};

#[derive(DerChoice, ToDerChoice, ToStatic, Debug, PartialEq)]
enum Node {
    #[tag_explicit(0)]
    Nest(Vec<Node>),
    Leaf(u32),
}

fn nested(depth: usize) -> Node {
    let mut node = Node::Leaf(5);
    for _ in 0..depth {
        node = Node::Nest(vec![node]);
    }
    node
}

// Drops iteratively: the compiler's drop glue recurses, and the point of
// the deep values is to reach the limit, not the drop.
fn drop_flat(mut node: Node) {
    while let Node::Nest(mut children) = node {
        match children.pop() {
            Some(child) => node = child,
            None => return,
        }
    }
}

fn push_length(out: &mut Vec<u8>, len: usize) {
    if len < 0x80 {
        out.push(len as u8);
    } else {
        let bytes = len.to_be_bytes();
        let skip = bytes.iter().take_while(|b| **b == 0).count();
        out.push(0x80 | (bytes.len() - skip) as u8);
        out.extend_from_slice(&bytes[skip..]);
    }
}

fn length_size(len: usize) -> usize {
    let mut v = Vec::new();
    push_length(&mut v, len);
    v.len()
}

// `depth` levels of `a0 L 30 L` around `02 01 05`, in DER.
fn definite(depth: usize) -> Vec<u8> {
    // Content lengths from the inside out, then the headers from the outside in.
    let mut lens = Vec::with_capacity(2 * depth);
    let mut len = 3;
    for _ in 0..2 * depth {
        lens.push(len);
        len += 1 + length_size(len);
    }
    let mut out = Vec::with_capacity(len);
    for (i, l) in lens.iter().rev().enumerate() {
        out.push(if i % 2 == 0 { 0xa0 } else { 0x30 });
        push_length(&mut out, *l);
    }
    out.extend([0x02, 0x01, 0x05]);
    out
}

fn indefinite(depth: usize) -> Vec<u8> {
    let mut out = [0xa0, 0x80, 0x30, 0x80].repeat(depth);
    out.extend([0x02, 0x01, 0x05]);
    out.extend(vec![0u8; 4 * depth]);
    out
}

fn is_depth_limit<T: std::fmt::Debug>(r: Result<T, tlvkit::nom::Err<Error>>) -> bool {
    matches!(r, Err(tlvkit::nom::Err::Error(Error::DepthLimit)))
}

fn on_thread(stack: usize, f: impl FnOnce() + Send + 'static) {
    thread::Builder::new().stack_size(stack).spawn(f).unwrap().join().unwrap();
}

#[test]
fn hostile_depths_are_refused_on_every_path() {
    let cases = [
        ("main-sized thread, 100,000 levels", 8 << 20, 100_000),
        ("64 KiB thread, 1,000 levels", 64 << 10, 1_000),
    ];
    for (name, stack, depth) in cases {
        on_thread(stack, move || {
            let der = definite(depth);
            assert!(is_depth_limit(Node::from_der(&der)), "{name}: from_der");
            assert!(is_depth_limit(Node::from_ber(&der)), "{name}: from_ber definite");
            let any = Any::from_der(&der).unwrap().1;
            assert_eq!(Node::check_constraints(&any), Err(Error::DepthLimit), "{name}: check");
            let ber = indefinite(depth);
            assert!(is_depth_limit(Node::from_ber(&ber)), "{name}: from_ber indefinite");
        });
    }
}

#[test]
fn depths_within_the_limit_decode_check_and_encode() {
    on_thread(64 << 20, || {
        for depth in [0, 1, 8] {
            let der = definite(depth);
            assert_eq!(nested(depth).to_der_vec().unwrap(), der, "depth {depth}");
            assert_eq!(nested(depth).to_der_len(), Ok(der.len()), "depth {depth}");
        }
        let value = nested(100);
        let der = definite(100);
        assert_eq!(value.to_der_len(), Ok(der.len()));
        let (rest, decoded) = Node::from_der(&der).unwrap();
        assert!(rest.is_empty());
        assert_eq!(decoded, value);
        assert_eq!(Node::from_ber(&indefinite(100)).unwrap().1, value);
        assert_eq!(Node::check_constraints(&Any::from_der(&der).unwrap().1), Ok(()));
        assert_eq!(decoded.to_static(), value);
        drop_flat(decoded);
        drop_flat(value);
    });
}

#[test]
fn values_built_deeper_than_the_limit_do_not_encode_or_copy() {
    on_thread(64 << 20, || {
        let value = nested(10_000);
        assert_eq!(value.to_der_len(), Err(Error::DepthLimit));
        assert!(matches!(
            value.write_der_header(&mut Vec::new()),
            Err(tlvkit::SerializeError::Encoding(Error::DepthLimit))
        ));
        assert!(matches!(
            value.to_der_vec(),
            Err(tlvkit::SerializeError::Encoding(Error::DepthLimit))
        ));
        let copy = std::panic::catch_unwind(std::panic::AssertUnwindSafe(|| value.to_static()));
        let message = copy.err().and_then(|e| e.downcast_ref::<&str>().map(|s| s.to_string()));
        assert!(message.unwrap_or_default().contains("nesting limit"));
        drop_flat(value);
    });
}
