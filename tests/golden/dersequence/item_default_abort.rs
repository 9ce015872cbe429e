#[default(3)]
struct S {
    a: u32,
}
// ---- expected ----
// abort: `#[default]` belongs on a field, not on the item
