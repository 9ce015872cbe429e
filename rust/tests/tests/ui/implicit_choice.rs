// An IMPLICIT tag replaces a type's tag; a CHOICE has none (X.680 31.2.7).
use tlvkit::{GeneralizedTime, UtcTime};
use tlvkit_derive::{DerChoice, DerSequence};

#[derive(DerChoice)]
enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}

#[derive(DerSequence)]
struct Field {
    #[tag_implicit(0)]
    at: Time,
}

#[derive(DerChoice)]
enum Alternative {
    #[tag_implicit(1)]
    At(Time),
    Count(u32),
}

fn main() {}
