#include "platform/lex/tokens.h"

#include <algorithm>

namespace tlv {

std::string_view token_kind_name(TokenKind kind) {
  switch (kind) {
#define TLV_TOKEN_KIND(name) \
  case TokenKind::name:      \
    return #name;
#include "platform/lex/token_kinds.def"
  }
  return "?";
}

std::string_view literal_kind_name(LiteralKind kind) {
  switch (kind) {
#define TLV_LITERAL_KIND(name) \
  case LiteralKind::name:      \
    return #name;
#include "platform/lex/token_kinds.def"
  }
  return "?";
}

char open_char(Delimiter d) {
  switch (d) {
    case Delimiter::Paren: return '(';
    case Delimiter::Bracket: return '[';
    case Delimiter::Brace: return '{';
    case Delimiter::None: return '\0';
  }
  return '\0';
}

char close_char(Delimiter d) {
  switch (d) {
    case Delimiter::Paren: return ')';
    case Delimiter::Bracket: return ']';
    case Delimiter::Brace: return '}';
    case Delimiter::None: return '\0';
  }
  return '\0';
}

std::uint32_t TokenStream::add_text(std::string_view s) {
  auto off = static_cast<std::uint32_t>(pool.size());
  pool.append(s);
  return off;
}

void TokenStream::push_ident(std::string_view name, SpanId span, bool raw) {
  Token t{TokenKind::Ident};
  t.sub = raw ? 1 : 0;
  t.text = add_text(name);
  t.len = static_cast<std::uint32_t>(name.size());
  t.span = span;
  tokens.push_back(t);
}

void TokenStream::push_punct(char c, Spacing spacing, SpanId span) {
  Token t{TokenKind::Punct};
  t.sub = static_cast<std::uint8_t>(spacing);
  t.punct = c;
  t.span = span;
  tokens.push_back(t);
}

void TokenStream::push_op(std::string_view op, SpanId span) {
  for (std::size_t i = 0; i < op.size(); ++i)
    push_punct(op[i], i + 1 < op.size() ? Spacing::Joint : Spacing::Alone,
               span);
}

void TokenStream::push_literal(LiteralKind kind, std::string_view text,
                               SpanId span) {
  Token t{TokenKind::Literal};
  t.sub = static_cast<std::uint8_t>(kind);
  t.text = add_text(text);
  t.len = static_cast<std::uint32_t>(text.size());
  t.span = span;
  tokens.push_back(t);
}

void TokenStream::push_lifetime(std::string_view name, SpanId span) {
  Token t{TokenKind::Lifetime};
  t.text = add_text(name);
  t.len = static_cast<std::uint32_t>(name.size());
  t.span = span;
  tokens.push_back(t);
}

std::uint32_t TokenStream::open(Delimiter d, SpanId span) {
  Token t{TokenKind::Open};
  t.sub = static_cast<std::uint8_t>(d);
  t.span = span;
  tokens.push_back(t);
  return static_cast<std::uint32_t>(tokens.size() - 1);
}

void TokenStream::close(std::uint32_t open_index, SpanId span) {
  Token t{TokenKind::Close};
  t.sub = tokens[open_index].sub;
  t.span = span;
  t.partner = open_index;
  tokens.push_back(t);
  tokens[open_index].partner = static_cast<std::uint32_t>(tokens.size() - 1);
}

void TokenStream::append(const TokenStream& other, std::uint32_t begin,
                         std::uint32_t end) {
  if (begin >= end) return;
  // Offsets that make other's indices ours; partners inside a balanced range
  // stay inside it, so one shift fixes them all.
  const auto shift = static_cast<std::int64_t>(tokens.size()) -
                     static_cast<std::int64_t>(begin);
  // Streams are built front to back, so a range's texts usually sit in one
  // stretch of the other pool: copy that stretch once and rebase offsets.
  // When they do not (a stream assembled some other way), copy each text.
  std::uint64_t lo = UINT64_MAX, hi = 0, total = 0;
  for (std::uint32_t i = begin; i < end; ++i) {
    const Token& t = other.tokens[i];
    if (t.len == 0) continue;
    lo = std::min<std::uint64_t>(lo, t.text);
    hi = std::max<std::uint64_t>(hi, std::uint64_t{t.text} + t.len);
    total += t.len;
  }
  const bool bulk = total != 0 && hi - lo <= 2 * total + 64;
  const auto base = static_cast<std::int64_t>(pool.size()) - static_cast<std::int64_t>(lo);
  if (bulk) pool.append(other.pool, lo, hi - lo);
  const std::size_t first = tokens.size();
  tokens.insert(tokens.end(), other.tokens.begin() + begin, other.tokens.begin() + end);
  for (std::size_t k = first; k < tokens.size(); ++k) {
    Token& t = tokens[k];
    if (t.len != 0)
      t.text = bulk ? static_cast<std::uint32_t>(t.text + base)
                    : add_text(other.pool.substr(t.text, t.len));
    if (t.kind == TokenKind::Open || t.kind == TokenKind::Close)
      t.partner = static_cast<std::uint32_t>(t.partner + shift);
  }
}

void settle_spacing(TokenStream& s) {
  const std::size_t n = s.tokens.size();
  for (std::size_t i = 0; i < n; ++i) {
    Token& t = s.tokens[i];
    if (t.kind != TokenKind::Punct || t.spacing() != Spacing::Joint) continue;
    if (i + 1 == n || s.tokens[i + 1].kind != TokenKind::Punct)
      t.sub = static_cast<std::uint8_t>(Spacing::Alone);
  }
}

bool equal_ignoring_spans(const TokenStream& a, std::uint32_t a_begin,
                          std::uint32_t a_end, const TokenStream& b,
                          std::uint32_t b_begin, std::uint32_t b_end) {
  if (a_end - a_begin != b_end - b_begin) return false;
  for (std::uint32_t i = 0; i < a_end - a_begin; ++i) {
    const Token& x = a.tokens[a_begin + i];
    const Token& y = b.tokens[b_begin + i];
    if (x.kind != y.kind || x.sub != y.sub || x.punct != y.punct) return false;
    if (a.text(x) != b.text(y)) return false;
  }
  return true;
}

bool equal_ignoring_spans(const TokenStream& a, const TokenStream& b) {
  return equal_ignoring_spans(a, 0, static_cast<std::uint32_t>(a.size()), b, 0,
                              static_cast<std::uint32_t>(b.size()));
}

bool is_well_formed(const TokenStream& s, std::string* why) {
  auto fail = [&](std::size_t i, const char* what) {
    if (why) *why = "token " + std::to_string(i) + ": " + what;
    return false;
  };
  std::vector<std::uint32_t> open_stack;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    if (static_cast<std::size_t>(t.text) + t.len > s.pool.size())
      return fail(i, "text outside the pool");
    switch (t.kind) {
      case TokenKind::Ident:
        if (t.sub > 1) return fail(i, "bad identifier flag");
        if (t.len == 0) return fail(i, "empty identifier");
        break;
      case TokenKind::Lifetime:
        if (t.len == 0) return fail(i, "empty lifetime");
        break;
      case TokenKind::Punct:
        if (t.sub > 1) return fail(i, "bad spacing");
        if (t.punct <= ' ' || t.punct > '~') return fail(i, "bad punctuation");
        break;
      case TokenKind::Literal:
        if (t.sub > static_cast<std::uint8_t>(LiteralKind::RawCStr))
          return fail(i, "bad literal kind");
        if (t.len == 0) return fail(i, "empty literal");
        break;
      case TokenKind::Open:
        if (t.sub > 3) return fail(i, "bad delimiter");
        open_stack.push_back(static_cast<std::uint32_t>(i));
        break;
      case TokenKind::Close: {
        if (open_stack.empty()) return fail(i, "unbalanced close");
        std::uint32_t o = open_stack.back();
        open_stack.pop_back();
        if (t.partner != o || s.tokens[o].partner != i || s.tokens[o].sub != t.sub)
          return fail(i, "group partners do not match");
        break;
      }
      default:
        return fail(i, "bad kind");
    }
  }
  if (!open_stack.empty()) return fail(open_stack.back(), "unclosed group");
  return true;
}

}  // namespace tlv
