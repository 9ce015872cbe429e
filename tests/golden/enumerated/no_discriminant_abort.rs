enum E {
    A = 1,
    B,
}
// ---- expected ----
// abort: Enumerated: variant `B` needs an explicit discriminant
