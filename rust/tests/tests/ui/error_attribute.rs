use tlvkit_derive::{BerSequence, DerAlias};

#[derive(BerSequence)]
#[error = "MyError"]
struct NameValue {
    a: u32,
}

#[derive(DerAlias)]
#[error]
struct PathOnly(u32);

fn main() {}
