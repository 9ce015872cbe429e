use tlvkit_derive::{BerChoice, DerChoice, Enumerated, ToDerChoice};

#[derive(DerChoice)]
#[tag_implicit(APPLICATION 1)]
enum ImplicitOnChoice {
    A(u32),
}

#[derive(BerChoice)]
#[optional]
enum OptionalOnChoice {
    A(u32),
}

#[derive(ToDerChoice)]
enum DefaultOnAlternative {
    #[default(1)]
    A(u32),
}

#[derive(Enumerated)]
#[repr(u8)]
enum TwoOpen {
    A = 1,
    Rest(u8),
    More(u8),
}

#[derive(Enumerated)]
#[repr(u8)]
enum OpenTwoFields {
    A = 1,
    Rest(u8, u8),
}

#[derive(Enumerated)]
enum OpenWithoutRepr {
    A = 1,
    Rest(u8),
}

fn main() {}
