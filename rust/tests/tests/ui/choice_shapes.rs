use tlvkit::{Any, UtcTime};
use tlvkit_derive::{BerChoice, DerChoice, Enumerated, ToDerChoice};

#[derive(BerChoice)]
struct NotAnEnum {
    a: u32,
}

#[derive(DerChoice)]
enum UnitAlternative {
    A(u32),
    B,
}

#[derive(ToDerChoice)]
enum TwoFields {
    A(u32, bool),
}

#[derive(DerChoice)]
enum NamedField {
    A { a: u32 },
}

#[derive(BerChoice)]
enum SameTag {
    #[tag_explicit(1)]
    A(u32),
    #[tag_implicit(1)]
    B(bool),
}

#[derive(DerChoice)]
enum AnyFirst<'a> {
    Other(Any<'a>),
    Time(UtcTime),
}

#[derive(DerChoice)]
enum BadTag {
    #[tag_explicit(CONTEXT_SPECIFIC 1)]
    A(u32),
}

#[derive(Enumerated)]
struct NotAnEnumerated;

#[derive(Enumerated)]
#[repr(u8)]
enum WithFields {
    A = 1,
    B { a: u32 } = 2,
}

#[derive(Enumerated)]
enum NoDiscriminant {
    A = 1,
    B,
}

fn main() {}
