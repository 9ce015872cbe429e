// Rust source text to a token stream, for the whole token grammar of
// stable Rust. Linear in the input; delimiters are matched with an explicit
// stack, never with recursion.
#pragma once

#include <vector>

#include "platform/lex/source.h"
#include "platform/lex/tokens.h"

namespace tlv {

struct Lexed {
  TokenStream tokens;
  // Empty on success. When not empty, `tokens` still holds what could be
  // lexed, with every group balanced, so callers may inspect it.
  std::vector<Diagnostic> errors;
};

// Lexes file `file` of `map`, adding one span per token to the map.
// Comments are skipped; doc comments become `#[doc = r"..."]` (or `#!`)
// attributes as rustc makes them; a BOM and a shebang line are skipped.
Lexed lex(SourceMap& map, std::uint32_t file);

// Lexes text whose tokens all get `span` (templates, tests): no span table,
// so its error messages begin with "LINE:COL: ". A BOM and a shebang line
// are skipped here too.
Lexed lex_text(std::string_view text, SpanId span = kCallSite);

}  // namespace tlv
