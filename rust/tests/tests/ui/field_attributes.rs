use tlvkit_derive::{BerSequence, DerSequence, ToDerSequence};

#[derive(BerSequence)]
struct TagTwice {
    #[tag_explicit(1)]
    #[tag_implicit(2)]
    a: u32,
}

#[derive(DerSequence)]
struct MapErrNotAnExpression {
    #[map_err(=>)]
    a: u32,
}

#[derive(DerSequence)]
struct MapErrWithoutParentheses {
    #[map_err = "Into::into"]
    a: u32,
}

#[derive(BerSequence)]
struct DefaultTwoExpressions {
    #[default(1, 2)]
    a: u32,
}

#[derive(BerSequence)]
struct DefaultWithoutParentheses {
    #[default]
    a: u32,
}

// A malformed field attribute stops the encoder as it stops the decoders.
#[derive(ToDerSequence, BerSequence)]
struct EncoderChecksAttributes {
    #[tag_explicit(1)]
    #[tag_explicit(1)]
    a: u32,
}

fn main() {}
