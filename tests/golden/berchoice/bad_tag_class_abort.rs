enum E {
    #[tag_explicit(CONTEXT_SPECIFIC 1)]
    A(u32),
}
// ---- expected ----
// abort: called `Result::unwrap()` on an `Err` value: Error("Invalid tag class")
