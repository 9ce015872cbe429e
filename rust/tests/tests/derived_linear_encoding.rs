//! Derived encoders measure every value once: encoding a value nested 24
//! levels deep through every derive, tag and field kind asks each leaf its
//! length as often as a shallow one does.

use std::cell::Cell;
use std::io::Write;
use std::process::{Command, Stdio};

use tlvkit::{Result, SerializeResult, SetOf, ToDer};
use tlvkit_derive::{ToDerAlias, ToDerChoice, ToDerSequence, ToDerSet};

thread_local! {
    static LENGTHS: Cell<u64> = const { Cell::new(0) };
    static WRITES: Cell<u64> = const { Cell::new(0) };
}

// Far above what a linear encoder needs, far below a quadratic one at 24
// levels: a regression fails here rather than running on.
const RUNAWAY: u64 = 10_000;

fn count(counter: &'static std::thread::LocalKey<Cell<u64>>) {
    let n = counter.with(|c| c.get()) + 1;
    assert!(n < RUNAWAY, "encoding called a leaf {n} times");
    counter.with(|c| c.set(n));
}

/// INTEGER 5, counting its length questions (a `der_plan` of a type that
/// does not plan is one) and its content writes.
#[derive(Debug, PartialEq)]
struct Leaf;

impl ToDer for Leaf {
    fn to_der_len(&self) -> Result<usize> {
        count(&LENGTHS);
        Ok(3)
    }

    fn write_der_header(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        writer.write_all(&[0x02, 0x01])?;
        Ok(2)
    }

    fn write_der_content(&self, writer: &mut dyn Write) -> SerializeResult<usize> {
        count(&WRITES);
        writer.write_all(&[0x05])?;
        Ok(1)
    }
}

// One level of each kind; `Node` picks the next.

/// An implicit item tag; an explicit OPTIONAL link and a DEFAULT field that
/// differs.
#[derive(ToDerSequence)]
#[tag_implicit(APPLICATION 5)]
struct Seq {
    leaf: Leaf,
    #[tag_explicit(0)]
    #[optional]
    next: Option<Box<Node>>,
    #[default(7)]
    weight: u32,
}

/// An explicit item tag; the link is DEFAULT (left out at the bottom).
#[derive(ToDerSet, PartialEq)]
#[tag_explicit(6)]
struct Set {
    #[tag_implicit(1)]
    leaf: Leaf,
    #[default(Box::new(Node::End(Leaf)))]
    next: Box<Node>,
}

/// SET OF, two elements so that the sort runs.
#[derive(ToDerAlias, PartialEq)]
struct Many(SetOf<Node>);

#[derive(ToDerAlias, PartialEq)]
#[tag_explicit(3)]
struct Wrapped(Box<Node>);

#[derive(ToDerChoice, PartialEq)]
#[tag_explicit(8)]
enum Tagged {
    Next(Box<Node>),
}

#[derive(ToDerChoice, PartialEq)]
enum Node {
    Seq(Box<Seq>),
    // Implicit over the set's explicit item tag: replaces the outer tag.
    #[tag_implicit(2)]
    Set(Box<Set>),
    #[tag_implicit(4)]
    Many(Many),
    Wrapped(Wrapped),
    Tagged(Tagged),
    End(Leaf),
}

// Equality only serves the DEFAULT comparison of `Set::next`.
impl PartialEq for Seq {
    fn eq(&self, other: &Self) -> bool {
        self.next == other.next && self.weight == other.weight
    }
}

/// `depth` levels cycling through the kinds above, the innermost last.
fn nested(depth: usize) -> Node {
    let mut node = Node::End(Leaf);
    for level in (0..depth).rev() {
        let next = Box::new(node);
        node = match level % 5 {
            0 => Node::Seq(Box::new(Seq { leaf: Leaf, next: Some(next), weight: 9 })),
            1 => Node::Set(Box::new(Set { leaf: Leaf, next })),
            2 => Node::Many(Many(SetOf::new(vec![*next, Node::End(Leaf)]))),
            3 => Node::Wrapped(Wrapped(next)),
            _ => Node::Tagged(Tagged::Next(next)),
        };
    }
    node
}

