enum E {
    #[tag_explicit(1)]
    A(u32),
    #[tag_explicit(APPLICATION 1)]
    B(u32),
    #[tag_implicit(1)]
    C(bool),
}
// ---- expected ----
// abort: Choice: alternative `C` has the same tag as `A`
