enum E {
    A = 1,
    B(u32) = 2,
}
// ---- expected ----
// abort: Enumerated: variant `B` must not have fields
