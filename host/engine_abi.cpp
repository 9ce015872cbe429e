#include "host/engine_abi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lex/tokens.h"
#include "src/lib.h"

namespace tlv::abi_internal {

// Every output buffer is allocated through this pointer so that a test can
// make the k-th allocation fail. Not part of the public header.
void* (*output_alloc)(std::size_t) = std::malloc;

// The runs of call-site records of `s` and their text, as the header
// describes them: `bounds` gets first and end of each run. The one place
// that decides what a host may parse instead of build; the Rust host only
// follows it. Exposed for tests.
void find_runs(const tlv::TokenStream& s, std::string& text,
               std::vector<std::uint32_t>& bounds);

// Throws (a Failure, whose message a host would get) unless `s` is output
// the host can build: balanced, with names rustc accepts, UTF-8 text, and
// spans from `spans` (sorted) or the call or mixed site. Exposed for tests.
void check_output(const tlv::TokenStream& s,
                  const std::vector<std::uint32_t>& spans);

}  // namespace tlv::abi_internal

namespace {

using tlv::Token;
using tlv::TokenKind;
using tlv::TokenStream;

static_assert(sizeof(tlvd_token) == 20);
static_assert(static_cast<unsigned>(TokenKind::Ident) == TLVD_IDENT);
static_assert(static_cast<unsigned>(TokenKind::Punct) == TLVD_PUNCT);
static_assert(static_cast<unsigned>(TokenKind::Literal) == TLVD_LITERAL);
static_assert(static_cast<unsigned>(TokenKind::Lifetime) == TLVD_LIFETIME);
static_assert(static_cast<unsigned>(TokenKind::Open) == TLVD_OPEN);
static_assert(static_cast<unsigned>(TokenKind::Close) == TLVD_CLOSE);
static_assert(static_cast<unsigned>(tlv::Delimiter::None) == TLVD_NONE);
static_assert(static_cast<unsigned>(tlv::Spacing::Joint) == TLVD_JOINT);
static_assert(tlv::kMixedSite == TLVD_SPAN_MIXED_SITE);

// Far beyond any real item, and small enough that indices and text offsets
// of the engine's own streams (32 bits) can never overflow.
constexpr std::size_t kMaxTokens = std::size_t{1} << 26;
constexpr std::size_t kMaxText = std::size_t{1} << 30;
constexpr std::size_t kMaxNameInMessage = 64;

// Reported without allocating; tlvd_output_free knows not to free it.
char kOutOfMemory[] = "tlvd_expand: out of memory";

// The characters rustc accepts in a Punct.
constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

struct Failure {
  std::string message;
};

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (s.size() - i <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += n + 1;
  }
  return true;
}

// The shape of an identifier as far as ASCII goes; non-ASCII code points
// are left to rustc, which made the token in the first place.
bool ident_shaped(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) continue;
    bool ok = c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// A lifetime's name as the lexer keeps it: an identifier, or a raw one
// written with its prefix ('r#a has the name "r#a").
bool lifetime_shaped(std::string_view s) {
  if (s.starts_with("r#")) s.remove_prefix(2);
  return ident_shaped(s);
}

std::string printable_name(std::string_view name) {
  if (!valid_utf8(name)) return "(not valid UTF-8)";
  if (name.size() > kMaxNameInMessage)
    return "`" + std::string(name.substr(0, kMaxNameInMessage)) + "...`";
  return "`" + std::string(name) + "`";
}

std::string derive_names() {
  std::string names;
  for (const tlv::DeriveEntry& e : tlv::registry()) {
    if (!names.empty()) names += ", ";
    names += e.name;
  }
  return names;
}

[[noreturn]] void fail_token(std::size_t i, std::string_view what) {
  throw Failure{"invalid input: token " + std::to_string(i) + ": " +
                std::string(what)};
}

[[noreturn]] void fail(std::string message) {
  throw Failure{"invalid input: " + std::move(message)};
}

std::string hex_byte(unsigned c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return std::string("0x") + kDigits[(c >> 4) & 0xF] + kDigits[c & 0xF];
}

