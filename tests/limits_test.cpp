// Inputs at and past the nesting limit, and very large inputs, through the
// whole entry sequence on a thread with a 1 MiB stack: each gives an
// expansion or a clean error with a location, never a crash, and everything
// built along the way is freed on that same small stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"
#include "platform/parse/syntax.h"
#include "src/lib.h"

namespace tlv {
namespace {

constexpr std::size_t kSmallStack = std::size_t{1} << 20;
constexpr int kHuge = 100000;

// Runs `fn` on a fresh thread with a kSmallStack stack and waits for it.
void on_small_stack(const std::function<void()>& fn) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kSmallStack), 0);
  auto body = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, body,
                           const_cast<std::function<void()>*>(&fn)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

struct Result {
  enum class Kind { Expanded, CompileError, Aborted, LexError, Escaped };
  Kind kind = Kind::Escaped;
  std::string message;  // first compile error, abort, lexer error or what()
  LineCol at;           // of the first compile error
  bool well_formed = false;
  std::size_t longest_text = 0;  // of any output token
};

std::string_view kind_name(Result::Kind k) {
  switch (k) {
    case Result::Kind::Expanded: return "expanded";
    case Result::Kind::CompileError: return "compile error";
    case Result::Kind::Aborted: return "aborted";
    case Result::Kind::LexError: return "lexer error";
    case Result::Kind::Escaped: return "exception escaped expand()";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, const Result& r) {
  os << kind_name(r.kind);
  if (!r.message.empty()) os << ": " << r.message.substr(0, 200);
  if (r.at.line != 0) os << " at " << r.at.line << ":" << r.at.column;
  return os;
}

// The entry sequence of `derive` on `source`, all of it (lexing, parsing,
// expansion, printing and freeing) on the small stack.
Result expand_small(std::string_view derive, const std::string& source) {
  Result r;
  on_small_stack([&] {
    try {
      SourceMap map;
      Lexed lexed = lex(map, map.add_file("deep.rs", source));
      if (!lexed.errors.empty()) {
        r.kind = Result::Kind::LexError;
        r.message = lexed.errors.front().message;
        return;
      }
      Expansion x = expand(*find_derive(derive), lexed.tokens);
      r.well_formed = is_well_formed(x.tokens);
      (void)print(x.tokens);
      for (const Token& t : x.tokens.tokens)
        r.longest_text = std::max<std::size_t>(r.longest_text, t.len);
      if (x.status == Expansion::Status::Abort) {
        r.kind = Result::Kind::Aborted;
        r.message = x.abort_message;
      } else if (!x.compile_errors.empty()) {
        r.kind = Result::Kind::CompileError;
        r.message = x.compile_errors.front().message;
        r.at = map.line_col(x.compile_errors.front().span);
      } else {
        r.kind = Result::Kind::Expanded;
      }
    } catch (const std::exception& e) {
      r.kind = Result::Kind::Escaped;
      r.message = e.what();
    } catch (...) {
      r.kind = Result::Kind::Escaped;
    }
  });
  return r;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string nest(std::string_view open, std::string_view inner,
                 std::string_view close, int n) {
  return repeat(open, n) + std::string(inner) + repeat(close, n);
}

const std::vector<std::string_view> kAllDerives = {
    "BerAlias", "DerAlias", "BerSequence", "DerSequence",
    "BerSet",   "DerSet",   "ToStatic",    "ToDerSequence",
    "ToDerSet", "ToDerAlias"};
// The derives that read field attributes (default, tag_*, map_err).
const std::vector<std::string_view> kDecodingStructs = {
    "BerSequence", "DerSequence", "BerSet", "DerSet"};

bool is_alias(std::string_view derive) {
  return derive.ends_with("Alias");
}

// One field of type `ty` in the struct shape the derive accepts.
std::string holding(std::string_view derive, const std::string& ty,
                    std::string_view attrs = "") {
  if (is_alias(derive))
    return "struct S(" + std::string(attrs) + " " + ty + ");";
  return "struct S { " + std::string(attrs) + " a: " + ty + " }";
}

// The depths every case runs at: one below the limit, the limit, one past
// it, and far past it. The struct's own field group is one level, so a
// construct nested n deep inside a field sits at depth n + 1.
struct Level {
  std::string_view name;
  int depth;
  bool within_limit;
};
const Level kLevels[] = {
    {"limit - 1", kMaxNestingDepth - 1, true},
    {"limit", kMaxNestingDepth, true},
    {"limit + 1", kMaxNestingDepth + 1, false},
    {"100000 deep", kHuge, false},
};
int inner_count(const Level& l) {
  return l.depth - 1;
}

// Parsed constructs expand within the limit and fail past it with the
// nesting message, located when it is a compile error (an abort wrapping
// it, as for `default`, is reported at the derive).
void expect_depth_outcome(const Result& r, const Level& level) {
  ASSERT_NE(r.kind, Result::Kind::Escaped) << r;
  ASSERT_NE(r.kind, Result::Kind::LexError) << r;
  EXPECT_TRUE(r.well_formed);
  if (level.within_limit) {
    EXPECT_EQ(r.kind, Result::Kind::Expanded) << r;
    return;
  }
  EXPECT_NE(r.kind, Result::Kind::Expanded) << r;
  EXPECT_NE(r.message.find("nesting too deep"), std::string::npos) << r;
  if (r.kind == Result::Kind::CompileError) {
    EXPECT_GT(r.at.line, 0u) << r;
  }
}

// Token trees the derives never parse: any clean outcome will do.
void expect_clean_outcome(const Result& r) {
  ASSERT_NE(r.kind, Result::Kind::Escaped) << r;
  ASSERT_NE(r.kind, Result::Kind::LexError) << r;
  EXPECT_TRUE(r.well_formed);
  if (r.kind == Result::Kind::CompileError) {
    EXPECT_GT(r.at.line, 0u) << r;
  }
}

TEST(Limits, NestedTypes) {
  struct Case {
    std::string_view what;
    std::string (*type)(int n);
  };
  const Case cases[] = {
      {"Option<Option<...>>",
       [](int n) { return nest("Option<", "u8", ">", n); }},
      {"&&&&T", [](int n) { return repeat("&", n) + "u8"; }},
      {"(((T)))", [](int n) { return nest("(", "u8", ")", n); }},
      {"[[[T; 1]; 1]; 1]", [](int n) { return nest("[", "u8", "; 1]", n); }},
      {"fn() -> fn() -> T", [](int n) { return repeat("fn() -> ", n) + "u8"; }},
      {"*const *const T", [](int n) { return repeat("*const ", n) + "u8"; }},
  };
  for (const Case& c : cases) {
    for (const Level& level : kLevels) {
      const std::string ty = c.type(inner_count(level));
      for (std::string_view derive : kAllDerives) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::string(level.name) +
                     ", " + std::string(derive));
        expect_depth_outcome(expand_small(derive, holding(derive, ty)), level);
      }
    }
  }
}

