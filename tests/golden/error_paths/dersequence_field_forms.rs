// derive: DerSequence
struct Forms<'a> {
    #[tag_explicit(0)]
    #[default(1)]
    version: u32,
    #[tag_implicit(1)]
    #[optional]
    issuer_id: Option<BitString<'a>>,
    #[optional]
    extra: Option<u32>,
    name: &'a str,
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
      let (i, version) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("version"))?;
          if header.tag().0 == 0 &&header.class() == tlvkit::Class::ContextSpecific {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 0>) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("version"))?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let version: ::core::option::Option<_> = version;
      let version = version.unwrap_or(1);
      let (i, issuer_id) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("issuer_id"))?;
          if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 1>) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("issuer_id"))?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let (i, extra) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("extra"))?;
      let (i, name) = tlvkit::FromBer::from_ber(i).map_err(tlvkit::derive_support::in_field("name"))?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          version, issuer_id, extra, name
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
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Forms<'a> where 'ber: 'a {
    #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      tlvkit::derive_support::check_sequence(any, <Self as tlvkit::Tagged>::TAG, &[tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0> , {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0>, tlvkit::derive_support::check_tagged_field::<tlvkit::TaggedValue::<BitString<'a> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> , {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1>, tlvkit::derive_support::check_choice_field::<u32>, tlvkit::derive_support::check_field::< &'a str>,])
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Forms<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, version) = {
            if i.is_empty() {
              (i, ::core::option::Option::None)
            } else {
              let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("version"))?;
              if header.tag().0 == 0 &&header.class() == tlvkit::Class::ContextSpecific {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                    tlvkit::Class::CONTEXT_SPECIFIC
                  }, 0>) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("version"))?;
                (i, ::core::option::Option::Some(t.into_inner()))
              } else {
                (i, ::core::option::Option::None)
              }
            }
          };
          let version: ::core::option::Option<_> = version;
          let version = version.unwrap_or(1);
          let (i, issuer_id) = {
            if i.is_empty() {
              (i, ::core::option::Option::None)
            } else {
              let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("issuer_id"))?;
              if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                    tlvkit::Class::CONTEXT_SPECIFIC
                  }, 1>) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("issuer_id"))?;
                (i, ::core::option::Option::Some(t.into_inner()))
              } else {
                (i, ::core::option::Option::None)
              }
            }
          };
          let (i, extra) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("extra"))?;
          let (i, name) = tlvkit::FromDer::from_der(i).map_err(tlvkit::derive_support::in_field("name"))?;
          let _ = i;
          ::core::result::Result::Ok(Self {
              version, issuer_id, extra, name
            })
        }) ();
      match res {
        ::core::result::Result::Ok(value) => ::core::result::Result::Ok((rem, value)), ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => ::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::derive_support::short_content(n).into())), ::core::result::Result::Err(e) => ::core::result::Result::Err(e),
      }
    }
  }
};