// Checks every record and builds the engine's stream. The text buffer is
// taken over whole, so text offsets stay as the host wrote them.
TokenStream to_stream(const tlvd_input& in) {
  if (in.token_count > kMaxTokens)
    fail("token count " + std::to_string(in.token_count) + " exceeds " +
         std::to_string(kMaxTokens));
  if (in.text_len > kMaxText)
    fail("text length " + std::to_string(in.text_len) + " exceeds " +
         std::to_string(kMaxText));
  if (in.tokens == nullptr && in.token_count != 0)
    fail("null token array with a nonzero count");
  if (in.text == nullptr && in.text_len != 0)
    fail("null text buffer with a nonzero length");

  TokenStream s;
  s.pool.assign(in.text == nullptr ? "" : in.text, in.text_len);
  s.tokens.reserve(in.token_count);
  std::vector<std::uint32_t> open_stack;

  for (std::size_t i = 0; i < in.token_count; ++i) {
    const tlvd_token& r = in.tokens[i];
    if (r.kind > TLVD_CLOSE)
      fail_token(i, "unknown kind " + std::to_string(r.kind));
    if (r.reserved != 0) fail_token(i, "reserved byte is not 0");
    if (r.span == 0)
      fail_token(i, "span id 0 is the call site and not valid on input");
    if (r.span == TLVD_SPAN_MIXED_SITE)
      fail_token(i, "span id " + std::to_string(r.span) +
                        " is reserved for mixed-site output");
    const bool has_text = r.kind == TLVD_IDENT || r.kind == TLVD_LITERAL ||
                          r.kind == TLVD_LIFETIME;
    if (has_text) {
      if (r.text_len == 0) fail_token(i, "empty text");
      if (std::uint64_t{r.text_offset} + r.text_len > in.text_len)
        fail_token(i, "text range " + std::to_string(r.text_offset) + "+" +
                          std::to_string(r.text_len) +
                          " outside the text buffer of " +
                          std::to_string(in.text_len) + " bytes");
      if (!valid_utf8(
              std::string_view(s.pool).substr(r.text_offset, r.text_len)))
        fail_token(i, "text is not valid UTF-8");
    } else if (r.text_len != 0 || r.text_offset != 0) {
      fail_token(i, "text on a record that has none");
    }
    if (r.kind != TLVD_PUNCT && r.punct != 0)
      fail_token(i, "punctuation character on a record that is no PUNCT");
    if (r.kind != TLVD_OPEN && r.kind != TLVD_CLOSE && r.partner != 0)
      fail_token(i, "partner on a record that is no group");

    Token t{};
    t.kind = static_cast<TokenKind>(r.kind);
    t.sub = r.sub;
    t.punct = static_cast<char>(r.punct);
    t.text = r.text_offset;
    t.len = r.text_len;
    t.span = r.span;
    t.partner = r.partner;
    std::string_view text = s.text(t);

    switch (r.kind) {
      case TLVD_IDENT:
        if (r.sub > 1)
          fail_token(i, "identifier flag " + std::to_string(r.sub));
        if (!ident_shaped(text)) fail_token(i, "not an identifier");
        break;
      case TLVD_LIFETIME:
        if (r.sub != 0) fail_token(i, "lifetime sub " + std::to_string(r.sub));
        if (!lifetime_shaped(text)) fail_token(i, "not a lifetime name");
        break;
      case TLVD_LITERAL:
        if (r.sub > static_cast<unsigned>(tlv::LiteralKind::RawCStr))
          fail_token(i, "literal kind " + std::to_string(r.sub));
        break;
      case TLVD_PUNCT:
        if (r.sub > TLVD_JOINT)
          fail_token(i, "spacing " + std::to_string(r.sub));
        if (r.punct == 0 || kPunctChars.find(static_cast<char>(r.punct)) ==
                                std::string_view::npos)
          fail_token(i, "punctuation character " + hex_byte(r.punct) +
                            " is not one rustc allows");
        break;
      case TLVD_OPEN:
        if (r.sub > TLVD_NONE)
          fail_token(i, "delimiter " + std::to_string(r.sub));
        if (r.partner <= i || r.partner >= in.token_count)
          fail_token(i, "group partner " + std::to_string(r.partner) +
                            " out of range");
        if (in.tokens[r.partner].kind != TLVD_CLOSE)
          fail_token(i, "group partner " + std::to_string(r.partner) +
                            " is not a CLOSE");
        open_stack.push_back(static_cast<std::uint32_t>(i));
        break;
      case TLVD_CLOSE: {
        if (r.sub > TLVD_NONE)
          fail_token(i, "delimiter " + std::to_string(r.sub));
        if (open_stack.empty()) fail_token(i, "CLOSE without an open group");
        std::uint32_t open = open_stack.back();
        open_stack.pop_back();
        if (r.partner != open || in.tokens[open].partner != i)
          fail_token(i, "CLOSE does not match the innermost open group " +
                            std::to_string(open) + " (crossing groups?)");
        if (in.tokens[open].sub != r.sub)
          fail_token(
              i, "delimiter differs from its OPEN at " + std::to_string(open));
        break;
      }
    }
    s.tokens.push_back(t);
  }
  if (!open_stack.empty()) fail_token(open_stack.back(), "group never closed");
  return s;
}

