/*
 * Builds flat token streams and copies, compares and checks them. Token text lives in one pool per
 * stream, addressed by offset and length, and the two ends of a group hold each other's index.
 * Both kinds of reference are relative to their own stream, so append() has to rebase them when it
 * copies. A group is built by calling open(), pushing its content, then passing the returned index
 * to close().
 */
#include "platform/lex/tokens.h"

#include <algorithm>

namespace tlv {

std::string_view token_kind_name(TokenKind kind) {
  switch (kind) {
// Each entry of the .def list expands to a case that returns the enumerator's own spelling.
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
    // An invisible group has no character; print() skips such tokens before their text is asked
    // for.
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

namespace {

// Generated code is built in many small streams, token by token: start a
// stream's vector at a size that most of them never outgrow, instead of
// regrowing it from one element.
void push_token(std::vector<Token>& tokens, const Token& t) {
  if (tokens.capacity() == 0) tokens.reserve(16);
  tokens.push_back(t);
}

}  // namespace

// Returns an offset rather than a pointer, so it stays valid when the pool grows and moves.
std::uint32_t TokenStream::add_text(std::string_view s) {
  auto off = static_cast<std::uint32_t>(pool.size());
  pool.append(s);
  return off;
}

void TokenStream::push_ident(std::string_view name, SpanId span, bool raw) {
  Token t{};
  t.kind = TokenKind::Ident;
  // The meaning of sub depends on the kind: the raw flag here, spacing for Punct, the literal kind
  // for Literal and the delimiter for Open and Close.
  t.sub = raw ? 1 : 0;
  t.text = add_text(name);
  t.len = static_cast<std::uint32_t>(name.size());
  t.span = span;
  push_token(tokens, t);
}

void TokenStream::push_punct(char c, Spacing spacing, SpanId span) {
  Token t{};
  t.kind = TokenKind::Punct;
  t.sub = static_cast<std::uint8_t>(spacing);
  t.punct = c;
  t.span = span;
  push_token(tokens, t);
}

void TokenStream::push_op(std::string_view op, SpanId span) {
  // The last character is Alone and those before it Joint, so ">>=" becomes Joint, Joint, Alone.
  // An empty op pushes nothing.
  for (std::size_t i = 0; i < op.size(); ++i)
    push_punct(op[i], i + 1 < op.size() ? Spacing::Joint : Spacing::Alone,
               span);
}

void TokenStream::push_literal(LiteralKind kind, std::string_view text,
                               SpanId span) {
  Token t{};
  t.kind = TokenKind::Literal;
  t.sub = static_cast<std::uint8_t>(kind);
  t.text = add_text(text);
  t.len = static_cast<std::uint32_t>(text.size());
  t.span = span;
  push_token(tokens, t);
}

void TokenStream::push_lifetime(std::string_view name, SpanId span) {
  Token t{};
  t.kind = TokenKind::Lifetime;
  t.text = add_text(name);
  t.len = static_cast<std::uint32_t>(name.size());
  t.span = span;
  push_token(tokens, t);
}

// The returned index must be kept for close(), which fills in this token's partner.
std::uint32_t TokenStream::open(Delimiter d, SpanId span) {
  Token t{};
  t.kind = TokenKind::Open;
  t.sub = static_cast<std::uint8_t>(d);
  t.span = span;
  push_token(tokens, t);
  return static_cast<std::uint32_t>(tokens.size() - 1);
}

void TokenStream::close(std::uint32_t open_index, SpanId span) {
  Token t{};
  t.kind = TokenKind::Close;
  // Copying the delimiter from the opening token means the two ends cannot disagree.
  t.sub = tokens[open_index].sub;
  t.span = span;
  t.partner = open_index;
  push_token(tokens, t);
  tokens[open_index].partner = static_cast<std::uint32_t>(tokens.size() - 1);
}

void TokenStream::append(const TokenStream& other, std::uint32_t begin,
                         std::uint32_t end) {
  if (begin >= end) return;
  const std::uint32_t n = end - begin;
  // Generators append many small ranges to one stream: grow geometrically,
  // not to the exact size.
  if (tokens.capacity() - tokens.size() < n)
    tokens.reserve(std::max<std::size_t>(tokens.size() + n, 2 * tokens.capacity()));
  const Token* src = other.tokens.data() + begin;
  const std::size_t first = tokens.size();
  const std::size_t pool_before = pool.size();
  // Partners inside a balanced range stay inside it, so one shift makes
  // other's indices ours.
  const auto shift = static_cast<std::uint32_t>(first - begin);

  // Streams are built front to back, so a range's texts usually sit in
  // order in one stretch of the other pool, from its first text to its
  // last: copy that stretch once and rebase the offsets in the same pass
  // that fixes the partners. The pass checks the guess; when it was wrong
  // (a stream assembled some other way) the texts are copied one by one.
  std::uint32_t a = 0;
  while (a < n && src[a].len == 0) ++a;
  // Tokens without text, such as punctuation, say nothing about the stretch, so both ends are
  // trimmed to tokens that have some. If none has, lo and hi are both 0 and no text is copied.
  std::uint32_t b = n;
  while (b > a && src[b - 1].len == 0) --b;
  const std::uint64_t lo = a < n ? src[a].text : 0;
  const std::uint64_t hi = a < n ? std::uint64_t{src[b - 1].text} + src[b - 1].len : 0;
  // If the last text ends before the first one starts, the texts are out of order and the single
  // copy is not tried.
  if (hi >= lo) {
    tokens.insert(tokens.end(), src, src + n);
    pool.append(other.pool, lo, hi - lo);
    Token* dst = tokens.data() + first;
    // This may wrap below zero, which is harmless because the later addition wraps back: with
    // pool_before 5 and lo 20, offset 23 becomes 8.
    const auto base = static_cast<std::uint32_t>(pool_before - lo);
    bool inside = true;
    std::uint64_t total = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
      Token& t = dst[k];
      if (t.len != 0) {
        // The bounds are those of the other pool, so this test must come before the offset is
        // rebased.
        inside &= t.text >= lo && std::uint64_t{t.text} + t.len <= hi;
        total += t.len;
        t.text += base;
      }
      // The shift wraps in the same way: with first 2 and begin 10, partner 12 becomes 4.
      if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) t.partner += shift;
    }
    // A stretch much longer than its texts would copy what is not ours.
    if (inside && hi - lo <= 2 * total + 64) return;
    // Undoes the attempt in both vectors, so that the slow path starts from the state before it.
    // Texts totalling 10 bytes tolerate a stretch of up to 84 before this happens.
    tokens.resize(first);
    pool.resize(pool_before);
    src = other.tokens.data() + begin;
  }
  tokens.insert(tokens.end(), src, src + n);
  for (std::size_t k = first; k < tokens.size(); ++k) {
    Token& t = tokens[k];
    if (t.len != 0) t.text = add_text(other.pool.substr(t.text, t.len));
    if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) t.partner += shift;
  }
}

