// What keeps the parser safe inside the compiler: nesting stops with a
// clear error at a fixed depth, deep input never exhausts a small stack,
// and damaged input gives a located error rather than a crash or a hang.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <set>
#include <string>

#include "platform/lex/lexer.h"
#include "platform/parse/parse_internal.h"
#include "platform/testing/parse_testing.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace {

using testing::error_of;
using testing::Src;

const std::string kTooDeep = "nesting too deep: more than 128 levels";

std::string repeat(std::string_view s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Runs `fn` on a thread whose stack is 1 MiB, as small as a compiler
// thread may give a macro.
void on_small_stack(const std::function<void()>& fn) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 1 << 20), 0);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run,
                           const_cast<std::function<void()>*>(&fn)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// One kind of nesting: `make(n)` builds input nested `n` levels deep by
// the parser's count; `at` is the source text of the token where level
// 129 begins, where the error must point.
struct Nesting {
  const char* name;
  std::function<std::string(int)> make;
  std::function<void(const TokenStream&)> parse;
  const char* at;
};

void whole_type(const TokenStream& ts) {
  ParseStream s(ts);
  parse_type(s);
  if (!s.is_empty()) s.fail("unexpected token");
}

void whole_expr(const TokenStream& ts) {
  parse_expr_exact(ts, Range{0, static_cast<std::uint32_t>(ts.size())});
}

void whole_pattern(const TokenStream& ts) {
  ParseStream s(ts);
  parse::pattern(s);
  if (!s.is_empty()) s.fail("unexpected token");
}

void item(const TokenStream& ts) {
  parse_derive_input(ts);
}

std::vector<Nesting> text_nestings() {
  auto around = [](const char* open, const char* inner, const char* close) {
    return [=](int n) {
      return repeat(open, n - 1) + inner + repeat(close, n - 1);
    };
  };
  return {
      {"references", around("&", "u8", ""), whole_type, "u8"},
      {"generic arguments", around("Vec<", "u8", ">"), whole_type, "u8"},
      {"slices", around("[", "u8", "]"), whole_type, "u8"},
      {"tuple types", around("(", "u8", ",)"), whole_type, "u8"},
      {"fn returns", around("fn() -> ", "u8", ""), whole_type, "u8"},
      {"qualified paths", around("<", "T", " as A>::B"), whole_type, "T"},
      // `dyn` is a level, and each bound.
      {"parenthesized bounds",
       [](int n) {
         if (n == 1) return std::string("u8");
         return "dyn " + repeat("(", n - 2) + "A" + repeat(")", n - 2);
       },
       whole_type, "A"},
      // The type is a level, and each group of its macro body.
      {"macro bodies in types",
       [](int n) {
         if (n == 1) return std::string("u8");
         return "m!" + repeat("(", n - 1) + repeat(")", n - 1);
       },
       whole_type, "("},
      {"parentheses", around("(", "1", ")"), whole_expr, "1"},
      {"unary operators", around("-", "1", ""), whole_expr, "-"},
      {"blocks", around("{", "1", "}"), whole_expr, "1"},
      {"closures", around("|x| ", "x", ""), whole_expr, "x"},
      {"calls", around("f(", "1", ")"), whole_expr, "1"},
      {"pattern groups", around("(", "_", ")"), whole_pattern, "_"},
      {"pattern references", around("&", "_", ""), whole_pattern, "_"},
      {"attribute arguments",
       [](int n) {
         return "#[a" + repeat("(", n) + repeat(")", n) + "] struct S;";
       },
       item, "("},
      {"field types",
       [](int n) {
         return "struct S { a: " + repeat("Option<", n - 1) + "u8" +
                repeat(">", n - 1) + " }";
       },
       item, "u8"},
      {"discriminants",
       [](int n) {
         return "enum E { A = " + repeat("(", n - 1) + "1" +
                repeat(")", n - 1) + " }";
       },
       item, "1"},
  };
}

