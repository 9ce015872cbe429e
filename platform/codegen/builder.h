// Token builder: generated code is written as Rust template text with #name
// placeholders, lexed once per template, so a generator reads like the code
// it emits.
//
//   static const Template t = Template::compile(
//       "impl #trait for #name { #(let _ = #fields;)* }");
//   t.expand_into(out, {{"trait", trait_tokens}, {"name", name_frag},
//                       {"fields", field_list}});
//
// Placeholders: `#name` interpolates one fragment; `#( ... ) sep? *`
// repeats its content once per element of the list-valued placeholders it
// mentions (all of equal length), with the optional single-punctuation
// separator between repetitions. `##` is a literal '#'. A '#' followed by
// anything else ('[', '!') is emitted as written, so attributes need no
// escape. Template tokens carry the call-site span; interpolated tokens
// keep theirs.
//
// A mark written just before a placeholder, a separator, and the last token
// of an interpolated fragment come out Alone: their Joint spacing was about
// a token that is not next to them in the output, and rustc would glue a
// Joint '>' to a following '=' into ">=".
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/parse/syntax.h"
#include "platform/lex/tokens.h"

namespace tlv {

// A balanced slice of some stream: what a placeholder stands for.
struct Frag {
  const TokenStream* ts = nullptr;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;

  Frag() = default;
  Frag(const TokenStream& s)  // NOLINT: a whole stream is a fragment
      : ts(&s), begin(0), end(static_cast<std::uint32_t>(s.size())) {}
  Frag(const TokenStream& s, Range r) : ts(&s), begin(r.begin), end(r.end) {}
  // One token (an identifier, a lifetime) or one whole group starting at i.
  static Frag token(const TokenStream& s, std::uint32_t i);
};

// Tokens written straight into the output when the expansion reaches the
// placeholder, instead of a fragment built beforehand and copied in: nested
// templates then write every token once.
struct Emit {
  void (*fn)(const void* ctx, TokenStream& out) = nullptr;
  const void* ctx = nullptr;
};

// An Emit that calls `f(out)`; `f` must outlive the expansion.
template <class F>
Emit emit_with(const F& f) {
  return Emit{[](const void* c, TokenStream& out) {
                (*static_cast<const F*>(c))(out);
              },
              &f};
}

struct Arg {
  std::string_view name;
  Frag one;
  std::span<const Frag> list;
  Emit emit;
  bool is_list = false;

  Arg(std::string_view n, Frag f) : name(n), one(f) {}
  Arg(std::string_view n, const TokenStream& s) : name(n), one(s) {}
  Arg(std::string_view n, std::span<const Frag> l)
      : name(n), list(l), is_list(true) {}
  Arg(std::string_view n, const std::vector<Frag>& l)
      : name(n), list(l), is_list(true) {}
  Arg(std::string_view n, Emit e) : name(n), emit(e) {}
};

// Template text. A literal is checked at compile time, as {fmt} checks a
// format string: unbalanced delimiters, an unterminated literal or comment
// and a malformed `#( ... ) sep? *` stop the build, in a call whose name
// says what is wrong. Text made at run time goes through runtime(), and
// Template::compile then does all the checking.
class TemplateText {
 public:
  template <class S>
  requires std::convertible_to<const S&, std::string_view>
  consteval TemplateText(const S& s)  // NOLINT: literals convert implicitly
      : text_(s) {
    reject_at_compile_time(check_template_text(text_));
  }
  static TemplateText runtime(std::string_view s) { return {s, Unchecked{}}; }
  std::string_view text() const { return text_; }

  enum class Check : std::uint8_t {
    Ok,
    Unbalanced,        // a delimiter without partner, or of the wrong kind
    Unterminated,      // string, char literal or block comment
    BadRepetition,     // `#( ... )` not followed by `*` or `sep *`
    NestedRepetition,  // `#(` inside a repetition
    EmptyRepetition,   // a repetition without `#name` inside
    TooDeep,           // more nested groups than any template needs
  };
  // The compile-time check; also callable at run time (tests use it).
  static constexpr Check check_template_text(std::string_view s);

