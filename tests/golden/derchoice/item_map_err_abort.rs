#[map_err(MyError::from)]
enum E {
    A(u32),
}
// ---- expected ----
// abort: `#[map_err]` belongs on a field, not on the item
