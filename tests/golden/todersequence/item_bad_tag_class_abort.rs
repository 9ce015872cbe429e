#[tag_implicit(CONTEXT 0)]
struct S {
    a: u32,
}
// ---- expected ----
// abort: called `Result::unwrap()` on an `Err` value: Error("Invalid tag class")
