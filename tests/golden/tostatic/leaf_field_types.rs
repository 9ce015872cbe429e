// Fields of Rust's own types without an owned copy are reported at the
// field: the impl assumes each is its own copy, `_field_types` states it.
// A type of the user's own is only checked, with its lifetimes 'static.
enum E<'a> {
    A(u32, f64),
    B { name: &'a str, addr: std::net::Ipv4Addr },
    C(Other<'a>),
}
// ---- expected ----
const _: () = {
  fn _field_types() where f64: tlvkit::ToStatic, std::net::Ipv4Addr: tlvkit::ToStatic, Other<'static> : tlvkit::ToStatic, { }
  impl<'a> tlvkit::ToStatic for E<'a> where for<'__x> f64: tlvkit::ToStatic<Owned = f64> , for<'__x> std::net::Ipv4Addr: tlvkit::ToStatic<Owned = std::net::Ipv4Addr> {
    type Owned = E<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        E::A(ref __binding_0, ref __binding_1,) => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          E::A(_0, _1,)
        }
        E::B {
          name: ref __binding_0, addr: ref __binding_1,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          E::B {
            name: _0, addr: _1,
          }
        }
        E::C(ref __binding_0,) => {
          let _0 = __binding_0.to_static();
          E::C(_0,)
        }
      }
    }
  }
};
