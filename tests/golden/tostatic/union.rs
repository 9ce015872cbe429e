// A union never reaches the derive, and nothing is printed.
#[debug_derive]
union U {
    a: u32,
    b: f32,
}
// ---- expected ----
::core::compile_error! {
  "unexpected unsupported untagged union"
}
// error-at: 2:1
