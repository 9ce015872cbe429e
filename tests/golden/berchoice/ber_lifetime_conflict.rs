enum E<'ber> {
    A(&'ber [u8]),
}
// ---- expected ----
::core::compile_error! {
  "Attempted to merge conflicting generic parameters: 'ber and 'ber"
}
// error-at: 1:8
