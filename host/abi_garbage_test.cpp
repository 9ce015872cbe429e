// The C ABI under garbage: records, buffers and calls no honest host sends,
// applied to the records of every golden input, and allocation failures at
// every allocation of a call. Each gives TLVD_ERROR (or another defined
// status whose output keeps the ABI's promises), never a crash, an
// exception through the boundary or std::terminate.
//
// Buffers handed to tlvd_expand are heap blocks of exactly their size, so
// the sanitizer builds catch any read past their end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/fuzz_support.h"
#include "host/engine_abi.h"
#include "platform/lex/lexer.h"
#include "platform/lex/source.h"
#include "src/lib.h"

namespace tlv::abi_internal {
// The engine takes its output memory through this pointer, so a test can swap in a failing
// allocator without touching operator new. A replacement has to behave like std::malloc, returning
// a malloc block or null, because std::malloc is what the tests put back afterwards.
extern void* (*output_alloc)(std::size_t);
}

// Allocation failure injection for everything the engine allocates with
// operator new (input conversion, parsing, expansion). Only the armed
// thread counts; the rest of the test binary allocates as usual.
namespace {
// Arming is separate from the counters so that a test can reset and read them outside the armed
// window. The window holds nothing but the tlvd_expand call, which keeps allocations by gtest and
// by the test's own strings out of the count.
thread_local bool t_armed = false;
thread_local long t_allocations = 0;
// Zero-based index of the allocation to fail. Since counting starts at 0, -1 matches nothing and
// turns an armed call into a pure count.
thread_local long t_fail_at = -1;

bool inject_failure() {
  // The short circuit leaves the counter alone while disarmed. The old count is compared before it
  // moves on, so t_fail_at = 0 fails the first allocation, and the ones after index k succeed
  // again. One call therefore sees a single failure, and the engine can still allocate while it
  // reports it.
  return t_armed && t_allocations++ == t_fail_at;
}

void* allocate_or_null(std::size_t n) {
  // malloc(0) may return null, which the callers would take for an injected failure, so a request
  // for no bytes becomes a request for one.
  return inject_failure() ? nullptr : std::malloc(n == 0 ? 1 : n);
}

void* allocate_or_throw(std::size_t n) {
  void* p = allocate_or_null(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

// The replacements below act on the whole program, and all of them end in malloc or free, so a
// block from any of these forms of new can go to any of these forms of delete. The overloads
// taking std::align_val_t are not replaced, so over-aligned allocations are neither counted nor
// failed.
void* operator new(std::size_t n) {
  return allocate_or_throw(n);
}
void* operator new[](std::size_t n) {
  return allocate_or_throw(n);
}
// The nothrow forms must report failure as null: a throw out of a noexcept function would call
// std::terminate, the very outcome these tests look for.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return allocate_or_null(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return allocate_or_null(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
// Compilers may pick the sized form when the size is known. The size is ignored, as free needs
// nothing but the pointer.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
// This form is called when a constructor throws inside a new (std::nothrow) expression, to give
// the block back.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace tlv {
namespace {

namespace fs = std::filesystem;

// As a span this value is the mixed site, so kMax32 - 1 is the largest id that stands for an
// ordinary host span in the cases below.
constexpr std::uint32_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMaxSize = std::numeric_limits<std::size_t>::max();

// A heap block of exactly `n` bytes holding `data`; nullptr for n == 0.
struct Exact {
  void* p = nullptr;
  Exact(const void* data, std::size_t n) {
    // An empty buffer therefore reaches the engine as a null pointer with length 0, a pair it has
    // to accept for items without text or records.
    if (n == 0) return;
    p = std::malloc(n);
    std::memcpy(p, data, n);
  }
  // The struct owns its block, so a copy would free it twice.
  Exact(const Exact&) = delete;
  ~Exact() { std::free(p); }
};

// What a host sends, before it is copied into exact blocks.
struct Call {
  // The default is the current version, so a Call is valid until a test damages it. The records
  // refer to `text` by offset and to each other by index: bytes may be appended to `text`, but
  // inserting or erasing a record shifts the indexes that `partner` holds.
  std::uint32_t version = TLVD_ABI_VERSION;
  std::string name;
  std::vector<tlvd_token> tokens;
  std::string text;
};

Call records_of(const TokenStream& s, std::string_view derive) {
  Call c;
  c.name = derive;
  c.text = s.pool;
  c.tokens = fuzz::to_records(s);
  return c;
}

Call records_of(std::string_view source, std::string_view derive) {
  Lexed lexed = lex_text(source);
  // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot be used in a
  // function that returns a value.
  EXPECT_TRUE(lexed.errors.empty()) << source;
  return records_of(lexed.tokens, derive);
}

// The output and the checks every result must pass, whatever the input:
// status and out.status agree; tokens only with TLVD_TOKENS, balanced,
// texts inside the buffer, spans from the input or 0; a message otherwise.
struct Result {
  // Zeroed first, so the pointers and counts are null and 0 until tlvd_expand fills them in. The
  // destructor hands the output back to the engine's own free function, and copying is deleted
  // because two owners would release the same buffers.
  tlvd_output out{};
  std::uint32_t status = 0;
  Result() = default;
  Result(const Result&) = delete;
  ~Result() { tlvd_output_free(&out); }
  // The view points into `out`, so it must not outlive this Result.
  std::string_view message() const { return {out.message, out.message_len}; }
};

// A fatal assertion in here leaves this function and not the calling test. A caller that wants to
// stop at the first broken promise has to ask HasFatalFailure() afterwards, as the boundary test
// does.
void check_promises(const Call& call, const Result& r) {
  ASSERT_EQ(r.status, r.out.status);
  // This bound treats TLVD_ERROR as the highest status. A new status numbered above it would fail
  // here until the check is widened.
  ASSERT_LE(r.status, TLVD_ERROR);
  if (r.status != TLVD_TOKENS) {
    EXPECT_EQ(r.out.tokens, nullptr);
    EXPECT_EQ(r.out.token_count, 0u);
    EXPECT_GT(r.out.message_len, 0u);
    return;
  }
  std::vector<std::uint32_t> spans;
  for (const tlvd_token& t : call.tokens) spans.push_back(t.span);
  // binary_search below needs sorted input. Duplicate spans do no harm, as the question is just
  // whether a span occurs at all.
  std::sort(spans.begin(), spans.end());
  // A stack of the indexes of groups still open. For ( { } ) at records 0 to 3 it grows to 0, 1;
  // the close at 2 must name partner 1 and record 1 must name 2; then the close at 3 must pair
  // with 0. Crossing groups fail because a close has to match the top of the stack.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < r.out.token_count; ++i) {
    const tlvd_token& t = r.out.tokens[i];
    ASSERT_LE(t.kind, TLVD_CLOSE) << "output token " << i;
    // The sum is taken in 64 bits. In 32 bits an offset of 2^32-1 with length 1 would wrap to 0
    // and pass the check.
    ASSERT_LE(std::uint64_t{t.text_offset} + t.text_len, r.out.text_len)
        << "output token " << i;
    ASSERT_TRUE(t.span == 0 || t.span == TLVD_SPAN_MIXED_SITE ||
                std::binary_search(spans.begin(), spans.end(), t.span))
        << "output token " << i << " has span " << t.span;
    if (t.kind == TLVD_OPEN) open.push_back(i);
    if (t.kind == TLVD_CLOSE) {
      ASSERT_FALSE(open.empty()) << "output token " << i;
      ASSERT_EQ(t.partner, open.back()) << "output token " << i;
      ASSERT_EQ(r.out.tokens[open.back()].partner, i);
      open.pop_back();
    }
  }
  // Each close has popped its open, so whatever is left is a group that was never closed.
  EXPECT_TRUE(open.empty());
}

// Calls tlvd_expand with every buffer in an exact heap block, unless a
// mutation of `in` (after the blocks are made) points elsewhere.
void expand(const Call& call, Result& r,
            const std::function<void(tlvd_input&)>& adjust = {}) {
  // These blocks are freed when this function returns, while callers inspect the Result later. An
  // output that still pointed into the input would then be a read of freed memory, which the
  // sanitizer builds report.
  Exact name(call.name.data(), call.name.size());
  Exact tokens(call.tokens.data(), call.tokens.size() * sizeof(tlvd_token));
  Exact text(call.text.data(), call.text.size());
  tlvd_input in{call.version,       static_cast<const char*>(name.p),
                call.name.size(),   static_cast<const tlvd_token*>(tokens.p),
                call.tokens.size(), static_cast<const char*>(text.p),
                call.text.size(), 0};
  // The adjustment changes the pointers and lengths in `in` alone. The Exact objects still own the
  // blocks, so nulling a pointer here leaks nothing.
  if (adjust) adjust(in);
  r.status = tlvd_expand(&in, &r.out);
}

struct Golden {
  std::string name;
  std::string input;
};

std::vector<Golden> golden_inputs() {
  const fs::path root = fs::path(TLV_SOURCE_DIR) / "tests" / "golden";
  std::vector<Golden> out;
  for (const auto& f : fs::recursive_directory_iterator(root)) {
    if (!f.is_regular_file() || f.path().extension() != ".rs") continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // If the marker is absent, find returns npos and substr keeps the whole file, so an input
    // without an expected part is used as it is.
    out.push_back({fs::relative(f.path(), root).generic_string(),
                   text.substr(0, text.find("// ---- expected ----"))});
  }
  // Directory iteration has no specified order. Sorting makes the runs and their first failure the
  // same on every machine.
  std::sort(out.begin(), out.end(),
            [](const Golden& a, const Golden& b) { return a.name < b.name; });
  return out;
}

// Index of the first record of `kind` (optionally with a text starting
// with `text`), or -1.
long find(const Call& c, std::uint8_t kind, std::string_view text = "") {
  for (std::size_t i = 0; i < c.tokens.size(); ++i) {
    const tlvd_token& t = c.tokens[i];
    if (t.kind != kind) continue;
    if (!text.empty() &&
        std::string_view(c.text).substr(t.text_offset, t.text_len) != text)
      continue;
    return static_cast<long>(i);
  }
  return -1;
}

// Points record `i` at `bytes` appended to the text buffer.
void set_text(Call& c, long i, std::string_view bytes) {
  // The offset must be read before the append. With 10 bytes of text, "a-b" gets offset 10 and
  // length 3 and the buffer grows to 13. Earlier bytes stay where they are, so no other record
  // changes, and the new text ends exactly where the buffer ends.
  c.tokens[i].text_offset = static_cast<std::uint32_t>(c.text.size());
  c.tokens[i].text_len = static_cast<std::uint32_t>(bytes.size());
  c.text += bytes;
}

// Error asks for TLVD_ERROR with a message that starts "invalid input: ". Defined asks for any
// other status, including a refusal of the item, as long as check_promises holds.
enum class Want { Error, Defined };

struct GarbageCase {
  std::string what;
  Want want;
  // Changes the call; returns false when the input has nothing to change
  // (no literal, say), and the case is skipped for it.
  std::function<bool(Call&)> mutate;
};

// Sets field `f` of the first record of `kind`.
template <class F>
std::function<bool(Call&)> on_first(std::uint8_t kind, F f) {
  // Both values are captured by copy because the returned function outlives this call. A false
  // return tells the caller that the input has no record of this kind.
  return [kind, f](Call& c) {
    long i = find(c, kind);
    if (i < 0) return false;
    f(c, i);
    return true;
  };
}

std::vector<GarbageCase> garbage_cases() {
  using T = tlvd_token;
  // Adapts a setter for one record to on_first, for the cases that need neither the record's index
  // nor the rest of the call.
  auto field = [](std::uint8_t kind, auto set) {
    return on_first(kind, [set](Call& c, long i) { set(c.tokens[i]); });
  };
  std::vector<GarbageCase> cases = {
      // Kinds and sub-values out of range.
      {"kind 6", Want::Error, field(TLVD_IDENT, [](T& t) { t.kind = 6; })},
      {"kind 255", Want::Error, field(TLVD_PUNCT, [](T& t) { t.kind = 255; })},
      {"identifier sub 255", Want::Error,
       field(TLVD_IDENT, [](T& t) { t.sub = 255; })},
      {"punct spacing 255", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.sub = 255; })},
      {"literal kind 255", Want::Error,
       field(TLVD_LITERAL, [](T& t) { t.sub = 255; })},
      {"lifetime sub 1", Want::Error,
       field(TLVD_LIFETIME, [](T& t) { t.sub = 1; })},
      {"open delimiter 255", Want::Error,
       field(TLVD_OPEN, [](T& t) { t.sub = 255; })},
      {"close delimiter unlike its open", Want::Error,
       field(TLVD_CLOSE, [](T& t) { t.sub = (t.sub + 1) % 4; })},
      {"reserved byte 0xFF", Want::Error,
       field(TLVD_IDENT, [](T& t) { t.reserved = 0xFF; })},
      // Punctuation characters rustc never sends.
      {"punct NUL", Want::Error, field(TLVD_PUNCT, [](T& t) { t.punct = 0; })},
      {"punct space", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.punct = ' '; })},
      {"punct quote", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.punct = '"'; })},
      {"punct backslash", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.punct = '\\'; })},
      {"punct brace", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.punct = '{'; })},
      {"punct DEL", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.punct = 0x7F; })},
      {"punct 0xFF", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.punct = 0xFF; })},
      // Groups: unbalanced, crossing, partners out of range.
      {"open whose close is gone", Want::Error,
       [](Call& c) {
         long i = find(c, TLVD_OPEN);
         if (i < 0) return false;
         // Erasing the close also moves each later record down by one while the stored partner
         // values stay as they were, so groups further on no longer point at each other either.
         c.tokens.erase(c.tokens.begin() + c.tokens[i].partner);
         return true;
       }},
      {"close before any open", Want::Error,
       [](Call& c) {
         tlvd_token t{};
         t.kind = TLVD_CLOSE;
         // A span of 0 is refused on input, so a nonzero one leaves the stray close as what is
         // wrong with this record.
         t.span = 1;
         c.tokens.insert(c.tokens.begin(), t);
         return true;
       }},
      {"crossing groups", Want::Error,
       [](Call& c) {
         // An open group and the first group nested in it swap closes.
         for (std::size_t a = 0; a < c.tokens.size(); ++a) {
           if (c.tokens[a].kind != TLVD_OPEN) continue;
           // Both close indexes are saved before any partner is overwritten. With a = 0, b = 1 and
           // closes at 3 and 2, the result pairs 0 with 2 and 1 with 3, two ranges that cross
           // though each pair still points at itself correctly.
           const std::uint32_t a_close = c.tokens[a].partner;
           for (std::size_t b = a + 1; b < a_close; ++b) {
             if (c.tokens[b].kind != TLVD_OPEN) continue;
             const std::uint32_t b_close = c.tokens[b].partner;
             c.tokens[a].partner = b_close;
             c.tokens[b_close].partner = static_cast<std::uint32_t>(a);
             c.tokens[b].partner = a_close;
             c.tokens[a_close].partner = static_cast<std::uint32_t>(b);
             // The closes change owners, so their delimiters change places too. Without this, ( [
             // ] ) would already be refused for unlike delimiters and the crossing would go
             // untested.
             std::swap(c.tokens[a_close].sub, c.tokens[b_close].sub);
             return true;
           }
         }
         return false;
       }},
      {"open partner 2^32-1", Want::Error,
       field(TLVD_OPEN, [](T& t) { t.partner = kMax32; })},
      {"close partner 2^32-1", Want::Error,
       field(TLVD_CLOSE, [](T& t) { t.partner = kMax32; })},
      {"open partner is itself", Want::Error,
       on_first(TLVD_OPEN,
                [](Call& c, long i) {
                  c.tokens[i].partner = static_cast<std::uint32_t>(i);
                })},
      {"open partner one past the end", Want::Error,
       on_first(TLVD_OPEN,
                [](Call& c, long i) {
                  // With n records the valid indexes run from 0 to n - 1, so n is the first one
                  // out of range.
                  c.tokens[i].partner =
                      static_cast<std::uint32_t>(c.tokens.size());
                })},
      {"partner on an identifier", Want::Error,
       field(TLVD_IDENT, [](T& t) { t.partner = 1; })},
      // Spans: 0 is the call site and 2^32-1 the mixed site; any other id
      // is the host's business.
      {"span 0 on input", Want::Error,
       field(TLVD_IDENT, [](T& t) { t.span = 0; })},
      {"mixed-site span on input", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.span = TLVD_SPAN_MIXED_SITE; })},
      {"every span 2^32-2", Want::Defined,
       [](Call& c) {
         for (tlvd_token& t : c.tokens) t.span = kMax32 - 1;
         return true;
       }},
      {"spans descending from 2^32-2", Want::Defined,
       [](Call& c) {
         // Gives each record its own id: record 0 gets 2^32-2, record 1 gets 2^32-3 and so on.
         // Engine code that expects ids to be small or to rise with position would show up here.
         for (std::size_t i = 0; i < c.tokens.size(); ++i)
           c.tokens[i].span = kMax32 - 1 - static_cast<std::uint32_t>(i);
         return true;
       }},
      // Text ranges.
      {"identifier text empty", Want::Error,
       field(TLVD_IDENT, [](T& t) { t.text_len = 0; })},
      {"text offset 2^32-1, length 1", Want::Error,
       field(TLVD_IDENT,
             [](T& t) {
               // Offset plus length is exactly 2^32, which is 0 in 32-bit arithmetic, so a bounds
               // check that adds without widening would accept it. The next case reaches the same
               // sum from the other side, with offset 1 and length 2^32-1.
               t.text_offset = kMax32;
               t.text_len = 1;
             })},
      {"text offset 1, length 2^32-1", Want::Error,
       field(TLVD_LITERAL,
             [](T& t) {
               t.text_offset = 1;
               t.text_len = kMax32;
             })},
      {"text one byte past the buffer", Want::Error,
       on_first(TLVD_IDENT,
                [](Call& c, long i) {
                  // The offset alone equals the buffer size, which is still allowed for an empty
                  // text. The length of 1 is what takes the range past the end.
                  c.tokens[i].text_offset =
                      static_cast<std::uint32_t>(c.text.size());
                  c.tokens[i].text_len = 1;
                })},
      {"text on an open record", Want::Error,
       field(TLVD_OPEN, [](T& t) { t.text_len = 1; })},
      {"text offset on a punct", Want::Error,
       field(TLVD_PUNCT, [](T& t) { t.text_offset = 1; })},
      // Texts that are not identifiers, or not UTF-8.
      {"identifier \"a-b\"", Want::Error,
       on_first(TLVD_IDENT, [](Call& c, long i) { set_text(c, i, "a-b"); })},
      {"identifier \"1a\"", Want::Error,
       on_first(TLVD_IDENT, [](Call& c, long i) { set_text(c, i, "1a"); })},
      {"lifetime with its quote", Want::Error,
       on_first(TLVD_LIFETIME, [](Call& c, long i) { set_text(c, i, "'a"); })},
  };
  // Each sequence breaks a different rule of UTF-8: ED A0 80 would decode to the surrogate U+D800,
  // and F4 90 80 80 to U+110000, one past the last code point. set_text puts the bytes at the end
  // of the buffer, and the exact block makes a read past a cut sequence visible.
  const std::pair<std::string_view, std::string_view> bad_utf8[] = {
      {"overlong NUL", "\xC0\x80"},
      {"overlong three bytes", "\xE0\x80\x80"},
      {"overlong four bytes", "\xF0\x80\x80\x80"},
      {"surrogate", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
      {"0xFF", "\xFF"},
      {"lone continuation", "\x80"},
      // At the very end of the buffer: a reader that trusts the lead byte
      // runs past it.
      {"two-byte lead at the end", "\xC3"},
      {"three-byte sequence cut at the end", "a\xE2\x82"},
      {"four-byte sequence cut at the end", "\xF0\x9F\x98"},
  };
  for (const auto& [what, bytes] : bad_utf8) {
    // Both kinds are tried, so the ten sequences give twenty cases and neither kind of text can
    // skip the encoding check.
    for (std::uint8_t kind : {TLVD_IDENT, TLVD_LITERAL}) {
      std::string name =
          std::string(kind == TLVD_IDENT ? "identifier" : "literal") +
          " not UTF-8: " + std::string(what);
      cases.push_back(
          {name, Want::Error,
           on_first(kind, [bytes = std::string(bytes)](Call& c, long i) {
             set_text(c, i, bytes);
           })});
    }
  }
  // Records that are well formed but unlike anything the lexer makes: the
  // engine may refuse the item, but in its own words, never as a fault.
  const std::pair<std::string_view, std::string_view> odd_literals[] = {
      {"literal \"1 2\"", "1 2"},
      {"literal with an open quote", "\"abc"},
      {"literal \"0x\"", "0x"},
      {"literal of 40 digits", "1234567890123456789012345678901234567890"},
      {"literal \"r#\\\"\"", "r#\""},
      {"literal \"b'\"", "b'"},
      {"literal \"'\"", "'"},
      {"literal \"1e\"", "1e"},
      {"literal of one NUL byte", std::string_view("\0", 1)},
  };
  // The text is copied as a std::string with its length, which keeps the single NUL byte; passing
  // it on as a C string would turn that case into an empty literal.
  for (const auto& [what, text] : odd_literals)
    cases.push_back(
        {std::string(what), Want::Defined, [text = std::string(text)](Call& c) {
           // Replaces the text of every literal, not just the first, each with its own copy at the
           // end of the buffer. The flag stays false for an input without literals, which skips
           // the case there.
           bool any = false;
           for (std::size_t i = 0; i < c.tokens.size(); ++i) {
             if (c.tokens[i].kind != TLVD_LITERAL) continue;
             set_text(c, static_cast<long>(i), text);
             any = true;
           }
           return any;
         }});
  const std::pair<std::string_view, std::function<bool(Call&)>> odd_records[] =
      {
          {"non-ASCII identifier", on_first(TLVD_IDENT,
                                            [](Call& c, long i) {
                                              set_text(c, i,
                                                       "\xC3\xA9t\xC3\xA9");
                                            })},
          {"keyword marked raw", on_first(TLVD_IDENT,
                                          [](Call& c, long i) {
                                            set_text(c, i, "struct");
                                            c.tokens[i].sub = 1;
                                          })},
          {"every identifier raw",
           [](Call& c) {
             for (tlvd_token& t : c.tokens)
               if (t.kind == TLVD_IDENT) t.sub = 1;
             return true;
           }},
          {"every punct joint",
           [](Call& c) {
             for (tlvd_token& t : c.tokens)
               if (t.kind == TLVD_PUNCT) t.sub = TLVD_JOINT;
             return true;
           }},
          {"every group invisible",
           [](Call& c) {
             for (tlvd_token& t : c.tokens)
               if (t.kind == TLVD_OPEN || t.kind == TLVD_CLOSE)
                 t.sub = TLVD_NONE;
             return true;
           }},
          {"item in an invisible group",
           [](Call& c) {
             tlvd_token open{};
             open.kind = TLVD_OPEN;
             open.sub = TLVD_NONE;
             open.span = kMax32 - 1;
             tlvd_token close = open;
             close.kind = TLVD_CLOSE;
             c.tokens.insert(c.tokens.begin(), open);
             c.tokens.push_back(close);
             // The insert at the front moved each old record up by one, so each partner has to
             // follow. For S ( ) the open at 1 with partner 2 becomes the open at 2 with partner
             // 3. The loop also bumps the two new records, so their partners are set after it: 4
             // for the front and 0 for the back.
             for (tlvd_token& t : c.tokens)
               if (t.kind == TLVD_OPEN || t.kind == TLVD_CLOSE) ++t.partner;
             c.tokens.front().partner =
                 static_cast<std::uint32_t>(c.tokens.size() - 1);
             c.tokens.back().partner = 0;
             return true;
           }},
          {"lifetime named static",
           on_first(TLVD_LIFETIME,
                    [](Call& c, long i) { set_text(c, i, "static"); })},
          {"lifetime named _",
           on_first(TLVD_LIFETIME,
                    [](Call& c, long i) { set_text(c, i, "_"); })},
          {"stream cut after the first group",
           [](Call& c) {
             long i = find(c, TLVD_OPEN);
             if (i < 0) return false;
             // Keeps the records up to and including the first close, so the stream stays
             // balanced. For an item that begins with #[debug_derive] this leaves the attribute
             // with no item after it.
             c.tokens.resize(c.tokens[i].partner + 1);
             return true;
           }},
          {"no records at all",
           [](Call& c) {
             // With the vector empty, expand passes a null token pointer and a count of 0, while
             // the text buffer may still hold bytes.
             c.tokens.clear();
             return true;
           }},
      };
  for (const auto& [what, mutate] : odd_records)
    cases.push_back({std::string(what), Want::Defined, mutate});
  return cases;
}

