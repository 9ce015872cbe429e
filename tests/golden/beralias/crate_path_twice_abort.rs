#[crate_path(asn1rt)]
#[crate_path(asn1rt)]
struct S(u32);
// ---- expected ----
// abort: crate_path cannot be set twice
