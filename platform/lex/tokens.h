// Token model shared by the lexer, the parser, the builder and the C ABI.
//
// A stream is one flat vector of small records. Groups are an Open and a
// Close record that store each other's index, so skipping a group is O(1)
// and nesting never needs the call stack. Texts live in one pool per
// stream; records address them by offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tlv {

enum class TokenKind : std::uint8_t {
#define TLV_TOKEN_KIND(name) name,
#include "platform/lex/token_kinds.def"
};

enum class Delimiter : std::uint8_t { Paren, Bracket, Brace, None };

// As rustc hands punctuation to a macro: Joint means the next token is a
// punctuation character that follows with no space ("::" is ':' Joint, ':').
enum class Spacing : std::uint8_t { Alone, Joint };

enum class LiteralKind : std::uint8_t {
#define TLV_LITERAL_KIND(name) name,
#include "platform/lex/token_kinds.def"
};

std::string_view token_kind_name(TokenKind kind);
std::string_view literal_kind_name(LiteralKind kind);
char open_char(Delimiter d);   // '\0' for None
char close_char(Delimiter d);  // '\0' for None

// Index into a span table. 0 is the call site; other ids are meaningful only
// to whoever produced the stream (a SourceMap for lexed text, the Rust crate
// for tokens that came from rustc).
using SpanId = std::uint32_t;
inline constexpr SpanId kCallSite = 0;
// The call site with mixed-site hygiene (rustc's Span::mixed_site()): the
// span of the locals generated code introduces for itself, so that no name
// from the input (a field called `i` or `rem`) resolves to them. Printed
// text does not show it; only the host gives it meaning.
inline constexpr SpanId kMixedSite = 0xFFFFFFFFu;

struct Token {
  TokenKind kind;
  // Delimiter for Open/Close, Spacing for Punct, LiteralKind for Literal,
  // 1 for a raw identifier (r#name), else 0.
  std::uint8_t sub = 0;
  char punct = 0;  // the character of a Punct
  std::uint8_t reserved = 0;
  // Text in the stream's pool: an identifier without "r#", a literal's exact
  // source text (suffix included), a lifetime's name without the quote.
  std::uint32_t text = 0;
  std::uint32_t len = 0;
  SpanId span = kCallSite;
  // Open: index of its Close; Close: index of its Open; others: 0.
  std::uint32_t partner = 0;

  Delimiter delimiter() const { return static_cast<Delimiter>(sub); }
  Spacing spacing() const { return static_cast<Spacing>(sub); }
  LiteralKind literal_kind() const { return static_cast<LiteralKind>(sub); }
  bool is_raw() const { return kind == TokenKind::Ident && sub == 1; }
};

inline bool is_punct(const Token& t, char c) {
  return t.kind == TokenKind::Punct && t.punct == c;
}

struct TokenStream {
  std::vector<Token> tokens;
  std::string pool;

  std::size_t size() const { return tokens.size(); }
  bool empty() const { return tokens.empty(); }
  const Token& operator[](std::size_t i) const { return tokens[i]; }
  std::string_view text(const Token& t) const {
    return std::string_view(pool).substr(t.text, t.len);
  }
  std::string_view text(std::size_t i) const { return text(tokens[i]); }

  void push_ident(std::string_view name, SpanId span = kCallSite,
                  bool raw = false);
  void push_punct(char c, Spacing spacing, SpanId span = kCallSite);
  // A run of punctuation such as "::" or "=>": every character but the last
  // is Joint.
  void push_op(std::string_view op, SpanId span = kCallSite);
  void push_literal(LiteralKind kind, std::string_view text,
                    SpanId span = kCallSite);
  void push_lifetime(std::string_view name, SpanId span = kCallSite);
  // Returns the index of the Open record, to be passed to close().
  std::uint32_t open(Delimiter d, SpanId span = kCallSite);
  void close(std::uint32_t open_index, SpanId span = kCallSite);

  // Copies tokens [begin, end) of `other`, which must be balanced, fixing
  // group partners and texts for this stream.
  void append(const TokenStream& other, std::uint32_t begin, std::uint32_t end);
  void append(const TokenStream& other) {
    append(other, 0, static_cast<std::uint32_t>(other.size()));
  }

 private:
  std::uint32_t add_text(std::string_view s);
};

// Sets every Joint punct that is not followed by a punct to Alone. Joint
// only means something before another punct; a copied range can end with
// one (`T: A+,` copied up to the `+`), and its new neighbour decides.
void settle_spacing(TokenStream& s);

// Token-by-token equality of kinds, texts, delimiters, spacing and raw flags;
// spans are ignored. The ranges must be balanced.
bool equal_ignoring_spans(const TokenStream& a, std::uint32_t a_begin,
                          std::uint32_t a_end, const TokenStream& b,
                          std::uint32_t b_begin, std::uint32_t b_end);
bool equal_ignoring_spans(const TokenStream& a, const TokenStream& b);

// Checks the structural invariants (partners point at each other, kinds and
// sub-values in range, texts inside the pool). Used on streams that come from
// outside the engine.
bool is_well_formed(const TokenStream& s, std::string* why = nullptr);

// A located message: the unit of every compile error the engine reports.
struct Diagnostic {
  SpanId span = kCallSite;
  std::string message;
  // Where the offending tokens end, when they are more than one: rustc then
  // underlines from `span` to here. kCallSite means "just `span`".
  SpanId end_span = kCallSite;
};

}  // namespace tlv