TEST(Limits, NestedDefaultExpressions) {
  struct Case {
    std::string_view what;
    std::string (*expr)(int n);
  };
  const Case cases[] = {
      {"((((1))))", [](int n) { return nest("(", "1", ")", n); }},
      {"{ { { 1 } } }", [](int n) { return nest("{ ", "1", " }", n); }},
      {"[[[1]]]", [](int n) { return nest("[", "1", "]", n); }},
      {"|x| |x| 1", [](int n) { return repeat("|x| ", n) + "1"; }},
      {"- - - 1", [](int n) { return repeat("- ", n) + "1"; }},
      {"!!!1", [](int n) { return repeat("!", n) + "1"; }},
      {"f(f(f(1)))", [](int n) { return nest("f(", "1", ")", n); }},
      {"return return 1", [](int n) { return repeat("return ", n) + "1"; }},
  };
  for (const Case& c : cases) {
    for (const Level& level : kLevels) {
      const std::string attr = "#[default(" + c.expr(inner_count(level)) + ")]";
      for (std::string_view derive : kDecodingStructs) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::string(level.name) +
                     ", " + std::string(derive));
        expect_depth_outcome(expand_small(derive, holding(derive, "u8", attr)),
                             level);
      }
    }
  }
}

// Other parsed places: bounds of a generic parameter, a where clause, and
// an enum discriminant (ToStatic is the derive that takes enums).
TEST(Limits, NestedGenericsAndDiscriminants) {
  struct Case {
    std::string_view what;
    std::string (*item)(int n);
    std::vector<std::string_view> derives;
  };
  const Case cases[] = {
      {"bound T: A<A<...>>",
       [](int n) {
         return "struct S<T: " + nest("A<", "B", ">", n) + "> { a: T }";
       },
       {"DerSequence", "ToStatic", "ToDerSequence"}},
      {"where T: A<A<...>>",
       [](int n) {
         return "struct S<T> where T: " + nest("A<", "B", ">", n) + " { a: T }";
       },
       {"BerSet", "ToStatic"}},
      {"discriminant - - - 1",
       [](int n) { return "enum E { A = " + repeat("- ", n) + "1 }"; },
       {"ToStatic"}},
  };
  for (const Case& c : cases) {
    for (const Level& level : kLevels) {
      const std::string item = c.item(inner_count(level));
      for (std::string_view derive : c.derives) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::string(level.name) +
                     ", " + std::string(derive));
        expect_depth_outcome(expand_small(derive, item), level);
      }
    }
  }
}

