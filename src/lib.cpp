#include "src/lib.h"

#include <array>
// <cstdio>, not <iostream>: this file is compiled on every cold build of
// the derive, and <iostream> alone costs it about 0.1 s.
#include <cstdio>
#include <utility>

#include "platform/lex/layout.h"
#include "platform/lex/printer.h"
#include "src/alias.h"
#include "src/choice.h"
#include "src/enumerated.h"
#include "src/impl_wrapper.h"
#include "src/messages.h"
#include "src/sequence.h"
#include "src/set.h"
#include "src/tostatic.h"

namespace tlv {
namespace {

// Every derive also takes #[crate_path(...)] on the item (the runtime under
// another name); the impl wrapper reads it.
constexpr std::array<std::string_view, 8> kDecodingHelpers = {
    "debug_derive", "default", "optional", "tag_explicit",
    "tag_implicit", "error",   "map_err",  "crate_path"};
constexpr std::array<std::string_view, 2> kDebugOnly = {"debug_derive",
                                                        "crate_path"};
// The DER decoders also take #[der_strict] on the item.
constexpr std::array<std::string_view, 9> kDerDecodingHelpers = {
    "debug_derive", "default", "optional",   "tag_explicit", "tag_implicit",
    "error",        "map_err", "der_strict", "crate_path"};
// The encoder writes tags, leaves out absent and default values: it reads
// the field attributes that shape the encoding.
constexpr std::array<std::string_view, 6> kEncodingHelpers = {
    "debug_derive", "default",      "optional",
    "tag_explicit", "tag_implicit", "crate_path"};

constexpr std::array<std::string_view, 4> kToDerAliasHelpers = {
    "debug_derive", "tag_explicit", "tag_implicit", "crate_path"};

// optional, default and map_err are taken only to be refused by name.
constexpr std::array<std::string_view, 8> kChoiceHelpers = {
    "debug_derive", "tag_explicit", "tag_implicit", "error",
    "optional",     "default",      "map_err",      "crate_path"};
constexpr std::array<std::string_view, 9> kDerChoiceHelpers = {
    "debug_derive", "tag_explicit", "tag_implicit", "error",     "optional",
    "default",      "map_err",      "der_strict",   "crate_path"};
constexpr std::array<std::string_view, 7> kToDerChoiceHelpers = {
    "debug_derive", "tag_explicit", "tag_implicit", "optional",
    "default",      "map_err",      "crate_path"};

// The eight derives first, in their order; the later ones are appended.
const std::array<DeriveEntry, 14> kRegistry = {{
    {"BerAlias", kDecodingHelpers, derive_ber_alias},
    {"DerAlias", kDerDecodingHelpers, derive_der_alias},
    {"BerSequence", kDecodingHelpers, derive_ber_sequence},
    {"DerSequence", kDerDecodingHelpers, derive_der_sequence},
    {"BerSet", kDecodingHelpers, derive_ber_set},
    {"DerSet", kDerDecodingHelpers, derive_der_set},
    {"ToStatic", kDebugOnly, derive_tostatic},
    {"ToDerSequence", kEncodingHelpers, derive_toder_sequence},
    {"BerChoice", kChoiceHelpers, derive_ber_choice},
    {"DerChoice", kDerChoiceHelpers, derive_der_choice},
    {"ToDerChoice", kToDerChoiceHelpers, derive_toder_choice},
    {"Enumerated", kDebugOnly, derive_enumerated},
    {"ToDerSet", kEncodingHelpers, derive_toder_set},
    // Writes the wrapped value as the alias's decoders read it: through
    // the wrapped type alone, so no field attribute is read; an item tag
    // is put on the wrapped type.
    {"ToDerAlias", kToDerAliasHelpers, derive_toder_alias},
}};

// Where debug_print writes during expand(); outside of it, standard error.
thread_local std::string* t_debug_sink = nullptr;

class DebugSink {
 public:
  explicit DebugSink(std::string& into) : previous_(t_debug_sink) {
    t_debug_sink = &into;
  }
  ~DebugSink() { t_debug_sink = previous_; }
  DebugSink(const DebugSink&) = delete;
  DebugSink& operator=(const DebugSink&) = delete;

 private:
  std::string* previous_;
};

thread_local Options t_options;

class OptionsScope {
 public:
  explicit OptionsScope(Options o) : previous_(t_options) { t_options = o; }
  ~OptionsScope() { t_options = previous_; }
  OptionsScope(const OptionsScope&) = delete;
  OptionsScope& operator=(const OptionsScope&) = delete;

 private:
  Options previous_;
};

void set_compile_errors(Expansion& out, std::vector<Diagnostic> errors) {
  out.tokens = to_compile_error(errors);
  out.compile_errors = std::move(errors);
}

}  // namespace

std::span<const DeriveEntry> registry() {
  return kRegistry;
}

const DeriveEntry* find_derive(std::string_view name) {
  for (const DeriveEntry& e : kRegistry)
    if (e.name == name) return &e;
  return nullptr;
}

void abort_expansion(std::string message) {
  throw Abort{std::move(message)};
}

void abort_with_error(std::string_view context,
                      std::string_view parser_message) {
  std::string message(context);
  message += ": Error(";
  message += escape_string_literal(parser_message);
  message += ')';
  throw Abort{std::move(message)};
}

const Options& options() {
  return t_options;
}

Expansion expand(const DeriveEntry& entry, const TokenStream& input,
                 Options options) {
  Expansion out;
  OptionsScope scope(options);
  try {
    DeriveInput parsed = parse_derive_input(input);
    StructureResult built = build_structure(parsed);
    if (!built.structure) {
      set_compile_errors(out, {built.error.value_or(Diagnostic{
                                  kCallSite, std::string(msg::kUnion)})});
      return out;
    }
    DebugSink debug(out.debug_output);
    CompileErrorSink errors(out.compile_errors);
    out.tokens = entry.derive(std::move(*built.structure));
  } catch (const ParseError& e) {
    out = Expansion{};
    set_compile_errors(out, e.diagnostics);
  } catch (Abort& a) {
    out = Expansion{};
    out.status = Expansion::Status::Abort;
    out.abort_message = std::move(a.message);
  }
  return out;
}

TokenStream to_compile_error(const std::vector<Diagnostic>& diagnostics) {
  TokenStream out;
  for (const Diagnostic& d : diagnostics) {
    out.push_op("::", d.span);
    out.push_ident("core", d.span);
    out.push_op("::", d.span);
    out.push_ident("compile_error", d.span);
    out.push_punct('!', Spacing::Alone, d.span);
    // The invocation runs from its first token to its closing brace; giving
    // the group the end span makes the host report the whole range.
    const SpanId end = d.end_span != kCallSite ? d.end_span : d.span;
    std::uint32_t open = out.open(Delimiter::Brace, end);
    out.push_literal(LiteralKind::Str, escape_string_literal(d.message), end);
    out.close(open, end);
  }
  return out;
}

void check_struct(const DeriveInput& input) {
  if (input.data != DataKind::Struct)
    abort_expansion(std::string(msg::kUnsupportedType));
}

bool debug_flag(const DeriveInput& input) {
  for (const Attribute& a : input.attrs) {
    if (a.style == AttrStyle::Outer && a.path_is_ident &&
        input.tokens->text(a.path_ident) == "debug_derive" &&
        !(*input.tokens)[a.path_ident].is_raw())
      return true;
  }
  return false;
}

void debug_print(const TokenStream& rendered, std::string_view prefix) {
  std::string text(prefix);
  text += layout(rendered);
  text += '\n';
  if (t_debug_sink != nullptr)
    *t_debug_sink += text;
  else
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace tlv
