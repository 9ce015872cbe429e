use tlvkit_derive::{BerAlias, BerSequence, DerAlias, DerSet, ToDerSequence};

#[derive(BerSequence)]
struct TupleSequence(u32, u32);

#[derive(DerSet)]
struct TupleSet(u32);

#[derive(ToDerSequence)]
struct TupleEncoded(u32);

#[derive(BerAlias)]
struct NamedAlias {
    a: u32,
}

#[derive(DerAlias)]
struct UnitAlias;

#[derive(BerAlias)]
struct TwoFields(u32, u32);

#[derive(DerAlias)]
struct NoField();

fn main() {}
