// Field attributes written on the item are refused with the attribute's
// name, not silently ignored; a tag on the item is read like a field's.
use tlvkit_derive::{BerSequence, DerAlias, DerSequence, ToDerSequence};

#[derive(BerSequence)]
#[optional]
struct Optional {
    a: u32,
}

#[derive(DerSequence)]
#[default(3)]
struct Default {
    a: u32,
}

#[derive(DerAlias)]
#[map_err(nothing)]
struct MapErr(u32);

#[derive(ToDerSequence)]
#[tag_implicit(APPLICATION 0)]
#[tag_explicit(1)]
struct TwoTags {
    a: u32,
}

#[derive(BerSequence)]
#[tag_implicit(CONTEXT 0)]
struct BadClass {
    a: u32,
}

fn main() {}
