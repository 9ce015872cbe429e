// derive: BerSequence
// The first request already clashes: the error alone, no constant block.
struct S<'ber> {
    a: Any<'ber>,
}
// ---- expected ----
::core::compile_error! {
  "Attempted to merge conflicting generic parameters: 'ber and 'ber"
}
// error-at: 3:10