// Attribute arguments and macro bodies are token trees; only the ones a
// derive parses (tag, error, map_err) meet the grammar. Whatever the depth,
// the outcome is clean.
TEST(Limits, NestedTokenTrees) {
  struct Case {
    std::string_view what;
    std::string (*item)(std::string_view derive, int n);
    const std::vector<std::string_view>* derives;
  };
  const Case cases[] = {
      {"#[a(b(c(...)))] on the item",
       [](std::string_view d, int n) {
         return "#[a" + nest("(b", "", ")", n) + "] " + holding(d, "u8");
       },
       &kAllDerives},
      {"#[a(b(c(...)))] on the field",
       [](std::string_view d, int n) {
         return holding(d, "u8", "#[a" + nest("(b", "", ")", n) + "]");
       },
       &kAllDerives},
      {"#[debug_derive((((...))))]",
       [](std::string_view d, int n) {
         return "#[debug_derive" + nest("(", "", ")", n) + "] " +
                holding(d, "u8");
       },
       &kAllDerives},
      {"field type m!((((...))))",
       [](std::string_view d, int n) {
         return holding(d, "m!" + nest("(", "", ")", n));
       },
       &kAllDerives},
      {"#[tag_explicit((((1))))]",
       [](std::string_view d, int n) {
         return holding(d, "u8",
                        "#[tag_explicit" + nest("(", "1", ")", n) + "]");
       },
       &kDecodingStructs},
      {"#[map_err((((f))))]",
       [](std::string_view d, int n) {
         return holding(d, "u8", "#[map_err" + nest("(", "f", ")", n) + "]");
       },
       &kDecodingStructs},
      {"#[error((((E))))] on the item",
       [](std::string_view d, int n) {
         return "#[error" + nest("(", "E", ")", n) + "] " + holding(d, "u8");
       },
       &kDecodingStructs},
  };
  for (const Case& c : cases) {
    for (const Level& level : kLevels) {
      for (std::string_view derive : *c.derives) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::string(level.name) +
                     ", " + std::string(derive));
        expect_clean_outcome(
            expand_small(derive, c.item(derive, inner_count(level))));
      }
    }
  }
}

// Long chains that need no nesting at all: a parser that recursed once per
// link would overflow the small stack long before 100,000.
TEST(Limits, LongFlatChainsInADefault) {
  struct Case {
    std::string_view what;
    std::string expr;
  };
  const Case cases[] = {
      {"1 + 1 + ... + 1", repeat("1 + ", kHuge) + "1"},
      {"a = a = ... = 1", repeat("a = ", kHuge) + "1"},
      {"a.f().f()...", "a" + repeat(".f()", kHuge)},
      {"a[0][0]...", "a" + repeat("[0]", kHuge)},
      {"a???", "a" + repeat("?", kHuge)},
      {"a as u8 as u8 ...", "a" + repeat(" as u8", kHuge)},
      {"if a {} else if a {} ...",
       "if a { 1 }" + repeat(" else if a { 1 }", kHuge) + " else { 2 }"},
      {"{ let x = 1; ... }", "{" + repeat(" let x = 1;", kHuge) + " x }"},
      {"match with many arms",
       "match a {" + repeat(" 1 => 2,", kHuge) + " _ => 3 }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = expand_small(
        "DerSequence",
        holding("DerSequence", "u8", "#[default(" + c.expr + ")]"));
    EXPECT_EQ(r.kind, Result::Kind::Expanded) << r;
    EXPECT_TRUE(r.well_formed);
  }
}

