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

fn counted(value: &impl ToDer) -> (Vec<u8>, u64, u64) {
    WRITES.with(|c| c.set(0));
    LENGTHS.with(|c| c.set(0));
    let bytes = value.to_der_vec().unwrap();
    assert_eq!(value.to_der_len().unwrap(), bytes.len());
    (bytes, WRITES.with(|c| c.get()), LENGTHS.with(|c| c.get()))
}

#[test]
fn each_leaf_is_written_once_at_any_depth() {
    // 6, 12 and 24 levels of the same six containers.
    let (short, short_writes, short_lengths) = counted(&nest!(Leaf; e v i s o e));
    let (mid, mid_writes, mid_lengths) = counted(&nest!(Leaf; e v i s o e e v i s o e));
    let (deep, deep_writes, deep_lengths) = counted(&nest!(Leaf; e v i s o e e v i s o e e v i s o e e v i s o e));
    // to_der_vec asks the length once and the assertion in `counted` once
    // more: the writes are those of one encoding.
    assert_eq!((short_writes, mid_writes, deep_writes), (1, 1, 1));
    // Each level asks the length of what it holds once, for its header: a
    // leaf is asked at most once per level above it, per pass.
    for (levels, lengths) in [(6, short_lengths), (12, mid_lengths), (24, deep_lengths)] {
        assert!(lengths <= 3 * (levels + 1), "{levels} levels: {lengths} length questions");
    }
    // Each group of six adds two explicit tags, a SEQUENCE and a SET.
    assert_eq!((short.len(), mid.len(), deep.len()), (11, 19, 35));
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
