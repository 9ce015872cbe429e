#include "platform/lex/printer.h"

namespace tlv {
namespace {

bool is_visible_open(const Token& t) {
  return t.kind == TokenKind::Open && t.delimiter() != Delimiter::None;
}
bool is_visible_close(const Token& t) {
  return t.kind == TokenKind::Close && t.delimiter() != Delimiter::None;
}
bool punct_char_is(const Token& t, char c = 0) {
  return t.kind == TokenKind::Punct && (c == 0 || t.punct == c);
}


void append_hex(std::string& out, std::uint32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[c & 0xF];
    c >>= 4;
  } while (c != 0);
  out += "\\u{";
  while (n > 0) out += digits[--n];
  out += '}';
}

// Length of the valid UTF-8 sequence at s[i], and its code point; 0 when
// the bytes there are not valid UTF-8.
std::size_t utf8_at(std::string_view s, std::size_t i, std::uint32_t* cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t len;
  std::uint32_t value;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    value = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    value = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    value = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  *cp = value;
  return len;
}

// Characters rustc refuses or warns about unescaped in a literal: C1
// controls and the bidirectional overrides (deny-by-default lint), plus
// the line and paragraph separators that editors show as line breaks.
bool needs_escape(std::uint32_t c) {
  return (c >= 0x80 && c < 0xA0) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
         c == 0x2028 || c == 0x2029 || c == 0xFEFF;
}

}  // namespace

// The spacing rule, in one place: whether a space goes between two tokens
// printed one after the other (`before` is the token printed before `prev`,
// or null). The text lexes back the same only with a space after an Alone
// punct followed by a punct (gluing would make it Joint), between '/' and
// '/' or '*' (a comment), and between a literal and '.' (`1 .max` is not
// `1.max`, `1. .` is not `1..`). The other choices are for readability.
bool space_between(const Token* before, const Token& prev, const Token& next) {
  if (punct_char_is(prev) && punct_char_is(next)) {
    if (prev.punct == '/' && (next.punct == '/' || next.punct == '*'))
      return true;
    return prev.spacing() == Spacing::Alone;
  }
  // `f(a)`, `[T]`, `{}`, but `{ x }`.
  if (is_visible_open(prev))
    return prev.delimiter() == Delimiter::Brace &&
           next.kind != TokenKind::Close;
  if (is_visible_close(next)) return next.delimiter() == Delimiter::Brace;
  const bool word = prev.kind == TokenKind::Ident || is_visible_close(prev);
  // `a, b`, `x;`, `name: Type`, the start of `path::to`.
  if (!punct_char_is(prev) &&
      (punct_char_is(next, ',') || punct_char_is(next, ';') || punct_char_is(next, ':')))
    return false;
  // `self.field`, `x.0.1`, `call().method`.
  if (word && punct_char_is(next, '.')) return false;
  if (punct_char_is(prev, '.') && prev.spacing() == Spacing::Alone) return false;
  // The end of `::`: `path::to`.
  if (punct_char_is(prev, ':') && prev.spacing() == Spacing::Alone && before &&
      punct_char_is(*before, ':') && before->spacing() == Spacing::Joint)
    return false;
  // Macro calls `name!(...)`, calls `name(...)`, attributes `#[...]` and
  // `# ![...]`.
  if (prev.kind == TokenKind::Ident && punct_char_is(next, '!') &&
      next.spacing() == Spacing::Alone)
    return false;
  if (prev.kind == TokenKind::Ident && next.kind == TokenKind::Open &&
      next.delimiter() == Delimiter::Paren)
    return false;
  if (punct_char_is(prev, '!') && prev.spacing() == Spacing::Alone && before &&
      (before->kind == TokenKind::Ident || punct_char_is(*before, '#')) &&
      is_visible_open(next))
    return false;
  if (punct_char_is(prev, '#') && next.kind == TokenKind::Open &&
      next.delimiter() == Delimiter::Bracket)
    return false;
  return true;
}

std::string print(const TokenStream& s, std::uint32_t begin,
                  std::uint32_t end) {
  std::string out;
  if (end > s.size()) end = static_cast<std::uint32_t>(s.size());
  out.reserve(static_cast<std::size_t>(end > begin ? end - begin : 0) * 4);
  const Token* before = nullptr;
  const Token* prev = nullptr;
  std::uint32_t first = begin;  // the first token printed
  for (std::uint32_t i = begin; i < end; ++i) {
    const Token& t = s.tokens[i];
    // Invisible groups have no text form; their content stands alone.
    if ((t.kind == TokenKind::Open || t.kind == TokenKind::Close) &&
        t.delimiter() == Delimiter::None)
      continue;
    if (prev && space_between(before, *prev, t)) out += ' ';
    append_token_text(out, s, t);
    if (!prev) first = i;
    before = prev;
    prev = &t;
  }
  // Text starting with "#!" is a shebang line unless an inner attribute's
  // '[' follows; a leading space keeps `#!x` tokens.
  if (out.size() >= 2 && out[0] == '#' && out[1] == '!') {
    std::uint32_t k = first + 1;
    int seen = 0;
    for (; k < end; ++k) {
      const Token& t = s.tokens[k];
      if ((t.kind == TokenKind::Open || t.kind == TokenKind::Close) &&
          t.delimiter() == Delimiter::None)
        continue;
      if (++seen == 2) break;
    }
    if (k >= end || s.tokens[k].kind != TokenKind::Open ||
        s.tokens[k].delimiter() != Delimiter::Bracket)
      out.insert(out.begin(), ' ');
  }
  return out;
}

std::string print(const TokenStream& s) {
  return print(s, 0, static_cast<std::uint32_t>(s.size()));
}

std::string escape_string_literal(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
          if (c < 0x20 || c == 0x7F)
            append_hex(out, c);
          else
            out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    const std::size_t len = utf8_at(s, i, &cp);
    if (len == 0) {
      append_hex(out, 0xFFFD);  // not UTF-8: the replacement character
      ++i;
    } else if (needs_escape(cp)) {
      append_hex(out, cp);
      i += len;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  out += '"';
  return out;
}

void append_token_text(std::string& out, const TokenStream& s, const Token& t) {
  switch (t.kind) {
    case TokenKind::Ident:
      if (t.is_raw()) out += "r#";
      out += s.text(t);
      break;
    case TokenKind::Punct: out += t.punct; break;
    case TokenKind::Literal: out += s.text(t); break;
    case TokenKind::Lifetime:
      out += '\'';
      out += s.text(t);
      break;
    case TokenKind::Open: out += open_char(t.delimiter()); break;
    case TokenKind::Close: out += close_char(t.delimiter()); break;
  }
}

}  // namespace tlv
