enum E {
    A(u32, bool),
}
// ---- expected ----
// abort: Choice: alternative `A` must be a tuple variant with exactly one field
