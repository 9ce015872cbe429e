/*
 * Checks the C ABI of the derive engine from a host's side, along with two functions of
 * abi_internal that are called directly. Source text is lexed into a TokenStream, flattened into
 * Records, lent to tlvd_expand through input(), and the answer lands in an Output that frees
 * itself. One test compares that answer with a direct expand() call; others break the records or
 * the call one way at a time and look for the matching message. The allocation test swaps the
 * global output_alloc and steers it through g_fail_at and g_allocations, so both counters must be
 * set before each tlvd_expand it measures.
 */
#include "host/engine_abi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/source.h"
#include "platform/lex/tokens.h"
#include "platform/testing/fuzz_support.h"
#include "src/lib.h"

namespace tlv::abi_internal {
// Redeclared by hand, as are the two functions below, so the type here has to stay identical to
// the engine's definition.
extern void* (*output_alloc)(std::size_t);
// Appends three numbers to `bounds` for each run found, and the runs' texts, one after another, to
// `text`.
void find_runs(const tlv::TokenStream& s, std::string& text,
               std::vector<std::uint32_t>& bounds);
// Reports a refused stream by throwing. `spans` lists the ids that the input carried; the call
// site and the mixed site are accepted without being listed.
void check_output(const tlv::TokenStream& s,
                  const std::vector<std::uint32_t>& spans);
}

namespace tlv {
namespace {

// The records of a stream as a host would send them.
struct Records {
  std::vector<tlvd_token> tokens;
  // Records point into this by offset, not by address, so a test may append to it and leave the
  // earlier records valid.
  std::string text;
  std::string name;