// Runs each case on each golden input under each registered derive, with a fresh Call every time
// because the mutation changes it in place.
TEST(AbiGarbage, DamagedRecordsOfEveryGoldenInput) {
  const std::vector<Golden> golden = golden_inputs();
  ASSERT_FALSE(golden.empty());
  const std::vector<GarbageCase> cases = garbage_cases();
  for (const GarbageCase& gc : cases) {
    // Counts the calls actually made. A case whose target kind occurs in no golden input would
    // otherwise pass without testing anything.
    int applied = 0;
    for (const Golden& g : golden) {
      for (const DeriveEntry& d : registry()) {
        Call call = records_of(g.input, d.name);
        // Whether a mutation applies depends on the records and not on the derive name, so one
        // refusal rules out the remaining derives for this input.
        if (!gc.mutate(call)) break;
        ++applied;
        SCOPED_TRACE(gc.what + " on " + g.name + " under " +
                     std::string(d.name));
        Result r;
        expand(call, r);
        check_promises(call, r);
        if (gc.want == Want::Error) {
          ASSERT_EQ(r.status, TLVD_ERROR) << r.message();
          // The prefix shows that the damage was refused as bad input. Other errors, such as an
          // engine fault or lack of memory, have the same status but must not count as success
          // here.
          EXPECT_TRUE(r.message().starts_with("invalid input: "))
              << r.message();
        } else {
          ASSERT_NE(r.status, TLVD_ERROR) << r.message();
        }
      }
    }
    EXPECT_GT(applied, 0) << gc.what << " applied to no golden input";
  }
}

