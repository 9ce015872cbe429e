/*
 * Turns a parsed derive input into variants with field bindings, and writes token sequences from
 * that view. build_structure indexes the generic parameters once, then runs make_variant on a
 * struct's field list or on each variant, scanning every field's type against that index. The
 * bindings point at fields inside the input, and the emit functions read names and spans through
 * Structure::input, so the input must outlive the structure and its fields must not move. Patterns
 * and constructions share one field layout and differ only in what is appended per field.
 */
#include "platform/codegen/walker.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/codegen/name_table.h"
#include "src/messages.h"

namespace tlv {

namespace {

// The item's generic parameters by name, so a type costs one lookup per
// identifier whatever the number of parameters.
class ParamIndex {
 public:
  explicit ParamIndex(const DeriveInput& input) : ts_(*input.tokens) {
    const auto& params = input.generics.params;
    any_ = !params.empty();
    names_.reserve(params.size());
    entries_.reserve(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const GenericParam& p = params[i];
      const std::uint32_t k = names_.insert(ts_.text(p.name));
      // Indices follow insertion order, so a new name gets exactly entries_.size() and a repeated
      // one finds its old entry. Type parameters T, U, T insert as 0, 1, 0, and entry 0 ends with
      // positions 0 and 2.
      if (k == entries_.size()) entries_.emplace_back();
      Entry& e = entries_[k];
      switch (p.kind) {
        case GenericParamKind::Lifetime: e.lifetime = true; break;
        case GenericParamKind::Const: e.constant = true; break;
        case GenericParamKind::Type:
          e.types.push_back(static_cast<std::uint32_t>(i));
          all_types_.push_back(static_cast<std::uint32_t>(i));
          break;
      }
    }
  }

