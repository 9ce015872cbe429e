#[default(3)]
enum E {
    A(u32),
}
// ---- expected ----
// abort: `#[default]` belongs on a field, not on the item
