use tlvkit_derive::{BerSequence, ToStatic};

#[derive(ToStatic)]
union Bits {
    a: u32,
    b: f32,
}

#[derive(BerSequence)]
union Other {
    a: u32,
}

fn main() {}
