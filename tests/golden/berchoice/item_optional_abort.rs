#[optional]
enum E {
    A(u32),
}
// ---- expected ----
// abort: `#[optional]` belongs on a field, not on the item
