#[tag_implicit(APPLICATION 1)]
enum E {
    A(u32),
}
// ---- expected ----
// abort: Choice: an IMPLICIT tag cannot be put on a CHOICE (X.680 31.2.7): use tag_explicit
