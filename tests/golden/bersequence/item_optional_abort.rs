// Field attributes on the item are refused, not ignored.
#[optional]
struct S {
    a: u32,
}
// ---- expected ----
// abort: `#[optional]` belongs on a field, not on the item
