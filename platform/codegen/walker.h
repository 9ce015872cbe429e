// The structure view: a derive input's variants and their field bindings,
// with, for each field, which of the item's type parameters its type
// mentions (what bound adding needs) and the pattern and construction forms
// the ToStatic derive writes.
#pragma once

#include <optional>
#include <vector>

#include "platform/parse/syntax.h"
#include "platform/lex/tokens.h"

namespace tlv {

struct Binding {
  const Field* field = nullptr;
  std::uint32_t index = 0;  // position within its variant
  // Indices into the item's generics.params of the type parameters the
  // field's type mentions, in parameter-list order.
  std::vector<std::uint32_t> mentioned_type_params;
  // The field's type mentions at least one generic parameter of any kind
  // (a macro in the type counts as mentioning all of them).
  bool mentions_generics = false;
};

struct VariantInfo {
  const Variant* variant = nullptr;  // nullptr for a struct
  FieldsKind kind = FieldsKind::Unit;
  std::vector<Binding> bindings;
};

// How the impl wrapper adds trait bounds; this system always uses Default
// (field types that mention a type parameter, and each such parameter).
enum class AddBounds : std::uint8_t { Default };

struct Structure {
  const DeriveInput* input = nullptr;
  std::vector<VariantInfo> variants;
  AddBounds add_bounds = AddBounds::Default;
};

// Fails for a union with "unexpected unsupported untagged union", located
// at the item.
struct StructureResult {
  std::optional<Structure> structure;
  std::optional<Diagnostic> error;
};
StructureResult build_structure(const DeriveInput& input);

// Whether a type mentions the type parameter `param`, by the rules of bound
// adding: any identifier or lifetime name in the type equal to the
// parameter's name; a macro invocation mentions everything.
bool type_has_macro(const TokenStream& tokens, const Type& ty);

// "{path} { f: ref __binding_0, }", "{path}(ref __binding_0,)" or "{path}",
// where {path} is the struct's identifier or "{name}::{variant}".
void emit_pattern(TokenStream& out, const Structure& s, const VariantInfo& v);

// "{path} { f: VALUE, }" / "{path}(VALUE,)" / "{path}", VALUE appended by
// `value(out, binding)` for each binding in order.
// A plain function, not std::function: <functional> would come with this
// header into most of the engine's units.
void emit_construct(TokenStream& out, const Structure& s,
                    const VariantInfo& v,
                    void (*value)(TokenStream&, const Binding&));

// The variant path alone ({name} or {name}::{variant}).
void emit_variant_path(TokenStream& out, const Structure& s,
                       const VariantInfo& v);

// Appends "__binding_{index}" with the field's span.
void emit_binding_name(TokenStream& out, const Structure& s, const Binding& b);

}  // namespace tlv
