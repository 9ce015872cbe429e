struct S(u32);
// ---- expected ----
// abort: BER/DER sequence cannot be used on tuple structs
