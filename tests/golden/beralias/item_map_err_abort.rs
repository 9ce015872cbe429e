#[map_err(nothing)]
struct S(u32);
// ---- expected ----
// abort: `#[map_err]` belongs on a field, not on the item
