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
      let (i, plain) = <u32 as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, opt) = <Option<u32> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let (i, dflt) = < ::core::option::Option<u32> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
      let dflt = dflt.unwrap_or(7);
      let (i, ctx0) = {
        let (i, t) = <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
          tlvkit::Class::CONTEXT_SPECIFIC
        }, 0> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, app) = {
        let (i, t) = <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
          tlvkit::Class::APPLICATION
        }, 65535> as tlvkit::FromBer<'ber, tlvkit::Error>>::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, uni_opt) = tlvkit::derive_support::ber_tagged_field::<Any<'_> , tlvkit::Explicit, {
        tlvkit::Class::UNIVERSAL
      }, 16> (i)?;
      let (i, priv_dflt) = tlvkit::derive_support::ber_tagged_field::<Vec<u8> , tlvkit::Implicit, {
        tlvkit::Class::PRIVATE
      }, 3> (i)?;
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
