use tlvkit_derive::BerSequence;

#[derive(BerSequence)]
struct UnknownClass {
    #[tag_explicit(CONTEXT_SPECIFIC 1)]
    a: u32,
}

#[derive(BerSequence)]
struct MissingNumber {
    #[tag_explicit(APPLICATION)]
    a: u32,
}

#[derive(BerSequence)]
struct CommaBeforeNumber {
    #[tag_explicit(APPLICATION, 1)]
    a: u32,
}

#[derive(BerSequence)]
struct TokenAfterNumber {
    #[tag_implicit(1 2)]
    a: u32,
}

#[derive(BerSequence)]
struct NumberTooLarge {
    #[tag_implicit(65536)]
    a: u32,
}

#[derive(BerSequence)]
struct NegativeNumber {
    #[tag_implicit(-1)]
    a: u32,
}

#[derive(BerSequence)]
struct NotAnInteger {
    #[tag_implicit("1")]
    a: u32,
}

#[derive(BerSequence)]
struct NoArguments {
    #[tag_explicit]
    a: u32,
}

// Only the first bad tag is reported.
#[derive(BerSequence)]
struct FirstBadTagWins {
    #[tag_explicit(private 0x10)]
    ok: u32,
    #[tag_explicit(Universal 65535)]
    also_ok: u32,
    #[tag_explicit(Local 1)]
    first_bad: u32,
    #[tag_explicit()]
    second_bad: u32,
}

fn main() {}
