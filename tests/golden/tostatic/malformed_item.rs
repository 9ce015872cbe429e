struct S {
    a: ,
}
// ---- expected ----
::core::compile_error! {
  "expected type"
}
// error-at: 2:8
