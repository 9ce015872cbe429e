enum E {
    A = 1,
    B(u32) = 2,
}
// ---- expected ----
// abort: Enumerated: variant `B` must be a unit variant with a discriminant, or the one tuple variant without one whose one field is an integer (i8 to i128, u8 to u64, isize, usize) that takes every value not listed
