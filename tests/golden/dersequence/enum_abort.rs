enum E {
    A(u32),
}
// ---- expected ----
// abort: Unsupported type, cannot derive