// Frees what tlvd_output_free would, for a partly built output.
void release(tlvd_output& out) {
  std::free(out.tokens);
  std::free(out.text);
  if (out.message != kOutOfMemory) std::free(out.message);
  std::free(out.debug_text);
  std::free(out.runs);
  std::free(out.runs_text);
  out = tlvd_output{};
}

// nullptr for an empty buffer; throws std::bad_alloc otherwise on failure.
void* allocate(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  void* p = tlv::abi_internal::output_alloc(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

char* copy_text(std::string_view s, std::size_t& len) {
  char* p = static_cast<char*>(allocate(s.size()));
  if (p != nullptr) std::memcpy(p, s.data(), s.size());
  len = s.size();
  return p;
}

// The engine promises well-formed output with input spans only; checking it
// here keeps an engine fault from reaching the host as a bad span index or
// an unbalanced stream.
// Byte classes for the output check's fast pass.
constexpr std::uint8_t kIdentStart = 1, kIdentRest = 2, kPunctOk = 4;
struct ByteClasses {
  std::uint8_t c[256] = {};
  constexpr ByteClasses() {
    for (int b = 'a'; b <= 'z'; ++b) c[b] = kIdentStart | kIdentRest;
    for (int b = 'A'; b <= 'Z'; ++b) c[b] = kIdentStart | kIdentRest;
    c[static_cast<unsigned char>('_')] = kIdentStart | kIdentRest;
    for (int b = '0'; b <= '9'; ++b) c[b] = kIdentRest;
    for (char p : kPunctChars) c[static_cast<unsigned char>(p)] |= kPunctOk;
  }
};
constexpr ByteClasses kBytes;

// True when every record of `s` is plainly what check_output accepts:
// ASCII names and literals, known spans, matched groups. One loop over
// raw arrays, no call per record (the build script compiles this at -Og,
// which inlines little). False sends the output through the full check,
// which also names the fault; anything unusual (non-ASCII text) lands
// there and may well pass.
bool plainly_well_formed(const TokenStream& s,
                         const std::vector<std::uint32_t>& spans) {
  const std::size_t n = s.tokens.size();
  const Token* tokens = s.tokens.data();
  const unsigned char* pool =
      reinterpret_cast<const unsigned char*>(s.pool.data());
  const std::size_t pool_size = s.pool.size();
  const std::uint8_t* cls = kBytes.c;
  std::vector<std::uint32_t> open_stack;
  open_stack.reserve(32);
  for (std::size_t i = 0; i < n; ++i) {
    const Token& t = tokens[i];
    if (static_cast<std::size_t>(t.text) + t.len > pool_size) return false;
    if (t.span != tlv::kCallSite && t.span != tlv::kMixedSite &&
        !std::binary_search(spans.begin(), spans.end(), t.span))
      return false;
    const unsigned char* text = pool + t.text;
    std::size_t k = 0;
    switch (t.kind) {
      case TokenKind::Lifetime:
        if (t.sub != 0) return false;
        if (t.len > 2 && text[0] == 'r' && text[1] == '#') k = 2;
        [[fallthrough]];
      case TokenKind::Ident:
        if (t.sub > 1 || t.len <= k || !(cls[text[k]] & kIdentStart))
          return false;
        for (++k; k < t.len; ++k)
          if (!(cls[text[k]] & kIdentRest)) return false;
        break;
      case TokenKind::Literal:
        if (t.sub > static_cast<std::uint8_t>(tlv::LiteralKind::RawCStr) ||
            t.len == 0)
          return false;
        for (; k < t.len; ++k)
          if (text[k] >= 0x80) return false;
        break;
      case TokenKind::Punct:
        if (t.sub > 1 || t.len != 0 ||
            !(cls[static_cast<unsigned char>(t.punct)] & kPunctOk))
          return false;
        break;
      case TokenKind::Open:
        if (t.sub > 3 || t.len != 0) return false;
        open_stack.push_back(static_cast<std::uint32_t>(i));
        break;
      case TokenKind::Close: {
        if (t.len != 0 || open_stack.empty()) return false;
        const std::uint32_t o = open_stack.back();
        open_stack.pop_back();
        if (t.partner != o || tokens[o].partner != i ||
            tokens[o].sub != t.sub)
          return false;
        break;
      }
      default:
        return false;
    }
  }
  return open_stack.empty() && n <= UINT32_MAX;
}

void check_output_fully(const TokenStream& s,
                        const std::vector<std::uint32_t>& spans) {
  std::string why;
  if (!tlv::is_well_formed(s, &why))
    throw Failure{"engine fault: malformed output: " + why};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Token& t = s.tokens[i];
    if (t.span != tlv::kCallSite && t.span != tlv::kMixedSite &&
        !std::binary_search(spans.begin(), spans.end(), t.span))
      throw Failure{"engine fault: output token " + std::to_string(i) +
                    " carries span id " + std::to_string(t.span) +
                    " that no input token carried"};
    if (t.len != 0 && !valid_utf8(s.text(t)))
      throw Failure{"engine fault: output token " + std::to_string(i) +
                    " has text that is not valid UTF-8"};
    // What the host's token constructors would refuse (rustc panics).
    const bool bad_name =
        (t.kind == TokenKind::Ident && !ident_shaped(s.text(t))) ||
        (t.kind == TokenKind::Lifetime && !lifetime_shaped(s.text(t)));
    const bool bad_punct =
        t.kind == TokenKind::Punct &&
        (t.punct == 0 || kPunctChars.find(t.punct) == std::string_view::npos);
    if (bad_name || bad_punct)
      throw Failure{"engine fault: output token " + std::to_string(i) +
                    " is no token rustc can make"};
  }
  if (s.size() > UINT32_MAX) throw Failure{"engine fault: output too large"};
}

void fill_runs(const TokenStream& s, tlvd_output& out) {
  std::string text;
  std::vector<std::uint32_t> bounds;
  tlv::abi_internal::find_runs(s, text, bounds);
  out.runs = static_cast<std::uint32_t*>(
      allocate(bounds.size() * sizeof(std::uint32_t)));
  if (!bounds.empty())
    std::memcpy(out.runs, bounds.data(),
                bounds.size() * sizeof(std::uint32_t));
  out.run_count = bounds.size() / 3;
  out.runs_text = copy_text(text, out.runs_text_len);
}

void fill_tokens(const TokenStream& s, tlvd_output& out) {
  out.tokens =
      static_cast<tlvd_token*>(allocate(s.size() * sizeof(tlvd_token)));
  out.token_count = s.size();
  // Raw arrays: -Og calls every accessor.
  const Token* from = s.tokens.data();
  tlvd_token* to = out.tokens;
  for (std::size_t i = 0, n = s.size(); i < n; ++i) {
    const Token& t = from[i];
    tlvd_token& r = to[i];
    r.kind = static_cast<std::uint8_t>(t.kind);
    r.sub = t.sub;
    r.punct = static_cast<std::uint8_t>(t.punct);
    r.reserved = 0;
    r.text_offset = t.len == 0 ? 0 : t.text;
    r.text_len = t.len;
    r.span = t.span;
    r.partner = t.partner;
  }
  out.text = copy_text(s.pool, out.text_len);
}

// Tries to give the host a message; out of memory falls back to the static
// text.
void set_error(tlvd_output& out, std::string_view message) noexcept {
  release(out);
  out.status = TLVD_ERROR;
  try {
    out.message = copy_text(message, out.message_len);
  } catch (...) {
    out.message = kOutOfMemory;
    out.message_len = sizeof(kOutOfMemory) - 1;
  }
}

void run(const tlvd_input& in, tlvd_output& out) {
  // First: a host of another version may lay out everything else
  // differently.
  if (in.abi_version != TLVD_ABI_VERSION)
    fail("ABI version " + std::to_string(in.abi_version) +
         ", this engine speaks version " + std::to_string(TLVD_ABI_VERSION));
  if (in.derive_name == nullptr && in.derive_name_len != 0)
    fail("null derive name with a nonzero length");
  std::string_view name(in.derive_name == nullptr ? "" : in.derive_name,
                        in.derive_name_len);
  if ((in.flags & ~TLVD_FLAG_ERROR_PATHS) != 0)
    fail("unknown flags " + std::to_string(in.flags));
  const tlv::DeriveEntry* entry = tlv::find_derive(name);
  if (entry == nullptr)
    throw Failure{"unknown derive " + printable_name(name) +
                  "; the derives are " + derive_names()};

  TokenStream input = to_stream(in);
  std::vector<std::uint32_t> spans;
  spans.reserve(input.size());
  for (const Token& t : input.tokens) spans.push_back(t.span);
  std::sort(spans.begin(), spans.end());

  tlv::Options options;
  options.error_paths = (in.flags & TLVD_FLAG_ERROR_PATHS) != 0;
  tlv::Expansion x = tlv::expand(*entry, input, options);
  if (x.status == tlv::Expansion::Status::Abort) {
    out.status = TLVD_ABORT;
    out.message = copy_text(x.abort_message, out.message_len);
    return;
  }
  tlv::abi_internal::check_output(x.tokens, spans);
  out.status = TLVD_TOKENS;
  fill_tokens(x.tokens, out);
  fill_runs(x.tokens, out);
  out.debug_text = copy_text(x.debug_output, out.debug_text_len);
}

}  // namespace

