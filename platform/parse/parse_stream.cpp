/*
 * Walks a flat token array with a cursor and turns mismatches into located errors. A stream covers
 * the half-open range from pos_ to end_; the peeks leave the cursor alone, while the expects
 * either move past what they matched or throw a ParseError at the next token. A group is an Open
 * and a Close token that name each other through `partner`, so a whole group is crossed in one
 * step and its content read through a nested stream. Nested streams share one depth counter by
 * pointer, which bounds nesting across them all. Lookahead records each failed peek so that one
 * error can list every alternative, and the parse helpers answer the same questions at an offset.
 */
#include <algorithm>
#include <string>

#include "platform/parse/parse_internal.h"
#include "platform/parse/syntax.h"

namespace tlv {

namespace {

std::string delimiter_name(Delimiter d) {
  switch (d) {
    case Delimiter::Paren: return "parentheses";
    case Delimiter::Bracket: return "square brackets";
    case Delimiter::Brace: return "curly braces";
    case Delimiter::None: return "invisible group";
  }
  return "group";
}

std::string quoted(std::string_view s) {
  std::string out = "`";
  out += s;
  out += '`';
  return out;
}

std::string too_deep_message() {
  return "nesting too deep: more than " + std::to_string(kMaxNestingDepth) +
         " levels";
}

}  // namespace

// A null `depth` makes the stream count on its own counter; otherwise it joins the caller's. The
// range is clamped rather than rejected, end_ first and then pos_ against the clamped end_, so
// pos_ <= end_ <= size holds even for a range beyond the tokens.
ParseStream::ParseStream(const TokenStream& tokens, Range range, int* depth)
    : tokens_(&tokens),
      pos_(range.begin),
      end_(range.end),
      depth_(depth != nullptr ? depth : &own_depth_) {
  const auto size = static_cast<std::uint32_t>(tokens.size());
  end_ = std::min(end_, size);
  pos_ = std::min(pos_, end_);
}

ParseStream::ParseStream(const TokenStream& tokens)
    : ParseStream(tokens, Range{0, static_cast<std::uint32_t>(tokens.size())},
                  nullptr) {}

// A stream that counts on its own counter must not hand out that address: the copy would point
// into `other` and dangle once it is gone. Such a copy gets its own counter with the same value,
// while a borrowed counter stays shared. The cursor is copied by value, so advancing the copy
// leaves the original where it was.
ParseStream::ParseStream(const ParseStream& other)
    : tokens_(other.tokens_),
      pos_(other.pos_),
      end_(other.end_),
      depth_(other.depth_ == &other.own_depth_ ? &own_depth_ : other.depth_),
      own_depth_(other.own_depth_) {}

// Follows the copy constructor's rule for depth_: an owned counter is re-pointed at this object's
// own, a borrowed one is shared.
ParseStream& ParseStream::operator=(const ParseStream& other) {
  if (this == &other) return *this;
  tokens_ = other.tokens_;
  pos_ = other.pos_;
  end_ = other.end_;
  own_depth_ = other.own_depth_;
  depth_ = other.depth_ == &other.own_depth_ ? &own_depth_ : other.depth_;
  return *this;
}

const Token* ParseStream::peek_token(std::uint32_t ahead) const {
  // The sum is taken in 64 bits, so a large `ahead` cannot wrap round to an index inside the
  // range.
  const std::uint64_t i = std::uint64_t{pos_} + ahead;
  return i < end_ ? &tokens_->tokens[i] : nullptr;
}

bool ParseStream::peek_ident() const {
  const Token* t = peek_token();
  if (t == nullptr || t->kind != TokenKind::Ident) return false;
  // A raw identifier such as `r#type` is an identifier whatever its text, so the keyword test is
  // skipped.
  if (t->is_raw()) return true;
  std::string_view text = tokens_->text(*t);
  return text != "_" && !parse::is_keyword(text);
}

bool ParseStream::peek_keyword(std::string_view kw) const {
  return parse::keyword_at(*this, 0, kw);
}

bool ParseStream::peek_punct(char c) const {
  return parse::punct_at(*this, 0, c);
}

// An operator is one Punct token per character, each but the last Joint with the next: `->`
// matches `-` directly followed by `>`, but not `- >`. The last character's spacing is not looked
// at, so `>` also matches the first half of `>>`, which lets nested generics close one at a time.
bool ParseStream::peek_op(std::string_view op) const {
  if (op.empty()) return false;
  for (std::uint32_t i = 0; i < op.size(); ++i) {
    const Token* t = peek_token(i);
    if (t == nullptr || t->kind != TokenKind::Punct || t->punct != op[i])
      return false;
    if (i + 1 < op.size() && t->spacing() != Spacing::Joint) return false;
  }
  return true;
}

bool ParseStream::peek_lifetime() const {
  const Token* t = peek_token();
  return t != nullptr && t->kind == TokenKind::Lifetime;
}

bool ParseStream::peek_literal() const {
  const Token* t = peek_token();
  return t != nullptr && t->kind == TokenKind::Literal;
}

bool ParseStream::peek_group(Delimiter d) const {
  return parse::group_at(*this, 0, d);
}

// Delimiters are refused because stepping over a lone Open would leave the cursor inside the group
// while end_ still belongs to the outer level. Returns the index of the token passed.
std::uint32_t ParseStream::bump() {
  const Token* t = peek_token();
  if (t == nullptr) fail("unexpected end of input");
  if (t->kind == TokenKind::Open || t->kind == TokenKind::Close)
    fail("unexpected group");
  return pos_++;
}

std::uint32_t ParseStream::expect_ident() {
  if (peek_ident()) return pos_++;
  const Token* t = peek_token();
  if (t != nullptr && t->kind == TokenKind::Ident)
    fail("expected identifier, found keyword " + quoted(tokens_->text(*t)));
  fail("expected identifier");
}

std::uint32_t ParseStream::expect_keyword(std::string_view kw) {
  if (peek_keyword(kw)) return pos_++;
  fail("expected " + quoted(kw));
}

std::uint32_t ParseStream::expect_punct(char c) {
  if (peek_punct(c)) return pos_++;
  fail("expected " + quoted(std::string_view(&c, 1)));
}

std::uint32_t ParseStream::expect_op(std::string_view op) {
  if (!peek_op(op)) fail("expected " + quoted(op));
  const std::uint32_t first = pos_;
  pos_ += static_cast<std::uint32_t>(op.size());
  return first;
}

std::uint32_t ParseStream::expect_lifetime() {
  if (peek_lifetime()) return pos_++;
  fail("expected lifetime");
}

// Jumps past the matching Close without looking at the content, and returns the index of the Open,
// which is what group_content takes. A partner that does not lie after the Open and inside this
// stream's range is an error, so the cursor cannot leave the range.
std::uint32_t ParseStream::expect_group(Delimiter d) {
  if (!peek_group(d)) fail("expected " + delimiter_name(d));
  const std::uint32_t open = pos_;
  const std::uint32_t close = tokens_->tokens[open].partner;
  if (close <= open || close >= end_) fail("unbalanced group");
  pos_ = close + 1;
  return open;
}

// Steps over one token, or over one group with both delimiters. An Open at 4 whose partner is 9
// gives the range 4 to 10, end excluded. The checks come before the cursor moves, so a failure
// leaves it in place.
Range ParseStream::skip_tree() {
  const Token* t = peek_token();
  if (t == nullptr) fail("unexpected end of input");
  const std::uint32_t begin = pos_;
  if (t->kind == TokenKind::Close) fail("unexpected closing delimiter");
  if (t->kind == TokenKind::Open) {
    const std::uint32_t close = t->partner;
    if (close <= begin || close >= end_) fail("unbalanced group");
    // The tree is passed unparsed, so enter() does not count its groups; this scan holds them to
    // the same limit.
    check_nesting(Range{begin, close + 1});
    pos_ = close + 1;
  } else {
    ++pos_;
  }
  return Range{begin, pos_};
}

// The range stops just before the Close, so the nested stream's end_ is the index of that Close
// and errors at the end of the content can point at it. The result borrows this stream's tokens
// and depth counter, so both must outlive it.
ParseStream ParseStream::group_content(std::uint32_t open) const {
  const Token& t = tokens_->tokens[open];
  std::uint32_t close = t.partner;
  if (t.kind != TokenKind::Open || close <= open || close > end_)
    close = open + 1;  // not a group of this stream: an empty content
  return ParseStream(*tokens_, Range{open + 1, close}, depth_);
}

SpanId ParseStream::next_span() const {
  const auto size = static_cast<std::uint32_t>(tokens_->size());
  if (pos_ < end_) return tokens_->tokens[pos_].span;
  // At the end of a group's content, end_ is its Close token.
  if (end_ < size) return tokens_->tokens[end_].span;
  // At the end of the whole input there is no next token, so the error points at the last one;
  // only an empty input falls back to kCallSite.
  if (size > 0) return tokens_->tokens[size - 1].span;
  return kCallSite;
}

ParseError ParseStream::error(std::string message) const {
  return ParseError(Diagnostic{next_span(), std::move(message)});
}

// Always throws, which is why callers can use a token right after a failed null check and the
// expects need no return after it.
void ParseStream::fail(std::string message) const {
  throw error(std::move(message));
}

void ParseStream::fail_expected(std::string_view what) const {
  fail("expected " + std::string(what) + ", found " + describe_next());
}

void ParseStream::fail_unexpected() const {
  fail("unexpected token " + describe_next());
}

std::string ParseStream::describe_next() const {
  const Token* t = peek_token();
  if (t == nullptr) {
    // The rest of a group is empty: what follows is its closing delimiter.
    if (end_ < tokens_->size() && tokens_->tokens[end_].kind == TokenKind::Close &&
        tokens_->tokens[end_].delimiter() != Delimiter::None)
      return quoted(std::string(1, close_char(tokens_->tokens[end_].delimiter())));
    return "end of input";
  }
  std::string text;
  switch (t->kind) {
    case TokenKind::Punct: text = std::string(1, t->punct); break;
    case TokenKind::Lifetime: text = "'" + std::string(tokens_->text(*t)); break;
    case TokenKind::Open:
    case TokenKind::Close:
      if (t->delimiter() == Delimiter::None) return "invisible group";
      text = std::string(1, t->kind == TokenKind::Open ? open_char(t->delimiter())
                                                      : close_char(t->delimiter()));
      break;
    case TokenKind::Ident:
      text = (t->is_raw() ? "r#" : "") + std::string(tokens_->text(*t));
      break;
    case TokenKind::Literal: text = std::string(tokens_->text(*t)); break;
  }
  // Keep messages short for huge literals or identifiers; cut on a UTF-8
  // character boundary.
  constexpr std::size_t kMax = 40;
  // The limit counts bytes. If byte 40 is a UTF-8 continuation byte, the cut moves back to the
  // start of that character: a three-byte character in bytes 39 to 41 is dropped whole and 39
  // bytes are kept.
  if (text.size() > kMax) {
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return quoted(text);
}

// The test precedes the increment, so a refused level leaves the shared counter unchanged. With a
// limit of 128, the 128th level is entered and the 129th fails at the next token.
ParseStream::DepthGuard ParseStream::enter() const {
  if (*depth_ >= kMaxNestingDepth) fail(too_deep_message());
  ++*depth_;
  return DepthGuard{depth_};
}

// Counts on a local copy that starts from the levels already entered, so the shared counter is not
// touched. At depth 126 with a limit of 128, `((()))` reaches 129 at its third parenthesis, and
// the error points there. Siblings do not add up, since each Close takes its level back. The plain
// loop uses no more stack however deep the input is.
void ParseStream::check_nesting(Range r) const {
  int d = *depth_;
  for (std::uint32_t i = r.begin; i < r.end && i < tokens_->size(); ++i) {
    const Token& t = tokens_->tokens[i];
    if (t.kind == TokenKind::Open) {
      if (++d > kMaxNestingDepth)
        throw ParseError(Diagnostic{t.span, too_deep_message()});
    } else if (t.kind == TokenKind::Close) {
      --d;
    }
  }
}

void Lookahead::note(What what, std::string_view text, Delimiter d) {
  // Short entries go into the fixed array, so a failed peek usually builds no string. Once one
  // entry has spilled into more_, all later ones follow it, which keeps the alternatives in the
  // order they were tested.
  if (more_.empty() && count_ < kInline && text.size() <= sizeof(Tested::text)) {
    Tested& t = tested_[count_++];
    t.what = what;
    t.delimiter = d;
    t.len = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), t.text);
    return;
  }
  Tested t{what, d, 0, {}};
  // `t` carries no text here, so a quoted entry must be built from the `text` argument instead of
  // through name().
  more_.push_back(what == What::Quoted ? quoted(text) : name(t));
}

