// rustc's own errors in the generated code stand under the user's tokens.
use tlvkit_derive::BerSequence;

#[derive(BerSequence)]
struct DefaultOfAnotherType {
    #[default("none")]
    a: u32,
}

#[derive(BerSequence)]
#[error(NoSuchError)]
struct UnknownErrorType {
    a: u32,
}

fn main() {}
