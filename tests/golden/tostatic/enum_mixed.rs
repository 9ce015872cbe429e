// One arm per variant; binding numbers restart in each arm.
pub enum Choice<'a> {
    X(Any<'a>),
    Y,
    Z { first: u8, second: Any<'a> },
    W(u8, u16,),
}
// ---- expected ----
const _: () = {
  impl<'a> tlvkit::ToStatic for Choice<'a> {
    type Owned = Choice<'static> ;
    fn to_static(&self) -> Self::Owned {
      let _guard = tlvkit::nesting::enter_or_panic();
      match *self {
        Choice::X(ref __binding_0,) => {
          let _0 = __binding_0.to_static();
          Choice::X(_0,)
        }
        Choice::Y => {
          Choice::Y
        }
        Choice::Z {
          first: ref __binding_0, second: ref __binding_1,
        } => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          Choice::Z {
            first: _0, second: _1,
          }
        }
        Choice::W(ref __binding_0, ref __binding_1,) => {
          let _0 = __binding_0.to_static();
          let _1 = __binding_1.to_static();
          Choice::W(_0, _1,)
        }
      }
    }
  }
};
