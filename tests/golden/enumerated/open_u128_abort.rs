// u128 values past i128 cannot be ENUMERATED values of this runtime.
#[repr(u8)]
enum E {
    A = 1,
    Other(u128),
}
// ---- expected ----
// abort: Enumerated: variant `Other` must be a unit variant with a discriminant, or the one tuple variant without one whose one field is an integer (i8 to i128, u8 to u64, isize, usize) that takes every value not listed
