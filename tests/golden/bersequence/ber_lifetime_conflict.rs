// The item's own 'ber clashes with the one every decoding impl declares.
struct S<'ber> {
    a: Any<'ber>,
}
// ---- expected ----
::core::compile_error! {
  "Attempted to merge conflicting generic parameters: 'ber and 'ber"
}
// error-at: 2:10
