struct S {
    a: u32,
}
// ---- expected ----
// abort: BER/DER alias must be used with tuple strucs
