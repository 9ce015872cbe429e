/*
 * Renders the ToStatic impl of a struct or enum as a match with one arm per variant, each arm
 * converting the fields and rebuilding the value. derive_tostatic sets up the ImplWriter, has
 * write_tostatic fill it, then finishes the block and prints it if asked. write_tostatic first
 * writes the field checks and collects the predicates, then expands the impl template, whose
 * header and arms come from callbacks. Checks and impl share the writer's one output stream, so
 * their order in the code is their order in the result.
 */
#include "src/tostatic.h"

#include <string>
#include <vector>

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/impl_wrapper.h"
#include "src/lib.h"

namespace tlv {
namespace {

// "<'static, <T as tlvkit::ToStatic>::Owned, N>": every lifetime 'static,
// every type parameter its own owned copy, const parameters as they are;
// lifetimes first, as the impl's type arguments have them.
TokenStream static_args(const DeriveInput& in) {
  static const Template kOwned =
      Template::compile("<#param as tlvkit::ToStatic>::Owned");
  TokenStream out;
  // Chooses the separator: the first argument is preceded by `<`, later ones by a comma.
  bool first = true;
  auto separate = [&] {
    out.push_punct(first ? '<' : ',', Spacing::Alone);
    first = false;
  };
  for (const GenericParam& p : in.generics.params) {
    if (p.kind != GenericParamKind::Lifetime) continue;
    separate();
    out.push_lifetime("static");
  }
  for (const GenericParam& p : in.generics.params) {
    if (p.kind == GenericParamKind::Lifetime) continue;
    separate();
    if (p.kind == GenericParamKind::Type)
      kOwned.expand_into(out, {{"param", Frag::token(*in.tokens, p.name)}});
    else
      out.append(*in.tokens, p.name, p.name + 1);
  }
  // Without generic parameters nothing was opened, so the result stays empty and the type is
  // written as its bare name.
  if (!first) out.push_punct('>', Spacing::Alone);
  return out;
}

// The field with index 2 becomes `_2`. The let lines and the constructor both take their names
// from here, which keeps them in agreement.
void push_temp_name(TokenStream& out, const Binding& b) {
  push_ident_at(out, "_" + std::to_string(b.index));
}

void append_arm(TokenStream& arms, const Structure& s, const VariantInfo& v) {
  static const Template kArm = Template::compile(
      "#pattern => {"
      "    #(let #temp = #binding.to_static();)*"
      "    #construct"
      "}");
  TokenStream pattern;
  emit_pattern(pattern, s, v);
  TokenStream construct;
  emit_construct(construct, s, v, push_temp_name);

  TokenStream names;  // temp and binding name per field, interleaved
  std::vector<Frag> temps;
  std::vector<Frag> bindings;
  for (const Binding& b : v.bindings) {
    push_temp_name(names, b);
    emit_binding_name(names, s, b);
  }
  // Relies on both name functions pushing exactly one token per field. With two fields, names
  // holds four tokens: 0 and 2 are the temporaries, 1 and 3 the bindings.
  for (std::uint32_t i = 0; i < names.size(); i += 2) {
    temps.push_back(Frag::token(names, i));
    bindings.push_back(Frag::token(names, i + 1));
  }
  kArm.expand_into(arms, {{"pattern", pattern},
                          {"temp", temps},
                          {"binding", bindings},
                          {"construct", construct}});
}

}  // namespace

void write_tostatic(ImplWriter& w, const Structure& s, bool may_recurse) {
  static const Template kTrait = Template::compile("tlvkit::ToStatic");
  static const Template kImpl = Template::compile(
      "#header {"
      "    type Owned = #name #static_args;"
      "    fn to_static(&self) -> Self::Owned {"
      "        #guard match *self { #arms }"
      "    }"
      "}");
  const DeriveInput& in = *s.input;
  // Fields of Rust's own types without a copy are reported at the field
  // (see FieldUse).
  std::vector<TokenStream> preds;
  // Carried through the checks of all fields of all variants and into close_element_check, so it
  // must not be reset per variant.
  bool open = false;
  for (const VariantInfo& v : s.variants) {
    for (const Binding& b : v.bindings) {
      BoundedElement e;
      e.ts = in.tokens;
      e.ty = b.field->ty.range;
      e.leaf = is_leaf_type(*e.ts, e.ty);
      if (e.leaf) append_element_bound(preds, e, FieldUse::OwnedCopy);
      // Leaf types get both a predicate and a check; other types that is_checked_type accepts get
      // the check alone.
      if (e.leaf || is_checked_type(*e.ts, e.ty, in))
        append_element_check(w.out(), open, e, FieldUse::OwnedCopy);
    }
  }
  close_element_check(w.out(), open);
  const std::vector<Frag> pred_frags(preds.begin(), preds.end());
  // Ignores the stream it is given and writes through w. That puts the header in the right place
  // only because kImpl expands into w.out().
  auto header = [&](TokenStream&) {
    ImplHeader h;
    h.trait = kTrait.tokens;
    h.predicates = pred_frags;
    w.header(h);
  };
  auto arms = [&](TokenStream& out) {
    for (const VariantInfo& v : s.variants) append_arm(out, s, v);
  };
  const TokenStream args = static_args(in);
  // Only a value with fields can hold another: unit structs and fieldless
  // enums copy without a guard.
  static const Template kGuard =
      Template::compile("let _guard = tlvkit::nesting::enter_or_panic();");
  bool has_fields = false;
  for (const VariantInfo& v : s.variants)
    if (!v.bindings.empty()) has_fields = true;
  // The guard stands before the match, so in an enum with `A(u8)` and `B` it is taken for `B` too.
  // An empty stream leaves its place in the template blank.
  const TokenStream guard =
      may_recurse && has_fields ? kGuard.expand({}) : TokenStream{};
  kImpl.expand_into(w.out(), {{"header", emit_with(header)},
                              {"name", Frag::token(*in.tokens, in.ident)},
                              {"static_args", args},
                              {"guard", guard},
                              {"arms", emit_with(arms)}});
}

TokenStream derive_tostatic(Structure s) {
  const bool debug = debug_flag(*s.input);
  // Size estimate for the output, growing with the variants: three of them give 64 + 24 * 3 = 136.
  ImplWriter w(s, 64 + 24 * s.variants.size());
  write_tostatic(w, s);
  TokenStream rendered = w.finish();
  if (debug) debug_print(rendered, "TS: ");
  return rendered;
}

}  // namespace tlv