struct Outcome {
  bool ok = false;
  std::string message;
  std::string at;
};

Outcome run(const Nesting& k, int n) {
  const Src src(k.make(n));
  Outcome o;
  if (!src.lexed_ok()) {
    o.message = "lexing failed";
    return o;
  }
  const auto e = error_of([&] { k.parse(src.tokens()); });
  o.ok = !e.has_value();
  if (e) {
    o.message = e->message();
    o.at = src.at(e->diagnostics[0].span);
  }
  return o;
}

TEST(NestingLimit, StopsPastLevel128ForEveryKind) {
  for (const Nesting& k : text_nestings()) {
    for (int n : {1, 127, 128, 129, 100000}) {
      Outcome o;
      on_small_stack([&] { o = run(k, n); });
      if (n <= kMaxNestingDepth) {
        EXPECT_TRUE(o.ok) << k.name << " at depth " << n << ": " << o.message;
      } else {
        EXPECT_FALSE(o.ok) << k.name << " at depth " << n;
        EXPECT_EQ(o.message, kTooDeep) << k.name << " at depth " << n;
        if (n == kMaxNestingDepth + 1) {
          EXPECT_EQ(o.at, k.at) << k.name << " at depth " << n;
        }
      }
    }
  }
}

// Invisible groups (macro_rules! fragments) around types, expressions and
// attributes, built token by token: the lexer cannot write them.
TEST(NestingLimit, InvisibleGroups) {
  struct Kind {
    const char* name;
    void (*inner)(TokenStream&);
    void (*parse)(const TokenStream&);
  };
  const Kind kinds[] = {
      {"type", [](TokenStream& t) { t.push_ident("u8"); }, whole_type},
      {"expression",
       [](TokenStream& t) { t.push_literal(LiteralKind::Integer, "1"); },
       whole_expr},
      {"pattern", [](TokenStream& t) { t.push_ident("x"); }, whole_pattern},
  };
  for (const Kind& k : kinds) {
    for (int n : {127, 128, 129, 100000}) {
      TokenStream ts;
      std::vector<std::uint32_t> opens;
      for (int i = 0; i < n - 1; ++i) opens.push_back(ts.open(Delimiter::None));
      k.inner(ts);
      for (auto it = opens.rbegin(); it != opens.rend(); ++it) ts.close(*it);
      std::optional<ParseError> e;
      on_small_stack([&] { e = error_of([&] { k.parse(ts); }); });
      if (n <= kMaxNestingDepth) {
        EXPECT_FALSE(e.has_value())
            << k.name << " " << n << ": " << e->message();
      } else {
        ASSERT_TRUE(e.has_value()) << k.name << " " << n;
        EXPECT_EQ(e->message(), kTooDeep) << k.name << " " << n;
      }
    }
  }
  // `#[$m]`: the attribute's body in invisible groups.
  for (int n : {128, 129, 100000}) {
    TokenStream ts;
    ts.push_punct('#', Spacing::Alone);
    const std::uint32_t bracket = ts.open(Delimiter::Bracket);
    std::vector<std::uint32_t> opens;
    for (int i = 0; i < n; ++i) opens.push_back(ts.open(Delimiter::None));
    ts.push_ident("a");
    for (auto it = opens.rbegin(); it != opens.rend(); ++it) ts.close(*it);
    ts.close(bracket);
    ts.push_ident("struct");
    ts.push_ident("S");
    ts.push_punct(';', Spacing::Alone);
    std::optional<ParseError> e;
    on_small_stack([&] { e = error_of([&] { parse_derive_input(ts); }); });
    EXPECT_EQ(e.has_value(), n > kMaxNestingDepth) << "attribute " << n;
    if (e) {
      EXPECT_EQ(e->message(), kTooDeep);
    }
  }
}

