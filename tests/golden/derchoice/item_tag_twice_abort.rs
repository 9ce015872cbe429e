#[tag_explicit(1)]
#[tag_explicit(2)]
enum E {
    A(u32),
}
// ---- expected ----
// abort: tag cannot be set twice!
