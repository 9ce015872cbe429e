/*
 * Turns module text into tokens in one forward pass, and turns byte offsets back into lines and
 * columns for messages. The main loop picks a branch from the next one to three characters; the
 * branch moves the cursor past the token and then records it, so a token's end is simply where the
 * cursor stands. Errors are collected beside the tokens and scanning goes on, so one call can
 * report several. Tokens carry offsets, not text, and the caller needs the same text to read them.
 */
#include "asn1/lexer.h"

namespace tlv::asn1 {

namespace {

// Plain ASCII ranges, independent of the locale. Bytes of 0x80 and above are neither letters nor
// digits, even where char is signed.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// `at` is the first byte not yet consumed. The scanning helpers start with it on the first byte of
// their construct and leave it just past what they took. Offsets are 32 bits wide, which bounds
// the length of the text.
struct Scanner {
  std::string_view text;
  std::uint32_t at = 0;
  Lexed out;

  // Past the end this gives NUL, which matches none of the characters the scanner looks for, so
  // lookahead needs no bounds check.
  char peek(std::uint32_t ahead = 0) const {
    return at + ahead < text.size() ? text[at + ahead] : '\0';
  }
  void error(std::uint32_t offset, std::string message) {
    out.errors.push_back(LexError{offset, std::move(message)});
  }
  void push(Tok kind, std::uint32_t begin, char punct = 0) {
    out.tokens.push_back(Token{kind, punct, begin, at});
  }

  // `--` runs to the next `--` or the end of the line.
  void line_comment() {
    at += 2;
    while (at < text.size()) {
      // The line end is left in place for run() to skip as a space.
      if (text[at] == '\n' || text[at] == '\r') return;
      if (text[at] == '-' && peek(1) == '-') {
        at += 2;
        return;
      }
      ++at;
    }
  }

  void block_comment() {
    const std::uint32_t begin = at;
    at += 2;
    std::uint32_t depth = 1;
    while (at < text.size()) {
      if (text[at] == '/' && peek(1) == '*') {
        ++depth;
        at += 2;
      } else if (text[at] == '*' && peek(1) == '/') {
        at += 2;
        if (--depth == 0) return;
      } else {
        ++at;
      }
    }
    error(begin, "unterminated comment");
  }

  void word() {
    const std::uint32_t begin = at;
    ++at;
    while (at < text.size()) {
      char c = text[at];
      if (is_letter(c) || is_digit(c)) {
        // The first character was checked by the caller. A hyphen is taken only with a letter or
        // digit after it, so `a-b--` yields `a-b` and leaves `--` to start a comment.
        ++at;
      } else if (c == '-' && (is_letter(peek(1)) || is_digit(peek(1)))) {
        at += 1;
      } else {
        break;
      }
    }
    push(Tok::Word, begin);
  }

  void quoted_string() {
    const std::uint32_t begin = at;
    ++at;
    while (at < text.size()) {
      if (text[at] == '"') {
        if (peek(1) == '"') {
          at += 2;
          continue;
        }
        ++at;
        push(Tok::CString, begin);
        return;
      }
      ++at;
    }
    // The token is still pushed, reaching to the end of the text, so the parser sees a string as
    // well as the error.
    error(begin, "unterminated string");
    push(Tok::CString, begin);
  }

  // '0101'B or '0F'H; blanks inside are allowed and ignored.
  void binary_string() {
    const std::uint32_t begin = at;
    ++at;
    // The suffix comes after the closing quote, so both readings are tracked together: '0101'
    // keeps both true, while '12' rules out B but still allows H.
    bool bits = true, hex = true;
    while (at < text.size() && text[at] != '\'') {
      char c = text[at];
      if (!is_space(c)) {
        if (c != '0' && c != '1') bits = false;
        if (!is_digit(c) && !((c >= 'A' && c <= 'F'))) hex = false;
      }
      ++at;
    }
    if (at >= text.size()) {
      error(begin, "unterminated bstring or hstring");
      return;
    }
    ++at;
    char suffix = peek();
    if (suffix == 'B' && bits) {
      ++at;
      push(Tok::BString, begin);
    } else if (suffix == 'H' && hex) {
      ++at;
      push(Tok::HString, begin);
    } else {
      // Takes the wrong suffix letter too, so that it does not turn into a Word of its own.
      if (is_letter(suffix)) ++at;
      error(begin, "expected a bstring ('0101'B) or an hstring ('0F'H)");
    }
  }

  // Longer forms are tested before their prefixes: `...` before `..`, and comments, `::=` and `[[`
  // before single punctuation. Each branch consumes at least one byte, so the loop ends.
  void run() {
    while (at < text.size()) {
      const char c = text[at];
      const std::uint32_t begin = at;
      if (is_space(c)) {
        ++at;
      } else if (c == '-' && peek(1) == '-') {
        line_comment();
      } else if (c == '/' && peek(1) == '*') {
        block_comment();
      } else if (is_letter(c)) {
        word();
      } else if (is_digit(c)) {
        while (is_digit(peek())) ++at;
        push(Tok::Number, begin);
      } else if (c == '&' && is_letter(peek(1))) {
        ++at;
        word();
        // word() has just pushed a Word that starts after the `&`; this turns it into a Field that
        // includes it.
        out.tokens.back().kind = Tok::Field;
        out.tokens.back().begin = begin;
      } else if (c == '"') {
        quoted_string();
      } else if (c == '\'') {
        binary_string();
      } else if (c == ':' && peek(1) == ':' && peek(2) == '=') {
        at += 3;
        push(Tok::Assign, begin);
      } else if (c == '.' && peek(1) == '.' && peek(2) == '.') {
        at += 3;
        push(Tok::Ellipsis, begin);
      } else if (c == '.' && peek(1) == '.') {
        at += 2;
        push(Tok::Range, begin);
      } else if (c == '[' && peek(1) == '[') {
        at += 2;
        push(Tok::OpenVersion, begin);
      } else if (c == ']' && peek(1) == ']') {
        at += 2;
        push(Tok::CloseVersion, begin);
      } else if (std::string_view("{}()[],;.|^@!<>:-*=/+").find(c) != std::string_view::npos) {
        ++at;
        push(Tok::Punct, begin, c);
      } else {
        // Skip a whole UTF-8 sequence so one character gives one error.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        error(begin, "unexpected character");
      }
    }
    // The End token is empty and sits at the end of the text, which gives errors about missing
    // input a position.
    out.tokens.push_back(Token{Tok::End, 0, at, at});
  }
};

}  // namespace

Lexed lex(std::string_view text) {
  Scanner s{text, 0, {}};
  s.run();
  return std::move(s.out);
}

Position position(std::string_view text, std::uint32_t offset) {
  Position p;
  // Offsets past the end are clamped. The walk restarts from the beginning on each call, so its
  // cost grows with the offset.
  if (offset > text.size()) offset = static_cast<std::uint32_t>(text.size());
  for (std::uint32_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++p.line;
      p.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++p.column;
    }
  }
  return p;
}

}  // namespace tlv::asn1
