// #[crate_path] takes one path.
use tlvkit_derive::{DerSequence, ToStatic};

#[derive(DerSequence)]
#[crate_path("tlvkit")]
struct AString {
    a: u32,
}

#[derive(ToStatic)]
#[crate_path(tlvkit::)]
struct TrailingColons {
    a: u32,
}

#[derive(DerSequence)]
#[crate_path(tlvkit)]
#[crate_path(tlvkit)]
struct Twice {
    a: u32,
}

fn main() {}