std::string numbered(std::string_view prefix, int n, std::string_view suffix,
                     std::string_view separator) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i > 0) out += separator;
    out += prefix;
    out += std::to_string(i);
    out += suffix;
  }
  return out;
}

TEST(Limits, LargeInputs) {
  const std::string long_name(1000000, 'a');
  const std::string long_string = "\"" + std::string(1000000, 'x') + "\"";
  const std::string type_params = numbered("T", 5000, "", ", ");
  const std::string lifetimes = numbered("'l", 5000, "", ", ");
  std::string pairs;  // (&'l0 T0, &'l1 T1, ...): every parameter used
  for (int i = 0; i < 5000; ++i)
    pairs += "&'l" + std::to_string(i) + " T" + std::to_string(i) + ", ";

  struct Case {
    std::string_view what;
    std::string item;  // empty: built per derive by `holding`
    std::string type;
    std::vector<std::string_view> derives;
    std::size_t longest_text = 0;  // an output token at least this long
  };
  const Case cases[] = {
      {"100,000 fields",
       "struct S { " + numbered("f", kHuge, ": u8", ", ") + " }",
       "",
       {"DerSequence", "BerSet", "ToDerSequence", "ToStatic"}},
      {"100,000 variants",
       "enum E { " + numbered("V", kHuge, "(u8)", ", ") + " }",
       "",
       {"ToStatic"}},
      {"10,000 generic parameters, each used",
       "struct S<" + lifetimes + ", " + type_params + "> { a: (" + pairs +
           ") }",
       "",
       {"DerSequence", "BerSet", "ToDerSequence", "ToStatic"}},
      {"a 1 MB field name",
       "struct S { " + long_name + ": u8 }",
       "",
       {"BerSequence", "DerSet", "ToDerSequence", "ToStatic"},
       long_name.size()},
      // The types of fields stand in the output of these four.
      {"a 1 MB type name",
       "",
       long_name,
       {"BerAlias", "DerAlias", "DerSequence", "DerSet"},
       long_name.size()},
      {"a 1 MB string literal in a default",
       "struct S { #[default(" + long_string + ")] a: &'static str }", "",
       kDecodingStructs, long_string.size()},
  };
  for (const Case& c : cases) {
    for (std::string_view derive : c.derives) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::string(derive));
      Result r = expand_small(
          derive, c.item.empty() ? holding(derive, c.type) : c.item);
      EXPECT_EQ(r.kind, Result::Kind::Expanded) << r;
      EXPECT_TRUE(r.well_formed);
      EXPECT_GE(r.longest_text, c.longest_text);
    }
  }
}

// Rust allows at most 255 '#' around a raw string. A doc comment whose text
// holds '"' and then 255 '#' cannot become a raw string literal at all; its
// attribute must still be a literal the lexer reads back. Disabled until the
// lexer falls back to another literal form there.
TEST(Limits, DocCommentBeyondTheRawStringHashLimit) {
  for (int hashes : {254, 255, 300}) {
    SCOPED_TRACE(std::to_string(hashes) + " hashes");
    const std::string source =
        "/// \"" + std::string(hashes, '#') + "\nstruct S;";
    Lexed lexed = lex_text(source);
    ASSERT_TRUE(lexed.errors.empty()) << lexed.errors.front().message;
    Lexed again = lex_text(print(lexed.tokens));
    EXPECT_TRUE(again.errors.empty()) << again.errors.front().message;
    EXPECT_TRUE(equal_ignoring_spans(again.tokens, lexed.tokens));
  }
}

// A stream nested far past the limit is built, copied and freed on the
// small stack: the flat token records mean no destructor recurses.
TEST(Limits, DeepStreamsAreFreedWithoutRecursion) {
  bool ok = false;
  on_small_stack([&] {
    TokenStream deep;
    std::vector<std::uint32_t> open;
    for (int i = 0; i < 10 * kHuge; ++i)
      open.push_back(deep.open(Delimiter::Paren));
    while (!open.empty()) {
      deep.close(open.back());
      open.pop_back();
    }
    TokenStream copy;
    copy.append(deep);
    ok = is_well_formed(copy) && equal_ignoring_spans(copy, deep) &&
         !print(copy).empty();
  });
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace tlv
