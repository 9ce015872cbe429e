// Golden file tests: tests/golden/<derive>/<case>.rs holds an input item, a
// marker line and the expected expansion. Outputs are compared token by
// token after lexing both sides, so line breaks and spacing in the files
// are free (Joint and Alone count only where punctuation glues into an
// operator such as `::` or `=>`). TLV_UPDATE_GOLDEN=1 rewrites every expected
// part from the actual result and leaves the input part byte for byte as it
// was.
//
// The expected part is one of
//   - the expansion's tokens, as text;
//   - "// abort: MESSAGE" for an aborted expansion;
//   - compile-error tokens, with one "// error-at: LINE:COL" per error;
// optionally with "// debug: PREFIX{output}", meaning the debug print is
// PREFIX, the laid-out expansion and a newline. Without that line the debug
// print must be empty. A first line "// derive: NAME" picks the derive;
// otherwise the folder names it (the registry name in lower case).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lex/layout.h"
#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"
#include "src/lib.h"

namespace tlv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = "// ---- expected ----";
constexpr std::string_view kDeriveLine = "// derive: ";
constexpr std::string_view kAbortLine = "// abort: ";
constexpr std::string_view kDebugLine = "// debug: ";
constexpr std::string_view kErrorAtLine = "// error-at: ";
constexpr std::string_view kOutputHole = "{output}";

fs::path golden_root() {
  return fs::path(TLV_SOURCE_DIR) / "tests" / "golden";
}