std::string Lookahead::name(const Tested& t) {
  switch (t.what) {
    case What::Ident: return "identifier";
    // The stored text has no terminator; `len` alone marks its end.
    case What::Quoted: return quoted(std::string_view(t.text, t.len));
    case What::Lifetime: return "lifetime";
    case What::Literal: return "literal";
    case What::Group: return delimiter_name(t.delimiter);
  }
  return {};
}

// Like the other peeks of Lookahead, a hit returns at once and only a miss is noted, so error()
// lists what was asked for and not found.
bool Lookahead::peek_ident() {
  if (s_.peek_ident()) return true;
  note(What::Ident);
  return false;
}

bool Lookahead::peek_keyword(std::string_view kw) {
  if (s_.peek_keyword(kw)) return true;
  note(What::Quoted, kw);
  return false;
}

bool Lookahead::peek_punct(char c) {
  if (s_.peek_punct(c)) return true;
  note(What::Quoted, std::string_view(&c, 1));
  return false;
}

bool Lookahead::peek_op(std::string_view op) {
  if (s_.peek_op(op)) return true;
  note(What::Quoted, op);
  return false;
}

bool Lookahead::peek_lifetime() {
  if (s_.peek_lifetime()) return true;
  note(What::Lifetime);
  return false;
}

bool Lookahead::peek_literal() {
  if (s_.peek_literal()) return true;
  note(What::Literal);
  return false;
}

