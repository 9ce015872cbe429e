enum E {
    #[tag_explicit(0)]
    #[default(5)]
    A(u32),
}
// ---- expected ----
// abort: Choice: `#[default]` cannot be put on alternative `A`: an alternative takes only tag_explicit or tag_implicit