// "<derive>/<case>.rs", sorted, so the test list is stable.
std::vector<std::string> golden_files() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& dir : fs::directory_iterator(golden_root(), ec)) {
    if (!dir.is_directory()) continue;
    for (const auto& f : fs::directory_iterator(dir.path(), ec)) {
      if (f.is_regular_file() && f.path().extension() == ".rs")
        out.push_back(fs::relative(f.path(), golden_root()).generic_string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

struct GoldenText {
  std::string input;  // up to the marker line, byte for byte
  std::string expected;
  bool has_marker = false;
};

GoldenText split_golden(const std::string& text) {
  GoldenText g;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t nl = text.find('\n', at);
    std::string_view line = std::string_view(text).substr(
        at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == kMarker) {
      g.input = text.substr(0, at);
      g.expected = nl == std::string::npos ? "" : text.substr(nl + 1);
      g.has_marker = true;
      return g;
    }
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  g.input = text;
  return g;
}

std::string registry_name_for(std::string_view folder) {
  for (const DeriveEntry& e : registry()) {
    std::string lower(e.name);
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == folder) return std::string(e.name);
  }
  return "";
}

std::string derive_for(const std::string& rel, const std::string& input) {
  std::vector<std::string_view> lines = split_lines(input);
  if (!lines.empty() && starts_with(lines[0], kDeriveLine))
    return std::string(lines[0].substr(kDeriveLine.size()));
  return registry_name_for(rel.substr(0, rel.find('/')));
}

// The cases of error_paths/ expand as with the derive crate's error-paths
// feature; every other folder holds what the derives write without it.
Options options_for(const std::string& rel) {
  Options o;
  o.error_paths = rel.rfind("error_paths/", 0) == 0;
  return o;
}

bool is_word(const Token& t) {
  return t.kind == TokenKind::Ident || t.kind == TokenKind::Lifetime ||
         t.kind == TokenKind::Literal;
}

// Readable text that lexes back to the same tokens. `space_before` says
// whether a space goes before token i on the same line: where the lexer
// needs one (two words, an Alone punctuation character before another,
// a literal before '.'), and otherwise where Rust style has one.
class Formatter {
 public:
  explicit Formatter(const TokenStream& ts) : ts_(ts) {}

  std::string run() {
    for (std::size_t i = 0; i < ts_.size(); ++i) {
      const Token& t = ts_[i];
      if (is_group(i, TokenKind::Close, Delimiter::Brace) &&
          !is_group(i - 1, TokenKind::Open, Delimiter::Brace) && !line_start_)
        newline();
      if (t.kind == TokenKind::Close && !open_.empty()) open_.pop_back();
      if (line_start_) {
        out_.append(2 * open_.size(), ' ');
        line_start_ = false;
      } else if (space_before(i)) {
        out_ += ' ';
      }
      append_text(t);
      if (t.kind == TokenKind::Open) open_.push_back(t.delimiter());
      if (break_after(i)) newline();
    }
    if (!line_start_) out_ += '\n';
    return out_;
  }

 private:
  bool is_punct(std::size_t i, char c) const {
    return i < ts_.size() && ts_[i].kind == TokenKind::Punct &&
           ts_[i].punct == c;
  }
  bool is_alone(std::size_t i, char c) const {
    return is_punct(i, c) && ts_[i].spacing() == Spacing::Alone;
  }
  bool is_kind(std::size_t i, TokenKind k) const {
    return i < ts_.size() && ts_[i].kind == k;
  }
  bool is_group(std::size_t i, TokenKind k, Delimiter d) const {
    return is_kind(i, k) && ts_[i].delimiter() == d;
  }
  // Keywords after which an expression or a type starts.
  bool is_keyword(std::size_t i) const {
    static constexpr std::string_view kKeywords[] = {
        "where", "match", "return", "in", "if", "while", "let", "mut", "ref"};
    return is_kind(i, TokenKind::Ident) &&
           std::find(std::begin(kKeywords), std::end(kKeywords), ts_.text(i)) !=
               std::end(kKeywords);
  }
  // A word or a closing delimiter: what ends an operand.
  bool ends_operand(std::size_t i) const {
    return i < ts_.size() && !is_keyword(i) &&
           (is_word(ts_[i]) || ts_[i].kind == TokenKind::Close);
  }

  bool space_before(std::size_t i) const {
    const Token& prev = ts_[i - 1];
    const Token& next = ts_[i];
    const bool prev_punct = prev.kind == TokenKind::Punct;
    const bool next_punct = next.kind == TokenKind::Punct;
    if (prev_punct && prev.spacing() == Spacing::Joint) return false;
    if (prev_punct && next_punct) return true;
    if (is_word(prev) && is_word(next)) return true;
    if (prev.kind == TokenKind::Literal && is_punct(i, '.')) return true;

    if (is_group(i - 1, TokenKind::Open, Delimiter::Paren) ||
        is_group(i - 1, TokenKind::Open, Delimiter::Bracket) ||
        is_group(i, TokenKind::Close, Delimiter::Paren) ||
        is_group(i, TokenKind::Close, Delimiter::Bracket))
      return false;
    if (is_alone(i, ',') || is_alone(i, ';') || is_punct(i, '?') ||
        is_punct(i, '.'))
      return false;
    if (is_alone(i - 1, '.')) return false;
    if (is_punct(i, ':') && !prev_punct) return false;  // `a: T`, `a::b`
    if (is_alone(i - 1, ':') && is_punct(i - 2, ':') &&
        ts_[i - 2].spacing() == Spacing::Joint)
      return false;  // `::b`
    const bool prev_ident = prev.kind == TokenKind::Ident && !is_keyword(i - 1);
    if (prev_ident && (is_group(i, TokenKind::Open, Delimiter::Paren) ||
                       is_group(i, TokenKind::Open, Delimiter::Bracket) ||
                       is_punct(i, '<') || is_alone(i, '!')))
      return false;  // `f(x)`, `Vec<T>`, `m!`
    if (is_alone(i - 1, '<') || (is_punct(i, '>') && !prev_punct)) return false;
    if ((is_alone(i - 1, '&') || is_alone(i - 1, '*')) && !ends_operand(i - 2))
      return false;  // `&self`, `*self`
    if (is_punct(i - 1, '#') &&
        is_group(i, TokenKind::Open, Delimiter::Bracket))
      return false;
    if (is_alone(i - 1, '!') && is_kind(i - 2, TokenKind::Ident) &&
        (is_group(i, TokenKind::Open, Delimiter::Paren) ||
         is_group(i, TokenKind::Open, Delimiter::Bracket)))
      return false;  // `m!(x)`
    return true;
  }

  // Line breaks after '{', after a statement's ';', and after a '}' that
  // ends an item or statement.
  bool break_after(std::size_t i) const {
    const Token& t = ts_[i];
    if (t.kind == TokenKind::Open)
      return t.delimiter() == Delimiter::Brace &&
             !is_group(i + 1, TokenKind::Close, Delimiter::Brace);
    if (is_alone(i, ';'))
      return open_.empty() || open_.back() == Delimiter::Brace;
    if (is_group(i, TokenKind::Close, Delimiter::Brace))
      return is_kind(i + 1, TokenKind::Lifetime) || is_punct(i + 1, '#') ||
             is_group(i + 1, TokenKind::Close, Delimiter::Brace) ||
             (is_kind(i + 1, TokenKind::Ident) && ts_.text(i + 1) != "else");
    return false;
  }

  void append_text(const Token& t) {
    switch (t.kind) {
      case TokenKind::Ident:
        if (t.is_raw()) out_ += "r#";
        out_ += ts_.text(t);
        break;
      case TokenKind::Lifetime:
        out_ += '\'';
        out_ += ts_.text(t);
        break;
      case TokenKind::Literal: out_ += ts_.text(t); break;
      case TokenKind::Punct: out_ += t.punct; break;
      case TokenKind::Open:
        if (char c = open_char(t.delimiter())) out_ += c;
        break;
      case TokenKind::Close:
        if (char c = close_char(t.delimiter())) out_ += c;
        break;
    }
  }

  void newline() {
    out_ += '\n';
    line_start_ = true;
  }

  const TokenStream& ts_;
  std::string out_;
  std::vector<Delimiter> open_;
  bool line_start_ = true;
};

std::string format_tokens(const TokenStream& ts) {
  return Formatter(ts).run();
}

// Whether a Joint pair of punctuation characters glues into one operator;
// elsewhere Joint and Alone mean the same to rustc's parser, and the
// spacing of copied input tokens depends on what followed them there.
bool glues(char a, char b) {
  static constexpr std::string_view kPairs[] = {
      "::", "->", "=>", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=",
      "*=", "/=", "%=", "^=", "&=", "|=", "<<", ">>", "..", ".=", "<-"};
  for (std::string_view p : kPairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

TokenStream normalize_spacing(TokenStream ts) {
  for (std::size_t i = 0; i < ts.tokens.size(); ++i) {
    Token& t = ts.tokens[i];
    if (t.kind != TokenKind::Punct || t.spacing() != Spacing::Joint) continue;
    const bool next_punct =
        i + 1 < ts.tokens.size() && ts.tokens[i + 1].kind == TokenKind::Punct;
    if (!next_punct || !glues(t.punct, ts.tokens[i + 1].punct))
      t.sub = static_cast<std::uint8_t>(Spacing::Alone);
  }
  return ts;
}

std::string location_text(const SourceMap& map, SpanId span) {
  LineCol lc = map.line_col(span);
  return std::to_string(lc.line) + ":" + std::to_string(lc.column);
}

// The expected part as the update mode writes it.
std::string render_expected(const Expansion& x, const SourceMap& map) {
  if (x.status == Expansion::Status::Abort)
    return std::string(kAbortLine) + x.abort_message + "\n";
  std::string out;
  if (!x.debug_output.empty()) {
    std::string printed = layout(x.tokens) + "\n";
    std::string_view debug = x.debug_output;
    out += kDebugLine;
    if (debug.size() >= printed.size() &&
        debug.substr(debug.size() - printed.size()) == printed) {
      out += debug.substr(0, debug.size() - printed.size());
      out += kOutputHole;
    } else {
      if (!debug.empty() && debug.back() == '\n') debug.remove_suffix(1);
      out += debug;
    }
    out += '\n';
  }
  out += format_tokens(x.tokens);
  for (const Diagnostic& d : x.compile_errors)
    out += std::string(kErrorAtLine) + location_text(map, d.span) + "\n";
  return out;
}

struct ExpectedPart {
  std::optional<std::string> abort;
  std::optional<std::string> debug;
  std::vector<std::string> error_at;
};

ExpectedPart parse_expected(std::string_view text) {
  ExpectedPart e;
  for (std::string_view line : split_lines(text)) {
    if (starts_with(line, kAbortLine))
      e.abort = std::string(line.substr(kAbortLine.size()));
    else if (starts_with(line, kDebugLine))
      e.debug = std::string(line.substr(kDebugLine.size()));
    else if (starts_with(line, kErrorAtLine))
      e.error_at.emplace_back(line.substr(kErrorAtLine.size()));
  }
  return e;
}

// Empty when the actual result matches the expected part.
std::string mismatch(const ExpectedPart& want, std::string_view want_text,
                     const Expansion& x, const SourceMap& map) {
  if (want.abort) {
    if (x.status != Expansion::Status::Abort) return "expected an abort";
    if (x.abort_message != *want.abort) return "abort message differs";
    return "";
  }
  if (x.status == Expansion::Status::Abort) return "unexpected abort";

  Lexed want_tokens = lex_text(want_text);
  if (!want_tokens.errors.empty())
    return "expected part does not lex: " + want_tokens.errors[0].message;
  Lexed got_tokens = lex_text(format_tokens(x.tokens));
  if (!got_tokens.errors.empty())
    return "formatted output does not lex: " + got_tokens.errors[0].message;
  if (!equal_ignoring_spans(normalize_spacing(std::move(want_tokens.tokens)),
                            normalize_spacing(std::move(got_tokens.tokens))))
    return "tokens differ";

  std::vector<std::string> got_at;
  for (const Diagnostic& d : x.compile_errors)
    got_at.push_back(location_text(map, d.span));
  if (got_at != want.error_at) return "compile-error locations differ";

  std::string want_debug;
  if (want.debug) {
    want_debug = *want.debug;
    if (std::size_t hole = want_debug.find(kOutputHole);
        hole != std::string::npos)
      want_debug.replace(hole, kOutputHole.size(), layout(x.tokens));
    want_debug += '\n';
  }
  if (x.debug_output != want_debug) return "debug output differs";
  return "";
}

class GoldenTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, Expands) {
  const std::string& rel = GetParam();
  const fs::path path = golden_root() / rel;
  const std::string text = read_file(path);
  const GoldenText g = split_golden(text);
  const bool update = [] {
    const char* v = std::getenv("TLV_UPDATE_GOLDEN");
    return v != nullptr && std::string_view(v) == "1";
  }();
  if (!g.has_marker && !update)
    FAIL() << rel << ": no line \"" << kMarker << "\"";

  const std::string derive = derive_for(rel, g.input);
  const DeriveEntry* entry = find_derive(derive);
  ASSERT_NE(entry, nullptr)
      << rel << ": unknown derive \"" << derive << "\" (add a first line \""
      << kDeriveLine << "NAME\")";

  SourceMap map;
  const std::uint32_t file = map.add_file(rel, g.input);
  const Lexed input = lex(map, file);
  ASSERT_TRUE(input.errors.empty())
      << rel << ": input does not lex: " << input.errors[0].message;

  const Expansion x = expand(*entry, input.tokens, options_for(rel));
  const std::string actual = render_expected(x, map);
  if (update) {
    std::string input_part = g.input;
    if (!input_part.empty() && input_part.back() != '\n') input_part += '\n';
    std::ofstream(path, std::ios::binary) << input_part << kMarker << '\n'
                                          << actual;
    return;
  }

  const std::string why =
      mismatch(parse_expected(g.expected), g.expected, x, map);
  EXPECT_EQ(why, "") << rel << ": " << why << "\n--- expected ---\n"
                     << g.expected << "--- actual ---\n"
                     << actual;
}

// The layout printer over every expected expansion as written in the file
// and over the engine's actual tokens: both lex back unchanged.
TEST_P(GoldenTest, LaysOutAndLexesBack) {
  const std::string& rel = GetParam();
  const GoldenText g = split_golden(read_file(golden_root() / rel));
  const DeriveEntry* entry = find_derive(derive_for(rel, g.input));
  ASSERT_NE(entry, nullptr) << rel;
  Lexed want = lex_text(g.expected);
  ASSERT_TRUE(want.errors.empty()) << rel;
  SourceMap map;
  Lexed input = lex(map, map.add_file(rel, g.input));
  ASSERT_TRUE(input.errors.empty()) << rel;
  const Expansion x = expand(*entry, input.tokens, options_for(rel));
  for (const TokenStream* ts : {&std::as_const(want.tokens), &x.tokens}) {
    const std::string text = layout(*ts);
    Lexed again = lex_text(text);
    EXPECT_TRUE(again.errors.empty() && equal_ignoring_spans(again.tokens, *ts))
        << rel << (ts == &x.tokens ? ", actual" : ", expected")
        << " tokens laid out as\n" << text;
  }
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  if (name.size() > 3 && name.substr(name.size() - 3) == ".rs")
    name.resize(name.size() - 3);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenTest, testing::ValuesIn(golden_files()),
                         test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenTest);

}  // namespace
}  // namespace tlv