TEST(AbiGarbage, BadCalls) {
  const Call base = records_of("struct S { a: u32 }", "DerSequence");
  const std::string long_name(1 << 20, 'D');
  const tlvd_token one_token[1] = {};
  // `call` edits the data before it is copied into exact blocks, and `input` edits the finished
  // struct, where pointers and lengths can be made to disagree. Either may be empty.
  struct Case {
    std::string_view what;
    std::function<void(Call&)> call;         // on the host's side
    std::function<void(tlvd_input&)> input;  // on the pointers themselves
  };
  // A token count of 2^64-1 overflows when multiplied by the record size, while 2^40 does not, so
  // the two reach different limits. Both have to be refused from the count alone, since the real
  // array holds a handful of records and reading on would leave its block.
  const Case cases[] = {
      {"ABI version 0", [](Call& c) { c.version = 0; }, {}},
      {"the previous ABI version",
       [](Call& c) { c.version = TLVD_ABI_VERSION - 1; },
       {}},
      {"the next ABI version",
       [](Call& c) { c.version = TLVD_ABI_VERSION + 1; },
       {}},
      {"ABI version 2^32-1", [](Call& c) { c.version = kMax32; }, {}},
      {"empty derive name", [](Call& c) { c.name.clear(); }, {}},
      {"derive name in lower case",
       [](Call& c) { c.name = "dersequence"; },
       {}},
      {"derive name with a trailing NUL",
       [](Call& c) { c.name.push_back('\0'); },
       {}},
      {"derive name with a suffix", [](Call& c) { c.name += "X"; }, {}},
      {"derive name with a leading space",
       [](Call& c) { c.name.insert(0, " "); },
       {}},
      {"derive name of 1 MiB", [&](Call& c) { c.name = long_name; }, {}},
      {"derive name not UTF-8", [](Call& c) { c.name = "\xFF\xFE"; }, {}},
      {"null derive name, length 11",
       {},
       [](tlvd_input& in) { in.derive_name = nullptr; }},
      {"null tokens, count 5", {}, [](tlvd_input& in) { in.tokens = nullptr; }},
      {"null text, length 5", {}, [](tlvd_input& in) { in.text = nullptr; }},
      {"token count 2^64-1 on a real array",
       {},
       [](tlvd_input& in) { in.token_count = kMaxSize; }},
      {"token count 2^40 on a real array",
       {},
       [](tlvd_input& in) { in.token_count = std::size_t{1} << 40; }},
      {"text length 2^64-1 on a real buffer",
       {},
       [](tlvd_input& in) { in.text_len = kMaxSize; }},
      {"text length 2^40 on a real buffer",
       {},
       [](tlvd_input& in) { in.text_len = std::size_t{1} << 40; }},
      {"one zeroed record, no text",
       {},
       [&](tlvd_input& in) {
         // The pointer and count are replaced together, so the array is as long as it claims. What
         // is wrong lies in the record, whose span is 0.
         in.tokens = one_token;
         in.token_count = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call call = base;
    if (c.call) c.call(call);
    Result r;
    expand(call, r, c.input);
    EXPECT_EQ(r.status, TLVD_ERROR);
    EXPECT_EQ(r.out.status, TLVD_ERROR);
    EXPECT_GT(r.out.message_len, 0u);
    EXPECT_EQ(r.out.tokens, nullptr);
  }
}

TEST(AbiGarbage, NullInputAndOutput) {
  Result r;
  r.status = tlvd_expand(nullptr, &r.out);
  EXPECT_EQ(r.status, TLVD_ERROR);
  EXPECT_GT(r.out.message_len, 0u);
  // With no output there is nowhere to put a message, so the return value is the one channel left.
  // The call at the end repeats this with a valid input, which shows that the null output alone is
  // enough for an error.
  EXPECT_EQ(tlvd_expand(nullptr, nullptr), TLVD_ERROR);
  const Call call = records_of("struct S;", "ToStatic");
  tlvd_input in{call.version,       call.name.data(),   call.name.size(),
                call.tokens.data(), call.tokens.size(), call.text.data(),
                call.text.size(), 0};
  EXPECT_EQ(tlvd_expand(&in, nullptr), TLVD_ERROR);
}

// Every field of every record, one at a time, set to each value that
// bounds checks get wrong: the result is always defined, never a fault.
TEST(AbiGarbage, EveryFieldOfEveryRecordAtItsBoundaries) {
  const std::string_view items[] = {
      "#[debug_derive] pub struct S<'a, T: Clone, const N: usize> where T: 'a "
      "{ #[tag_explicit(APPLICATION 3)] #[optional] a: Option<&'a T>, "
      "#[default(-1)] b: [u8; N] }",
      "#[error(MyError)] struct S(#[map_err(|e| e)] Any<'static>);",
  };
  for (std::string_view item : items) {
    const Call base = records_of(item, "DerSequence");
    const std::size_t n = base.tokens.size();
    // The values sit next to limits: 5 and 6 around the last kind, n - 1 and n around the last
    // index, the text size as the first offset past the buffer, and 2^31 for signed mix-ups. The
    // byte-wide fields keep the low eight bits, so there 2^32-1 becomes 0xFF and 2^31 becomes 0.
    const std::uint32_t values[] = {
        0,
        1,
        2,
        3,
        5,
        6,
        0x7F,
        0xFF,
        static_cast<std::uint32_t>(n - 1),
        static_cast<std::uint32_t>(n),
        static_cast<std::uint32_t>(base.text.size()),
        0x80000000u,
        kMax32};
    auto derives = registry();
    // Eight fields with thirteen values make 104 calls per record. Rotating through the derives
    // keeps it at that number instead of multiplying it by the number of derives.
    std::size_t turn = 0;  // every derive in turn, not all on every change
    for (std::size_t i = 0; i < n; ++i) {
      for (int f = 0; f < 8; ++f) {
        for (std::uint32_t v : values) {
          const DeriveEntry& d = derives[turn++ % derives.size()];
          Call call = base;
          call.name = d.name;
          tlvd_token& t = call.tokens[i];
          switch (f) {
            case 0: t.kind = static_cast<std::uint8_t>(v); break;
            case 1: t.sub = static_cast<std::uint8_t>(v); break;
            case 2: t.punct = static_cast<std::uint8_t>(v); break;
            case 3: t.reserved = static_cast<std::uint8_t>(v); break;
            case 4: t.text_offset = v; break;
            case 5: t.text_len = v; break;
            case 6: t.span = v; break;
            case 7: t.partner = v; break;
          }
          Result r;
          expand(call, r);
          SCOPED_TRACE(std::string(d.name) + ", record " + std::to_string(i) +
                       ", field " + std::to_string(f) + " = " +
                       std::to_string(v));
          check_promises(call, r);
          if (r.status == TLVD_ERROR) {
            // A changed field may well be refused, so an error is accepted here, but not one in
            // which the engine reports a fault of its own.
            ASSERT_FALSE(r.message().starts_with("engine fault"))
                << r.message();
          }
          // check_promises returns only from itself on a fatal failure. Without this the loop
          // would go on and repeat much the same failure for thousands of calls.
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

// Fails allocation number k of one call for every k the call makes, through
// operator new (converting the input, parsing, expanding) and through the
// ABI's output allocator (converting the output). Each failure is an
// "out of memory" error; never another result, never std::terminate.
long g_output_allocations = 0;
long g_output_fail_at = -1;
// The hook is a plain function pointer and cannot carry state, hence the globals. There is no
// armed flag as there is for operator new: it counts whenever it is installed, and the test resets
// the counters before each call.
void* counting_output_alloc(std::size_t n) {
  return g_output_allocations++ == g_output_fail_at ? nullptr : std::malloc(n);
}

TEST(AbiGarbage, AllocationFailureAtEveryAllocation) {
  struct Case {
    std::string_view derive;
    std::string_view item;
  };
  // The last four items end in something other than tokens, so failures are also injected while
  // the engine builds messages and not just expansions.
  const Case cases[] = {
      {"BerAlias", "struct S(u32);"},
      {"DerAlias", "#[debug_derive] struct S<'a>(Any<'a>);"},
      {"BerSequence",
       "struct S<'a> { #[optional] a: Option<u8>, #[tag_explicit(1)] b: u32, "
       "#[default(7)] c: u8, d: Any<'a> }"},
      {"DerSequence", "#[error(E)] struct S { #[map_err(f)] a: u32 }"},
      {"BerSet", "struct S { #[tag_implicit(PRIVATE 3)] a: u32 }"},
      {"DerSet", "struct S<T> where T: Clone { a: T }"},
      {"ToStatic", "#[debug_derive] enum E<'a> { A(&'a str), B { b: u8 }, C }"},
      {"ToDerSequence", "struct S<T> { a: T, b: u8 }"},
      {"BerSequence", "enum E { A }"},                     // an abort
      {"DerSet", "union U { a: u8 }"},                     // a compile error
      {"DerSequence", "struct S { a: }"},                  // a parse error
      {"BerSequence", "struct S<'ber> { a: Any<'ber> }"},  // a conflict
  };
  // Restores the allocator and disarms in a destructor, because the ASSERT macros below return
  // from the middle of the loop. Otherwise a failed check would leave the failing allocator in
  // place for the tests that follow.
  struct Hook {
    Hook() { abi_internal::output_alloc = counting_output_alloc; }
    ~Hook() {
      abi_internal::output_alloc = std::malloc;
      t_armed = false;
    }
  } hook;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.derive) + ": " + std::string(c.item));
    Lexed lexed = lex_text(c.item);
    Call call = records_of(lexed.tokens, c.derive);
    tlvd_input in{call.version,       call.name.data(),   call.name.size(),
                  call.tokens.data(), call.tokens.size(), call.text.data(),
                  call.text.size(), 0};

    // A first call may fill lazily built tables; count on a later one.
    {
      Result warm;
      warm.status = tlvd_expand(&in, &warm.out);
    }
    // Count both kinds with nothing failing.
    t_allocations = 0;
    t_fail_at = -1;
    g_output_allocations = 0;
    g_output_fail_at = -1;
    Result full;
    t_armed = true;
    full.status = tlvd_expand(&in, &full.out);
    t_armed = false;
    const long news = t_allocations;
    const long outputs = g_output_allocations;
    // The undisturbed call must not be an error. That way an error in the loop below can be put
    // down to the injected failure.
    ASSERT_NE(full.status, TLVD_ERROR) << full.message();
    ASSERT_GT(news, 0);
    ASSERT_GT(outputs, 0);

    // One index covers both allocators. With 40 calls of operator new and 3 output allocations, k
    // from 0 to 39 fails operator new number k, and k from 40 to 42 fails output allocation 0 to
    // 2. The other allocator gets -1, so each call has one failure.
    for (long k = 0; k < news + outputs; ++k) {
      const bool in_new = k < news;
      t_allocations = 0;
      t_fail_at = in_new ? k : -1;
      g_output_allocations = 0;
      g_output_fail_at = in_new ? -1 : k - news;
      Result r;
      t_armed = true;
      r.status = tlvd_expand(&in, &r.out);
      t_armed = false;
      // The counter passes k just when allocation k was asked for, and so was really failed. If
      // the number of allocations varied between calls, this would catch it before the status
      // check blames the engine.
      ASSERT_TRUE(in_new ? t_allocations > k : g_output_allocations > k - news)
          << "the call made fewer allocations than counted";
      ASSERT_EQ(r.status, TLVD_ERROR)
          << (in_new ? "operator new " : "output allocation ")
          << (in_new ? k : k - news) << " failed, yet: " << r.message();
      EXPECT_NE(r.message().find("out of memory"), std::string_view::npos)
          << r.message();
      EXPECT_EQ(r.out.tokens, nullptr);
      // A failure halfway through converting the output must not leave earlier buffers behind in
      // the result.
      EXPECT_EQ(r.out.debug_text, nullptr);
    }
  }
}

// The bytes of a result, to compare results across processes.
std::string fingerprint(const Result& r) {
  // Takes the contents and never the pointers, since addresses may differ between processes. Null
  // text and message are replaced by an empty string, which is then appended with their length of
  // 0.
  std::string out(reinterpret_cast<const char*>(&r.status), sizeof r.status);
  out.append(reinterpret_cast<const char*>(r.out.tokens),
             r.out.token_count * sizeof(tlvd_token));
  out.append(r.out.text == nullptr ? "" : r.out.text, r.out.text_len);
  out.append(r.out.message == nullptr ? "" : r.out.message, r.out.message_len);
  return out;
}

// The first call of a process also builds the derives' lazily compiled
// templates. A failure there must leave nothing half built: the call is an
// error and the next call gives the full result. Each attempt runs in a
// fresh child process, which is the only way to have a first call again.
TEST(AbiGarbage, AllocationFailureDuringTheFirstCall) {
  const Call call = records_of(
      "#[debug_derive] struct S<'a, T> { #[optional] a: Option<u8>, "
      "#[tag_implicit(APPLICATION 2)] #[default(7)] b: u32, c: Any<'a>, "
      "d: T }",
      "DerSequence");
  // The parent calls tlvd_expand nowhere in this test. A forked child inherits whatever the parent
  // has already built, so its call would no longer be a first one.
  tlvd_input in{call.version,       call.name.data(),   call.name.size(),
                call.tokens.data(), call.tokens.size(), call.text.data(),
                call.text.size(), 0};

  // A child reports through a pipe: its allocation count, or whether the
  // retry matched, then its first result and the retried one.
  auto in_child = [&](long fail_at, std::string& report) -> bool {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      t_allocations = 0;
      t_fail_at = fail_at;
      Result first;
      // Only the first call is armed. The retry runs with nothing failing, and the count sent back
      // is that of the first call alone.
      t_armed = true;
      first.status = tlvd_expand(&in, &first.out);
      t_armed = false;
      Result again;
      again.status = tlvd_expand(&in, &again.out);
      // The fingerprint goes last because its raw bytes may contain newlines, while the two
      // numbers before it cannot.
      std::string out = std::to_string(t_allocations) + "\n" +
                        std::to_string(first.status) + "\n" +
                        fingerprint(again);
      (void)!write(fds[1], out.data(), out.size());
      // _exit skips the exit handlers and stream buffers copied from the parent, which would
      // otherwise run or be written a second time.
      _exit(0);
    }
    // The parent must close its copy of the write end, or the read loop below would never see the
    // end of the pipe.
    close(fds[1]);
    char buf[65536];
    // The pipe is drained before waitpid. A report larger than the pipe's capacity blocks the
    // child in write until someone reads, so waiting first could hang both processes.
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) report.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal, as after std::terminate calls abort, did not exit normally and
    // gives false here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  // Skips k newlines, then takes the text up to the next one, or all the rest for k = 2. From
  // "57\n2\nxyz" it returns "57", "2" and "xyz", starting at 0, 3 and 5.
  auto field = [](const std::string& report, int k) {
    std::size_t at = 0;
    for (int i = 0; i < k; ++i) at = report.find('\n', at) + 1;
    return report.substr(
        at, k < 2 ? report.find('\n', at) - at : std::string::npos);
  };

  // The counting child fails nothing. It supplies both the number of allocations to go through
  // and, from its second call, the full result that each later retry has to equal.
  std::string counted;
  ASSERT_TRUE(in_child(-1, counted)) << "the counting child did not finish";
  const long news = std::stol(field(counted, 0));
  const std::string want = field(counted, 2);
  ASSERT_NE(field(counted, 1), std::to_string(TLVD_ERROR));
  ASSERT_GT(news, 0);
  for (long k = 0; k < news; ++k) {
    SCOPED_TRACE("operator new " + std::to_string(k) + " of " +
                 std::to_string(news) + " fails");
    std::string report;
    ASSERT_TRUE(in_child(k, report)) << "the child crashed or terminated";
    EXPECT_EQ(field(report, 1), std::to_string(TLVD_ERROR));
    // Compared with == inside EXPECT_TRUE so that a mismatch does not print the raw bytes of both
    // results.
    EXPECT_TRUE(field(report, 2) == want) << "the retry differs";
    // HasFailure also covers the non-fatal EXPECT checks, so the first bad k ends the test instead
    // of forking a child for each one left.
    if (HasFailure()) return;
  }
}

// Every stream the engine's own lexer makes is one the ABI accepts, raw
// lifetimes ('r#a, a lifetime named "r#a") included.
TEST(AbiGarbage, LexedRawLifetimesPassTheAbi) {
  for (const DeriveEntry& d : registry()) {
    SCOPED_TRACE(d.name);
    Call call = records_of("struct S<'r#a> { a: &'r#a u8 }", d.name);
    Result r;
    expand(call, r);
    check_promises(call, r);
    // A derive may still refuse the item in its own words. What must not happen is TLVD_ERROR,
    // which would mean that the lexer and the ABI disagree on what a lifetime's text may be.
    EXPECT_NE(r.status, TLVD_ERROR) << r.message();
  }
}

}  // namespace
}  // namespace tlv