 private:
  struct Unchecked {};
  TemplateText(std::string_view s, Unchecked) : text_(s) {}
  static consteval void reject_at_compile_time(Check c);
  std::string_view text_;
};

class Template {
 public:
  // Lexes the text once. A malformed template (unbalanced, unknown syntax)
  // is a programming error and throws std::logic_error.
  static Template compile(TemplateText text);

  // Cost linear in the output; never lexes. Throws std::logic_error for a
  // missing argument, a list used outside a repetition, lists of unequal
  // length in one repetition, or a repetition that gets no list.
  void expand_into(TokenStream& out, std::initializer_list<Arg> args) const;
  TokenStream expand(std::initializer_list<Arg> args) const;

  // Implementation data (public so the record stays plain): the lexed text
  // and a flat program over it. Runs of template tokens that hold no
  // placeholder, groups included, are copied with one append; only groups
  // that hold a placeholder are opened and closed one by one.
  enum class OpKind : std::uint8_t {
    Copy,    // tokens [a, b) of `tokens`, balanced
    Open,    // the Open token `a` of `tokens`
    Close,   // the Close token `a` of `tokens`
    Hole,    // argument names[a]
    Repeat,  // body is ops (this, a); b = separator token + 1, or 0
  };
  struct Op {
    OpKind kind;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    // Copy: the stretch of `tokens.pool` holding the run's texts, in order
    // (the lexer writes texts front to back), and whether the run holds a
    // group, so a copy rebases offsets without searching or checking.
    std::uint32_t text_begin = 0;
    std::uint32_t text_end = 0;
    bool has_groups = false;
  };
  TokenStream tokens;
  // Token index in `tokens` of each distinct placeholder name.
  std::vector<std::uint32_t> names;
  std::vector<Op> ops;
  std::uint32_t max_depth = 0;  // most groups opened by ops at once
};

// Appends an identifier made at the call site ("__binding_3").
void push_ident_at(TokenStream& out, std::string_view name,
                   SpanId span = kCallSite);
// An unsuffixed decimal integer literal.
void push_int(TokenStream& out, std::uint64_t value, SpanId span = kCallSite);
// A string literal whose value is `text` (escaped as needed).
void push_str(TokenStream& out, std::string_view text, SpanId span = kCallSite);

// ---- The compile-time template check ----------------------------------

namespace template_check {

// Called only from the consteval check: reaching one is a compile error
// whose message names the problem.
void template_has_unbalanced_delimiters();
void template_has_unterminated_literal_or_comment();
void template_repetition_needs_star_or_separator_star();
void template_has_nested_repetition();
void template_repetition_has_no_placeholder();
void template_nests_too_deep();

// The check runs in the compiler's constant evaluator, once per template
// literal of every unit on every cold build, where a function call (its
// arguments bound, its result memoised) costs far more than an operator:
// so it reads raw characters through one table and calls little.
enum : unsigned char {
  kTplSpace = 1,
  kTplIdentStart = 2,  // also non-ASCII bytes, left to the lexer
  kTplIdentChar = 4,
  kTplPunct = 8,
  kTplDigit = 16,
};
struct TplCharClasses {
  unsigned char c[256] = {};
  constexpr TplCharClasses() {
    for (int b = 'a'; b <= 'z'; ++b) c[b] = kTplIdentStart | kTplIdentChar;
    for (int b = 'A'; b <= 'Z'; ++b) c[b] = kTplIdentStart | kTplIdentChar;
    for (int b = 0x80; b < 256; ++b) c[b] = kTplIdentStart | kTplIdentChar;
    for (int b = '0'; b <= '9'; ++b) c[b] = kTplIdentChar | kTplDigit;
    c[static_cast<unsigned char>('_')] = kTplIdentStart | kTplIdentChar;
    for (char b : {' ', '\t', '\n', '\r'}) c[static_cast<unsigned char>(b)] = kTplSpace;
    for (char b : {'~', '!', '@', '#', '$', '%', '^', '&', '*', '-', '+',
                   '=', '|', ':', ';', ',', '.', '<', '>', '/', '?'})
      c[static_cast<unsigned char>(b)] = kTplPunct;
  }
};
inline constexpr TplCharClasses kTplChars{};

constexpr bool is_ident_start(char c) {
  return kTplChars.c[static_cast<unsigned char>(c)] & kTplIdentStart;
}
constexpr bool is_ident_char(char c) {
  return kTplChars.c[static_cast<unsigned char>(c)] & kTplIdentChar;
}
constexpr bool is_space(char c) {
  return kTplChars.c[static_cast<unsigned char>(c)] & kTplSpace;
}
constexpr bool is_punct(char c) {
  return kTplChars.c[static_cast<unsigned char>(c)] & kTplPunct;
}

// Where a scan stopped; `ok` false for an unterminated literal or comment.
struct Scan {
  std::size_t end;
  bool ok = true;
  bool ident = false;  // the scanned word is an identifier (raw or not)
};

// A quoted literal whose opening quote is at s[i]; n is the text's size.
constexpr Scan scan_quoted(const char* s, std::size_t n, std::size_t i,
                           char quote) {
  for (++i; i < n; ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == quote) {
      return {i + 1};
    }
  }
  return {n, false};
}

// A char literal or a lifetime; the quote is at s[i].
constexpr Scan scan_tick(const char* s, std::size_t n, std::size_t i) {
  if (i + 1 < n && s[i + 1] == '\\') return scan_quoted(s, n, i, '\'');
  std::size_t j = i + 1;
  if (j < n) {  // one code point
    ++j;
    while (j < n && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
  }
  if (j < n && s[j] == '\'') return {j + 1};
  const unsigned char* cls = kTplChars.c;
  j = i + 1;
  while (j < n && (cls[static_cast<unsigned char>(s[j])] & kTplIdentChar)) ++j;
  return {j};
}

// A word starting at s[i]: an identifier, a raw identifier, or the prefix
// of a (raw) string, byte or C-string literal together with the literal.
constexpr Scan scan_word(const char* s, std::size_t n, std::size_t i) {
  const unsigned char* cls = kTplChars.c;
  std::size_t j = i;
  while (j < n && (cls[static_cast<unsigned char>(s[j])] & kTplIdentChar)) ++j;
  // Only words of one or two letters can be literal prefixes.
  const std::size_t len = j - i;
  if (len > 2) return {j, true, true};
  const char w0 = s[i];
  const char w1 = len == 2 ? s[i + 1] : '\0';
  const bool raw_prefix = (len == 1 && w0 == 'r') ||
                          (len == 2 && (w0 == 'b' || w0 == 'c') && w1 == 'r');
  if (raw_prefix && j < n && (s[j] == '"' || s[j] == '#')) {
    std::size_t hashes = 0;
    std::size_t k = j;
    while (k < n && s[k] == '#') ++hashes, ++k;
    if (k < n && s[k] == '"') {
      for (++k; k < n; ++k) {
        if (s[k] != '"') continue;
        std::size_t m = 0;
        while (m < hashes && k + 1 + m < n && s[k + 1 + m] == '#') ++m;
        if (m == hashes) return {k + 1 + m};
      }
      return {n, false};
    }
    if (len == 1 && hashes == 1 && k < n &&
        (cls[static_cast<unsigned char>(s[k])] & kTplIdentStart)) {
      while (k < n && (cls[static_cast<unsigned char>(s[k])] & kTplIdentChar)) ++k;
      return {k, true, true};
    }
  }
  if (len == 1 && (w0 == 'b' || w0 == 'c') && j < n && s[j] == '"')
    return scan_quoted(s, n, j, '"');
  if (len == 1 && w0 == 'b' && j < n && s[j] == '\'')
    return scan_quoted(s, n, j, '\'');
  return {j, true, true};
}

}  // namespace template_check

constexpr TemplateText::Check TemplateText::check_template_text(
    std::string_view text) {
  namespace tc = template_check;
  const char* s = text.data();
  const std::size_t n = text.size();
  const unsigned char* cls = tc::kTplChars.c;
  constexpr std::size_t kMaxDepth = 256;
  // Written before it is read, so left uninitialised: zeroing it would be
  // 256 steps of the evaluator per template.
  char stack[kMaxDepth];
  std::size_t depth = 0;
  // Depth of the repetition's own '(' (1-based), or 0 outside one.
  std::size_t rep_depth = 0;
  bool rep_has_hole = false;
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    const unsigned char k = cls[static_cast<unsigned char>(c)];
    if (k & tc::kTplSpace) {
      ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      std::size_t nest = 0;
      for (; i < n; ++i) {
        if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
          ++nest, ++i;
        } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
          ++i;
          if (--nest == 0) break;
        }
      }
      if (i >= n) return Check::Unterminated;
      ++i;
    } else if (k & tc::kTplIdentStart) {
      // Most words are plain identifiers: no call for them.
      std::size_t j = i + 1;
      while (j < n && (cls[static_cast<unsigned char>(s[j])] & tc::kTplIdentChar)) ++j;
      if (j - i > 2) {
        i = j;
      } else {
        const tc::Scan r = tc::scan_word(s, n, i);
        if (!r.ok) return Check::Unterminated;
        i = r.end;
      }
    } else if (c == '"' || c == '\'') {
      const tc::Scan r = c == '"' ? tc::scan_quoted(s, n, i, '"') : tc::scan_tick(s, n, i);
      if (!r.ok) return Check::Unterminated;
      i = r.end;
    } else if (k & tc::kTplDigit) {
      while (i < n && (cls[static_cast<unsigned char>(s[i])] & tc::kTplIdentChar)) ++i;
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth == kMaxDepth) return Check::TooDeep;
      stack[depth++] = c == '(' ? ')' : c == '[' ? ']' : '}';
      ++i;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0 || stack[depth - 1] != c) return Check::Unbalanced;
      ++i;
      if (depth-- == rep_depth) {
        if (!rep_has_hole) return Check::EmptyRepetition;
        std::size_t j = i;
        while (j < n && (cls[static_cast<unsigned char>(s[j])] & tc::kTplSpace)) ++j;
        if (j < n && s[j] != '*' &&
            (cls[static_cast<unsigned char>(s[j])] & tc::kTplPunct)) {
          ++j;
          while (j < n && (cls[static_cast<unsigned char>(s[j])] & tc::kTplSpace)) ++j;
        }
        if (j >= n || s[j] != '*') return Check::BadRepetition;
        i = j + 1;
        rep_depth = 0;
      }
    } else if (c == '#') {
      std::size_t j = i + 1;
      while (j < n && (cls[static_cast<unsigned char>(s[j])] & tc::kTplSpace)) ++j;
      if (j < n && s[j] == '#') {
        i = j + 1;
      } else if (j < n && s[j] == '(') {
        if (rep_depth != 0) return Check::NestedRepetition;
        if (depth == kMaxDepth) return Check::TooDeep;
        stack[depth++] = ')';
        rep_depth = depth;
        rep_has_hole = false;
        i = j + 1;
      } else if (j < n && (cls[static_cast<unsigned char>(s[j])] & tc::kTplIdentStart)) {
        const tc::Scan r = tc::scan_word(s, n, j);
        if (!r.ok) return Check::Unterminated;
        if (r.ident && rep_depth != 0) rep_has_hole = true;
        i = r.end;
      } else {
        ++i;
      }
    } else {
      ++i;
    }
  }
  return depth == 0 ? Check::Ok : Check::Unbalanced;
}

consteval void TemplateText::reject_at_compile_time(Check c) {
  using namespace template_check;
  switch (c) {
    case Check::Ok: break;
    case Check::Unbalanced: template_has_unbalanced_delimiters(); break;
    case Check::Unterminated:
      template_has_unterminated_literal_or_comment();
      break;
    case Check::BadRepetition:
      template_repetition_needs_star_or_separator_star();
      break;
    case Check::NestedRepetition: template_has_nested_repetition(); break;
    case Check::EmptyRepetition:
      template_repetition_has_no_placeholder();
      break;
    case Check::TooDeep: template_nests_too_deep(); break;
  }
}

}  // namespace tlv
