// derive: BerSequence
// Every field form: plain, optional, defaulted, and tagged in all four
// classes, explicit and implicit, with the smallest and largest numbers.
struct Forms<'a> {
    plain: u32,
    #[optional]
    opt: Option<u32>,
    #[default(7)]
    dflt: u32,
    #[tag_explicit(0)]
    ctx0: u32,
    #[tag_implicit(APPLICATION 65535)]
    app: u32,
    #[tag_explicit(universal 16)]
    #[optional]
    uni_opt: Option<Any<'a>>,
    #[tag_implicit(PRIVATE 3)]
    #[default(Vec::new())]
    priv_dflt: Vec<u8>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Forms<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, plain) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("plain"))?;
      let (i, opt) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("opt"))?;
      let (i, dflt) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("dflt"))?;
      let dflt: ::core::option::Option<_> = dflt;
      let dflt = dflt.unwrap_or(7);
      let (i, ctx0) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0>) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("ctx0"))?;
        (i, t.into_inner())
      };
      let (i, app) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 65535>) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("app"))?;
        (i, t.into_inner())
      };
      let (i, uni_opt) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("uni_opt"))?;
          if header.tag().0 == 16 &&header.class() == tlvkit::Class::Universal {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::UNIVERSAL
              }, 16>) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("uni_opt"))?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let (i, priv_dflt) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("priv_dflt"))?;
          if header.tag().0 == 3 &&header.class() == tlvkit::Class::Private {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::PRIVATE
              }, 3>) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("priv_dflt"))?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let priv_dflt: ::core::option::Option<_> = priv_dflt;
      let priv_dflt = priv_dflt.unwrap_or(Vec::new());
      let _ = i;
      ::core::result::Result::Ok(Self {
          plain, opt, dflt, ctx0, app, uni_opt, priv_dflt
        })
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Forms<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      tlvkit::derive_support::try_from_boxed(any)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Forms<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
};
