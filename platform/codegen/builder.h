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

constexpr bool is_ident_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
constexpr bool is_ident_char(char c) {
  return is_ident_start(c) || (c >= '0' && c <= '9');
}
constexpr bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
constexpr bool is_punct(char c) {
  return std::string_view("~!@#$%^&*-+=|:;,.<>/?").find(c) !=
         std::string_view::npos;
}

// Where a scan stopped; `ok` false for an unterminated literal or comment.
struct Scan {
  std::size_t end;
  bool ok = true;
  bool ident = false;  // the scanned word is an identifier (raw or not)
};

constexpr std::size_t skip_space(std::string_view s, std::size_t i) {
  while (i < s.size() && is_space(s[i])) ++i;
  return i;
}

// A quoted literal whose opening quote is at i.
constexpr Scan scan_quoted(std::string_view s, std::size_t i, char quote) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == quote) {
      return {i + 1};
    }
  }
  return {s.size(), false};
}

// A char literal or a lifetime; the quote is at i.
constexpr Scan scan_tick(std::string_view s, std::size_t i) {
  if (i + 1 < s.size() && s[i + 1] == '\\') return scan_quoted(s, i, '\'');
  std::size_t j = i + 1;
  if (j < s.size()) {  // one code point
    ++j;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80)
      ++j;
  }
  if (j < s.size() && s[j] == '\'') return {j + 1};
  j = i + 1;
  while (j < s.size() && is_ident_char(s[j])) ++j;
  return {j};
}

// A word starting at i: an identifier, a raw identifier, or the prefix of
// a (raw) string, byte or C-string literal together with the literal.
constexpr Scan scan_word(std::string_view s, std::size_t i) {
  std::size_t j = i;
  while (j < s.size() && is_ident_char(s[j])) ++j;
  const std::string_view w = s.substr(i, j - i);
  const bool raw_prefix = w == "r" || w == "br" || w == "cr";
  if (raw_prefix && j < s.size() && (s[j] == '"' || s[j] == '#')) {
    std::size_t hashes = 0;
    std::size_t k = j;
    while (k < s.size() && s[k] == '#') ++hashes, ++k;
    if (k < s.size() && s[k] == '"') {
      for (++k; k < s.size(); ++k) {
        if (s[k] != '"') continue;
        std::size_t n = 0;
        while (n < hashes && k + 1 + n < s.size() && s[k + 1 + n] == '#') ++n;
        if (n == hashes) return {k + 1 + n};
      }
      return {s.size(), false};
    }
    if (w == "r" && hashes == 1 && k < s.size() && is_ident_start(s[k])) {
      while (k < s.size() && is_ident_char(s[k])) ++k;
      return {k, true, true};
    }
  }
  if ((w == "b" || w == "c") && j < s.size() && s[j] == '"')
    return scan_quoted(s, j, '"');
  if (w == "b" && j < s.size() && s[j] == '\'') return scan_quoted(s, j, '\'');
  return {j, true, true};
}

}  // namespace template_check

constexpr TemplateText::Check TemplateText::check_template_text(
    std::string_view s) {
  using namespace template_check;
  constexpr std::size_t kMaxDepth = 256;
  char stack[kMaxDepth] = {};
  std::size_t depth = 0;
  // Depth of the repetition's own '(' (1-based), or 0 outside one.
  std::size_t rep_depth = 0;
  bool rep_has_hole = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (is_space(c)) {
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      std::size_t nest = 0;
      for (; i < s.size(); ++i) {
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
          ++nest, ++i;
        } else if (s[i] == '*' && i + 1 < s.size() && s[i + 1] == '/') {
          ++i;
          if (--nest == 0) break;
        }
      }
      if (i >= s.size()) return Check::Unterminated;
      ++i;
    } else if (c == '"' || c == '\'' || is_ident_start(c)) {
      const Scan r = c == '"'    ? scan_quoted(s, i, '"')
                     : c == '\'' ? scan_tick(s, i)
                                 : scan_word(s, i);
      if (!r.ok) return Check::Unterminated;
      i = r.end;
    } else if (c >= '0' && c <= '9') {
      while (i < s.size() && is_ident_char(s[i])) ++i;
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth == kMaxDepth) return Check::TooDeep;
      stack[depth++] = c == '(' ? ')' : c == '[' ? ']' : '}';
      ++i;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0 || stack[depth - 1] != c) return Check::Unbalanced;
      ++i;
      if (depth-- == rep_depth) {
        if (!rep_has_hole) return Check::EmptyRepetition;
        std::size_t j = skip_space(s, i);
        if (j < s.size() && s[j] != '*' && is_punct(s[j]))
          j = skip_space(s, j + 1);
        if (j >= s.size() || s[j] != '*') return Check::BadRepetition;
        i = j + 1;
        rep_depth = 0;
      }
    } else if (c == '#') {
      std::size_t j = skip_space(s, i + 1);
      if (j < s.size() && s[j] == '#') {
        i = j + 1;
      } else if (j < s.size() && s[j] == '(') {
        if (rep_depth != 0) return Check::NestedRepetition;
        if (depth == kMaxDepth) return Check::TooDeep;
        stack[depth++] = ')';
        rep_depth = depth;
        rep_has_hole = false;
        i = j + 1;
      } else if (j < s.size() && is_ident_start(s[j])) {
        const Scan r = scan_word(s, j);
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
