#[repr(i64)]
enum E {
    A = 1,
    Other(i64),
    More(i64),
}
// ---- expected ----
// abort: Enumerated: variant `More` takes the values not listed, as `Other` does already: only one variant may
