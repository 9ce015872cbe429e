//! Encoding does work linear in its output: no level of nesting encodes
//! what is below it more than once to learn its length.

use std::cell::Cell;
use std::io::Write;

use tlvkit::{Class, Error, Explicit, FromDer, Implicit, Result, SerializeResult, SetOf, TaggedValue, ToDer};

type Ex<T> = TaggedValue<T, Error, Explicit, { Class::CONTEXT_SPECIFIC }, 0>;
type Im<T> = TaggedValue<T, Error, Implicit, { Class::APPLICATION }, 1>;

thread_local! {
    static WRITES: Cell<u64> = const { Cell::new(0) };
    static LENGTHS: Cell<u64> = const { Cell::new(0) };
}

// Far above what a linear encoder needs and far below what the old,
// exponential one did: a regression fails here instead of running for hours.
const RUNAWAY: u64 = 100_000;

fn count(counter: &'static std::thread::LocalKey<Cell<u64>>) {
    let n = counter.with(|c| c.get()) + 1;
    assert!(n < RUNAWAY, "encoding called a leaf {n} times");
    counter.with(|c| c.set(n));
}

/// INTEGER 5, counting its content writes and its length questions.
#[derive(Debug)]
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

/// Wraps `$leaf` in one runtime container per letter, the last letter
/// innermost: e explicit tag, i implicit tag, v SEQUENCE OF, s SET OF (two
/// copies, so that the sort runs), o present OPTIONAL.
macro_rules! nest {
    ($leaf:expr;) => { $leaf };
    ($leaf:expr; e $($rest:ident)*) => { Ex::new(nest!($leaf; $($rest)*)) };
    ($leaf:expr; i $($rest:ident)*) => { Im::new(nest!($leaf; $($rest)*)) };
    ($leaf:expr; v $($rest:ident)*) => { vec![nest!($leaf; $($rest)*)] };
    ($leaf:expr; s $($rest:ident)*) => { SetOf::new(vec![nest!($leaf; $($rest)*)]) };
    ($leaf:expr; o $($rest:ident)*) => { Some(nest!($leaf; $($rest)*)) };
}

/// The encoding, and the leaf's content writes and length questions while
/// `to_der_vec` made it.
fn counted(value: &impl ToDer) -> (Vec<u8>, u64, u64) {
    WRITES.with(|c| c.set(0));
    LENGTHS.with(|c| c.set(0));
    let bytes = value.to_der_vec().unwrap();
    let counts = (WRITES.with(|c| c.get()), LENGTHS.with(|c| c.get()));
    // The other ways to encode agree with it.
    assert_eq!(value.to_der_len().unwrap(), bytes.len());
    let mut written = Vec::new();
    assert_eq!(value.write_der(&mut written).unwrap(), bytes.len());
    assert_eq!(written, bytes);
    (bytes, counts.0, counts.1)
}

#[test]
fn each_leaf_is_written_once_and_measured_once_at_any_depth() {
    // 6, 12 and 24 levels of the same six containers.
    let (short, short_writes, short_lengths) = counted(&nest!(Leaf; e v i s o e));
    let (mid, mid_writes, mid_lengths) = counted(&nest!(Leaf; e v i s o e e v i s o e));
    let (deep, deep_writes, deep_lengths) = counted(&nest!(Leaf; e v i s o e e v i s o e e v i s o e e v i s o e));
    assert_eq!((short_writes, mid_writes, deep_writes), (1, 1, 1));
    // The plan asks each length once; writing takes the lengths from it.
    assert_eq!((short_lengths, mid_lengths, deep_lengths), (1, 1, 1));
    // Each group of six adds two explicit tags, a SEQUENCE and a SET.
    assert_eq!((short.len(), mid.len(), deep.len()), (11, 19, 35));
}

#[test]
fn writing_without_a_plan_asks_each_length_once_per_level_above() {
    // `write_der`, as the derives call it, takes each header's length from
    // `to_der_len`: never exponential, but a leaf is measured once per
    // container above it.
    let value = nest!(Leaf; e v i s o e e v i s o e e v i s o e e v i s o e);
    WRITES.with(|c| c.set(0));
    LENGTHS.with(|c| c.set(0));
    value.write_der(&mut std::io::sink()).unwrap();
    assert_eq!(WRITES.with(|c| c.get()), 1);
    let lengths = LENGTHS.with(|c| c.get());
    assert!(lengths <= 24, "{lengths} length questions for 24 levels");
}

#[test]
fn nested_encodings_decode_back_to_the_value() {
    // Six levels over u8 leaves (deeper types take the compiler minutes to
    // check): the lengths the headers carry are the ones the content has.
    type Six = Ex<Vec<Im<SetOf<Option<Ex<u8>>>>>>;
    let value: Six = nest!(5u8; e v i s o e);
    let bytes = value.to_der_vec().unwrap();
    let (rest, decoded) = Six::from_der(&bytes).unwrap();
    assert!(rest.is_empty());
    assert_eq!(value, decoded);
    // A SET OF of several elements sorts them once and says the right length.
    let set = nest!(SetOf::new(vec![Ex::new(300u32), Ex::new(2), Ex::new(70000)]); e v);
    let bytes = set.to_der_vec().unwrap();
    assert_eq!(set.to_der_len(), Ok(bytes.len()));
    let (_, decoded) = Ex::<Vec<SetOf<Ex<u32>>>>::from_der(&bytes).unwrap();
    let order: Vec<u32> = decoded.inner()[0].iter().map(|t| *t.inner()).collect();
    assert_eq!(order, [2, 300, 70000]);
}
