// A field whose type has no decoder or encoder: each error names the
// trait the type lacks and what it was needed for.
use std::net::Ipv4Addr;

use tlvkit_derive::{BerSequence, DerSequence, ToDerSequence};

#[derive(DerSequence, ToDerSequence)]
pub struct Measurement {
    pub id: u32,
    pub value: f64,
}

#[derive(BerSequence)]
pub struct Host {
    pub address: Ipv4Addr,
}

fn main() {}
