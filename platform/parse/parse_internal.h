// Grammar pieces the parse_*.cpp files share. Not part of the engine's
// interface: everything here reads and advances a ParseStream and throws
// ParseError, like the public parse functions in syntax.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/parse/syntax.h"
#include "platform/lex/tokens.h"

namespace tlv::parse {

// Strict and reserved keywords of the 2018+ editions (but `try`): not
// identifiers.
bool is_keyword(std::string_view word);

// --- Token tests at s.peek_token(ahead); all false past the end. ---------

bool punct_at(const ParseStream& s, std::uint32_t ahead, char c);
// A non-raw identifier with this text.
bool keyword_at(const ParseStream& s, std::uint32_t ahead, std::string_view kw);
// `_`, whether the token source made it an identifier or a punct.
bool underscore_at(const ParseStream& s, std::uint32_t ahead);
// An identifier that may start or continue a path: any non-keyword, a raw
// identifier, or `self`, `super`, `crate`, `Self`.
bool path_ident_at(const ParseStream& s, std::uint32_t ahead);
bool group_at(const ParseStream& s, std::uint32_t ahead, Delimiter d);
bool any_group_at(const ParseStream& s, std::uint32_t ahead);
// "::" (':' Joint ':').
bool path_sep_at(const ParseStream& s, std::uint32_t ahead);
// A single ':' that is not part of "::".
bool colon_at(const ParseStream& s, std::uint32_t ahead);
// A single '=' that is not part of "==" or "=>".
bool eq_at(const ParseStream& s, std::uint32_t ahead);
// "..", not "..." nor "..=".
bool dot2_at(const ParseStream& s, std::uint32_t ahead);
// The '|' of a pattern alternative or closure: not "||" nor "|=".
bool single_pipe_at(const ParseStream& s, std::uint32_t ahead);
// A '!' that introduces a macro body: not "!=", followed by a group.
bool macro_bang_at(const ParseStream& s, std::uint32_t ahead);

// Parses the content of the group opened at `open`, which `s` has just
// moved past, with `fn`, and fails unless the content is used up.
template <class Fn>
void in_group(ParseStream& s, std::uint32_t open, Fn fn) {
  ParseStream c = s.group_content(open);
  fn(c);
  if (!c.is_empty()) c.fail("unexpected token");
}

// --- Types, paths, bounds (parse_types.cpp) ------------------------------

enum class PathStyle : std::uint8_t {
  Type,  // generic arguments with or without "::", Fn(A) -> B sugar
  Expr,  // generic arguments only after "::" (turbofish)
};

// `allow_plus`: whether `A + B` may follow (false after '&', '*', "->",
// `as`, where rustc needs parentheses).
TypeKind type(ParseStream& s, bool allow_plus);
void path(ParseStream& s, PathStyle style);
// A path that starts with '<': `<T>::x` or `<T as Trait>::x`.
void qualified_path(ParseStream& s, PathStyle style);
// Bounds after ':' or `dyn` / `impl`; `allow_empty` for `T:` with nothing.
void bounds(ParseStream& s, bool allow_plus, bool allow_empty);
// `for<'a, 'b>`, at the `for`.
void binder(ParseStream& s);
// A generic argument list, `<u8, 'a, Item = T>`, at the '<'.
void generic_args(ParseStream& s);

// --- Expressions, patterns, blocks (parse_expr.cpp) ----------------------

struct ExprCtx {
  bool no_struct = false;  // `if`/`while`/`match`/`for` heads: no S { .. }
  bool allow_let = false;  // `let` operands in conditions
};

void expr(ParseStream& s, ExprCtx ctx);
// '{' ... '}', at the group.
void block(ParseStream& s);
// Top-level pattern (alternatives allowed).
void pattern(ParseStream& s);
// A pattern without top-level '|' (closure parameters).
void pattern_no_alt(ParseStream& s);
bool can_begin_expr(const ParseStream& s, bool no_struct);

// --- Attributes (parse_items.cpp) ----------------------------------------

// Outer attributes, validated and dropped (statements, arms, fields of
// expressions); inner ones too when `allow_inner`.
void skip_attributes(ParseStream& s, bool allow_inner);

}  // namespace tlv::parse
