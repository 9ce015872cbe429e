enum E {
    A(u32),
    B,
}
// ---- expected ----
// abort: Choice: alternative `B` must be a tuple variant with exactly one field
