#[error(1 + 2)]
enum E<T> {
    #[tag_implicit(1)]
    A(T),
    B(u32),
}
// ---- expected ----
// abort: Failed to parse gen_impl: Error("expected one of: `,`, `>`")
