use tlvkit_derive::{BerSequence, DerAlias, ToDerSequence};

#[derive(BerSequence)]
enum A {
    X,
}

#[derive(DerAlias)]
enum B {
    Y(u32),
}

#[derive(ToDerSequence)]
enum C {}

fn main() {}
