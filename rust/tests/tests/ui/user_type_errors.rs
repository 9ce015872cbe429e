// A field of a type of the user's own that lacks a derive: the error at the
// field comes first. rustc's errors at the derive follow, since a bound that
// would assume the trait in the generated bodies could lead back to the
// item (a recursive schema) and make a cycle rustc cannot prove.
use tlvkit_derive::DerSequence;

pub struct Celsius(pub i32);

#[derive(DerSequence)]
pub struct Reading<'a> {
    pub sensor: &'a [u8],
    pub value: Celsius,
}

fn main() {}