fn leaves(depth: usize) -> u64 {
    // One for each SEQUENCE, SET and SET OF level (its own, its second
    // element's), and the innermost end unless it is a SET's DEFAULT.
    let end = u64::from(depth == 0 || (depth - 1) % 5 != 1);
    end + (0..depth).filter(|level| level % 5 <= 2).count() as u64
}

fn reset() {
    LENGTHS.with(|c| c.set(0));
    WRITES.with(|c| c.set(0));
}

fn counts() -> (u64, u64) {
    (LENGTHS.with(|c| c.get()), WRITES.with(|c| c.get()))
}

/// Checks the nesting of every length with openssl, which refuses an
/// element whose length runs past its parent's.
fn openssl_parses(der: &[u8]) {
    let mut child = Command::new("openssl")
        .args(["asn1parse", "-inform", "DER"])
        .stdin(Stdio::piped())
        .stdout(Stdio::piped())
        .stderr(Stdio::piped())
        .spawn()
        .expect("openssl runs (package openssl)");
    child.stdin.take().unwrap().write_all(der).unwrap();
    let out = child.wait_with_output().unwrap();
    let text = String::from_utf8_lossy(&out.stdout);
    assert!(out.status.success() && !text.contains("Error"), "openssl asn1parse: {}{text}", String::from_utf8_lossy(&out.stderr));
}

#[test]
fn a_leaf_is_measured_once_whatever_the_depth() {
    for depth in [1, 5, 12, 24] {
        let value = nested(depth);
        reset();
        let planned = value.to_der_vec().unwrap();
        let (lengths, writes) = counts();
        // Each leaf: once in the plan; its content once (the set's sort
        // writes each element once into its own buffer).
        assert_eq!((lengths, writes), (leaves(depth), leaves(depth)), "depth {depth}");

        // The methods users call one by one: each reaches the leaves a fixed
        // number of times, and all agree with the planned encoding.
        reset();
        assert_eq!(value.to_der_len().unwrap(), planned.len(), "depth {depth}");
        // (An implicit tag asks its leaf for the header, not the length.)
        assert!(counts().0 <= leaves(depth), "to_der_len asked {} lengths at depth {depth}", counts().0);
        reset();
        let mut written = Vec::new();
        value.write_der(&mut written).unwrap();
        assert_eq!(written, planned, "depth {depth}");
        assert!(counts().0 <= 3 * leaves(depth), "write_der asked {} lengths at depth {depth}", counts().0);
        openssl_parses(&planned);
    }
}

#[test]
fn shallow_encodings_are_the_expected_bytes() {
    struct Case {
        depth: usize,
        der: &'static [u8],
    }
    let cases = [
        Case { depth: 0, der: &[0x02, 0x01, 0x05] },
        // [APPLICATION 5] IMPLICIT SEQUENCE { 5, [0] { 5 }, 9 }
        Case { depth: 1, der: &[0x65, 0x0b, 0x02, 0x01, 0x05, 0xa0, 0x03, 0x02, 0x01, 0x05, 0x02, 0x01, 0x09] },
        // ... [0] { [2] IMPLICIT (the set's [6]) { SET { [1] 5 } } } (the
        // DEFAULT end left out)
        Case {
            depth: 2,
            der: &[
                0x65, 0x0f, 0x02, 0x01, 0x05, 0xa0, 0x07, 0xa2, 0x05, 0x31, 0x03, 0x81, 0x01, 0x05, 0x02,
                0x01, 0x09,
            ][..],
        },
    ];
    for case in &cases {
        let value = nested(case.depth);
        assert_eq!(value.to_der_vec().unwrap(), case.der, "depth {}", case.depth);
        let mut written = Vec::new();
        value.write_der(&mut written).unwrap();
        assert_eq!(written, case.der, "write_der, depth {}", case.depth);
    }
}
