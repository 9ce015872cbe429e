use tlvkit_derive::{BerAlias, DerSequence};

#[derive(DerSequence)]
struct Borrows<'ber> {
    a: &'ber [u8],
}

#[derive(BerAlias)]
struct Wraps<'a, 'ber: 'a>(std::marker::PhantomData<&'a &'ber ()>);

fn main() {}
