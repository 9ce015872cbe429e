struct S {
    a: u32,
}
// ---- expected ----
// abort: Enumerated must be used on enums
