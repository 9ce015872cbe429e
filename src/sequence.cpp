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

// Room for the requests of a derive, guessed from the number of fields (a
// DER field costs about 120 tokens over its four impls), so they grow once
// or never.
void reserve_requests(TokenStream& requests, const Container& c,
                      std::size_t per_field) {
  const std::size_t n = 64 + per_field * (c.fields.size() + 1);
  requests.tokens.reserve(n);
  requests.pool.reserve(4 * n);
}

}  // namespace

TokenStream derive_ber_container(Structure s, ContainerType type) {
  const DeriveInput& input = *s.input;
  check_struct(input);
  Container c = from_datastruct(input, type);
  bool debug = debug_flag(input);
  TokenStream requests;
  reserve_requests(requests, c, 48);
  push_extern_crate(requests);
  c.gen_tryfrom(requests);
  c.gen_tagged(requests);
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
  TokenStream requests;
  reserve_requests(requests, c, 128);
  push_extern_crate(requests);
  c.gen_tryfrom(requests);
  c.gen_tagged(requests);
  c.gen_checkconstraints(requests);
  c.gen_fromder(requests);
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

  auto len = [&](TokenStream& out) { c.gen_to_der_len(out); };
  auto header = [&](TokenStream& out) { c.gen_write_der_header(out); };
  auto content = [&](TokenStream& out) { c.gen_write_der_content(out); };
  static const Template request = Template::compile(
      "extern crate tlvkit; "
      "#[cfg(feature = \"std\")]"
      "gen impl tlvkit::ToDer for @Self where #preds {"
      "  #to_der_len #write_der_header #write_der_content"
      "}");
  TokenStream requests;
  reserve_requests(requests, c, 64);
  request.expand_into(requests, {{"preds", preds},
                                 {"to_der_len", emit_with(len)},
                                 {"write_der_header", emit_with(header)},
                                 {"write_der_content", emit_with(content)}});
  mark_generated_locals(requests);
  TokenStream out = render_impls(s, requests);
  if (debug) debug_print(out, "");
  return out;
}

}  // namespace tlv
