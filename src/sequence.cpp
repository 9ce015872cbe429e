#include "src/sequence.h"

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/impl_wrapper.h"
#include "src/lib.h"

namespace tlv {

namespace {

// Makes the crate name known inside the generated block. It goes out before the impls; the encoder
// has the same item in its template.
void push_extern_crate(TokenStream& out) {
  out.push_ident("extern");
  out.push_ident("crate");
  out.push_ident("tlvkit");
  out.push_punct(';', Spacing::Alone);
}

// Room for the output of a derive, from the number of fields (a DER
// decoder costs about 400 tokens and 120 to 300 per field over its four
// impls), so it is allocated once: a regrown output copies all of it.
std::size_t output_size(const Container& c, std::size_t fixed,
                        std::size_t per_field) {
  // An estimate in tokens: a DER decoder with 3 fields reserves 512 + 192 * 3 = 1088, and one
  // without fields 512.
  return fixed + per_field * c.fields.size();
}

}  // namespace

TokenStream derive_ber_container(Structure s, ContainerType type) {
  const DeriveInput& input = *s.input;
  check_struct(input);
  Container c = from_datastruct(input, type);
  bool debug = debug_flag(input);
  ImplWriter w(s, output_size(c, 160, 64));
  push_extern_crate(w.out());
  c.field_where = c.field_predicates(FieldUse::BerDecode);
  c.gen_field_check(w.out(), FieldUse::BerDecode, input);
  c.gen_tryfrom(w);
  c.gen_tryfrom_boxed(w);
  c.gen_tagged(w);
  TokenStream out = w.finish(settle_and_mark_locals);
  if (debug) debug_print(out, "");
  return out;
}

TokenStream derive_der_container(Structure s, ContainerType type) {
  const DeriveInput& input = *s.input;
  check_struct(input);
  Container c = from_datastruct(input, type);
  bool debug = debug_flag(input);
  ImplWriter w(s, output_size(c, 512, 192));
  push_extern_crate(w.out());
  c.field_where = c.field_predicates(FieldUse::DerDecode);
  c.gen_field_check(w.out(), FieldUse::DerDecode, input);
  c.gen_tryfrom(w);
  c.gen_tryfrom_boxed(w);
  c.gen_tagged(w);
  c.gen_checkconstraints(w);
  c.gen_fromder(w);
  TokenStream out = w.finish(settle_and_mark_locals);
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
  std::vector<Frag> preds;
  for (const TokenStream& p : c.where_predicates) {
    bool on_ber = p.size() >= 1 && p[0].kind == TokenKind::Lifetime &&
                  p.text(0) == "ber";
    if (!on_ber) preds.emplace_back(p);
  }
  const std::vector<TokenStream> field_preds =
      c.field_predicates(FieldUse::DerEncode);
  preds.insert(preds.end(), field_preds.begin(), field_preds.end());
  auto check = [&](TokenStream& out) {
    c.gen_field_check(out, FieldUse::DerEncode, input);
  };

  auto frame = [&](TokenStream& out) { c.gen_der_frame(out); };
  auto fields = [&](TokenStream& out) { c.gen_der_fields(out); };
  static const Template trait = Template::compile("tlvkit::ToDer");
  static const Template fields_trait =
      Template::compile("tlvkit::derive_support::DerFields");
  // The fields are listed once, generic over the pass; the runtime's macro
  // writes the six ToDer methods through it, around the frame (the
  // headers) when the type has one.
  static const Template request = Template::compile(
      "extern crate tlvkit; "
      "#check "
      "#[cfg(feature = \"std\")]"
      "#fields_header {"
      "  fn der_fields<__P: tlvkit::derive_support::Pass>(&self, pass: &mut "
      "__P) -> ::core::result::Result<usize, __P::Error> { #fields }"
      "}"
      "#[cfg(feature = \"std\")]"
      "#impl_header { tlvkit::__to_der_by_fields!(#frame); }");
  ImplWriter w(s, output_size(c, 96, 24));
  auto impl_header = [&](const Template& t, TokenStream&) {
    ImplHeader h;
    h.trait = t.tokens;
    h.bound = trait.tokens;
    h.predicates = preds;
    w.header(h);
  };
  auto fields_header = [&](TokenStream& out) { impl_header(fields_trait, out); };
  auto toder_header = [&](TokenStream& out) { impl_header(trait, out); };
  request.expand_into(w.out(), {{"check", emit_with(check)},
                                {"fields_header", emit_with(fields_header)},
                                {"frame", emit_with(frame)},
                                {"fields", emit_with(fields)},
                                {"impl_header", emit_with(toder_header)}});
  TokenStream out = w.finish(settle_and_mark_locals);
  if (debug) debug_print(out, "");
  return out;
}

}  // namespace tlv
