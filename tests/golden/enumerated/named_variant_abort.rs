enum E {
    A { a: u32 } = 1,
}
// ---- expected ----
// abort: Enumerated: variant `A` must not have fields