bool Lookahead::peek_group(Delimiter d) {
  if (s_.peek_group(d)) return true;
  note(What::Group, {}, d);
  return false;
}

// Repeated names are dropped, keeping the first. Failed peeks for `struct`, `enum` and `struct`
// again give "expected one of: `struct`, `enum`", located at the stream's next token.
ParseError Lookahead::error() const {
  std::vector<std::string> names;
  auto add = [&](std::string n) {
    if (std::find(names.begin(), names.end(), n) == names.end())
      names.push_back(std::move(n));
  };
  for (std::size_t i = 0; i < count_; ++i) add(name(tested_[i]));
  for (const std::string& n : more_) add(n);
  if (names.empty()) return s_.error("unexpected token");
  if (names.size() == 1) return s_.error("expected " + names[0]);
  std::string m = "expected one of: ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) m += ", ";
    m += names[i];
  }
  return s_.error(std::move(m));
}

namespace parse {

// `try` is left out: no stable syntax uses it, and crates of the 2015
// edition still call `try!(..)` and name modules `try`.
bool is_keyword(std::string_view w) {
  // The length test below relies on this table: its shortest words have two letters and its
  // longest eight, so a word outside those bounds needs the test widened too. Words missing here,
  // such as `union`, pass as plain identifiers.
  static constexpr std::string_view kKeywords[] = {
      "Self",   "abstract", "as",       "async", "await",   "become", "box",
      "break",  "const",    "continue", "crate", "do",      "dyn",    "else",
      "enum",   "extern",   "false",    "final", "fn",      "for",    "if",
      "impl",   "in",       "let",      "loop",  "macro",   "match",  "mod",
      "move",   "mut",      "override", "priv",  "pub",     "ref",    "return",
      "self",   "static",   "struct",   "super", "trait",   "true",   "type",
      "typeof", "unsafe",   "unsized",  "use",   "virtual", "where",  "while",
      "yield",
  };
  // Asked for nearly every identifier the parser meets: most are no
  // keyword, and length and first letter say so without a comparison.
  if (w.size() < 2 || w.size() > 8) return false;
  for (std::string_view k : kKeywords)
    if (k.size() == w.size() && k[0] == w[0] && k == w) return true;
  return false;
}

// Spacing is ignored, so `:` also matches the first half of `::`. The helpers below add the checks
// that tell such operators apart.
bool punct_at(const ParseStream& s, std::uint32_t ahead, char c) {
  const Token* t = s.peek_token(ahead);
  return t != nullptr && t->kind == TokenKind::Punct && t->punct == c;
}

bool keyword_at(const ParseStream& s, std::uint32_t ahead,
                std::string_view kw) {
  const Token* t = s.peek_token(ahead);
  return t != nullptr && t->kind == TokenKind::Ident && !t->is_raw() &&
         s.tokens().text(*t) == kw;
}

// The underscore is accepted both as a Punct and as a non-raw Ident token.
bool underscore_at(const ParseStream& s, std::uint32_t ahead) {
  const Token* t = s.peek_token(ahead);
  if (t == nullptr) return false;
  if (t->kind == TokenKind::Punct) return t->punct == '_';
  return t->kind == TokenKind::Ident && !t->is_raw() &&
         s.tokens().text(*t) == "_";
}

bool path_ident_at(const ParseStream& s, std::uint32_t ahead) {
  const Token* t = s.peek_token(ahead);
  if (t == nullptr || t->kind != TokenKind::Ident) return false;
  if (t->is_raw()) return true;
  std::string_view w = s.tokens().text(*t);
  // Needs its own test: is_keyword rejects one-letter words by length and would let `_` through.
  if (w == "_") return false;
  // These four are in the keyword table but may stand as path segments, so they are accepted
  // before it is asked.
  if (w == "self" || w == "super" || w == "crate" || w == "Self") return true;
  return !is_keyword(w);
}

bool group_at(const ParseStream& s, std::uint32_t ahead, Delimiter d) {
  const Token* t = s.peek_token(ahead);
  return t != nullptr && t->kind == TokenKind::Open && t->delimiter() == d;
}

// Unlike macro_bang_at, this counts invisible groups too.
bool any_group_at(const ParseStream& s, std::uint32_t ahead) {
  const Token* t = s.peek_token(ahead);
  return t != nullptr && t->kind == TokenKind::Open;
}

namespace {
bool joint_at(const ParseStream& s, std::uint32_t ahead, char c) {
  const Token* t = s.peek_token(ahead);
  return t != nullptr && t->kind == TokenKind::Punct && t->punct == c &&
         t->spacing() == Spacing::Joint;
}
}  // namespace

bool path_sep_at(const ParseStream& s, std::uint32_t ahead) {
  return joint_at(s, ahead, ':') && punct_at(s, ahead + 1, ':');
}

// True for the colon in `a: T` and for the first one in `a: ::b`, where the space keeps it from
// being Joint; false at the start of `::`.
bool colon_at(const ParseStream& s, std::uint32_t ahead) {
  if (!punct_at(s, ahead, ':')) return false;
  return !(joint_at(s, ahead, ':') && punct_at(s, ahead + 1, ':'));
}

// Rules out only `==` and `=>`. A `=` directly followed by other punctuation, as in `=-1`, still
// counts.
bool eq_at(const ParseStream& s, std::uint32_t ahead) {
  if (!punct_at(s, ahead, '=')) return false;
  if (!joint_at(s, ahead, '=')) return true;
  return !punct_at(s, ahead + 1, '=') && !punct_at(s, ahead + 1, '>');
}

// The second dot's spacing decides whether a third character belongs to the operator: `...` and
// `..=` are refused, while `.. .` still counts as `..`.
bool dot2_at(const ParseStream& s, std::uint32_t ahead) {
  if (!(joint_at(s, ahead, '.') && punct_at(s, ahead + 1, '.'))) return false;
  if (!joint_at(s, ahead + 1, '.')) return true;
  return !punct_at(s, ahead + 2, '.') && !punct_at(s, ahead + 2, '=');
}

// Refuses `||` and `|=` but accepts a pipe directly followed by other punctuation, as in the
// closure start `|&x|`.
bool single_pipe_at(const ParseStream& s, std::uint32_t ahead) {
  if (!punct_at(s, ahead, '|')) return false;
  if (!joint_at(s, ahead, '|')) return true;
  return !punct_at(s, ahead + 1, '|') && !punct_at(s, ahead + 1, '=');
}

// A visible group must come right after the `!`, so `!=` and a `!` before an invisible group do
// not count as a macro call.
bool macro_bang_at(const ParseStream& s, std::uint32_t ahead) {
  if (!punct_at(s, ahead, '!')) return false;
  const Token* t = s.peek_token(ahead + 1);
  return t != nullptr && t->kind == TokenKind::Open &&
         t->delimiter() != Delimiter::None;
}

}  // namespace parse
}  // namespace tlv
