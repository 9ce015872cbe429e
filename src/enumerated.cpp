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
  const TokenStream preds = join_predicates(ber_where_predicates(input));

  static const Template kRequests = Template::compile(
      "extern crate tlvkit; "
      "use tlvkit::Any; "
      "use core::convert::TryFrom; "
      "gen impl<'ber> TryFrom<Any<'ber>> for @Self where #preds {"
      "  type Error = tlvkit::Error; "
      "  fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {"
      "    let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10> = TryFrom::try_from(any)?; "
      "    let value = t.into_inner(); "
      "    #(if value == (Self::#variant as i128) { return Ok(Self::#variant); })*"
      "    Err(tlvkit::Error::UnknownEnumerated(value))"
      "  }"
      "}"
      "gen impl tlvkit::Tagged for @Self {"
      "  const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated; "
      "}"
      "use tlvkit::CheckDerConstraints; "
      "gen impl CheckDerConstraints for @Self {"
      "  fn check_constraints(any: &Any) -> tlvkit::Result<()> {"
      "    <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10> as CheckDerConstraints>"
      "::check_constraints(any)"
      "  }"
      "}"
      "use tlvkit::FromDer; "
      "gen impl<'ber> tlvkit::FromDer<'ber> for @Self where #preds {"
      "  fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {"
      "    let (rem, any) = tlvkit::Any::from_der(bytes)?; "
      "    <Self as CheckDerConstraints>::check_constraints(&any)?; "
      "    let value = <Self as TryFrom<Any<'ber>>>::try_from(any)?; "
      "    Ok((rem, value))"
      "  }"
      "}"
      "#[cfg(feature = \"std\")]"
      "gen impl tlvkit::ToDer for @Self {"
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
      "}");
  static const Template kTagged = Template::compile(
      "tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10>");
  static const Template kValue = Template::compile(
      "match *self { #(Self::#variant => Self::#variant as i128,)* }");
  const TokenStream tagged = kTagged.expand({});
  const TokenStream value = kValue.expand({{"variant", variants}});
  TokenStream requests = kRequests.expand({{"preds", preds},
                                           {"variant", variants},
                                           {"tagged", tagged},
                                           {"value", value}});
  requests.append(tostatic_request(s));
  TokenStream out = render_impls(s, requests);
  if (debug) debug_print(out, "");
  return out;
}

}  // namespace tlv
