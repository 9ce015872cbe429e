struct S {
    a: u32,
}
// ---- expected ----
// abort: BER/DER choice must be used on enums