// Joint has meaning only when another Punct comes next, so a Joint mark before any other token, or
// at the end, becomes Alone. A '+' pushed as Joint before an identifier is such a case. An
// invisible group's delimiter also counts as another token here.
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
    // Texts are compared by content, because equal streams may keep them at different pool
    // offsets. Partners are not compared; in balanced ranges the matching kinds and delimiters
    // already fix them.
    if (a.text(x) != b.text(y)) return false;
  }
  return true;
}

bool equal_ignoring_spans(const TokenStream& a, const TokenStream& b) {
  return equal_ignoring_spans(a, 0, static_cast<std::uint32_t>(a.size()), b, 0,
                              static_cast<std::uint32_t>(b.size()));
}

// Stops at the first problem and describes it in `why`, which may be null and is left untouched on
// success.
bool is_well_formed(const TokenStream& s, std::string* why) {
  auto fail = [&](std::size_t i, const char* what) {
    if (why) *why = "token " + std::to_string(i) + ": " + what;
    return false;
  };
  std::vector<std::uint32_t> open_stack;
  for (std::size_t i = 0; i < s.tokens.size(); ++i) {
    const Token& t = s.tokens[i];
    // Checked before the kind, so it holds for tokens that carry no text too.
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
        // Limits punctuation to '!' through '~'. Bytes outside ASCII fail whether char is signed
        // or not.
        if (t.punct <= ' ' || t.punct > '~') return fail(i, "bad punctuation");
        break;
      case TokenKind::Literal:
        // RawCStr serves as the upper bound, so a literal kind with a higher value would be
        // rejected until this test is changed.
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
        // The innermost open group must be the one this token closes, and both ends must name each
        // other. In "( [ ) ]" the ')' meets the '[' on the stack and fails.
        if (t.partner != o || s.tokens[o].partner != i || s.tokens[o].sub != t.sub)
          return fail(i, "group partners do not match");
        break;
      }
      default:
        return fail(i, "bad kind");
    }
  }
  // Reports the innermost group still open, not the first one.
  if (!open_stack.empty()) return fail(open_stack.back(), "unclosed group");
  return true;
}

}  // namespace tlv