namespace tlv::abi_internal {

void check_output(const TokenStream& s,
                  const std::vector<std::uint32_t>& spans) {
  if (!plainly_well_formed(s, spans)) check_output_fully(s, spans);
}

void find_runs(const TokenStream& s, std::string& text,
               std::vector<std::uint32_t>& bounds) {
  // Runs of at most this many trees are written bare; longer ones in
  // parentheses, so that they cross the bridge as one group.
  constexpr std::uint32_t kBareRunTrees = 3;
  // Written for the build script's -Og, which inlines little: raw arrays
  // and plain loops, no call per record or per character.
  const std::size_t n = s.size();
  const Token* tokens = s.tokens.data();
  constexpr auto kOpenKind = TokenKind::Open;
  constexpr auto kCloseKind = TokenKind::Close;
  constexpr auto kPunctKind = TokenKind::Punct;
  constexpr auto kNone = static_cast<std::uint8_t>(Delimiter::None);
  constexpr auto kJoint = static_cast<std::uint8_t>(Spacing::Joint);
  // take[i]: record i goes in a run. First, for each OPEN, whether its
  // group is all call site (an invisible group is not: text has no
  // delimiter for it); the bound on the text's size on the way.
  std::vector<std::uint8_t> take_buf(n + 1, 0);
  std::vector<std::uint32_t> open_buf(n + 1, 0);
  std::uint8_t* take = take_buf.data();
  std::uint32_t* open = open_buf.data();
  std::size_t depth = 0;
  std::size_t bound = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Token& t = tokens[i];
    bound += t.len + 6;  // "r#", text, space; a run's "(" and ") "
    if (t.kind == kOpenKind) {
      take[i] = t.span == kCallSite && t.sub != kNone;
      open[depth++] = static_cast<std::uint32_t>(i);
    } else if (t.kind == kCloseKind) {
      if (depth == 0) continue;
      const std::uint32_t o = open[--depth];
      take[o] = take[o] && t.span == kCallSite;
      if (depth != 0) take[open[depth - 1]] &= take[o];
    } else if (depth != 0 && t.span != kCallSite) {
      take[open[depth - 1]] = 0;
    }
  }
  // Then, backwards: tokens with the call site are in, CLOSE records are
  // not (a whole group is taken from its OPEN), and a joint punct is in
  // only when the next record is: its spacing survives in text only
  // before its partner, so before a record the host builds it is built
  // too, and so is a joint punct before it (the first two of "..=" before
  // an input token).
  for (std::size_t i = n; i-- > 0;) {
    const Token& t = tokens[i];
    if (t.kind == kCloseKind) continue;  // take[i] stays 0
    if (t.kind != kOpenKind) take[i] = t.span == kCallSite;
    if (t.kind == kPunctKind && t.sub == kJoint && !take[i + 1]) take[i] = 0;
  }
  static constexpr char kOpen[] = "([{";
  static constexpr char kClose[] = ")]}";
  text.resize(bound);
  bounds.resize(n / 2 * 3 + 3);
  char* p = text.data();
  std::uint32_t* b = bounds.data();
  const char* pool = s.pool.data();
  std::size_t i = 0;
  while (i < n) {
    if (!take[i]) {
      ++i;
      continue;
    }
    *b++ = static_cast<std::uint32_t>(i);
    // The run's trees: a lifetime parses to a quote and a name, a negative
    // literal to a minus and the literal.
    std::uint32_t trees = 0;
    for (std::size_t e = i; e < n && take[e];) {
      const Token& t = tokens[e];
      trees += t.kind == TokenKind::Lifetime ||
                       (t.kind == TokenKind::Literal && t.len != 0 &&
                        pool[t.text] == '-')
                   ? 2
                   : 1;
      e = t.kind == kOpenKind ? t.partner + 1 : e + 1;
    }
    const bool bare = trees <= kBareRunTrees;
    if (!bare) *p++ = '(';
    for (; i < n && take[i]; ++i) {
      const std::size_t end =
          tokens[i].kind == kOpenKind ? tokens[i].partner + 1 : i + 1;
      for (std::size_t j = i; j < end; ++j) {
        const Token& t = tokens[j];
        switch (t.kind) {
          case TokenKind::Ident:
            if (t.sub == 1) {
              *p++ = 'r';
              *p++ = '#';
            }
            std::memcpy(p, pool + t.text, t.len);
            p += t.len;
            *p++ = ' ';
            break;
          case TokenKind::Punct:
            *p++ = t.punct;
            // '/' gets its space even when joint: it must never start a
            // comment with the next character.
            if (t.sub != kJoint || t.punct == '/') *p++ = ' ';
            break;
          case TokenKind::Literal:
            std::memcpy(p, pool + t.text, t.len);
            p += t.len;
            *p++ = ' ';
            break;
          case TokenKind::Lifetime:
            *p++ = '\'';
            std::memcpy(p, pool + t.text, t.len);
            p += t.len;
            *p++ = ' ';
            break;
          case TokenKind::Open:
            *p++ = kOpen[t.sub > 2 ? 2 : t.sub];
            break;
          case TokenKind::Close:
            *p++ = kClose[t.sub > 2 ? 2 : t.sub];
            *p++ = ' ';
            break;
        }
      }
      i = end - 1;
    }
    *b++ = static_cast<std::uint32_t>(i);
    *b++ = bare ? trees : 0;
    if (!bare) {
      *p++ = ')';
      *p++ = ' ';
    }
  }
  text.resize(static_cast<std::size_t>(p - text.data()));
  bounds.resize(static_cast<std::size_t>(b - bounds.data()));
}

}  // namespace tlv::abi_internal

