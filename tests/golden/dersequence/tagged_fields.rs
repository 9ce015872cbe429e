// The constraint check of tagged fields: an optional one is present when
// the next element carries its class and number, and is checked under its
// tag (EXPLICIT: the inner element; IMPLICIT: the element re-tagged).
struct Tagged<'a> {
    #[tag_explicit(0)]
    context_explicit: u32,
    #[tag_implicit(1)]
    #[optional]
    context_implicit: Option<u32>,
    #[tag_explicit(APPLICATION 2)]
    #[optional]
    application_explicit: Option<Any<'a>>,
    #[tag_implicit(APPLICATION 3)]
    application_implicit: bool,
    #[tag_explicit(PRIVATE 4)]
    private_explicit: Vec<u8>,
    #[tag_implicit(PRIVATE 5)]
    #[optional]
    private_implicit: Option<BitString<'a>>,
    #[tag_explicit(UNIVERSAL 16)]
    #[optional]
    universal_explicit: Option<u32>,
    #[tag_implicit(UNIVERSAL 6)]
    universal_implicit: Oid<'a>,
    plain: u32,
    #[optional]
    plain_optional: Option<u32>,
}
// ---- expected ----
const _: () = {
  extern crate tlvkit;
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for Tagged<'a> where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let i = any.data;
      let (i, context_explicit) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 0>) = tlvkit::FromBer::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, context_implicit) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i)?;
          if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 1>) = tlvkit::FromBer::from_ber(i)?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let (i, application_explicit) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i)?;
          if header.tag().0 == 2 &&header.class() == tlvkit::Class::Application {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::APPLICATION
              }, 2>) = tlvkit::FromBer::from_ber(i)?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let (i, application_implicit) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
            tlvkit::Class::APPLICATION
          }, 3>) = tlvkit::FromBer::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, private_explicit) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
            tlvkit::Class::PRIVATE
          }, 4>) = tlvkit::FromBer::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, private_implicit) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i)?;
          if header.tag().0 == 5 &&header.class() == tlvkit::Class::Private {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::PRIVATE
              }, 5>) = tlvkit::FromBer::from_ber(i)?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let (i, universal_explicit) = {
        if i.is_empty() {
          (i, ::core::option::Option::None)
        } else {
          let (_, header): (_, tlvkit::Header) = tlvkit::FromBer::from_ber(i)?;
          if header.tag().0 == 16 &&header.class() == tlvkit::Class::Universal {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::UNIVERSAL
              }, 16>) = tlvkit::FromBer::from_ber(i)?;
            (i, ::core::option::Option::Some(t.into_inner()))
          } else {
            (i, ::core::option::Option::None)
          }
        }
      };
      let (i, universal_implicit) = {
        let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
            tlvkit::Class::UNIVERSAL
          }, 6>) = tlvkit::FromBer::from_ber(i)?;
        (i, t.into_inner())
      };
      let (i, plain) = tlvkit::FromBer::from_ber(i)?;
      let (i, plain_optional) = tlvkit::FromBer::from_ber(i)?;
      let _ = i;
      ::core::result::Result::Ok(Self {
          context_explicit, context_implicit, application_explicit, application_implicit, private_explicit, private_implicit, universal_explicit, universal_implicit, plain, plain_optional
        })
    }
  }
  impl<'ber, 'a> ::core::convert::TryFrom<tlvkit::Any<'ber>> for tlvkit::derive_support::Box<Tagged<'a> > where 'ber: 'a {
    type Error = tlvkit::Error;
    fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {
      ::core::result::Result::map(::core::convert::TryFrom::try_from(any), Self::new)
    }
  }
  impl<'ber, 'a> tlvkit::Tagged for Tagged<'a> {
    const TAG: tlvkit::Tag = tlvkit::Tag::Sequence;
  }
  impl<'ber, 'a> tlvkit::CheckDerConstraints for Tagged<'a> where 'ber: 'a {
    fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {
      let _guard = tlvkit::nesting::enter()?;
      any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?;
      let rem = &any.data;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
        tlvkit::Class::CONTEXT_SPECIFIC
      }, 0> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::CONTEXT_SPECIFIC
          }, 1> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if header.tag().0 == 2 &&header.class() == tlvkit::Class::Application {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <tlvkit::TaggedValue::<Any<'a> , tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::APPLICATION
          }, 2> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <tlvkit::TaggedValue::<bool, tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::APPLICATION
      }, 3> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <tlvkit::TaggedValue::<Vec<u8> , tlvkit::Error, tlvkit::Explicit, {
        tlvkit::Class::PRIVATE
      }, 4> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if header.tag().0 == 5 &&header.class() == tlvkit::Class::Private {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <tlvkit::TaggedValue::<BitString<'a> , tlvkit::Error, tlvkit::Implicit, {
            tlvkit::Class::PRIVATE
          }, 5> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if header.tag().0 == 16 &&header.class() == tlvkit::Class::Universal {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <tlvkit::TaggedValue::<u32, tlvkit::Error, tlvkit::Explicit, {
            tlvkit::Class::UNIVERSAL
          }, 16> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <tlvkit::TaggedValue::<Oid<'a> , tlvkit::Error, tlvkit::Implicit, {
        tlvkit::Class::UNIVERSAL
      }, 6> as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let (rem, any) = tlvkit::Any::from_der(rem)?;
      <u32 as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
      let rem: &[u8] = if rem.is_empty() {
        rem
      } else {
        let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(rem)?;
        if <u32 as tlvkit::Choice>::can_decode(&header) {
          let (rem, any) = tlvkit::Any::from_der(rem)?;
          <u32 as tlvkit::CheckDerConstraints>::check_constraints(&any)?;
          rem
        } else {
          rem
        }
      };
      ::core::result::Result::Ok(())
    }
  }
  impl<'ber, 'a> tlvkit::FromDer<'ber, tlvkit::Error> for Tagged<'a> where 'ber: 'a {
    fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self, tlvkit::Error> {
      let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error> ()?;
      let (rem, any) = tlvkit::Any::from_der(bytes).map_err(tlvkit::nom::Err::convert)?;
      any.header.assert_tag(<Self as tlvkit::Tagged>::TAG).map_err(| e | tlvkit::nom::Err::Error(e.into()))?;
      let res = (|| -> ::core::result::Result<Self, tlvkit::nom::Err<tlvkit::Error>> {
          let i = any.data;
          let (i, context_explicit) = {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::CONTEXT_SPECIFIC
              }, 0>) = tlvkit::FromDer::from_der(i)?;
            (i, t.into_inner())
          };
          let (i, context_implicit) = {
            if i.is_empty() {
              (i, ::core::option::Option::None)
            } else {
              let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(i)?;
              if header.tag().0 == 1 &&header.class() == tlvkit::Class::ContextSpecific {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                    tlvkit::Class::CONTEXT_SPECIFIC
                  }, 1>) = tlvkit::FromDer::from_der(i)?;
                (i, ::core::option::Option::Some(t.into_inner()))
              } else {
                (i, ::core::option::Option::None)
              }
            }
          };
          let (i, application_explicit) = {
            if i.is_empty() {
              (i, ::core::option::Option::None)
            } else {
              let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(i)?;
              if header.tag().0 == 2 &&header.class() == tlvkit::Class::Application {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                    tlvkit::Class::APPLICATION
                  }, 2>) = tlvkit::FromDer::from_der(i)?;
                (i, ::core::option::Option::Some(t.into_inner()))
              } else {
                (i, ::core::option::Option::None)
              }
            }
          };
          let (i, application_implicit) = {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::APPLICATION
              }, 3>) = tlvkit::FromDer::from_der(i)?;
            (i, t.into_inner())
          };
          let (i, private_explicit) = {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                tlvkit::Class::PRIVATE
              }, 4>) = tlvkit::FromDer::from_der(i)?;
            (i, t.into_inner())
          };
          let (i, private_implicit) = {
            if i.is_empty() {
              (i, ::core::option::Option::None)
            } else {
              let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(i)?;
              if header.tag().0 == 5 &&header.class() == tlvkit::Class::Private {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                    tlvkit::Class::PRIVATE
                  }, 5>) = tlvkit::FromDer::from_der(i)?;
                (i, ::core::option::Option::Some(t.into_inner()))
              } else {
                (i, ::core::option::Option::None)
              }
            }
          };
          let (i, universal_explicit) = {
            if i.is_empty() {
              (i, ::core::option::Option::None)
            } else {
              let (_, header): (_, tlvkit::Header) = tlvkit::FromDer::from_der(i)?;
              if header.tag().0 == 16 &&header.class() == tlvkit::Class::Universal {
                let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Explicit, {
                    tlvkit::Class::UNIVERSAL
                  }, 16>) = tlvkit::FromDer::from_der(i)?;
                (i, ::core::option::Option::Some(t.into_inner()))
              } else {
                (i, ::core::option::Option::None)
              }
            }
          };
          let (i, universal_implicit) = {
            let (i, t): (_, tlvkit::TaggedValue::<_, _, tlvkit::Implicit, {
                tlvkit::Class::UNIVERSAL
              }, 6>) = tlvkit::FromDer::from_der(i)?;
            (i, t.into_inner())
          };
          let (i, plain) = tlvkit::FromDer::from_der(i)?;
          let (i, plain_optional) = tlvkit::FromDer::from_der(i)?;
          let _ = i;
          ::core::result::Result::Ok(Self {
              context_explicit, context_implicit, application_explicit, application_implicit, private_explicit, private_implicit, universal_explicit, universal_implicit, plain, plain_optional
            })
        }) ();
      match res {
        ::core::result::Result::Ok(value) => ::core::result::Result::Ok((rem, value)), ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => ::core::result::Result::Err(tlvkit::nom::Err::Error(tlvkit::derive_support::short_content(n).into())), ::core::result::Result::Err(e) => ::core::result::Result::Err(e),
      }
    }
  }
};
