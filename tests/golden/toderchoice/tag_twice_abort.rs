enum E {
    #[tag_explicit(1)]
    #[tag_implicit(2)]
    A(u32),
}
// ---- expected ----
// abort: tag cannot be set twice!