  void fill(Binding& b) const {
    if (!any_) return;
    const Type& ty = b.field->ty;
    if (type_has_macro(ts_, ty)) {
      // What a macro expands to is unknown: assume it names everything.
      b.mentions_generics = true;
      // Already in order and free of repeats, because the constructor appends rising positions;
      // the sort below can be skipped.
      b.mentioned_type_params = all_types_;
      return;
    }
    std::vector<std::uint32_t>& found = b.mentioned_type_params;
    for (std::uint32_t i = ty.range.begin; i < ty.range.end; ++i) {
      const Token& t = ts_[i];
      if (t.kind != TokenKind::Ident && t.kind != TokenKind::Lifetime) continue;
      const std::uint32_t k = names_.find(ts_.text(t));
      if (k == NameTable::kNone) continue;
      const Entry& e = entries_[k];
      // A lifetime's name counts for a type parameter of that name too.
      found.insert(found.end(), e.types.begin(), e.types.end());
      // A const parameter counts only through an identifier and a lifetime parameter only through
      // a lifetime token. Neither adds an index: with `const N`, the type `[u8; N]` sets the flag
      // and leaves the list empty.
      if (!e.types.empty() ||
          (t.kind == TokenKind::Ident ? e.constant : e.lifetime))
        b.mentions_generics = true;
    }
    // Matches arrive in token order with repeats: for parameters T, U the type `(U, T, U)`
    // collects 1, 0, 1 and ends as 0, 1. unique drops only adjacent equals, so the sort has to
    // come first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }

 private:
  struct Entry {
    std::vector<std::uint32_t> types;  // more than one only in invalid code
    bool lifetime = false;
    bool constant = false;
  };
  const TokenStream& ts_;
  bool any_ = false;
  NameTable names_;              // index into entries_
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> all_types_;
};

VariantInfo make_variant(const Variant* v, const Fields& fields,
                         const ParamIndex& params) {
  VariantInfo info;
  info.variant = v;
  info.kind = fields.kind;
  info.bindings.reserve(fields.fields.size());
  for (std::size_t i = 0; i < fields.fields.size(); ++i) {
    Binding b;
    b.field = &fields.fields[i];
    b.index = static_cast<std::uint32_t>(i);
    params.fill(b);
    info.bindings.push_back(std::move(b));
  }
  return info;
}

// An input identifier, with its span and raw flag.
void copy_ident(TokenStream& out, const TokenStream& ts, std::uint32_t i) {
  const Token& t = ts[i];
  out.push_ident(ts.text(t), t.span, t.is_raw());
}

// "{ f: ENTRY, ... }", "( ENTRY, ... )" or nothing, by field kind.
template <class Entry>
void emit_fields(TokenStream& out, const Structure& s, const VariantInfo& v,
                 const Entry& entry) {
  // Only the unit kind goes without delimiters; a named or tuple variant with no fields still gets
  // an empty pair.
  if (v.kind == FieldsKind::Unit) return;
  const bool named = v.kind == FieldsKind::Named;
  const std::uint32_t open =
      out.open(named ? Delimiter::Brace : Delimiter::Paren);
  for (const Binding& b : v.bindings) {
    if (named && b.field->ident) {
      copy_ident(out, *s.input->tokens, *b.field->ident);
      out.push_punct(':', Spacing::Alone);
    }
    entry(b);
    out.push_punct(',', Spacing::Alone);
  }
  out.close(open);
}

}  // namespace

StructureResult build_structure(const DeriveInput& input) {
  StructureResult result;
  if (input.data == DataKind::Union) {
    // The item's first token: its first attribute, else the visibility,
    // else the keyword.
    const std::uint32_t first = !input.attrs.empty()
                                    ? input.attrs[0].range.begin
                                : !input.vis.empty() ? input.vis.begin
                                                     : input.keyword;
    result.error =
        Diagnostic{(*input.tokens)[first].span, std::string(msg::kUnion),
                   input.tokens->tokens.back().span};
    // structure stays empty here and error stays empty on the path below, so exactly one of the
    // two is set.
    return result;
  }
  const ParamIndex params(input);
  Structure s;
  s.input = &input;
  if (input.data == DataKind::Struct) {
    // A struct becomes a single variant with a null Variant pointer, which makes emit_variant_path
    // stop after the item's name.
    s.variants.push_back(make_variant(nullptr, input.fields, params));
  } else {
    s.variants.reserve(input.variants.size());
    for (const Variant& v : input.variants)
      s.variants.push_back(make_variant(&v, v.fields, params));
  }
  result.structure = std::move(s);
  return result;
}

// The loop bound keeps all three token reads inside the type's range, so a range shorter than
// three tokens gives false.
bool type_has_macro(const TokenStream& tokens, const Type& ty) {
  // `path!` and a group, at any depth: `a::m![..]` ends in the ident `m`.
  for (std::uint32_t i = ty.range.begin; i + 2 < ty.range.end; ++i) {
    if (tokens[i].kind == TokenKind::Ident &&
        tokens[i + 1].kind == TokenKind::Punct && tokens[i + 1].punct == '!' &&
        tokens[i + 2].kind == TokenKind::Open)
      return true;
  }
  return false;
}

void emit_variant_path(TokenStream& out, const Structure& s,
                       const VariantInfo& v) {
  copy_ident(out, *s.input->tokens, s.input->ident);
  if (v.variant == nullptr) return;
  out.push_op("::");
  copy_ident(out, *s.input->tokens, v.variant->ident);
}

void emit_binding_name(TokenStream& out, const Structure& s, const Binding& b) {
  const TokenStream& ts = *s.input->tokens;
  // A field without an identifier takes the span of its type's first token; the call site remains
  // only for one whose type range is empty too.
  SpanId span = kCallSite;
  if (b.field->ident)
    span = ts[*b.field->ident].span;
  else if (!b.field->ty.range.empty())
    span = ts[b.field->ty.range.begin].span;
  out.push_ident("__binding_" + std::to_string(b.index), span);
}

void emit_pattern(TokenStream& out, const Structure& s, const VariantInfo& v) {
  emit_variant_path(out, s, v);
  emit_fields(out, s, v, [&](const Binding& b) {
    out.push_ident("ref");
    emit_binding_name(out, s, b);
  });
}

void emit_construct(TokenStream& out, const Structure& s,
                    const VariantInfo& v,
                    void (*value)(TokenStream&, const Binding&)) {
  emit_variant_path(out, s, v);
  // emit_fields writes the field name, colon and trailing comma around each call, so `value`
  // should append just the field's expression.
  emit_fields(out, s, v, [&](const Binding& b) { value(out, b); });
}

}  // namespace tlv
