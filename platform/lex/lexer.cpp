/*
 * Turns Rust source text into a flat stream of tokens plus a list of diagnostics. lex() and
 * lex_text() build a Lexer, whose constructor copies the text into a padded buffer, folds CRLF to
 * LF and checks the UTF-8. run() then walks that buffer, and token() hands each offset to a
 * handler that returns where scanning resumes. Free scan functions find where a construct ends,
 * and check functions then examine its content. Problems are gathered as Flags, and finish() turns
 * them into messages and joins the source and the generated text into the pool that tokens index.
 */
#include "platform/lex/lexer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/lex/printer.h"
#include "platform/lex/unicode_xid.h"

namespace tlv {
namespace {

// Every message the lexer reports. `{}` is replaced by the problem's
// argument (see describe()).
#define TLV_LEX_PROBLEMS(X)                                                    \
  X(InvalidUtf8, "stream did not contain valid UTF-8")                         \
  X(TooLarge, "source text is too large (4 GiB or more)")                      \
  X(UnknownStart, "unknown start of token: {}")                                \
  X(UnknownPrefix, "prefix `{}` is unknown")                                   \
  X(CannotBeRaw, "`{}` cannot be a raw identifier")                            \
  X(CannotBeRawLifetime, "`{}` cannot be a raw lifetime")                      \
  X(LifetimeNumber, "lifetimes cannot start with a number")                    \
  X(UnterminatedBlockComment, "unterminated block comment")                    \
  X(UnterminatedBlockDoc, "unterminated block doc-comment")                    \
  X(BareCrDoc, "bare CR not allowed in doc-comment")                           \
  X(UnterminatedChar, "unterminated character literal")                        \
  X(UnterminatedByte, "unterminated byte constant")                            \
  X(UnterminatedStr, "unterminated double quote string")                       \
  X(UnterminatedByteStr, "unterminated double quote byte string")              \
  X(UnterminatedCStr, "unterminated C string")                                 \
  X(UnterminatedRawStr, "unterminated raw string; it should end with `\"{}`")  \
  X(InvalidRawStarter,                                                         \
    "found invalid character; only `#` is allowed in raw string "              \
    "delimitation: {}")                                                        \
  X(TooManyHashes,                                                             \
    "too many `#` symbols: raw strings may be delimited by up to 255 `#` "     \
    "symbols, but found {}")                                                   \
  X(EmptyChar, "empty character literal")                                      \
  X(MoreThanOneChar, "character literal may only contain one codepoint")       \
  X(MustEscape, "character constant must be escaped: `{}`")                    \
  X(BareCrStr, "bare CR not allowed in string, use `\\r` instead")             \
  X(BareCrRawStr, "bare CR not allowed in raw string")                         \
  X(NonAsciiByte, "non-ASCII character in byte literal")                       \
  X(NonAsciiByteStr, "non-ASCII character in byte string literal")             \
  X(NonAsciiRawByteStr, "non-ASCII character in raw byte string literal")      \
  X(NulInCStr, "null characters in C string literals are not supported")       \
  X(UnknownEscape, "unknown character escape: `{}`")                           \
  X(ShortHexEscape, "numeric character escape is too short")                   \
  X(InvalidHexEscape, "invalid character in numeric character escape: `{}`")   \
  X(OutOfRangeHexEscape,                                                       \
    "out of range hex escape: must be a character in the range [\\x00-\\x7f]") \
  X(NoBraceUnicode, "incorrect unicode escape sequence")                       \
  X(UnterminatedUnicode, "unterminated unicode escape")                        \
  X(EmptyUnicode, "empty unicode escape")                                      \
  X(UnderscoreUnicode, "invalid start of unicode escape: `_`")                 \
  X(InvalidUnicodeEscape, "invalid character in unicode escape: `{}`")         \
  X(OverlongUnicode,                                                           \
    "overlong unicode escape: must have at most 6 hex digits")                 \
  X(UnicodeTooBig, "invalid unicode character escape: must be at most 10FFFF") \
  X(UnicodeSurrogate,                                                          \
    "invalid unicode character escape: must not be a surrogate")               \
  X(UnicodeInByte, "unicode escape in byte string")                            \
  X(NoDigits, "no valid digits found for number")                              \
  X(InvalidDigit, "invalid digit for a base {} literal")                       \
  X(EmptyExponent, "expected at least one digit in exponent")                  \
  X(FloatBase, "{} float literal is not supported")                            \
  X(UnexpectedClose, "unexpected closing delimiter `{}`")                      \
  X(MismatchedClose,                                                           \
    "mismatched closing delimiter `{}`; the opening `{}` at {}")               \
  X(Unclosed, "unclosed delimiter `{}`")                                       \
  X(TooManyErrors, "{} more lexing errors not shown")

// Built from the same list as kProblemText, with None in front of both, so a Problem's numeric
// value is also the index of its message. Adding an entry to TLV_LEX_PROBLEMS keeps the two in
// step.
enum class Problem : std::uint8_t {
  None,
#define TLV_X(name, text) name,
  TLV_LEX_PROBLEMS(TLV_X)
#undef TLV_X
};

constexpr std::string_view kProblemText[] = {"",
#define TLV_X(name, text) text,
                                             TLV_LEX_PROBLEMS(TLV_X)
#undef TLV_X
};

// A problem found while scanning one token: byte range in the scanned text
// and one argument (a code point, a count, a base or an offset).
struct Flag {
  Problem problem = Problem::None;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  // What this holds depends on the problem, and describe() has to read it the same way as the code
  // that raised the flag. For MismatchedClose it is the offset of the opening delimiter, for
  // InvalidDigit the base, for CannotBeRaw the offset where the bare name starts.
  std::uint32_t arg = 0;
  explicit operator bool() const { return problem != Problem::None; }
};

Flag flag(Problem p, std::uint32_t b, std::uint32_t e, std::uint32_t arg = 0) {
  return Flag{p, b, e, arg};
}

// Limits the messages, not the scan: lexing goes on past it, and finish() adds one closing message
// that counts the rest, so a result can hold 101 errors.
constexpr std::size_t kMaxDiagnostics = 100;
// The scanned text carries this many NUL bytes past its end, so look-ahead
// never needs a bounds check.
constexpr std::uint32_t kPadding = 8;

// ---- Character classes -------------------------------------------------

enum : std::uint8_t {
  kSpace = 1,
  kIdStart = 2,
  kIdContinue = 4,
  kPunct = 8,
  kDigit = 16,
};

// Runs at compile time to fill a table of bit flags, so one lookup can answer several questions
// about a byte. NUL and bytes from 0x80 up keep class 0. The NUL padding therefore stops the
// class-driven loops, and non-ASCII bytes fall through to the code that decodes them.
constexpr std::array<std::uint8_t, 256> make_classes() {
  std::array<std::uint8_t, 256> t{};
  for (unsigned char c : std::string_view(" \t\n\r\v\f")) t[c] |= kSpace;
  for (int c = 'a'; c <= 'z'; ++c) t[c] |= kIdStart | kIdContinue;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] |= kIdStart | kIdContinue;
  t['_'] |= kIdStart | kIdContinue;
  // Digits continue an identifier but do not start one, so `x1` is one identifier while `1x` goes
  // to the number scanner.
  for (int c = '0'; c <= '9'; ++c) t[c] |= kIdContinue | kDigit;
  // Quotes, brackets and the backslash are left out. Quotes and brackets have their own cases in
  // token(), and a stray backslash ends up as UnknownStart.
  for (unsigned char c : std::string_view(";,.@#~?:$=!<>-&|+*/^%"))
    t[c] |= kPunct;
  return t;
}
constexpr std::array<std::uint8_t, 256> kClass = make_classes();

using Bytes = const unsigned char*;

bool is_digit(unsigned char c) {
  return kClass[c] & kDigit;
}

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects the lead byte of a valid sequence. A continuation byte would also get an answer here,
// but a meaningless one, so callers must stand on a character boundary.
std::uint32_t utf8_len(unsigned char c) {
  if (c < 0x80) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return 4;
}

// Decodes the character at p; the text is known to be valid UTF-8.
char32_t decode(Bytes p, std::uint32_t* len) {
  const unsigned c = p[0];
  *len = utf8_len(static_cast<unsigned char>(c));
  switch (*len) {
    case 1: return c;
    case 2: return ((c & 0x1F) << 6) | (p[1] & 0x3F);
    case 3: return ((c & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3F);
    default:
      return ((c & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) |
             ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3F);
  }
}

// Offset of the first byte that is not part of valid UTF-8, or n.
std::uint32_t first_invalid_utf8(Bytes s, std::uint32_t n) {
  std::uint32_t i = 0;
  while (i < n) {
    // Tests eight bytes at once: if no byte has its top bit set, all are ASCII and can be skipped.
    // The length test keeps the read inside the text, and memcpy avoids an unaligned load. A word
    // with any high bit falls through to the bytewise path.
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      if ((w & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::uint32_t len;
    // Range allowed for the second byte. Some lead bytes narrow it below; the third and fourth
    // bytes always take the full 0x80 to 0xBF.
    unsigned lo = 0x80, hi = 0xBF;
    // Lead bytes 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids, so the
    // range starts at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // A second byte below 0xA0 would encode a value under U+0800, which belongs in two bytes.
      // The 0x90 bound for 0xF0 does the same for values under U+10000.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
      return i;
    }
    // A sequence cut off by the end of the text is invalid at its lead byte. Testing this first
    // also keeps the reads below within n.
    if (n - i < len) return i;
    if (s[i + 1] < lo || s[i + 1] > hi) return i;
    for (std::uint32_t k = 2; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return i;
    i += len;
  }
  return n;
}

// Pattern_White_Space outside ASCII, which Rust also skips.
bool is_unicode_space(char32_t c) {
  return c == 0x85 || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029;
}

// Byte length of the identifier-start character at i, or 0.
std::uint32_t id_start_len(Bytes s, std::uint32_t i) {
  const unsigned char c = s[i];
  if (c < 0x80) return (kClass[c] & kIdStart) ? 1 : 0;
  std::uint32_t len;
  return is_xid_start(decode(s + i, &len)) ? len : 0;
}

// Returns the offset of the first character that cannot continue an identifier. There is no end
// check because the NUL after the text is in no class and stops the loop.
std::uint32_t skip_id_continue(Bytes s, std::uint32_t i) {
  for (;;) {
    const unsigned char c = s[i];
    if (kClass[c] & kIdContinue) {
      ++i;
    } else if (c >= 0x80) {
      std::uint32_t len;
      if (!is_xid_continue(decode(s + i, &len))) return i;
      i += len;
    } else {
      return i;
    }
  }
}

// A literal's suffix is an identifier right after it.
std::uint32_t skip_suffix(Bytes s, std::uint32_t i) {
  const std::uint32_t len = id_start_len(s, i);
  return len ? skip_id_continue(s, i + len) : i;
}

bool cannot_be_raw(std::string_view name) {
  return name == "_" || name == "crate" || name == "self" || name == "super" ||
         name == "Self";
}

// ---- Comments ----------------------------------------------------------

enum class DocStyle { None, Outer, Inner };

// s[b..] starts with "//".
DocStyle line_doc_style(Bytes s, std::uint32_t b) {
  // Reading two or three bytes past b may reach the padding, where NUL matches nothing, so a bare
  // `//` at the end of the text is a plain comment. Four slashes are plain too, which the test on
  // the fourth byte takes care of.
  if (s[b + 2] == '!') return DocStyle::Inner;
  if (s[b + 2] == '/' && s[b + 3] != '/') return DocStyle::Outer;
  return DocStyle::None;
}

// s[b..] starts with "/*"; "/**/" and "/***" are plain comments.
DocStyle block_doc_style(Bytes s, std::uint32_t b) {
  if (s[b + 2] == '!') return DocStyle::Inner;
  if (s[b + 2] == '*' && s[b + 3] != '*' && s[b + 3] != '/')
    return DocStyle::Outer;
  return DocStyle::None;
}

std::uint32_t line_end(Bytes s, std::uint32_t n, std::uint32_t i) {
  const void* nl = std::memchr(s + i, '\n', n - i);
  return nl ? static_cast<std::uint32_t>(static_cast<Bytes>(nl) - s) : n;
}

struct Extent {
  // Always a usable offset, even on failure: callers resume there or use it as the end of the
  // range they report.
  std::uint32_t end;  // one past the construct, or where scanning stopped
  bool terminated;
};

// Nested block comment starting at b ("/*"); a depth counter, no recursion.
Extent scan_block_comment(Bytes s, std::uint32_t n, std::uint32_t b) {
  std::uint32_t i = b + 2;
  std::size_t depth = 1;
  while (i < n) {
    const unsigned char c = s[i];
    if (c == '/' && s[i + 1] == '*') {
      i += 2;
      ++depth;
    } else if (c == '*' && s[i + 1] == '/') {
      i += 2;
      if (--depth == 0) return {i, true};
    } else {
      ++i;
    }
  }
  return {n, false};
}

// ---- Quoted literals ---------------------------------------------------

// After the opening quote at q-1: rustc's rule for where a single-quoted
// literal ends (it gives up at a '/', a line end or the end of input).
Extent scan_single_quoted(Bytes s, std::uint32_t n, std::uint32_t q) {
  // One character followed by a quote is taken at once, before the loop can give up on it. This is
  // what lets `'/'` through, and makes `'''` a literal holding a quote, which check_char() then
  // rejects as needing an escape.
  if (q < n && s[q] != '\\' && s[q + utf8_len(s[q])] == '\'')
    return {q + utf8_len(s[q]) + 1, true};
  std::uint32_t i = q;
  while (i < n) {
    const unsigned char c = s[i];
    if (c == '\'') return {i + 1, true};
    if (c == '/') break;
    // A line end directly before a quote does not stop the scan, so the literal still closes at
    // that quote and its content is judged by check_char().
    if (c == '\n' && s[i + 1] != '\'') break;
    if (c == '\\') {
      ++i;
      // Steps over the whole escaped character, so the quote in `'\''` does not end the literal
      // and a multi-byte character is not split.
      if (i < n) i += utf8_len(s[i]);
    } else {
      ++i;
    }
  }
  return {i, false};
}

// After the opening quote at q-1.
Extent scan_double_quoted(Bytes s, std::uint32_t n, std::uint32_t q) {
  std::uint32_t i = q;
  while (i < n) {
    const unsigned char c = s[i];
    if (c == '"') return {i + 1, true};
    // Taking an escaped backslash as a pair matters: in `"a\\"` the second backslash must not be
    // read as escaping the closing quote. Other escapes need no care here, since their remaining
    // bytes cannot be a quote that should be skipped.
    i += (c == '\\' && (s[i + 1] == '\\' || s[i + 1] == '"')) ? 2 : 1;
  }
  return {n, false};
}

// Selects the rules for a literal's content: which escapes and characters are allowed. Raw
// literals reuse Str, ByteStr and CStr through check_raw(), which looks at no escapes.
enum class Mode { Char, Byte, Str, ByteStr, CStr };

bool is_byte_mode(Mode m) {
  return m == Mode::Byte || m == Mode::ByteStr;
}

struct Escape {
  // Where checking continues after the escape. Callers read it only when problem is empty, because
  // they return at the first problem.
  std::uint32_t end = 0;
  Flag problem;
};

// The escape starting with the backslash at p; the literal's content ends
// at e.
Escape scan_escape(Bytes s, std::uint32_t p, std::uint32_t e, Mode m) {
  if (p + 1 >= e) return {e, flag(Problem::UnknownEscape, p, e, '\\')};
  const unsigned char c = s[p + 1];
  switch (c) {
    case 'n':
    case 'r':
    case 't':
    case '\\':
    case '\'':
    case '"': return {p + 2, {}};
    case '0':
      if (m == Mode::CStr) return {p + 2, flag(Problem::NulInCStr, p, p + 2)};
      return {p + 2, {}};
    case 'x': {
      for (std::uint32_t k = p + 2; k < p + 4; ++k) {
        // The content ended before two digits were seen, as in `"\x4"`. This has to come before
        // the digit test, which would otherwise look at the closing quote.
        if (k >= e) return {e, flag(Problem::ShortHexEscape, p, e)};
        if (hex_value(s[k]) < 0) {
          std::uint32_t len;
          const char32_t bad = decode(s + k, &len);
          return {k, flag(Problem::InvalidHexEscape, k, k + len, bad)};
        }
      }
      const int v = hex_value(s[p + 2]) * 16 + hex_value(s[p + 3]);
      // Character and text literals take values up to 0x7F only, so `\x7f` passes and `\x80` does
      // not. Byte and C string literals accept the full range up to 0xFF.
      if ((m == Mode::Char || m == Mode::Str) && v > 0x7F)
        return {p + 4, flag(Problem::OutOfRangeHexEscape, p, p + 4)};
      if (m == Mode::CStr && v == 0)
        return {p + 4, flag(Problem::NulInCStr, p, p + 4)};
      return {p + 4, {}};
    }
    case 'u': {
      std::uint32_t i = p + 2;
      if (i >= e || s[i] != '{')
        return {i, flag(Problem::NoBraceUnicode, p, i)};
      ++i;
      std::uint32_t value = 0;
      int digits = 0;
      for (;; ++i) {
        if (i >= e) return {e, flag(Problem::UnterminatedUnicode, p, e)};
        const unsigned char d = s[i];
        if (d == '}') break;
        if (d == '_') {
          if (digits == 0)
            return {i, flag(Problem::UnderscoreUnicode, i, i + 1)};
          continue;
        }
        const int h = hex_value(d);
        if (h < 0) {
          std::uint32_t len;
          const char32_t bad = decode(s + i, &len);
          return {i, flag(Problem::InvalidUnicodeEscape, i, i + len, bad)};
        }
        // Digits past the sixth are counted but not added, so value stays at or below 0xFFFFFF and
        // cannot overflow however long the escape is.
        if (++digits <= 6) value = value * 16 + static_cast<std::uint32_t>(h);
      }
      const std::uint32_t end = i + 1;
      // The order matters. The digit count is judged before the value, because with more than six
      // digits the value is incomplete, and byte literals refuse any well-formed escape before its
      // value is looked at.
      if (digits == 0) return {end, flag(Problem::EmptyUnicode, p, end)};
      if (digits > 6) return {end, flag(Problem::OverlongUnicode, p, end)};
      if (is_byte_mode(m)) return {end, flag(Problem::UnicodeInByte, p, end)};
      if (value > 0x10FFFF) return {end, flag(Problem::UnicodeTooBig, p, end)};
      if (value >= 0xD800 && value <= 0xDFFF)
        return {end, flag(Problem::UnicodeSurrogate, p, end)};
      if (m == Mode::CStr && value == 0)
        return {end, flag(Problem::NulInCStr, p, end)};
      return {end, {}};
    }
    default: {
      std::uint32_t len;
      const char32_t bad = decode(s + p + 1, &len);
      return {p + 1 + len,
              flag(Problem::UnknownEscape, p + 1, p + 1 + len, bad)};
    }
  }
}

// Content [b, e) of a char or byte literal that starts at `lit`.
Flag check_char(Bytes s, std::uint32_t lit, std::uint32_t b, std::uint32_t e,
                Mode m) {
  // Reports at most one problem per literal. An empty literal has no character to underline, so
  // its range has zero width at the closing quote.
  if (b == e) return flag(Problem::EmptyChar, b, b);
  std::uint32_t i = b;
  const unsigned char c = s[i];
  if (c == '\\') {
    const Escape x = scan_escape(s, i, e, m);
    if (x.problem) return x.problem;
    i = x.end;
  } else {
    std::uint32_t len;
    const char32_t ch = decode(s + i, &len);
    // These four have to be written as escapes inside the quotes. The test comes before the one
    // for non-ASCII bytes, but the two cannot both match.
    if (ch == '\'' || ch == '\n' || ch == '\r' || ch == '\t')
      return flag(Problem::MustEscape, i, i + 1, ch);
    if (m == Mode::Byte && ch >= 0x80)
      return flag(Problem::NonAsciiByte, i, i + len);
    i += len;
  }
  // One character or escape has been consumed, so anything left before the closing quote is extra.
  // For `'a\n'` i stops after the `a`. The range runs from the literal's start through its closing
  // quote.
  if (i != e) return flag(Problem::MoreThanOneChar, lit, e + 1);
  return {};
}

// Content [b, e) of a (byte, C) string literal.
Flag check_string(Bytes s, std::uint32_t b, std::uint32_t e, Mode m) {
  // Walks the content and returns at the first problem, so one string adds at most one diagnostic.
  // Stepping a byte at a time through multi-byte characters is fine, since no continuation byte
  // equals a character tested here.
  for (std::uint32_t i = b; i < e;) {
    const unsigned char c = s[i];
    if (c == '\\') {
      if (i + 1 < e && s[i + 1] == '\n') {
        // A line continuation skips the whitespace that follows. rustc
        // skips a bare CR here too, but a literal text holding "\r\n"
        // could not be printed back (text input turns it into "\n").
        i += 2;
        while (i < e && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
        continue;
      }
      const Escape x = scan_escape(s, i, e, m);
      if (x.problem) return x.problem;
      i = x.end;
    } else if (c == '\r') {
      return flag(Problem::BareCrStr, i, i + 1);
    } else if (c >= 0x80 && m == Mode::ByteStr) {
      return flag(Problem::NonAsciiByteStr, i, i + utf8_len(c));
    } else if (c == 0 && m == Mode::CStr) {
      return flag(Problem::NulInCStr, i, i + 1);
    } else {
      ++i;
    }
  }
  return {};
}

// Content [b, e) of a raw (byte, C) string literal.
Flag check_raw(Bytes s, std::uint32_t b, std::uint32_t e, Mode m) {
  // Backslashes are ordinary text in raw literals, so only characters that are refused outright
  // are looked for: CR in all modes, non-ASCII in byte strings and NUL in C strings.
  for (std::uint32_t i = b; i < e; ++i) {
    const unsigned char c = s[i];
    if (c == '\r') return flag(Problem::BareCrRawStr, i, i + 1);
    if (c >= 0x80 && m == Mode::ByteStr)
      return flag(Problem::NonAsciiRawByteStr, i, i + utf8_len(c));
    if (c == 0 && m == Mode::CStr) return flag(Problem::NulInCStr, i, i + 1);
  }
  return {};
}

// ---- Numbers -----------------------------------------------------------

struct Number {
  std::uint32_t end;
  LiteralKind kind;
  Flag problem;
};

// rustc's number grammar: digits with '_', an optional base prefix, the
// '.' rule that leaves `1..2`, `1.max()` and `1.e3` alone, an exponent and
// a suffix. Invalid digits for the base are scanned and reported.
Number scan_number(Bytes s, std::uint32_t b) {
  std::uint32_t i = b;
  // Advances i over digits and underscores and tells whether a real digit was seen, so `0b_`
  // counts as having none. It also serves bases 2 and 8, taking 8 and 9 along so that they can be
  // reported instead of splitting the token.
  auto decimal = [&] {
    bool any = false;
    for (;; ++i) {
      if (s[i] == '_') continue;
      if (!is_digit(s[i])) return any;
      any = true;
    }
  };
  auto hex = [&] {
    bool any = false;
    for (;; ++i) {
      if (s[i] == '_') continue;
      if (hex_value(s[i]) < 0) return any;
      any = true;
    }
  };
  int base = 10;
  bool empty_int = false;
  bool maybe_float = true;
  if (s[i] == '0') {
    ++i;
    switch (s[i]) {
      case 'b':
        base = 2;
        ++i;
        empty_int = !decimal();
        break;
      case 'o':
        base = 8;
        ++i;
        empty_int = !decimal();
        break;
      case 'x':
        base = 16;
        ++i;
        empty_int = !hex();
        break;
      case '.':
      // The digit is a plain decimal zero. i stays on this character so that the float test below
      // can handle `0.5` and `0e1`.
      case 'e':
      case 'E': break;
      default:
        if (is_digit(s[i]) || s[i] == '_')
          decimal();
        else
          maybe_float = false;
    }
  } else {
    decimal();
  }
  LiteralKind kind = LiteralKind::Integer;
  bool empty_exponent = false;
  auto exponent = [&] {
    ++i;
    if (s[i] == '+' || s[i] == '-') ++i;
    empty_exponent = !decimal();
  };
  // A prefix with no digits does not become a float: for `0x.5` the literal ends after `0x` with
  // NoDigits, and the dot is left as the next token.
  if (!empty_int && maybe_float) {
    // `1.5` and `1.` become floats. A second dot or an identifier start after the dot leaves the
    // literal an integer that ends before the dot.
    if (s[i] == '.' && s[i + 1] != '.' && id_start_len(s, i + 1) == 0) {
      ++i;
      kind = LiteralKind::Float;
      if (is_digit(s[i])) {
        decimal();
        // An exponent can follow the dot only if fraction digits came first. In `1.5e3` the dot,
        // the 5 and the exponent are all taken here.
        if (s[i] == 'e' || s[i] == 'E') exponent();
      }
    } else if (s[i] == 'e' || s[i] == 'E') {
      kind = LiteralKind::Float;
      exponent();
    }
  }
  // Remembered before the suffix is skipped, so that the digit check does not run into it: in
  // `0b1u8` only the `1` is tested against base 2, not the 8 of the suffix.
  const std::uint32_t digits_end = i;
  const std::uint32_t end = skip_suffix(s, i);
  Flag problem;
  if (kind == LiteralKind::Integer) {
    if (empty_int) {
      problem = flag(Problem::NoDigits, b, end);
    } else if (base == 2 || base == 8) {
      // Starts after the two-byte prefix and points at the first bad digit alone. For `0b120` that
      // is the `2` at b + 3, with base 2 as the argument.
      for (std::uint32_t k = b + 2; k < digits_end; ++k)
        if (s[k] != '_' && s[k] - '0' >= base) {
          problem = flag(Problem::InvalidDigit, k, k + 1,
                         static_cast<std::uint32_t>(base));
          break;
        }
    }
  } else if (empty_exponent) {
    problem = flag(Problem::EmptyExponent, b, end);
  } else if (base != 10) {
    // Prefixed digits followed by a fraction or exponent arrive here, such as `0b1e3`. For `0x1e3`
    // the `e` was already taken as a hex digit, so that stays an integer.
    problem =
        flag(Problem::FloatBase, b, end, static_cast<std::uint32_t>(base));
  }
  return {end, kind, problem};
}

// ---- Messages ----------------------------------------------------------

void append_utf8(std::string& out, char32_t c) {
  // Picks the shortest UTF-8 form. U+00E9, for example, lies below 0x800 and becomes the two bytes
  // 0xC3 0xA9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string hex_escape(char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  return "\\u{" + digits + "}";
}

// A character as it appears inside an escape message: itself, or its
// escape when it would not print.
std::string show_char(char32_t c) {
  switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
  }
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return hex_escape(c);
  std::string out;
  append_utf8(out, c);
  return out;
}

// A stray character: printable ASCII as itself, anything else as an escape
// (so invisible and confusable characters are unmistakable).
std::string show_stray(char32_t c) {
  if (c > 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  return hex_escape(c);
}

// Line and column (in code points) of offsets in the scanned text, for
// messages. Built only when there is something to report.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::uint32_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') starts_.push_back(i + 1);
  }
  std::string at(std::uint32_t offset) const {
    // Finds the last line start at or before offset. With text "a\nbc" the starts are 0 and 2, so
    // offset 3 lands on the second entry and the result is "2:2".
    std::uint32_t lo = 0, hi = static_cast<std::uint32_t>(starts_.size());
    while (hi - lo > 1) {
      const std::uint32_t mid = lo + (hi - lo) / 2;
      (starts_[mid] <= offset ? lo : hi) = mid;
    }
    std::uint32_t col = 1;
    for (std::uint32_t i = starts_[lo]; i < offset && i < text_.size(); ++i)
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++col;
    return std::to_string(lo + 1) + ":" + std::to_string(col);
  }

 private:
  std::string_view text_;
  std::vector<std::uint32_t> starts_;
};

std::string format(std::string_view pattern,
                   std::initializer_list<std::string_view> args) {
  std::string out;
  // Arguments fill the `{}` marks from left to right and are copied without being scanned, so
  // braces inside an argument stay as they are. A mark without an argument left is copied
  // literally.
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' &&
        arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string describe(const Flag& f, std::string_view text,
                     const LineIndex& lines) {
  const std::string_view pattern =
      kProblemText[static_cast<std::size_t>(f.problem)];
  auto slice = [&](std::uint32_t b, std::uint32_t e) {
    // Clamping the start keeps substr() from throwing when a range lies at or past the end of the
    // text; an end before the start yields an empty slice.
    b = std::min<std::uint32_t>(b, static_cast<std::uint32_t>(text.size()));
    return text.substr(b, e > b ? e - b : 0);
  };
  switch (f.problem) {
    case Problem::UnknownStart:
    case Problem::InvalidRawStarter:
      return format(pattern, {show_stray(f.arg)});
    case Problem::MustEscape:
    case Problem::UnknownEscape:
    case Problem::InvalidHexEscape:
    case Problem::InvalidUnicodeEscape:
      return format(pattern, {show_char(f.arg)});
    case Problem::UnknownPrefix:
      return format(pattern, {slice(f.begin, f.end)});
    case Problem::CannotBeRaw:
    case Problem::CannotBeRawLifetime:
      // arg is the offset of the name after `r#`, so the message for `r#self` shows `self` while
      // the reported range still covers the whole token.
      return format(pattern, {slice(f.arg, f.end)});
    case Problem::UnterminatedRawStr:
      // Spells out the hashes the closing quote needs, and switches to a count above 255 so that a
      // huge run does not produce a huge message.
      return format(pattern, {f.arg <= 255 ? std::string(f.arg, '#')
                                           : "#...# (" + std::to_string(f.arg) +
                                                 " of them)"});
    case Problem::TooManyHashes:
    case Problem::InvalidDigit:
    case Problem::TooManyErrors:
      return format(pattern, {std::to_string(f.arg)});
    case Problem::FloatBase:
      return format(pattern, {f.arg == 2   ? "binary"
                              : f.arg == 8 ? "octal"
                                           : "hexadecimal"});
    case Problem::UnexpectedClose:
    case Problem::Unclosed:
      return format(pattern, {slice(f.begin, f.begin + 1)});
    case Problem::MismatchedClose:
      return format(pattern, {slice(f.begin, f.begin + 1),
                              slice(f.arg, f.arg + 1), lines.at(f.arg)});
    default: return std::string(pattern);
  }
}

// ---- The lexer ---------------------------------------------------------

class Lexer {
 public:
  // With a map, each span() call records a new range for the given file. With a null map every
  // token and diagnostic carries the fixed span. The source is copied by load(), so the lexer does
  // not need it after construction.
  Lexer(std::string_view source, SourceMap* map, std::uint32_t file,
        SpanId fixed)
      : map_(map), file_(file), fixed_(fixed) {
    load(source);
  }

  Lexed run() {
    // A flag at this point comes from load(), meaning text that is too large or not valid UTF-8.
    // No token is scanned then, since the decoding functions depend on valid text.
    if (flags_.empty()) {
      std::uint32_t i = skip_bom_and_shebang();
      for (;;) {
        // Indentation comes in runs of spaces; the padding stops both loops.
        for (;;) {
          std::uint64_t w;
          // This read can start at the very end of the text and reach eight bytes past it, so
          // kPadding must not go below 8.
          std::memcpy(&w, s_ + i, 8);
          if (w != 0x2020202020202020ull) break;
          i += 8;
        }
        while (kClass[s_[i]] & kSpace) ++i;
        if (i >= n_) break;
        i = token(i);
      }
      close_all_at_end();
    }
    return finish();
  }

 private:
  struct OpenGroup {
    std::uint32_t token;
    std::uint32_t offset;
  };

  // Copies the text, with CRLF made LF as rustc does before lexing (so
  // literal texts match rustc's), plus the look-ahead padding.
  void load(std::string_view source) {
    // The limit leaves room below 2^32 for the text's offsets together with the padding. An empty
    // padded buffer is still set up so that finish() can run as usual.
    if (source.size() >= 0xFFFFFF00u) {
      flags_.push_back(flag(Problem::TooLarge, 0, 0));
      n_ = 0;
      buf_.assign(kPadding, '\0');
      s_ = reinterpret_cast<Bytes>(buf_.data());
      return;
    }
    buf_.reserve(source.size() + kPadding);
    std::size_t from = 0;
    for (std::size_t cr = source.find('\r'); cr != std::string_view::npos;
         cr = source.find('\r', cr + 1)) {
      // Only a CR directly before an LF is dropped. A lone CR stays in the text, where it counts
      // as whitespace between tokens and as an error inside literals and doc comments.
      if (cr + 1 == source.size() || source[cr + 1] != '\n') continue;
      buf_.append(source.substr(from, cr - from));
      // Records the offset, in the shortened text, of the LF whose CR was dropped. For "a\r\nb"
      // this stores 1. The entries come out in rising order, which original() relies on.
      removed_cr_.push_back(static_cast<std::uint32_t>(buf_.size()));
      from = cr + 1;
    }
    buf_.append(source.substr(from));
    n_ = static_cast<std::uint32_t>(buf_.size());
    buf_.append(kPadding, '\0');
    // Points into buf_, so buf_ must not be changed until finish(). Text created while lexing
    // therefore goes to extra_.
    s_ = reinterpret_cast<Bytes>(buf_.data());
    const std::uint32_t bad = first_invalid_utf8(s_, n_);
    if (bad != n_) flags_.push_back(flag(Problem::InvalidUtf8, bad, bad + 1));
    // About one token per six bytes in real code; growth handles the rest.
    out_.tokens.reserve(n_ / 6 + 16);
    if (map_) {
      std::vector<SpanEntry>& spans = map_->spans;
      const std::size_t need = spans.size() + n_ / 6 + 16;
      // Lexing many files into one map would reallocate for nearly every file if only the exact
      // need were reserved. Taking at least twice the old capacity keeps the growth geometric.
      if (spans.capacity() < need)
        spans.reserve(std::max(need, 2 * spans.capacity()));
    }
  }

  // Offset in the caller's text of offset x in the scanned text.
  std::uint32_t original(std::uint32_t x) {
    if (removed_cr_.empty()) return x;
    // Moves the cursor until it equals the number of dropped CRs that lie before x, and that count
    // is the shift. For "a\r\nb", offset 1 stays 1 and offset 2 becomes 3. Tokens mostly ask for
    // rising offsets, so the cursor moves little; the backward loop serves diagnostics, which
    // revisit earlier places.
    while (cr_cursor_ < removed_cr_.size() && removed_cr_[cr_cursor_] < x)
      ++cr_cursor_;
    while (cr_cursor_ > 0 && removed_cr_[cr_cursor_ - 1] >= x) --cr_cursor_;
    return x + static_cast<std::uint32_t>(cr_cursor_);
  }

  // The per-token helpers are forced inline: clang leaves them out of line
  // and loses a fifth of the speed.
  [[gnu::always_inline]] SpanId span(std::uint32_t b, std::uint32_t e) {
    // Appends an entry on every call when there is a map, even for a range seen before. Code that
    // wants several tokens to share a span has to call this once and reuse the id, as
    // doc_comment() does.
    if (!map_) return fixed_;
    map_->spans.push_back(SpanEntry{file_, original(b), original(e)});
    return static_cast<SpanId>(map_->spans.size() - 1);
  }

  [[gnu::always_inline]] void push(TokenKind kind, std::uint8_t sub, char punct,
                                   std::uint32_t text, std::uint32_t len,
                                   SpanId sp) {
    // The meaning of sub follows from kind: a LiteralKind, a Spacing, a Delimiter, or 1 for a raw
    // identifier. text is an offset into the final pool, so it may lie past n_ for generated text.
    // Partners of open and close tokens are filled in later by push_close().
    out_.tokens.push_back(Token{kind, sub, punct, 0, text, len, sp, 0});
  }

  void report(const Flag& f) {
    if (f) flags_.push_back(f);
  }

  std::uint32_t skip_bom_and_shebang() {
    std::uint32_t i = 0;
    // The byte order mark is skipped and not removed, so offsets still count its three bytes.
    if (n_ >= 3 && s_[0] == 0xEF && s_[1] == 0xBB && s_[2] == 0xBF) i = 3;
    if (s_[i] != '#' || s_[i + 1] != '!') return i;
    // "#!" starts a shebang line unless the next real token is '[' (an
    // inner attribute such as `#![allow(x)]`).
    std::uint32_t k = i + 2;
    // Looks past whitespace and plain comments for the next real token. Doc comments stop the
    // search, because they are tokens themselves.
    while (k < n_) {
      if (kClass[s_[k]] & kSpace) {
        ++k;
      } else if (s_[k] >= 0x80) {
        std::uint32_t len;
        if (!is_unicode_space(decode(s_ + k, &len))) break;
        k += len;
      } else if (s_[k] == '/' && s_[k + 1] == '/' &&
                 line_doc_style(s_, k) == DocStyle::None) {
        k = line_end(s_, n_, k);
      } else if (s_[k] == '/' && s_[k + 1] == '*' &&
                 block_doc_style(s_, k) == DocStyle::None) {
        k = scan_block_comment(s_, n_, k).end;
      } else {
        break;
      }
    }
    // Returning i leaves `#!` to be lexed as punctuation. In the other case the whole first line
    // is skipped, and its newline is left for the whitespace loop in run().
    if (k < n_ && s_[k] == '[') return i;
    return line_end(s_, n_, i);
  }

  [[gnu::always_inline]] std::uint32_t token(std::uint32_t i) {
    const unsigned char c = s_[i];
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
      case '\v':
      case '\f': return i + 1;
      case '/':
        if (s_[i + 1] == '/') return line_comment(i);
        if (s_[i + 1] == '*') return block_comment(i);
        return punct(i);
      case '\'': return quote(i);
      case '"': return double_quoted(i, i + 1, LiteralKind::Str);
      case 'r':
        // The order of these tests decides the token: `r#name` is a raw identifier, while `r#"`
        // and `r"` start a raw string. A plain `r` followed by anything else begins an ordinary
        // identifier such as `result`.
        if (s_[i + 1] == '#' && id_start_len(s_, i + 2)) return raw_ident(i);
        if (s_[i + 1] == '#' || s_[i + 1] == '"')
          return raw_string(i, i + 1, LiteralKind::RawStr);
        return ident(i, 1);
      case 'b':
        if (s_[i + 1] == '\'') return char_literal(i, i + 2, LiteralKind::Byte);
        if (s_[i + 1] == '"')
          return double_quoted(i, i + 2, LiteralKind::ByteStr);
        // Two characters of look-ahead are needed, since `br` alone may begin a name such as
        // `break`.
        if (s_[i + 1] == 'r' && (s_[i + 2] == '"' || s_[i + 2] == '#'))
          return raw_string(i, i + 2, LiteralKind::RawByteStr);
        return ident(i, 1);
      case 'c':
        if (s_[i + 1] == '"') return double_quoted(i, i + 2, LiteralKind::CStr);
        if (s_[i + 1] == 'r' && (s_[i + 2] == '"' || s_[i + 2] == '#'))
          return raw_string(i, i + 2, LiteralKind::RawCStr);
        return ident(i, 1);
      case '(': return open(i, Delimiter::Paren);
      case '[': return open(i, Delimiter::Bracket);
      case '{': return open(i, Delimiter::Brace);
      case ')': return close(i, Delimiter::Paren);
      case ']': return close(i, Delimiter::Bracket);
      case '}': return close(i, Delimiter::Brace);
      default: break;
    }
    // Letters other than the ones handled above, digits and punctuation are sorted by class. A
    // byte that fits nowhere, such as a backtick or a NUL inside the text, is reported and
    // skipped, so scanning still moves forward.
    const std::uint8_t cls = kClass[c];
    if (cls & kIdStart) return ident(i, 1);
    if (cls & kDigit) return number(i);
    if (cls & kPunct) return punct(i);
    if (c >= 0x80) return non_ascii(i);
    report(flag(Problem::UnknownStart, i, i + 1, c));
    return i + 1;
  }

  std::uint32_t non_ascii(std::uint32_t i) {
    std::uint32_t len;
    const char32_t c = decode(s_ + i, &len);
    if (is_unicode_space(c)) return i + len;
    if (is_xid_start(c)) return ident(i, len);
    report(flag(Problem::UnknownStart, i, i + len, c));
    return i + len;
  }

  // b: identifier start of `first` bytes, already checked.
  std::uint32_t ident(std::uint32_t b, std::uint32_t first) {
    const std::uint32_t e = skip_id_continue(s_, b + first);
    push(TokenKind::Ident, 0, 0, b, e - b, span(b, e));
    // Since Rust 2021, `name#`, `name"` and `name'` are reserved prefixes.
    if (s_[e] == '#' || s_[e] == '"' || s_[e] == '\'')
      report(flag(Problem::UnknownPrefix, b, e));
    return e;
  }

  std::uint32_t raw_ident(std::uint32_t b) {
    const std::uint32_t name = b + 2;
    const std::uint32_t e = skip_id_continue(s_, name + id_start_len(s_, name));
    // The token's text leaves out `r#` and the 1 marks it as raw, while the span covers the prefix
    // too.
    push(TokenKind::Ident, 1, 0, name, e - name, span(b, e));
    const std::string_view text(reinterpret_cast<const char*>(s_) + name,
                                e - name);
    if (cannot_be_raw(text)) report(flag(Problem::CannotBeRaw, b, e, name));
    return e;
  }

  std::uint32_t punct(std::uint32_t i) {
    const unsigned char next = s_[i + 1];
    // Each punctuation token is one character, and Joint says that another follows directly: `<<=`
    // yields Joint, Joint, Alone. A following comment does not count, so the `+` in `a+//x` is
    // Alone.
    const bool joint = (kClass[next] & kPunct) &&
                       !(next == '/' && (s_[i + 2] == '/' || s_[i + 2] == '*'));
    push(TokenKind::Punct,
         static_cast<std::uint8_t>(joint ? Spacing::Joint : Spacing::Alone),
         static_cast<char>(s_[i]), 0, 0, span(i, i + 1));
    return i + 1;
  }

  // A quote starts a lifetime or a char literal; rustc's decision.
  std::uint32_t quote(std::uint32_t b) {
    const std::uint32_t p = b + 1;
    const std::uint32_t first = p < n_ ? utf8_len(s_[p]) : 1;
    // A quote right after the first character means a char literal, so `'a'` goes that way and
    // `'a` does not. Digits are let through to the lifetime path so that `'1x` gets the specific
    // LifetimeNumber message.
    const bool can_be_lifetime =
        s_[p + first] != '\'' && (is_digit(s_[p]) || id_start_len(s_, p));
    if (!can_be_lifetime) return char_literal(b, p, LiteralKind::Char);
    if (s_[p] == 'r' && s_[p + 1] == '#' && id_start_len(s_, p + 2)) {
      const std::uint32_t name = p + 2;
      const std::uint32_t e =
          skip_id_continue(s_, name + id_start_len(s_, name));
      // Unlike a raw identifier, the lifetime keeps `r#` in its text; only the leading quote is
      // left out, as for other lifetimes.
      push(TokenKind::Lifetime, 0, 0, p, e - p, span(b, e));
      const std::string_view text(reinterpret_cast<const char*>(s_) + name,
                                  e - name);
      if (cannot_be_raw(text))
        report(flag(Problem::CannotBeRawLifetime, b, e, name));
      return e;
    }
    const bool starts_with_number = is_digit(s_[p]);
    const std::uint32_t e = skip_id_continue(s_, p + first);
    if (s_[e] == '\'') {
      // `'ab'`: meant as a char literal; rustc lexes it as one (no suffix).
      push(TokenKind::Literal, static_cast<std::uint8_t>(LiteralKind::Char), 0,
           b, e + 1 - b, span(b, e + 1));
      // At least two characters lie between the quotes on this path, so this yields
      // MoreThanOneChar.
      report(check_char(s_, b, p, e, Mode::Char));
      return e + 1;
    }
    push(TokenKind::Lifetime, 0, 0, p, e - p, span(b, e));
    if (starts_with_number)
      report(flag(Problem::LifetimeNumber, b, e));
    else if (s_[e] == '#')
      report(flag(Problem::UnknownPrefix, b, e));
    return e;
  }

  // b: literal start (the prefix, if any); q: after the opening quote.
  std::uint32_t char_literal(std::uint32_t b, std::uint32_t q,
                             LiteralKind kind) {
    const Extent x = scan_single_quoted(s_, n_, q);
    const bool byte = kind == LiteralKind::Byte;
    if (!x.terminated) {
      // No token is pushed for an unterminated literal. x.end lies past the opening quote, so
      // lexing resumes further on and can still find later problems.
      report(flag(byte ? Problem::UnterminatedByte : Problem::UnterminatedChar,
                  b, x.end));
      return x.end;
    }
    const std::uint32_t e = skip_suffix(s_, x.end);
    push(TokenKind::Literal, static_cast<std::uint8_t>(kind), 0, b, e - b,
         span(b, e));
    // Checked after the push, so a literal with bad content still leaves a token in the stream.
    // x.end - 1 is the closing quote; the suffix is not part of what is checked.
    report(check_char(s_, b, q, x.end - 1, byte ? Mode::Byte : Mode::Char));
    return e;
  }

  std::uint32_t double_quoted(std::uint32_t b, std::uint32_t q,
                              LiteralKind kind) {
    const Extent x = scan_double_quoted(s_, n_, q);
    if (!x.terminated) {
      report(flag(kind == LiteralKind::Str       ? Problem::UnterminatedStr
                  : kind == LiteralKind::ByteStr ? Problem::UnterminatedByteStr
                                                 : Problem::UnterminatedCStr,
                  b, n_));
      return n_;
    }
    const std::uint32_t e = skip_suffix(s_, x.end);
    push(TokenKind::Literal, static_cast<std::uint8_t>(kind), 0, b, e - b,
         span(b, e));
    const Mode mode = kind == LiteralKind::Str       ? Mode::Str
                      : kind == LiteralKind::ByteStr ? Mode::ByteStr
                                                     : Mode::CStr;
    report(check_string(s_, q, x.end - 1, mode));
    return e;
  }

  // b: literal start; h: first '#' or the quote after the prefix letters.
  std::uint32_t raw_string(std::uint32_t b, std::uint32_t h, LiteralKind kind) {
    std::uint32_t i = h;
    while (s_[i] == '#' && i < n_) ++i;
    const std::uint32_t hashes = i - h;
    if (i >= n_) {
      report(flag(Problem::UnterminatedRawStr, b, n_, hashes));
      return n_;
    }
    // Something like `r#1` ends up here. Nothing is pushed for the prefix and hashes, and
    // returning i lets the offending character be lexed as a token of its own.
    if (s_[i] != '"') {
      std::uint32_t len;
      const char32_t bad = decode(s_ + i, &len);
      report(flag(Problem::InvalidRawStarter, b, i + len, bad));
      return i;
    }
    const std::uint32_t content = i + 1;
    std::uint32_t j = content;
    for (;;) {
      const void* quote = std::memchr(s_ + j, '"', n_ - j);
      if (!quote) {
        report(flag(Problem::UnterminatedRawStr, b, n_, hashes));
        return n_;
      }
      j = static_cast<std::uint32_t>(static_cast<Bytes>(quote) - s_);
      std::uint32_t k = j + 1;
      while (k - j - 1 < hashes && k < n_ && s_[k] == '#') ++k;
      // A quote ends the string only if as many hashes follow as came before the opening one. In
      // `r#"a"b"#` the quote before `b` has none, so the search goes on to the last. Surplus
      // hashes are not consumed.
      if (k - j - 1 == hashes) break;
      ++j;
    }
    const std::uint32_t e = skip_suffix(s_, j + 1 + hashes);
    push(TokenKind::Literal, static_cast<std::uint8_t>(kind), 0, b, e - b,
         span(b, e));
    // The string was scanned with its full hash count, so its end is found correctly and lexing
    // continues after it. Its content is not checked further, leaving one diagnostic.
    if (hashes > 255) {
      report(flag(Problem::TooManyHashes, b, content, hashes));
    } else {
      report(check_raw(s_, content, j,
                       kind == LiteralKind::RawStr       ? Mode::Str
                       : kind == LiteralKind::RawByteStr ? Mode::ByteStr
                                                         : Mode::CStr));
    }
    return e;
  }

  std::uint32_t number(std::uint32_t b) {
    const Number x = scan_number(s_, b);
    push(TokenKind::Literal, static_cast<std::uint8_t>(x.kind), 0, b, x.end - b,
         span(b, x.end));
    report(x.problem);
    return x.end;
  }

  std::uint32_t line_comment(std::uint32_t b) {
    const std::uint32_t e = line_end(s_, n_, b);
    const DocStyle style = line_doc_style(s_, b);
    if (style != DocStyle::None) doc_comment(b, e, b + 3, e, style);
    return e;
  }

  std::uint32_t block_comment(std::uint32_t b) {
    const DocStyle style = block_doc_style(s_, b);
    const Extent x = scan_block_comment(s_, n_, b);
    if (!x.terminated) {
      report(flag(style == DocStyle::None ? Problem::UnterminatedBlockComment
                                          : Problem::UnterminatedBlockDoc,
                  b, n_));
      return n_;
    }
    if (style != DocStyle::None) doc_comment(b, x.end, b + 3, x.end - 2, style);
    return x.end;
  }

  // A doc comment becomes `#[doc = r"..."]` (`#![...]` for inner ones), the
  // raw string with just enough '#'s to hold the text.
  void doc_comment(std::uint32_t b, std::uint32_t e, std::uint32_t cb,
                   std::uint32_t ce, DocStyle style) {
    const std::string_view text(reinterpret_cast<const char*>(s_) + cb,
                                ce - cb);
    const std::size_t cr = text.find('\r');
    if (cr != std::string_view::npos) {
      const auto at = static_cast<std::uint32_t>(cb + cr);
      report(flag(Problem::BareCrDoc, at, at + 1));
    }
    // The longest run of `"` and then '#'s in the text, counting the quote.
    std::size_t hashes = 0;
    for (std::size_t q = text.find('"'); q != std::string_view::npos;
         q = text.find('"', q + 1)) {
      std::size_t k = q + 1;
      while (k < text.size() && text[k] == '#') ++k;
      // k - q counts the quote plus its hashes, which is one more hash than the text can match.
      // Text holding `"#` gives 2 and becomes `r##"..."##`; text without quotes needs none.
      hashes = std::max(hashes, k - q);
    }
    // The name `doc` is stored once, at the first doc comment, and shared by the later ones
    // through its offset.
    if (doc_ident_ == kNoText) {
      doc_ident_ = n_ + static_cast<std::uint32_t>(extra_.size());
      extra_ += "doc";
    }
    // finish() appends extra_ directly after the n_ bytes of source, so adding n_ now gives the
    // offset the text will have in the pool.
    const auto literal = n_ + static_cast<std::uint32_t>(extra_.size());
    // A raw string holds at most 255 '#'s; past that only an escaped string
    // can carry the text.
    const bool raw = hashes <= 255;
    if (raw) {
      extra_ += 'r';
      extra_.append(hashes, '#');
      extra_ += '"';
      extra_ += text;
      extra_ += '"';
      extra_.append(hashes, '#');
    } else {
      extra_ += escape_string_literal(text);
    }
    const auto literal_len =
        static_cast<std::uint32_t>(n_ + extra_.size() - literal);

    // All generated tokens share this one span, which covers the original comment.
    const SpanId sp = span(b, e);
    const auto alone = static_cast<std::uint8_t>(Spacing::Alone);
    push(TokenKind::Punct, alone, '#', 0, 0, sp);
    if (style == DocStyle::Inner) push(TokenKind::Punct, alone, '!', 0, 0, sp);
    // Index of the bracket about to be pushed. This group is linked directly through push_close()
    // and does not go through open_, so it cannot disturb the matching of the source's own
    // delimiters.
    const auto open = static_cast<std::uint32_t>(out_.tokens.size());
    push(TokenKind::Open, static_cast<std::uint8_t>(Delimiter::Bracket), 0, 0,
         0, sp);
    push(TokenKind::Ident, 0, 0, doc_ident_, 3, sp);
    push(TokenKind::Punct, alone, '=', 0, 0, sp);
    push(TokenKind::Literal,
         static_cast<std::uint8_t>(raw ? LiteralKind::RawStr : LiteralKind::Str),
         0, literal, literal_len, sp);
    push_close(open, sp);
  }

  std::uint32_t open(std::uint32_t i, Delimiter d) {
    // The index is taken before the push, so it names the Open token added just below. The offset
    // is kept for error messages.
    open_.push_back({static_cast<std::uint32_t>(out_.tokens.size()), i});
    ++open_count_[static_cast<int>(d)];
    push(TokenKind::Open, static_cast<std::uint8_t>(d), 0, 0, 0,
         span(i, i + 1));
    return i + 1;
  }

  void push_close(std::uint32_t open_token, SpanId sp) {
    const auto index = static_cast<std::uint32_t>(out_.tokens.size());
    push(TokenKind::Close, out_.tokens[open_token].sub, 0, 0, 0, sp);
    // Links the two tokens both ways by index. Indices stay valid when the token vector grows,
    // where pointers would not.
    out_.tokens.back().partner = open_token;
    out_.tokens[open_token].partner = index;
  }

  void pop_and_close(SpanId sp) {
    const OpenGroup g = open_.back();
    open_.pop_back();
    // For an Open token sub is its Delimiter value, so it selects the same counter that open()
    // raised.
    --open_count_[out_.tokens[g.token].sub];
    push_close(g.token, sp);
  }

  // A close that does not match the innermost group reports it; if an
  // outer group matches, the groups in between are closed here, otherwise
  // the stray close is dropped. Either way the stream stays balanced.
  std::uint32_t close(std::uint32_t i, Delimiter d) {
    if (open_.empty()) {
      report(flag(Problem::UnexpectedClose, i, i + 1));
      return i + 1;
    }
    if (out_.tokens[open_.back().token].delimiter() != d) {
      report(flag(Problem::MismatchedClose, i, i + 1, open_.back().offset));
      // The counter answers without a search whether an outer group could match. For `( ]` there
      // is no open bracket, so the `]` is dropped and the parenthesis stays open.
      if (open_count_[static_cast<int>(d)] == 0) return i + 1;
      // The count above is not zero, so this loop meets a match before open_ runs empty. For `( [
      // )` it closes the bracket with a zero-width span in front of the `)`, which then closes the
      // parenthesis.
      while (out_.tokens[open_.back().token].delimiter() != d)
        pop_and_close(span(i, i));
    }
    pop_and_close(span(i, i + 1));
    return i + 1;
  }

  void close_all_at_end() {
    // Reports run from the outermost group inward, in source order. Closing then runs from the
    // innermost outward, with zero-width spans at the end of the text, to keep the nesting right.
    for (const OpenGroup& g : open_)
      report(flag(Problem::Unclosed, g.offset, g.offset + 1));
    while (!open_.empty()) pop_and_close(span(n_, n_));
  }

  Lexed finish() {
    Lexed result;
    if (!flags_.empty()) {
      // This view and the line index refer to buf_, so the messages must be built before buf_ is
      // resized and moved below.
      const std::string_view text(buf_.data(), n_);
      const LineIndex lines(text);
      const std::size_t shown = std::min(flags_.size(), kMaxDiagnostics);
      for (std::size_t k = 0; k < shown; ++k)
        result.errors.push_back(diagnostic(flags_[k], text, lines));
      if (flags_.size() > shown) {
        // Copies the first hidden problem so that the summary points at its position. With 130
        // flags, 100 are shown and this one says 30 more were not.
        Flag more = flags_[shown];
        more.problem = Problem::TooManyErrors;
        more.arg = static_cast<std::uint32_t>(flags_.size() - shown);
        result.errors.push_back(diagnostic(more, text, lines));
      }
    }
    // Drops the padding so that the generated text starts exactly at n_, as the offsets handed out
    // by doc_comment() assume.
    buf_.resize(n_);
    buf_ += extra_;
    out_.pool = std::move(buf_);
    result.tokens = std::move(out_);
    return result;
  }

  Diagnostic diagnostic(const Flag& f, std::string_view text,
                        const LineIndex& lines) {
    std::string message = describe(f, text, lines);
    // Without a map the fixed span cannot tell where in the text the problem is, so the line and
    // column go into the message itself.
    if (!map_) message = lines.at(f.begin) + ": " + message;
    const std::uint32_t end = f.end > f.begin ? f.end : f.begin;
    return Diagnostic{span(f.begin, end), std::move(message)};
  }

  static constexpr std::uint32_t kNoText = 0xFFFFFFFFu;

  SourceMap* map_;
  std::uint32_t file_;
  SpanId fixed_;
  std::string buf_;
  Bytes s_ = nullptr;
  std::uint32_t n_ = 0;
  std::vector<std::uint32_t> removed_cr_;
  // Number of removed_cr_ entries passed by the last lookup in original(), kept between calls to
  // avoid a fresh search.
  std::size_t cr_cursor_ = 0;
  std::string extra_;  // texts made by the lexer, placed after the source
  std::uint32_t doc_ident_ = kNoText;
  TokenStream out_;
  std::vector<OpenGroup> open_;
  // Open groups per Delimiter, kept in step with open_ by open() and pop_and_close().
  std::uint32_t open_count_[4] = {0, 0, 0, 0};
  std::vector<Flag> flags_;
};

}  // namespace

Lexed lex(SourceMap& map, std::uint32_t file) {
  // An unknown index gives one error at the call site and no tokens, and nothing is added to the
  // map.
  if (file >= map.files.size()) {
    Lexed result;
    result.errors.push_back(
        Diagnostic{kCallSite, "no source file " + std::to_string(file)});
    return result;
  }
  return Lexer(map.files[file].text, &map, file, kCallSite).run();
}

// For text that belongs to no source file: all tokens and diagnostics carry the caller's span, and
// positions appear in the messages instead.
Lexed lex_text(std::string_view text, SpanId span) {
  return Lexer(text, nullptr, 0, span).run();
}

}  // namespace tlv
