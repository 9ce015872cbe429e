#include "src/sequence.h"

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/impl_wrapper.h"
#include "src/lib.h"

namespace tlv {

namespace {

void push_extern_crate(TokenStream& out) {
  out.push_ident("extern");
  out.push_ident("crate");
  out.push_ident("tlvkit");
  out.push_punct(';', Spacing::Alone);
}

}  // namespace

TokenStream derive_ber_container(Structure s, ContainerType type) {
  const DeriveInput& input = *s.input;
  check_struct(input);
  Container c = from_datastruct(input, type);
  bool debug = debug_flag(input);
  TokenStream tryfrom = c.gen_tryfrom();
  TokenStream tagged = c.gen_tagged();
  TokenStream requests;
  push_extern_crate(requests);
  requests.append(tryfrom);
  requests.append(tagged);
  mark_generated_locals(requests);
  TokenStream out = render_impls(s, requests);
  if (debug) debug_print(out, "");
  return out;
}

TokenStream derive_der_container(Structure s, ContainerType type) {
  const DeriveInput& input = *s.input;
  check_struct(input);
  Container c = from_datastruct(input, type);
  bool debug = debug_flag(input);
  TokenStream tryfrom = c.gen_tryfrom();
  TokenStream tagged = c.gen_tagged();
  TokenStream check = c.gen_checkconstraints();
  TokenStream fromder = c.gen_fromder();
  TokenStream requests;
  push_extern_crate(requests);
  requests.append(tryfrom);
  requests.append(tagged);
  requests.append(check);
  requests.append(fromder);
  mark_generated_locals(requests);
  TokenStream out = render_impls(s, requests);
  if (debug) debug_print(out, "");
  return out;
}

TokenStream derive_ber_sequence(Structure s) {
  return derive_ber_container(std::move(s), ContainerType::Sequence);
}

TokenStream derive_der_sequence(Structure s) {
  return derive_der_container(std::move(s), ContainerType::Sequence);
}

TokenStream derive_toder_sequence(Structure s) {
  return derive_toder_container(std::move(s), ContainerType::Sequence);
}

TokenStream derive_toder_container(Structure s, ContainerType type) {
  const DeriveInput& input = *s.input;
  check_struct(input);
  Container c = from_datastruct(input, type);
  bool debug = debug_flag(input);

  // Only predicates that do not bound 'ber reach the encoder: it declares
  // no 'ber of its own.
  TokenStream preds;
  for (const TokenStream& p : c.where_predicates) {
    bool on_ber = p.size() >= 1 && p[0].kind == TokenKind::Lifetime &&
                  p.text(0) == "ber";
    if (on_ber) continue;
    if (!preds.empty()) preds.push_punct(',', Spacing::Alone);
    preds.append(p);
  }

  TokenStream len = c.gen_to_der_len();
  TokenStream header = c.gen_write_der_header();
  TokenStream content = c.gen_write_der_content();
  static const Template request = Template::compile(
      "extern crate tlvkit; "
      "#[cfg(feature = \"std\")]"
      "gen impl tlvkit::ToDer for @Self where #preds {"
      "  #to_der_len #write_der_header #write_der_content"
      "}");
  TokenStream requests = request.expand({{"preds", preds},
                                         {"to_der_len", len},
                                         {"write_der_header", header},
                                         {"write_der_content", content}});
  mark_generated_locals(requests);
  TokenStream out = render_impls(s, requests);
  if (debug) debug_print(out, "");
  return out;
}

}  // namespace tlv