extern "C" {

uint32_t tlvd_abi_version(void) noexcept {
  return TLVD_ABI_VERSION;
}

uint32_t tlvd_expand(const tlvd_input* input, tlvd_output* output) noexcept {
  if (output == nullptr) return TLVD_ERROR;
  *output = tlvd_output{};
  if (input == nullptr) {
    set_error(*output, "invalid input: null input");
    return TLVD_ERROR;
  }
  try {
    run(*input, *output);
  } catch (const Failure& f) {
    set_error(*output, f.message);
  } catch (const tlv::Abort& a) {
    // expand() catches aborts itself; one escaping it still is an abort.
    release(*output);
    output->status = TLVD_ABORT;
    try {
      output->message = copy_text(a.message, output->message_len);
    } catch (...) {
      set_error(*output, kOutOfMemory);
    }
  } catch (const std::bad_alloc&) {
    set_error(*output, kOutOfMemory);
  } catch (const std::exception& e) {
    try {
      set_error(*output, std::string("engine fault: ") + e.what());
    } catch (...) {
      set_error(*output, kOutOfMemory);
    }
  } catch (...) {
    set_error(*output, "engine fault: unknown exception");
  }
  return output->status;
}

void tlvd_output_free(tlvd_output* output) noexcept {
  if (output != nullptr) release(*output);
}

}  // extern "C"
