// The derive frame: the registry of the derives, the entry sequence
// every derive runs, and the steps all derive functions share.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/parse/syntax.h"
#include "platform/lex/tokens.h"
#include "platform/codegen/walker.h"

namespace tlv {

using DeriveFn = TokenStream (*)(Structure);

struct DeriveEntry {
  std::string_view name;  // as written in #[derive(...)]
  std::span<const std::string_view> helpers;  // helper attributes, in order
  DeriveFn derive;
};

// The derives in the order they are declared to the host: the eight of
// the beginning, then the choice and enumerated derives, then the encoders
// of sets and aliases.
std::span<const DeriveEntry> registry();
const DeriveEntry* find_derive(std::string_view name);

// Thrown by any step of a derive that stops the expansion with a fixed
// message (the host reports it as an error of the derive).
struct Abort {
  std::string message;
};
[[noreturn]] void abort_expansion(std::string message);
// "{context}: Error(\"{message}\")", the form of an abort wrapping a parser
// error; the message is written with the escapes of a string literal.
[[noreturn]] void abort_with_error(std::string_view context,
                                   std::string_view parser_message);

struct Expansion {
  enum class Status { Tokens, Abort };
  Status status = Status::Tokens;
  TokenStream tokens;  // the returned tokens (possibly compile errors)
  // The compile errors among `tokens`, for drivers that report them.
  std::vector<Diagnostic> compile_errors;
  std::string abort_message;
  // What the debug print wrote (prefix, text, newline); empty without
  // debug_derive. The caller sends it to standard error.
  std::string debug_output;
};

// The entry sequence: parse, build the structure view, call the derive.
// Catches aborts and parse errors; lets only std::bad_alloc and other
// internal failures escape (the C ABI turns those into error results).
// What a host may switch on for one expansion.
struct Options {
  // Decoders name the field or alternative an error leaves.
  bool error_paths = false;
};
Expansion expand(const DeriveEntry& entry, const TokenStream& input,
                 Options options = {});
// The options of the expansion running on this thread.
const Options& options();

// "::core::compile_error! { \"{message}\" }" at each diagnostic's span.
TokenStream to_compile_error(const std::vector<Diagnostic>& diagnostics);

// Struct check: aborts with "Unsupported type, cannot derive" unless the
// item is a struct.
void check_struct(const DeriveInput& input);
// True when an outer attribute's path is exactly the identifier debug_derive.
bool debug_flag(const DeriveInput& input);
// Records the debug print of `rendered` framed by `prefix` and "\n".
void debug_print(const TokenStream& rendered, std::string_view prefix);

}  // namespace tlv
