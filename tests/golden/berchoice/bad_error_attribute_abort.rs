#[error = MyError]
enum E {
    A(u32),
}
// ---- expected ----
// abort: Invalid error attribute format: Error("Invalid error attribute format")