// Levels of different kinds add up on the one counter.
TEST(NestingLimit, KindsShareOneCounter) {
  // A field type 60 deep holding an array length 60 deep: 120 levels.
  auto item = [](int types, int exprs) {
    return "struct S { a: " + repeat("Option<", types) + "[u8; " +
           repeat("(", exprs) + "1" + repeat(")", exprs) + "]" +
           repeat(">", types) + " }";
  };
  const Src fits(item(60, 60));
  EXPECT_FALSE(error_of([&] { parse_derive_input(fits.tokens()); }));
  const Src deep(item(70, 70));
  const auto e = error_of([&] { parse_derive_input(deep.tokens()); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message(), kTooDeep);
}

// Every single-token mutation of valid items: removed, duplicated, or
// swapped with the next. Each gives a parse or an error located at a real
// token (all tokens here have spans), never a crash or a hang.
TEST(Mutations, GiveAParseOrALocatedError) {
  const char* const items[] = {
      "#[derive(X)] /// doc\npub struct S<'a, T: Clone + 'a, const N: usize = "
      "3>"
      " where T: Iterator<Item = u8> { #[x(y)] pub(crate) a: &'a mut T, "
      "b: [u8; N], c: Vec<Vec<u8>> }",
      "struct S<T>(pub T, fn(u8) -> Option<T>) where T: ?Sized;",
      "enum E<T> { A, B(T, u8), C { x: T } = 3, D = { let x = |a: u8| a + 1;"
      " x(2) as isize }, F = match 1 { 1 | 2 => 3, _ => 4 } }",
      "union U<'a> { a: &'a [u8], b: *const dyn for<'b> Fn(&'b u8) -> u8 }",
      "struct S<F: for<'x> FnMut(&'x u8) -> bool> { f: F, g: <F as Tr>::Out, "
      "h: [u8; if N > 1 { 2 } else { 3 }], i: (u8,), j: impl Sized }",
  };
  std::size_t parsed = 0;
  std::size_t rejected = 0;
  for (const char* text : items) {
    const Src base(text);
    ASSERT_TRUE(base.lexed_ok()) << text;
    ASSERT_FALSE(error_of([&] { parse_derive_input(base.tokens()); })) << text;
    // The distinct source pieces of the tokens, in order (a doc comment
    // is one piece for several tokens).
    std::vector<SpanEntry> pieces;
    std::set<SpanId> seen;
    for (const Token& t : base.tokens().tokens)
      if (seen.insert(t.span).second) pieces.push_back(base.bytes(t.span));
    const std::string& src = base.text();
    auto piece = [&](const SpanEntry& p) {
      return src.substr(p.begin, p.end - p.begin);
    };
    std::vector<std::string> mutants;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const SpanEntry& p = pieces[i];
      mutants.push_back(src.substr(0, p.begin) + " " + src.substr(p.end));
      mutants.push_back(src.substr(0, p.end) + " " + piece(p) + " " +
                        src.substr(p.end));
      if (i + 1 < pieces.size()) {
        const SpanEntry& q = pieces[i + 1];
        mutants.push_back(src.substr(0, p.begin) + piece(q) + " " +
                          src.substr(p.end, q.begin - p.end) + " " + piece(p) +
                          src.substr(q.end));
      }
    }
    for (const std::string& m : mutants) {
      const Src mutant(m);
      if (!mutant.lexed_ok()) continue;  // unbalanced: never reaches us
      const auto e = error_of([&] { parse_derive_input(mutant.tokens()); });
      if (!e) {
        ++parsed;
        continue;
      }
      ++rejected;
      ASSERT_EQ(e->diagnostics.size(), 1u) << m;
      EXPECT_NE(e->diagnostics[0].span, kCallSite) << m << ": " << e->message();
      EXPECT_FALSE(e->message().empty()) << m;
    }
  }
  EXPECT_GT(rejected, 0u);
  EXPECT_GT(parsed, 0u);
}

}  // namespace
}  // namespace tlv
