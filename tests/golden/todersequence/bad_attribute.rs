struct S {
    #[tag_explicit(1)]
    #[tag_implicit(1)]
    a: u32,
}
// ---- expected ----
// abort: tag cannot be set twice!
