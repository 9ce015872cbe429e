enum E<'a> {
    A(u32),
    Other(Any<'a>),
    B(bool),
}
// ---- expected ----
// abort: Choice: untagged Any alternative `Other` must be the last one
