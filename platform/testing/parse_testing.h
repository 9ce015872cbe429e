// Helpers for the parser's tests: lexing with real spans (so error
// locations can be checked against source text) and a spacing-blind text
// form of token ranges.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/lex/lexer.h"
#include "platform/lex/source.h"
#include "platform/parse/syntax.h"
#include "platform/lex/tokens.h"

namespace tlv::testing {

// Source text lexed with one span per token.
class Src {
 public:
  explicit Src(std::string_view text) {
    const std::uint32_t file = map_.add_file("test.rs", std::string(text));
    Lexed l = lex(map_, file);
    ok_ = l.errors.empty();
    tokens_ = std::move(l.tokens);
  }
  bool lexed_ok() const { return ok_; }
  const TokenStream& tokens() const { return tokens_; }
  Range all() const {
    return Range{0, static_cast<std::uint32_t>(tokens_.size())};
  }
  const std::string& text() const { return map_.files[0].text; }
  // Byte range of a token's span in text().
  SpanEntry bytes(SpanId span) const { return map_.spans[span]; }
  // The source text of the token a span stands for ("" for the call site).
  std::string at(SpanId span) const {
    if (span == kCallSite || span >= map_.spans.size()) return "";
    const SpanEntry& e = map_.spans[span];
    return map_.files[e.file].text.substr(e.begin, e.end - e.begin);
  }

 private:
  SourceMap map_;
  TokenStream tokens_;
  bool ok_ = false;
};

// Tokens separated by single spaces, joint punctuation glued:
// "a :: Vec < Vec < u8 >>".
inline std::string words(const TokenStream& ts, Range r) {
  std::string out;
  bool glue = false;
  for (std::uint32_t i = r.begin; i < r.end && i < ts.size(); ++i) {
    if (!out.empty() && !glue) out += ' ';
    const Token& t = ts[i];
    glue = t.kind == TokenKind::Punct && t.spacing() == Spacing::Joint &&
           i + 1 < r.end && ts[i + 1].kind == TokenKind::Punct;
    switch (t.kind) {
      case TokenKind::Punct: out += t.punct; break;
      case TokenKind::Open: out += open_char(t.delimiter()); break;
      case TokenKind::Close: out += close_char(t.delimiter()); break;
      case TokenKind::Lifetime:
        out += '\'';
        out += ts.text(t);
        break;
      default:
        if (t.is_raw()) out += "r#";
        out += ts.text(t);
    }
  }
  return out;
}

// The same spaced form of some source text.
inline std::string words(std::string_view text) {
  const Lexed l = lex_text(text);
  return words(l.tokens, Range{0, static_cast<std::uint32_t>(l.tokens.size())});
}

// Runs `fn`; returns the parse error it threw, if any.
template <class Fn>
std::optional<ParseError> error_of(Fn fn) {
  try {
    fn();
  } catch (const ParseError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace tlv::testing
