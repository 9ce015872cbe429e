#include "src/enumerated.h"

#include <string>
#include <vector>

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/impl_wrapper.h"
#include "src/lib.h"
#include "src/messages.h"
#include "src/tostatic.h"

namespace tlv {

namespace {

std::string enumerated_message(std::string_view before, std::string_view name,
                  std::string_view after) {
  std::string m(before);
  m += name;
  m += after;
  return m;
}

}  // namespace

// The value travels as an INTEGER under the implicit tag UNIVERSAL 10: the
// runtime's integer rules (BER leniency, DER minimality, the encoder) are
// those of ENUMERATED, and i128 holds every discriminant a fieldless enum
// can have.
TokenStream derive_enumerated(Structure s) {
  const DeriveInput& input = *s.input;
  const TokenStream& tokens = *input.tokens;
  if (input.data != DataKind::Enum)
    abort_expansion(std::string(msg::kEnumeratedNotEnum));
  std::vector<Frag> variants;
  variants.reserve(input.variants.size());
  for (const Variant& v : input.variants) {
    std::string_view name = tokens.text(v.ident);
    if (v.fields.kind != FieldsKind::Unit)
      abort_expansion(enumerated_message(msg::kEnumeratedFields[0], name,
                            msg::kEnumeratedFields[1]));
    if (v.discriminant.empty())
      abort_expansion(enumerated_message(msg::kEnumeratedNoDiscriminant[0], name,
                            msg::kEnumeratedNoDiscriminant[1]));
    variants.push_back(Frag::token(tokens, v.ident));
  }
  const bool debug = debug_flag(input);
  const std::vector<TokenStream> preds = ber_where_predicates(input);
  const std::vector<Frag> pred_frags(preds.begin(), preds.end());

  static const Template kImpls = Template::compile(
      "extern crate tlvkit; "
      "#tryfrom_header {"
      "  type Error = tlvkit::Error; "
      "  fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {"
      "    let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10> = ::core::convert::TryFrom::try_from(any)?; "
      "    let value = t.into_inner(); "
      "    #(if value == (Self::#variant as i128) { return ::core::result::Result::Ok(Self::#variant); })*"
      "    ::core::result::Result::Err(tlvkit::Error::UnknownEnumerated(value))"
      "  }"
      "}"
      "#tagged_header {"
      "  const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated; "
      "}"
      "#check_header {"
      "  fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {"
      "    <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10> as tlvkit::CheckDerConstraints>"
      "::check_constraints(any)"
      "  }"
      "}"
      "#fromder_header {"
      "  fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {"
      "    let (rem, any) = tlvkit::Any::from_der(bytes)?; "
      "    <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)?; "
      "    let value = <Self as ::core::convert::TryFrom<tlvkit::Any<'ber>>>"
      "::try_from(any)?; "
      "    ::core::result::Result::Ok((rem, value))"
      "  }"
      "}"
      "#[cfg(feature = \"std\")]"
      "#toder_header {"
      "  fn to_der_len(&self) -> tlvkit::Result<usize> {"
      "    tlvkit::ToDer::to_der_len(&#tagged::new(#value))"
      "  }"
      "  fn write_der_header(&self, writer: &mut dyn std::io::Write) -> "
      "tlvkit::SerializeResult<usize> {"
      "    tlvkit::ToDer::write_der_header(&#tagged::new(#value), writer)"
      "  }"
      "  fn write_der_content(&self, writer: &mut dyn std::io::Write) -> "
      "tlvkit::SerializeResult<usize> {"
      "    tlvkit::ToDer::write_der_content(&#tagged::new(#value), writer)"
      "  }"
      "}"
      "#tostatic");
  static const Template kTagged = Template::compile(
      "tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10>");
  static const Template kValue = Template::compile(
      "match *self { #(Self::#variant => Self::#variant as i128,)* }");
  static const Template kTryFrom = Template::compile(
      "::core::convert::TryFrom<tlvkit::Any<'ber>>");
  static const Template kTaggedTrait = Template::compile("tlvkit::Tagged");
  static const Template kCheck = Template::compile("tlvkit::CheckDerConstraints");
  static const Template kFromDer = Template::compile("tlvkit::FromDer<'ber>");
  static const Template kToDer = Template::compile("tlvkit::ToDer");
  const TokenStream value = kValue.expand({{"variant", variants}});

  ImplWriter w(s, 400 + 48 * variants.size());
  // The header of one impl, written where the expansion reaches it.
  struct Header {
    ImplWriter& w;
    bool ber;
    const Template& trait;
    std::span<const Frag> predicates;
    void operator()(TokenStream&) const {
      ImplHeader h;
      if (ber) h.extra = &ber_generics();
      h.trait = trait.tokens;
      h.predicates = predicates;
      w.header(h);
    }
  };
  const Header tryfrom{w, true, kTryFrom, pred_frags};
  const Header tagged{w, false, kTaggedTrait, {}};
  const Header check{w, false, kCheck, {}};
  const Header fromder{w, true, kFromDer, pred_frags};
  const Header toder{w, false, kToDer, {}};
  auto tostatic = [&](TokenStream&) { write_tostatic(w, s); };
  kImpls.expand_into(w.out(), {{"tryfrom_header", emit_with(tryfrom)},
                               {"tagged_header", emit_with(tagged)},
                               {"check_header", emit_with(check)},
                               {"fromder_header", emit_with(fromder)},
                               {"toder_header", emit_with(toder)},
                               {"variant", variants},
                               {"tagged", kTagged.tokens},
                               {"value", value},
                               {"tostatic", emit_with(tostatic)}});
  TokenStream out = w.finish();
  if (debug) debug_print(out, "");
  return out;
}

}  // namespace tlv
