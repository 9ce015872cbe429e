// An alternative whose type has no decoder or encoder: one error per
// derive, under the alternative's type, naming the trait the type lacks.
use tlvkit_derive::{BerChoice, DerChoice, ToDerChoice};

#[derive(DerChoice, ToDerChoice)]
pub enum Value {
    Int(u32),
    Float(f64),
    #[tag_explicit(1)]
    Key([u8; 4]),
}

#[derive(BerChoice)]
pub enum Letter {
    #[tag_implicit(0)]
    Char(char),
}

fn main() {}
