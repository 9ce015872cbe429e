enum E {
    A { a: u32 },
}
// ---- expected ----
// abort: Choice: alternative `A` must be a tuple variant with exactly one field