  // Lends pointers into this object and copies nothing. The Records must outlive the result, and a
  // change that reallocates a vector or string afterwards leaves the result dangling. The last
  // field, 0, means no flags.
  tlvd_input input() const {
    return tlvd_input{TLVD_ABI_VERSION, name.data(), name.size(), tokens.data(),
                      tokens.size(),    text.data(), text.size(), 0};
  }
};

// Copies the whole pool as it is, so the tokens' offsets carry over without being recomputed.
Records to_records(const TokenStream& s, std::string_view derive) {
  Records r;
  r.text = s.pool;
  r.name = derive;
  for (const Token& t : s.tokens) {
    // Value-initialised so that the reserved byte, which is not assigned below, is zero; the ABI
    // refuses a record where it is not.
    tlvd_token x{};
    x.kind = static_cast<std::uint8_t>(t.kind);
    x.sub = t.sub;
    x.punct = static_cast<std::uint8_t>(t.punct);
    // A token without text gets offset 0, whatever its own field happens to hold.
    x.text_offset = t.len == 0 ? 0 : t.text;
    x.text_len = t.len;
    x.span = t.span;
    x.partner = t.partner;
    r.tokens.push_back(x);
  }
  return r;
}

// Goes through a SourceMap so that the tokens carry real span ids. Input records may not have span
// 0, as the "span 0" case of MalformedRecordsAreErrors shows.
TokenStream lex_item(std::string_view source) {
  SourceMap map;
  std::uint32_t file = map.add_file("item.rs", std::string(source));
  Lexed lexed = lex(map, file);
  // EXPECT and not ASSERT, because a fatal gtest assertion can be used only in functions that
  // return void. On a lexing error the test is marked as failed but goes on with the tokens there
  // are.
  EXPECT_TRUE(lexed.errors.empty()) << source;
  return lexed.tokens;
}

Records records_of(std::string_view source, std::string_view derive) {
  return to_records(lex_item(source), derive);
}

// Owns an output and frees it on every path.
struct Output {
  // Zeroed, so the destructor has a valid output to free even if a test leaves before tlvd_expand
  // has filled it.
  tlvd_output out{};
  Output() = default;
  // A copy would hold the same buffers, and both destructors would free them.
  Output(const Output&) = delete;
  ~Output() { tlvd_output_free(&out); }
  // The view points into the output's own buffer and ends with this object. The length is
  // explicit, so nothing here relies on a terminating NUL.
  std::string_view message() const { return {out.message, out.message_len}; }
  std::string_view debug() const {
    return {out.debug_text, out.debug_text_len};
  }
};

TEST(EngineAbi, Version) {
  EXPECT_EQ(tlvd_abi_version(), TLVD_ABI_VERSION);
}

// Through the ABI the engine must answer exactly what expand() answers:
// same status, same records with the same spans, same messages.
TEST(EngineAbi, RoundTripEqualsDirectExpand) {
  struct Case {
    std::string_view derive;
    std::string_view source;
  };
  // The cases do not state their outcome. The branches below choose the checks from what expand()
  // does with the same tokens: throw, abort or produce a stream.
  const Case cases[] = {
      {"ToStatic", "struct Rec<'a> { a: Any<'a>, b: u32 }"},
      {"ToStatic",
       "#[debug_derive] enum C<'a, T> { X(Any<'a>), Y { t: T }, Z }"},
      {"ToStatic", "union U { a: u32 }"},
      {"ToStatic", "struct"},
      {"ToStatic", "pub struct S<T: Clone = u8>(T) where T: Copy;"},
      {"BerSequence", "struct Pair { a: u32, b: u32 }"},
      {"BerSequence", "enum E { A }"},
      {"DerSequence",
       "#[debug_derive] struct S<'a> { #[tag_explicit(0)] #[optional] v: "
       "Option<u32>, n: Any<'a> }"},
      {"DerSet", "struct S { #[tag_explicit(CONTEXT_SPECIFIC 1)] a: u32 }"},
      {"BerAlias", "struct A<'a>(Any<'a>);"},
      {"DerAlias", "struct A(u32, u32);"},
      {"DerSequence", "struct S<'ber> { a: Any<'ber> }"},
      {"ToDerSequence", "#[debug_derive] struct P { x: u32, y: u32 }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.derive) + " on " + std::string(c.source));
    // Kept as a stream as well as records, so that both routes start from the same tokens and
    // spans.
    TokenStream input = lex_item(c.source);
    Records r = to_records(input, c.derive);
    tlvd_input in = r.input();
    Output o;
    std::uint32_t status = tlvd_expand(&in, &o.out);
    ASSERT_EQ(status, o.out.status);

    Expansion direct;
    try {
      // The result of find_derive is dereferenced unchecked, so every derive named in the table
      // has to be a registered one.
      direct = expand(*find_derive(c.derive), input);
    } catch (const std::exception& e) {
      // An engine fault must come back as an error, not escape.
      EXPECT_EQ(status, TLVD_ERROR);
      EXPECT_EQ(o.message(), std::string("engine fault: ") + e.what());
      continue;
    }

    // An abort carries its message and no tokens, so the record comparison is skipped.
    if (direct.status == Expansion::Status::Abort) {
      ASSERT_EQ(status, TLVD_ABORT) << o.message();
      EXPECT_EQ(o.message(), direct.abort_message);
      EXPECT_EQ(o.out.token_count, 0u);
      continue;
    }
    ASSERT_EQ(status, TLVD_TOKENS) << o.message();
    EXPECT_EQ(o.debug(), direct.debug_output);
    // Fatal on a mismatch, because the loop below uses one index for both arrays.
    ASSERT_EQ(o.out.token_count, direct.tokens.size());
    std::string_view text(o.out.text, o.out.text_len);
    for (std::size_t i = 0; i < direct.tokens.size(); ++i) {
      const Token& want = direct.tokens[i];
      const tlvd_token& got = o.out.tokens[i];
      SCOPED_TRACE("token " + std::to_string(i));
      EXPECT_EQ(got.kind, static_cast<std::uint8_t>(want.kind));
      EXPECT_EQ(got.sub, want.sub);
      EXPECT_EQ(got.punct, static_cast<std::uint8_t>(want.punct));
      EXPECT_EQ(got.span, want.span);
      // Partners are compared as plain indices, which works because both streams must have the
      // same tokens at the same positions.
      EXPECT_EQ(got.partner, want.partner);
      // Widened before adding: in 32 bits, offset 0xFFFFFFFF plus length 1 would wrap to 0 and
      // pass. It is fatal because substr throws when the offset lies beyond the text.
      ASSERT_LE(std::size_t{got.text_offset} + got.text_len, text.size());
      // Compares the characters and not the offsets, so the ABI may lay its text buffer out
      // differently from the engine's pool.
      EXPECT_EQ(text.substr(got.text_offset, got.text_len),
                direct.tokens.text(want));
      // Output spans are the caller's ids, the call site or the mixed site.
      bool known = got.span == 0 || got.span == TLVD_SPAN_MIXED_SITE;
      // A match with any input record is enough, since an output token need not correspond to one
      // particular input token.
      for (const tlvd_token& t : r.tokens) known = known || t.span == got.span;
      EXPECT_TRUE(known) << "span " << got.span;
    }
    // Aborts the test binary if the runs break a promise.
    fuzz::check_runs(o.out);
    // Every call-site identifier, literal and lifetime is in a run: the
    // host builds only what text cannot give it.
    std::vector<bool> in_run(o.out.token_count, false);
    // `runs` is a flat array of three numbers per run: first token, end (exclusive) and tree
    // count. With k = 1 the range is read from entries 3 and 4; the count is not needed here.
    for (std::size_t k = 0; k < o.out.run_count; ++k)
      for (std::size_t i = o.out.runs[3 * k]; i < o.out.runs[3 * k + 1]; ++i)
        in_run[i] = true;
    for (std::size_t i = 0; i < o.out.token_count; ++i) {
      const tlvd_token& t = o.out.tokens[i];
      // Punctuation and delimiters are exempt. A joint mark before a token outside the run, or a
      // group that holds an input token, is left to the host even when its own span is the call
      // site.
      if (t.span == 0 && (t.kind == TLVD_IDENT || t.kind == TLVD_LITERAL ||
                          t.kind == TLVD_LIFETIME)) {
        EXPECT_TRUE(in_run[i]) << "call-site token " << i << " outside runs";
      }
    }
  }
}

// Which records a host may parse as text, on hand-made spans: one letter
// per token, '.' the call site, 'i' an input span, 'm' the mixed site.
TEST(EngineAbi, RunsOfCallSiteTokens) {
  // The row "a b c" with ".i." reads as two runs, tokens [0, 1) and [2, 3), of one tree each,
  // giving {0, 1, 1, 2, 3, 1}. Four call-site names exceed three trees, so they are put in
  // parentheses and the count becomes 0. A lifetime counts as two trees: "'a r#type" makes 3 and
  // stays bare, while adding "'b" makes 5 and needs parentheses. Each run's text ends in a space.
  struct Case {
    std::string_view source;
    std::string_view spans;
    std::string_view text;
    std::vector<std::uint32_t> bounds;
  };
  // Bounds: first, end, and 0 for a run in parentheses or its count of
  // trees when it is written bare (at most three).
  const Case cases[] = {
      {"a b c", "...", "a b c ", {0, 3, 3}},
      {"a b c d", "....", "(a b c d ) ", {0, 4, 0}},
      {"a b c", ".i.", "a c ", {0, 1, 1, 2, 3, 1}},
      // A group holding an input token is the host's, its content split.
      {"f ( x y )", "...i.", "f x ", {0, 1, 1, 2, 3, 1}},
      {"f ( x y )", "..i..", "f y ", {0, 1, 1, 3, 4, 1}},
      // Whole call-site groups go as text, delimiters and all, one tree
      // each.
      {"{ a } [ b ] ( )", "........", "{a } [b ] () ", {0, 8, 3}},
      {"{ a } [ b ] ( ) ( )", "..........", "({a } [b ] () () ) ",
       {0, 10, 0}},
      {"let x = 1 ;", ".m...", "let = 1 ; ", {0, 1, 1, 2, 5, 3}},
      // Joint punctuation before a token outside the run is built, and so
      // is the joint punct before that one.
      {"x ..= y", "...i.", "x y ", {0, 1, 1, 4, 5, 1}},
      {"a :: b", "...i", "a :: ", {0, 3, 3}},
      // '/' keeps a space even when joint; lifetimes (two trees each) and
      // raw names.
      {"a /= b", "....", "(a / = b ) ", {0, 4, 0}},
      {"'a r#type", "..", "'a r#type ", {0, 2, 3}},
      {"'a r#type 'b", "...", "('a r#type 'b ) ", {0, 3, 0}},
      {"x", "i", "", {}},
      {"", "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " with spans " + std::string(c.spans));
    Lexed lexed = lex_text(c.source);
    ASSERT_TRUE(lexed.errors.empty());
    TokenStream s = lexed.tokens;
    // Spans are matched to tokens by index, so the letters must equal the token count. "a /= b"
    // needs four, because '/' and '=' are separate tokens.
    ASSERT_EQ(s.size(), c.spans.size());
    // Overwrites whatever spans the lexer gave, since the runs depend on which tokens belong to
    // the call site.
    for (std::size_t i = 0; i < s.size(); ++i)
      s.tokens[i].span = c.spans[i] == 'i'   ? 7
                         : c.spans[i] == 'm' ? kMixedSite
                                             : kCallSite;
    std::string text;
    std::vector<std::uint32_t> bounds;
    abi_internal::find_runs(s, text, bounds);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(bounds, c.bounds);
  }
  // An invisible group has no text: it is built, its content parsed.
  TokenStream s;
  s.push_ident("a");
  // open() returns the index of the opening token, which close() needs to pair the two. The stream
  // is a, open, b, close at indices 0 to 3, so the expected runs [0, 1) and [2, 3) leave out both
  // delimiters.
  std::uint32_t open = s.open(Delimiter::None);
  s.push_ident("b");
  s.close(open);
  std::string text;
  std::vector<std::uint32_t> bounds;
  abi_internal::find_runs(s, text, bounds);
  EXPECT_EQ(text, "a b ");
  EXPECT_EQ(bounds, (std::vector<std::uint32_t>{0, 1, 1, 2, 3, 1}));
}

// The output check takes what a host can build and nothing else; its
// quick pass over plain ASCII records must not let through what the full
// check refuses, and must hand it what is merely unusual (non-ASCII names).
TEST(EngineAbi, OutputCheck) {
  // Each stream is built through the normal push functions, so a refused case differs from a good
  // stream in just the one respect that `what` names.
  struct Case {
    std::string_view what;
    std::function<void(TokenStream&)> make;
    bool ok;
  };
  // Ids 3 and 7 may appear in the output; the case that uses 5 must be refused.
  const std::vector<std::uint32_t> spans = {3, 7};
  const Case cases[] = {
      {"plain tokens",
       [](TokenStream& s) {
         s.push_ident("f", 7);
         std::uint32_t o = s.open(Delimiter::Paren);
         s.push_lifetime("a");
         // A raw prefix followed by a name is accepted, whereas the later case with "r#" alone is
         // refused. Lifetime names are pushed without their apostrophe.
         s.push_lifetime("r#b", kMixedSite);
         s.push_op("::");
         s.push_literal(LiteralKind::Str, "\"x\"", 3);
         s.close(o);
       },
       true},
      {"non-ASCII names and text",
       [](TokenStream& s) {
         s.push_ident("\xc3\xa9t\xc3\xa9");
         s.push_lifetime("\xc3\xa9");
         s.push_literal(LiteralKind::Str, "\"\xe2\x82\xac\"");
       },
       true},
      {"a span no input carried",
       [](TokenStream& s) { s.push_ident("x", 5); }, false},
      {"an identifier starting with a digit",
       [](TokenStream& s) { s.push_ident("1x"); }, false},
      {"an identifier with a space",
       [](TokenStream& s) { s.push_ident("a b"); }, false},
      {"an empty lifetime", [](TokenStream& s) { s.push_lifetime(""); },
       false},
      {"a lifetime that is only a raw prefix",
       [](TokenStream& s) { s.push_lifetime("r#"); }, false},
      {"text that is not UTF-8",
       [](TokenStream& s) {
         // The byte 0xFF cannot occur in UTF-8 at all, so the text is bad even though its quotes
         // are in place.
         s.push_literal(LiteralKind::Str, "\"\xff\"");
       },
       false},
      {"a non-ASCII name that is not UTF-8",
       [](TokenStream& s) { s.push_ident("a\xc3"); }, false},
      {"a punct rustc does not make",
       [](TokenStream& s) { s.push_punct('(', Spacing::Alone); }, false},
      {"a group never closed",
       [](TokenStream& s) { s.open(Delimiter::Brace); }, false},
      {"crossed partners",
       [](TokenStream& s) {
         std::uint32_t a = s.open(Delimiter::Paren);
         std::uint32_t b = s.open(Delimiter::Paren);
         s.close(b);
         s.close(a);
         // Here a is 0 and b is 1, their closing tokens are 3 and 2. Setting the partner of 0 to b
         // + 1 = 2 points the outer group at the inner group's end, whose own partner is still 1.
         s.tokens[a].partner = b + 1;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    TokenStream s;
    c.make(s);
    if (c.ok)
      EXPECT_NO_THROW(abi_internal::check_output(s, spans));
    else
      EXPECT_ANY_THROW(abi_internal::check_output(s, spans));
  }
}

// A small valid item whose records are then broken one way at a time.
// Indices: 0 #, 1 [, 2 debug_derive, 3 ], 4 struct, 5 S, 6 <, 7 'a, 8 >,
// 9 {, 10 a, 11 :, 12 u32, 13 =, 14 1, 15 }
constexpr std::string_view kBase =
    "#[debug_derive] struct S<'a> { a: u32 = 1 }";

// Pins the token numbering that the mutations in the next test rely on. If kBase is edited, the
// indices there and in the list above it must be changed together.
TEST(EngineAbi, BaseRecordsAreAccepted) {
  Records r = records_of(kBase, "ToStatic");
  ASSERT_EQ(r.tokens.size(), 16u);
  ASSERT_EQ(r.tokens[7].kind, TLVD_LIFETIME);
  ASSERT_EQ(r.tokens[14].kind, TLVD_LITERAL);
  tlvd_input in = r.input();
  // Either tokens or an abort will do here, because a complaint about the item itself is not a
  // fault in the records.
  Output o;
  // Whatever the derive makes of it, the records themselves pass.
  EXPECT_NE(tlvd_expand(&in, &o.out), TLVD_ERROR) << o.message();
}

TEST(EngineAbi, MalformedRecordsAreErrors) {
  struct Case {
    std::string_view what;
    std::function<void(Records&)> mutate;
    std::string_view message;  // a part of the expected message
  };
  // Turns an edit of one record into an edit of the whole Records. Index and edit are captured by
  // value because the returned closure is run long after tok() has returned.
  auto tok = [](std::size_t i, auto f) {
    return [i, f](Records& r) { f(r.tokens[i]); };
  };
  // Each expected message names the token index, which shows that the intended check fired and not
  // a neighbouring one. In the 32-bit overflow case, an offset k plus length 0xFFFFFFFF would wrap
  // to k - 1 and look in range if it were added without widening. Cutting the array to 12 records
  // keeps tokens 0 to 11, so the brace at 9 names partner 15, which is gone.
  const Case cases[] = {
      {"unknown kind", tok(5, [](tlvd_token& t) { t.kind = 6; }),
       "token 5: unknown kind 6"},
      {"reserved byte", tok(5, [](tlvd_token& t) { t.reserved = 1; }),
       "token 5: reserved"},
      {"span 0", tok(4, [](tlvd_token& t) { t.span = 0; }),
       "token 4: span id 0"},
      {"ident flag", tok(5, [](tlvd_token& t) { t.sub = 2; }),
       "token 5: identifier flag 2"},
      {"empty ident", tok(5, [](tlvd_token& t) { t.text_len = 0; }),
       "token 5: empty text"},
      {"ident with a space",
       [](Records& r) {
         // The text is appended first, and the offset is then taken from the new end: size minus 3
         // is where "a b" begins. No other record's range is disturbed.
         r.text += "a b";
         r.tokens[5].text_offset =
             static_cast<std::uint32_t>(r.text.size() - 3);
         r.tokens[5].text_len = 3;
       },
       "token 5: not an identifier"},
      {"empty lifetime", tok(7, [](tlvd_token& t) { t.text_len = 0; }),
       "token 7: empty text"},
      {"lifetime sub", tok(7, [](tlvd_token& t) { t.sub = 1; }),
       "token 7: lifetime sub 1"},
      {"empty literal", tok(14, [](tlvd_token& t) { t.text_len = 0; }),
       "token 14: empty text"},
      {"literal kind", tok(14, [](tlvd_token& t) { t.sub = 10; }),
       "token 14: literal kind 10"},
      {"text past the buffer",
       tok(12, [](tlvd_token& t) { t.text_offset = 1u << 20; }),
       "token 12: text range"},
      {"text range overflowing 32 bits",
       tok(12, [](tlvd_token& t) { t.text_len = 0xFFFFFFFFu; }),
       "token 12: text range"},
      {"invalid UTF-8",
       [](Records& r) {
         // 0xC3 announces a two-byte sequence, but 0x28 is not a continuation byte. The range
         // itself is valid, so the encoding is what must be refused, and the message is about
         // UTF-8 although the token is an identifier.
         r.text += "\xC3\x28";
         r.tokens[12].text_offset =
             static_cast<std::uint32_t>(r.text.size() - 2);
         r.tokens[12].text_len = 2;
       },
       "token 12: text is not valid UTF-8"},
      {"surrogate in UTF-8",
       [](Records& r) {
         // These three bytes have the form of an encoded U+D800. It is a surrogate, which UTF-8
         // does not allow, so a check of lead and continuation bytes alone would miss it.
         r.text += "\xED\xA0\x80";
         r.tokens[14].text_offset =
             static_cast<std::uint32_t>(r.text.size() - 3);
         r.tokens[14].text_len = 3;
       },
       "token 14: text is not valid UTF-8"},
      {"text on a punct", tok(11, [](tlvd_token& t) { t.text_len = 1; }),
       "token 11: text on a record"},
      {"punct spacing", tok(11, [](tlvd_token& t) { t.sub = 2; }),
       "token 11: spacing 2"},
      {"punct is a delimiter", tok(11, [](tlvd_token& t) { t.punct = '('; }),
       "token 11: punctuation character 0x28"},
      {"punct is a letter", tok(11, [](tlvd_token& t) { t.punct = 'x'; }),
       "token 11: punctuation character 0x78"},
      {"punct is not ASCII", tok(11, [](tlvd_token& t) { t.punct = 0xE9; }),
       "token 11: punctuation character 0xe9"},
      {"punct is NUL", tok(11, [](tlvd_token& t) { t.punct = 0; }),
       "token 11: punctuation character 0x00"},
      {"punct char on an ident", tok(10, [](tlvd_token& t) { t.punct = ':'; }),
       "token 10: punctuation character on a record"},
      {"partner on an ident", tok(10, [](tlvd_token& t) { t.partner = 3; }),
       "token 10: partner on a record"},
      {"open delimiter", tok(9, [](tlvd_token& t) { t.sub = 4; }),
       "token 9: delimiter 4"},
      {"open partner out of range",
       tok(9, [](tlvd_token& t) { t.partner = 99; }),
       "token 9: group partner 99 out of range"},
      {"open partner backwards", tok(9, [](tlvd_token& t) { t.partner = 3; }),
       "token 9: group partner 3 out of range"},
      {"open partner not a close",
       tok(9, [](tlvd_token& t) { t.partner = 12; }),
       "token 9: group partner 12 is not a CLOSE"},
      {"close delimiter differs", tok(15, [](tlvd_token& t) { t.sub = 0; }),
       "token 15: delimiter differs"},
      {"close partner wrong", tok(3, [](tlvd_token& t) { t.partner = 0; }),
       "token 3: CLOSE does not match"},
      {"crossing groups",
       [](Records& r) {
         // f ( [ x ) ]: each CLOSE names a real OPEN, but they cross.
         r = records_of("f([x])", "ToStatic");
         // The tokens are f, (, [, x, ], ) at 0 to 5. After the edits 1 pairs with 4 and 2 with 5,
         // with equal delimiters and mutual partners, so only tracking the innermost open group
         // finds the crossing: at token 4 that group is 2.
         r.tokens[1].partner = 4;
         r.tokens[4].partner = 1;
         r.tokens[4].sub = TLVD_PAREN;
         r.tokens[2].partner = 5;
         r.tokens[5].partner = 2;
         r.tokens[5].sub = TLVD_BRACKET;
       },
       "token 4: CLOSE does not match the innermost open group 2"},
      {"close without open",
       [](Records& r) {
         // Record 3 is the closing bracket of the attribute; copied to the front, it comes before
         // any group has been opened.
         r.tokens[0] = r.tokens[3];
         r.tokens[0].partner = 0;
       },
       "token 0: CLOSE without an open group"},
      {"group never closed",
       [](Records& r) {
         // f ( [ x ]: the paren names the bracket's CLOSE as its own.
         r = records_of("f([x])", "ToStatic");
         r.tokens.pop_back();
         // Index 4 is in range and is a CLOSE, so token 1 passes the partner checks. The bracket
         // at 2 then closes properly and the parenthesis is left open.
         r.tokens[1].partner = 4;
       },
       "token 1: group never closed"},
      {"truncated record array", [](Records& r) { r.tokens.resize(12); },
       "token 9: group partner 15 out of range"},
      {"truncated text buffer",
       [](Records& r) { r.text.resize(r.text.size() / 2); }, "text range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    Records r = records_of(kBase, "ToStatic");
    c.mutate(r);
    // Taken after the mutation, because an edit can reallocate the buffers or replace the whole
    // Records, and input() hands out raw pointers.
    tlvd_input in = r.input();
    Output o;
    ASSERT_EQ(tlvd_expand(&in, &o.out), TLVD_ERROR);
    EXPECT_EQ(o.out.status, TLVD_ERROR);
    EXPECT_NE(o.message().find(c.message), std::string_view::npos)
        << o.message();
    // The first 15 characters are the prefix for bad input, which tells these errors apart from
    // the "engine fault: " ones.
    EXPECT_EQ(o.message().substr(0, 15), "invalid input: ");
    // A refused input must leave no partial token array behind.
    EXPECT_EQ(o.out.tokens, nullptr);
    EXPECT_EQ(o.out.token_count, 0u);
  }
}

TEST(EngineAbi, BadCallsAreErrors) {
  struct Case {
    std::string_view what;
    // Edits the call structure and not the records, which stay valid in this test.
    std::function<void(tlvd_input&)> mutate;
    std::string_view message;
  };
  const Case cases[] = {
      {"old version", [](tlvd_input& in) { in.abi_version = 0; },
       "ABI version 0"},
      {"null tokens", [](tlvd_input& in) { in.tokens = nullptr; },
       "null token array"},
      {"unknown flag", [](tlvd_input& in) { in.flags = 6; },
       "unknown flags 6"},
      {"null text", [](tlvd_input& in) { in.text = nullptr; },
       "null text buffer"},
      {"null name", [](tlvd_input& in) { in.derive_name = nullptr; },
       "null derive name"},
      {"absurd token count",
       [](tlvd_input& in) {
         // The array behind this count has just 16 records, so the count has to be refused before
         // the tokens are walked.
         in.token_count = std::numeric_limits<size_t>::max();
       },
       "token count"},
      {"absurd text length",
       [](tlvd_input& in) { in.text_len = std::numeric_limits<size_t>::max(); },
       "text length"},
      {"unknown derive",
       [](tlvd_input& in) {
         // This is the beginning of DerSequence, so a lookup that accepted a prefix would wrongly
         // find a derive.
         in.derive_name = "DerSeq";
         in.derive_name_len = 6;
       },
       "unknown derive `DerSeq`; the derives are BerAlias, DerAlias, "
       "BerSequence, DerSequence, BerSet, DerSet, ToStatic, ToDerSequence"},
      {"name with a NUL inside",
       [](tlvd_input& in) {
         // The length of 9 takes in the NUL after the eight letters. Code that treated the name as
         // a C string would stop there and find ToStatic.
         in.derive_name = "ToStatic\0";
         in.derive_name_len = 9;
       },
       "unknown derive"},
      {"empty name", [](tlvd_input& in) { in.derive_name_len = 0; },
       "unknown derive ``"},
      {"name not UTF-8",
       [](tlvd_input& in) {
         // The message must not repeat the name here, since the name's bytes would make the
         // message itself invalid UTF-8.
         in.derive_name = "\xFF";
         in.derive_name_len = 1;
       },
       "unknown derive (not valid UTF-8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    Records r = records_of(kBase, "ToStatic");
    tlvd_input in = r.input();
    // Comes after input(), unlike in the previous test, because it overwrites fields of the
    // structure that input() has just filled.
    c.mutate(in);
    Output o;
    ASSERT_EQ(tlvd_expand(&in, &o.out), TLVD_ERROR);
    EXPECT_NE(o.message().find(c.message), std::string_view::npos)
        << o.message();
  }
}

TEST(EngineAbi, NullArguments) {
  // Without an output there is nowhere to put a message, so the returned status is the whole
  // report.
  EXPECT_EQ(tlvd_expand(nullptr, nullptr), TLVD_ERROR);
  Records r = records_of(kBase, "ToStatic");
  tlvd_input in = r.input();
  EXPECT_EQ(tlvd_expand(&in, nullptr), TLVD_ERROR);

  Output o;
  EXPECT_EQ(tlvd_expand(nullptr, &o.out), TLVD_ERROR);
  EXPECT_EQ(o.message(), "invalid input: null input");
}

TEST(EngineAbi, EmptyInputIsACompileErrorNotAFault) {
  // Null arrays are allowed when their counts are 0. The null pointer cases of BadCallsAreErrors
  // fail because their counts or lengths are not zero.
  tlvd_input in{TLVD_ABI_VERSION, "ToStatic", 8, nullptr, 0, nullptr, 0, 0};
  Output o;
  ASSERT_EQ(tlvd_expand(&in, &o.out), TLVD_TOKENS) << o.message();
  EXPECT_GT(o.out.token_count, 0u);  // the parser's compile error
  // There is no input token to point at, so the error's tokens must all have the call site's span,
  // 0.
  for (std::size_t i = 0; i < o.out.token_count; ++i)
    EXPECT_EQ(o.out.tokens[i].span, 0u);
}

TEST(EngineAbi, FreeIsNullSafeAndZeroes) {
  tlvd_output_free(nullptr);
  tlvd_output zero{};
  tlvd_output_free(&zero);

  Records r = records_of(kBase, "ToStatic");
  tlvd_input in = r.input();
  tlvd_output out;
  std::memset(&out, 0xAB, sizeof out);  // expand must not read it
  // The status is ignored: what matters is that every field is now set by the engine, so that
  // freeing it does not touch the 0xAB filling.
  tlvd_expand(&in, &out);
  tlvd_output_free(&out);
  EXPECT_EQ(out.tokens, nullptr);
  EXPECT_EQ(out.text, nullptr);
  EXPECT_EQ(out.message, nullptr);
  EXPECT_EQ(out.debug_text, nullptr);
  EXPECT_EQ(out.runs, nullptr);
  EXPECT_EQ(out.runs_text, nullptr);
  EXPECT_EQ(out.token_count, 0u);
  EXPECT_EQ(out.run_count, 0u);
  tlvd_output_free(&out);  // twice is harmless
}

// Fails the allocation numbered `fail_at` (0-based) and counts the others.
int g_allocations = 0;
// With -1 no call fails, since the counter starts at 0 and goes up.
int g_fail_at = -1;
// Successful calls use std::malloc, the same allocator that Hook puts back, so tlvd_output_free
// can release the memory in the usual way.
void* failing_alloc(std::size_t n) {
  // The old value of the counter is compared, so the first call is number 0. Just one call fails,
  // and the ones after it succeed again.
  return g_allocations++ == g_fail_at ? nullptr : std::malloc(n);
}

TEST(EngineAbi, AllocationFailureBecomesError) {
  // Restores the allocator in its destructor, because a failed ASSERT returns from the test early
  // and the hook would otherwise stay in place for later tests in the process.
  struct Hook {
    Hook() { abi_internal::output_alloc = failing_alloc; }
    ~Hook() { abi_internal::output_alloc = std::malloc; }
  } hook;
  struct Case {
    std::string_view derive;
    std::string_view source;
  };
  const Case cases[] = {
      {"ToStatic", "#[debug_derive] struct S<'a> { a: Any<'a> }"},  // tokens
      {"BerSequence", "enum E { A }"},                              // abort
      {"Nope", "struct S;"},                                        // error
  };
  for (const Case& c : cases) {
    Records r = records_of(c.source, c.derive);
    tlvd_input in = r.input();
    // The first run fails nothing; it records the expected status and counts how many allocations
    // this case makes.
    g_fail_at = -1;
    g_allocations = 0;
    Output full;
    std::uint32_t want = tlvd_expand(&in, &full.out);
    const int needed = g_allocations;
    // With a count of 0 the loop below would not run, and the case would pass without testing
    // anything.
    ASSERT_GT(needed, 0);
    // Fails each allocation in turn: if a case makes three, the passes fail numbers 0, 1 and 2.
    // Each pass resets the counter, and its Output is freed before the next one.
    for (int k = 0; k < needed; ++k) {
      SCOPED_TRACE(std::string(c.derive) + ": allocation " + std::to_string(k));
      g_fail_at = k;
      g_allocations = 0;
      Output o;
      ASSERT_EQ(tlvd_expand(&in, &o.out), TLVD_ERROR);
      // Must hold even when the allocation that fails is the one for a message, as can happen in
      // the abort and error cases.
      EXPECT_NE(o.message().find("out of memory"), std::string_view::npos)
          << o.message();
      // Buffers obtained before the failure must not reach the host, so these pointers are null
      // whichever allocation failed.
      EXPECT_EQ(o.out.tokens, nullptr);
      EXPECT_EQ(o.out.debug_text, nullptr);
      EXPECT_EQ(o.out.runs, nullptr);
      EXPECT_EQ(o.out.runs_text, nullptr);
    }
    // One past the last allocation, so the failure is not reached and the first run's status must
    // come back. An extra allocation in this run would hit it and show up as an error.
    g_fail_at = needed;
    g_allocations = 0;
    Output o;
    EXPECT_EQ(tlvd_expand(&in, &o.out), want);
  }
}

}  // namespace
}  // namespace tlv
