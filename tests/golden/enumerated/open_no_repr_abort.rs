enum E {
    A = 1,
    Other(i32),
}
// ---- expected ----
// abort: Enumerated: the enum needs #[repr(...)] of an integer type: Rust allows discriminants beside the tuple variant `Other` only then
