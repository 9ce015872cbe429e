//! Without the `error-paths` feature a located error has its offset and
//! no path. Runs as `cargo test -p tlvkit`, apart from the workspace,
//! whose end-to-end tests turn the feature on.
#![cfg(not(feature = "error-paths"))]

use tlvkit::{from_der_located, Error};
use tlvkit_derive::DerSequence;

#[derive(DerSequence, Debug)]
#[allow(dead_code)] // read through Debug only
struct Entry {
    id: u32,
    flag: bool,
}

#[derive(DerSequence, Debug)]
#[allow(dead_code)]
struct List {
    entries: Vec<Entry>,
}

#[test]
fn a_located_error_has_no_path() {
    // The second entry's flag is an INTEGER: the element at byte 17.
    let der = [
        0x30, 0x12, 0x30, 0x10, 0x30, 0x06, 0x02, 0x01, 0x01, 0x01, 0x01, 0xff, 0x30, 0x06, 0x02, 0x01, 0x02, 0x02,
        0x01, 0x00,
    ];
    let err = from_der_located::<List>(&der).unwrap_err();
    assert!(matches!(err.error(), Error::UnexpectedTag { .. }), "{err}");
    assert_eq!(err.offset(), 17);
    assert_eq!(err.path(), "");
    assert!(err.to_string().starts_with("at byte 17: "), "{err}");
}
