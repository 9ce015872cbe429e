// A runtime path that names nothing: rustc's own error, once per derive,
// under the path in the attribute.
use tlvkit_derive::{DerChoice, DerSequence};

#[derive(DerSequence)]
#[crate_path(no_such_runtime)]
struct NoSuchCrate {
    a: u32,
}

#[derive(DerChoice)]
#[crate_path(crate::no_such_module)]
enum NoSuchModule {
    A(u32),
}

fn main() {}
