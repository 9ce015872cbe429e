// A field whose type has no decoder or encoder: one error per derive, under
// the field's type, naming the trait the type lacks and what it was needed
// for; none at the derive.
use std::net::Ipv4Addr;

use tlvkit_derive::{BerSequence, DerSequence, DerSet, ToDerSequence};

#[derive(DerSequence, ToDerSequence)]
pub struct Measurement {
    pub id: u32,
    pub value: f64,
    #[optional]
    pub key: Option<[u8; 32]>,
}

#[derive(BerSequence)]
pub struct Host {
    pub address: Ipv4Addr,
    #[tag_implicit(1)]
    pub initial: char,
}

#[derive(DerSet)]
pub struct Timer {
    #[tag_explicit(0)]
    pub period: std::time::Duration,
    #[default(0)]
    pub count: usize,
}

fn main() {}
