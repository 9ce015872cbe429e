#[tag_implicit(APPLICATION 0)]
#[tag_explicit(1)]
struct S {
    a: u32,
}
// ---- expected ----
// abort: tag cannot be set twice!
