// Expressions, patterns and block statements: every valid form is
// accepted (a derive must never turn valid code away), precedence rules
// that make code invalid are enforced, and parse_expr stops where one
// expression ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/parse/parse_internal.h"
#include "platform/testing/parse_testing.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace {

using testing::error_of;
using testing::Src;
using testing::words;

// Checks the expression parser against tables of Rust snippets. Each snippet is lexed by Src and
// parsed inside error_of, which hands a thrown ParseError back as an optional-like result. Valid
// code goes through expect_accepted, which wants no error and a range that reaches the last token;
// the rejection table instead compares the exact message and the source text under the first
// diagnostic's span. Two further tests step outside this pattern: one calls parse_expr on streams
// with tokens left over, the other builds its token streams by hand.
void expect_accepted(const char* const* inputs, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    Src src(inputs[i]);
    // A fatal assertion returns from this helper only, so the rest of this table is skipped while
    // the calling test goes on. It also requires the helper to return void.
    ASSERT_TRUE(src.lexed_ok()) << inputs[i];
    Range r;
    // The range is assigned through the reference capture, so it keeps its initial value when the
    // parse throws.
    const auto e =
        error_of([&] { r = parse_expr_exact(src.tokens(), src.all()); });
    // gtest evaluates the streamed operands only when the expectation fails, which here means that
    // `e` holds an error. That is why `e->` may be used in the message without a check of its own.
    EXPECT_FALSE(e.has_value())
        << inputs[i] << "\n  " << e->message() << " at `"
        << src.at(e->diagnostics[0].span) << "`";
    // The end is a token index, and the opening and closing delimiters count as tokens: `f()` must
    // end at 3. This catches a parse that raises no error but stops early.
    if (!e) {
      EXPECT_EQ(r.end, src.tokens().size()) << inputs[i];
    }
  }
}

// Deduces the row count from the array type, so a table can grow without a count to keep in step.
// The two-argument call inside picks the pointer overload above.
template <std::size_t N>
void expect_accepted(const char* const (&inputs)[N]) {
  expect_accepted(inputs, N);
}

// The chains `a.0.1` and `a.0.1.2` matter because `0.1` can be read as one float literal, yet it
// has to serve as two field accesses; `x.1e3` in the Rejected table is the counterpart that is no
// field. A bare `_` is accepted because it can be the target of an assignment, as in `_ = f()`.
TEST(Expressions, LiteralsPathsAndPostfix) {
  const char* const cases[] = {
      "1",
      "1u8",
      "0x10",
      "1.5",
      "1e10",
      "\"s\"",
      "r#\"s\"#",
      "b\"b\"",
      "b'a'",
      "'c'",
      "c\"x\"",
      "true",
      "false",
      "a",
      "a::b",
      "::a::b",
      "a::<T>",
      "Vec::<u8>::new",
      "<T as Tr>::f",
      "<T>::f",
      "<[T]>::len",
      "<Vec<T> as a::Tr<U>>::f::<V>",
      "Self::X",
      "self",
      "super::x",
      "crate::x",
      "r#match",
      "f()",
      "f(a)",
      "f(a, b,)",
      "a.b()",
      "a.b::<T>()",
      "a.b::<Vec<u8>>(x)",
      "f()()",
      "a.0",
      "a.0.1",
      "a.0.1.2",
      "(a.0).1",
      "a.b.c.d",
      "a[0]",
      "a[1][2]",
      "a?",
      "a.await",
      "a.await?",
      "f()?.g()?.await",
      "a.b().c()[d].e?",
      "x.len() as u32",
      "foo::<{ N }>()",
      "foo::<-1>()",
      "[1, 2].iter().map(|x| x * 2).collect::<Vec<_>>()",
      "f(|x| x)(1)",
      "m!()",
      "m![]",
      "m!{}",
      "vec![1, 2]",
      "format!(\"{}\", x)",
      "a::m!(x)",
      "m!(x).y()",
      "m![x][0]",
      "_",
  };
  expect_accepted(cases);
}

// Only a token range comes back, so these rows pin acceptance and not how operands are grouped.
// `&raw` alone borrows a variable called `raw`, whereas `&raw const a` is a raw borrow. The cast
// rows guard the border between type and operator: in `a as i32 <= 0` the `<=` must not open a
// generic argument list, and in `x as usize >> 3` the type has to end before the shift.
TEST(Expressions, OperatorsAndCasts) {
  const char* const cases[] = {
      "-a",
      "!a",
      "*a",
      "&a",
      "&mut a",
      "&&a",
      "&raw const a",
      "&raw mut a",
      "&raw",
      "- -a",
      "!!a",
      "**a",
      "&*a",
      "-1",
      "-x.y",
      "!x.is_empty()",
      "&mut *x",
      "*x.borrow_mut() = 1",
      "a + b * c",
      "a - b - c",
      "a << b >> c",
      "a & b | c ^ d",
      "a && b || c",
      "a == b",
      "a != b",
      "a < b",
      "a <= b",
      "a >= b",
      "a > b && b > c",
      "a == b && c == d",
      "(a == b) == c",
      "a == (b == c)",
      "a < b || c > d",
      "a = b",
      "a = b = c",
      "a += 1",
      "a -= 1",
      "a *= 2",
      "a /= 2",
      "a %= 2",
      "a ^= 1",
      "a &= 1",
      "a |= 1",
      "a <<= 1",
      "a >>= 1",
      "a += b += c",
      "a < -b",
      "a = -1",
      "x==-1",
      "a - -b",
      "a-1",
      "a|b",
      "a&&b",
      "a as u8",
      "a as u8 as u16",
      "-a as u8",
      "&a as *const u8",
      "a as *const T as usize",
      "a as i32 <= 0",
      "a as i64 >= 0",
      "a as fn() -> u8",
      "x as u64 * 2",
      "x as usize >> 3",
      "x as u8 > y",
      "a as Vec<u8>",
      "a as &dyn Tr",
  };
  expect_accepted(cases);
}

// Either end of `..` may be absent, so the parser has to decide from the next token whether an
// operand follows: `&a[1..]` stops at the bracket, `a..-1` goes on. An empty closure parameter
// list must work both as `||` and as two separate pipes.
TEST(Expressions, RangesAndClosures) {
  const char* const cases[] = {
      "..",
      "a..",
      "..b",
      "a..b",
      "a..=b",
      "..=b",
      "a..b + 1",
      "(a..b).len()",
      "x = ..5",
      "0..n",
      "-1..1",
      "(..)",
      "[..]",
      "&a[1..]",
      "&a[..]",
      "&a[..n]",
      "a..-1",
      "f(..)",
      "a == ..b",
      "a = b..",
      "|x| x",
      "|x: u8| x + 1",
      "|x: u8| -> u8 { x }",
      "|| 1",
      "| | 1",
      "move || x",
      "async || x",
      "async move || x",
      "|a, b,| a",
      "|(a, b)| a",
      "|&x| x",
      "|_| ()",
      "|x| |y| x + y",
      "|x| async move { x }",
      "|#[cfg(x)] x| x",
      "|mut x: Vec<u8>| x.len()",
      "|Foo { a, .. }| a",
      "|x| x = 1",
      "|x| match x { _ => 1 }",
      "for<'a> |x: &'a u8| x",
  };
  expect_accepted(cases);
}

// Heads of `if`, `while`, `match` and `for` take no bare struct literal, so in `if x == y {}` the
// braces are the body; parentheses or call arguments lift that limit, as in `if (S { a: 1 }).ok()
// {}`. An arm with a block body needs no comma, so in `X => {} -1 => 2` the `-1` starts the next
// pattern and is not a subtraction. A method call does continue the block, as in `X => {}.len()`.
TEST(Expressions, BlocksAndControlFlow) {
  const char* const cases[] = {
      "{}",
      "{ 1 }",
      "{ let x = 1; x }",
      "{ a; b; c }",
      "{ ; }",
      "'a: { break 'a 1 }",
      "unsafe { f() }",
      "const { 1 }",
      "async { 1 }",
      "async move { x }",
      "{ #![allow(x)] 1 }",
      "{{{1}}}",
      "if a { b }",
      "if a { b } else { c }",
      "if a {} else if b {} else if c {} else {}",
      "if let Some(x) = y { x } else { 0 }",
      "if let Some(x) = a && let Some(y) = b && x > y {}",
      "if let A | B = x {}",
      "if let | A | B = x {}",
      "if (S { a: 1 }).ok() {}",
      "if x == y {}",
      "if f(S { a: 1 }) {}",
      "if a { S { x: 1 } } else { S { x: 2 } }",
      "if x.0 {}",
      "if let S { a, .. } = s {}",
      "if let [a, .., b] = s {}",
      "match x { _ => 1 }",
      "match x { 1 => 2, 3 => 4, }",
      "match x { A | B => {} C => {} }",
      "match x { | A | B => () }",
      "match x { Some(x) if x > 1 => x, _ => 0 }",
      "match x { #[cfg(x)] A => 1, _ => { 2 } }",
      "match x { A => return, B => break, C => continue }",
      "match x {}",
      "match (a, b) { (1, 2) => 3, _ => 4 }",
      "match x { X => {} -1 => 2, }",
      "match x { X => if a { 1 } else { 2 } Y => 3 }",
      "match x { X => {}.len(), _ => 0 }",
      "match x { #![a] _ => () }",
      "match x { Some(y) if let Some(z) = y => z, _ => 0 }",
      "loop {}",
      "loop { break }",
      "loop { break 5 }",
      "'a: loop { break 'a }",
      "'a: loop { continue 'a }",
      "while x {}",
      "while let Some(x) = it.next() {}",
      "'outer: while a {}",
      "while let Some(x) = a && x > 0 {}",
      "for x in 0..10 {}",
      "for (i, x) in v.iter().enumerate() {}",
      "'l: for x in xs {}",
      "for x in xs.iter().filter(|x| **x > 0) {}",
      "for x in 0.. {}",
      "return",
      "return 1",
      "break",
      "break 'a",
      "break 'a 1",
      "continue",
      "continue 'a",
      "f(return)",
  };
  expect_accepted(cases);
}

// The assignment rows at the end are destructuring assignments, whose left sides are parsed as
// ordinary expressions. This is why `S { .. }`, with no base after the dots, has to pass as an
// expression too.
TEST(Expressions, LiteralsOfStructsArraysAndTuples) {
  const char* const cases[] = {
      "S {}",
      "S { a: 1 }",
      "S { a, b }",
      "S { a: 1, ..Default::default() }",
      "S { ..s }",
      "S { 0: x, 1: y }",
      "a::S { a }",
      "S::<T> { a }",
      "Self { a }",
      "<T as Tr>::Out { a }",
      "S { a: S { b: 1 } }",
      "S { #[cfg(x)] a: 1 }",
      "S { a: if x { 1 } else { 2 } }",
      "S { .. }",
      "[]",
      "[1]",
      "[1, 2,]",
      "[0; 4]",
      "[[0; 4]; 4]",
      "[S { a: 1 }; 2]",
      "()",
      "(1,)",
      "(1, 2)",
      "(1)",
      "((1))",
      "(a, b) = (b, a)",
      "[a, b] = c",
      "_ = f()",
      "(_, x) = t",
      "S { a, .. } = s",
  };
  expect_accepted(cases);
}

// A block-like expression at the start of a statement ends that statement, so `{ {} - 1 }` holds a
// block followed by `-1`, and `{} (1)` is no call; `.b()` after the block still continues it.
// Items must be skipped to their true end: braces in `S<{ 1 }>` are not the function body, and a
// `const` with an `if` value runs on to its `;`. `union` is a keyword only where an item follows,
// so `let union = 1` stays valid.
TEST(Expressions, StatementsInBlocks) {
  const char* const cases[] = {
      "{ fn f() {} f() }",
      "{ struct S; S }",
      "{ struct S(u8); S(1) }",
      "{ struct S { a: u8 } }",
      "{ use a::{b, c}; b }",
      "{ const X: u8 = 1; X }",
      "{ static X: u8 = 1; X }",
      "{ const X: usize = if a { 1 } else { 2 }; X }",
      "{ static S: T = T { a: 1 }; }",
      "{ let x = if a { 1 } else { 2 }; x }",
      "{ if a {} else {} b }",
      "{ m! { } x }",
      "{ m!(x); y }",
      "{ mod m {} }",
      "{ mod m; }",
      "{ impl X {} }",
      "{ trait T {} }",
      "{ type A = u8; }",
      "{ extern crate a; }",
      "{ extern \"C\" { fn f(); } }",
      "{ #[cfg(x)] let a = 1; }",
      "{ let Some(x) = y else { return; }; }",
      "{ x?; }",
      "{ loop {} }",
      "{ {} - 1 }",
      "{ {} (1) }",
      "{ unsafe { a } .b() }",
      "{ match x {}.y(); }",
      "{ a = 1; }",
      "{ fn f<T>() where T: X, {} }",
      "{ pub fn f() {} }",
      "{ pub(crate) struct S; }",
      "{ async fn f() {} }",
      "{ unsafe fn f() {} }",
      "{ const fn f() {} }",
      "{ const unsafe fn f() {} }",
      "{ unsafe impl Send for X {} }",
      "{ #[attr] fn f() {} }",
      "{ macro_rules! m { () => {} } }",
      "{ macro_rules! m ( () => {} ); }",
      "{ union U { a: u8 } }",
      "{ let union = 1; union }",
      "{ impl<const N: usize> X for [u8; { N }] {} }",
      "{ fn f() -> S<{ 1 }> { S } }",
      "{ let x: u8; }",
      "{ let _ = 1; }",
      "{ let (a, b): (u8, u8) = t; }",
      "{ let A | B = c; }",
      "{ 'a: loop {} 'b: loop {} }",
      "{ while a {} for x in y {} }",
      "{ f() } ",
      "{ x; ; ; }",
      "{ thread_local! { static X: u8 = 1; } }",
      "{ if a { 1 } else { 2 } }",
      "{ return; }",
  };
  expect_accepted(cases);
}

// `1...5`, the old inclusive range, is valid here although the expression `a ... b` is rejected.
// Half-open forms such as `1..` have to stop before `=>` and, in `[1.., _]`, before the comma.
TEST(Expressions, Patterns) {
  const char* const patterns[] = {
      "_",
      "x",
      "mut x",
      "ref x",
      "ref mut x",
      "x @ Some(_)",
      "x @ 1..=5",
      "1",
      "-1",
      "'a'",
      "\"s\"",
      "b'a'",
      "true",
      "1..=5",
      "1..5",
      "1..",
      "..=5",
      "..5",
      "-10..=-1",
      "'a'..='z'",
      "A..=B",
      "a::B..=c::D",
      "<T as X>::C..=<T as X>::D",
      "1...5",
      "Some(x)",
      "Some(Some(_))",
      "None",
      "Ok(x) | Err(x)",
      "(a, b)",
      "(a,)",
      "()",
      "(a, .., b)",
      "(..)",
      "[a, b]",
      "[a, .., b]",
      "[a, rest @ ..]",
      "[first, ..]",
      "[]",
      "[1.., _]",
      "S { a, b: 2, .. }",
      "S { a: (x, y), ref b, mut c, ref mut d }",
      "S { 0: x, 1: y }",
      "S {}",
      "S(..)",
      "S::<T>(x)",
      "&x",
      "&mut x",
      "&&x",
      "&(a, b)",
      "&[a, b]",
      "m!(x)",
      "a::m![x]",
      "<T>::X",
      "::std::option::Option::None",
      "Self::A",
      "crate::A",
      "(A | B)",
      "A | B",
      "| A | B",
      "S { #[cfg(x)] a, .. }",
      "box x",
      "const { 1 }",
  };
  for (const char* p : patterns) {
    // A match arm gives the pattern a place inside an expression and allows top-level
    // alternatives. The `=>` after it also shows that the pattern ended in the right place: for
    // `1..` the text is `match x { 1.. => () }`.
    const std::string expr = std::string("match x { ") + p + " => () }";
    // The pointer borrows from `expr`, which has to stay alive and unchanged until the call below
    // returns. The one-element array is there to fit the template overload.
    const char* one[] = {expr.c_str()};
    expect_accepted(one);
  }
}

TEST(Expressions, Rejected) {
  struct Case {
    const char* input;
    const char* message;
    // Source text under the first diagnostic's span. When input runs out, the span falls on the
    // last token, so `1 +` gives `+`; for empty input the text is empty.
    const char* at;
  };
  // Some messages follow from how far the parser got before it failed. In `if S { a: 1 } {}` the
  // head is just `S`, so `{ a: 1 }` is read as the body and fails at `:` for want of a `;`; after
  // `match` the same braces are read as arms, hence `=>`. In `a as u8 < b` the `<` opens generic
  // arguments, so the parser asks for `,` or `>`. The last row accepts inner attributes at the
  // start of a block but not after a statement.
  const Case cases[] = {
      {"", "expected an expression, found end of input", ""},
      {"1 2", "unexpected token `2`", "2"},
      // Errors at an operator point at its first character.
      {"a == b == c", "comparison operators cannot be chained", "="},
      {"a < b > c", "comparison operators cannot be chained", ">"},
      {"a == b + c != d", "comparison operators cannot be chained", "!"},
      {"a..b..c", "range operators cannot be chained", "."},
      // A range without end ends the expression, as in rustc.
      {"a.. == b", "unexpected token `=`", "="},
      {"a.. ..b", "range operators cannot be chained", "b"},
      {"x: u8", "unexpected token `:`", ":"},
      {"let x = 1", "expected an expression, found `let` statement", "let"},
      {"a && let x = 1", "expected an expression, found `let` statement",
       "let"},
      {"(let x = 1)", "expected an expression, found `let` statement", "let"},
      {"1 +", "expected an expression, found end of input", "+"},
      {"|x| -> u8 x", "expected `{`", "x"},
      {"..=", "expected an expression after `..=`", "="},
      {"a..=", "expected an expression after `..=`", "="},
      {"x.y::<T>", "expected `(`", ">"},
      {"x.", "expected field name, method or `await` after `.`", "."},
      {"x.1e3", "expected field name, method or `await` after `.`", "1e3"},
      {"f(a b)", "expected `,`", "b"},
      {"[1 2]", "expected `,`", "2"},
      {"[1; 2, 3]", "unexpected token", ","},
      {"S { a: 1 b: 2 }", "expected `,`", "b"},
      {"S { 1 + 2 }", "expected `,`", "+"},
      {"match x { 1 => 2 3 => 4 }", "expected `,` following `match` arm", "3"},
      {"match x { 1 2 }", "expected `=>`", "2"},
      {"match x", "expected `{`", "x"},
      {"if x {} else", "expected `{`", "else"},
      {"if x", "expected `{`", "x"},
      {"if x {} else y", "expected `{`", "y"},
      {"while", "expected an expression, found end of input", "while"},
      {"for x y {}", "expected `in`", "y"},
      {"{ let x = 1 let y = 2; }", "expected `;`", "let"},
      {"{ a b }", "expected `;`", "b"},
      {"'a: x", "expected a loop or a block after a label", "x"},
      {"x as", "expected type", "as"},
      {"a ... b", "unexpected token `.`", "."},
      {"a as u8 < b", "expected one of: `,`, `>`", "b"},
      {"if S { a: 1 } {}", "expected `;`", ":"},
      {"match S { a: 1 } { _ => 1 }", "expected `=>`", ":"},
      {"for x in S { a: 1 } {}", "expected `;`", ":"},
      {"while S { a: 1 } {}", "expected `;`", ":"},
      {"struct", "expected an expression, found keyword `struct`", "struct"},
      {"x = ", "expected an expression, found end of input", "="},
      {"f(,)", "expected an expression, found `,`", ","},
      {"|x", "expected `|`", "x"},
      {"match x { S { a b } => 1 }", "expected `,`", "b"},
      {"{ #![a] #![b] x; #![c] }",
       "an inner attribute is not permitted in this context", "#"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ASSERT_TRUE(src.lexed_ok()) << c.input;
    // The returned range is dropped, since only the error matters here.
    const auto e = error_of([&] { parse_expr_exact(src.tokens(), src.all()); });
    // Has to be fatal: the next two lines dereference `e`, which is empty if the input was wrongly
    // accepted.
    ASSERT_TRUE(e.has_value()) << c.input;
    EXPECT_EQ(e->message(), c.message) << c.input;
    // Multi-character operators are judged by their first character, so `a == b == c` expects a
    // single `=` here.
    EXPECT_EQ(src.at(e->diagnostics[0].span), c.at) << c.input;
  }
}

// parse_expr reads one expression and leaves the rest to its caller (the
// discriminant before the next variant, an attribute's value).
TEST(Expressions, OneExpressionEndsWhereTheRestBegins) {
  struct Case {
    const char* input;
    const char* expr;
  };
  // The second column is the part that must be consumed. A comma, `=>` or `;` ends the expression,
  // and so does a token that cannot continue it: `a as u8 > b c` stops before `c`. By contrast `{
  // 1 } + 1` is taken whole, because a block in expression position, unlike one that starts a
  // statement, can be a left operand.
  const Case cases[] = {
      {"a, b", "a"},
      {"1 << 3, B", "1 << 3"},
      {"x => y", "x"},
      {"f(a, b); c", "f(a, b)"},
      {"S { a } x", "S { a }"},
      {"|x| x + 1, y", "|x| x + 1"},
      {"a..b, c", "a..b"},
      {"a.. , c", "a.."},
      {"{ 1 } + 1", "{ 1 } + 1"},
      {"a as u8 > b c", "a as u8 > b"},
      {"return ]", "return"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ParseStream s(src.tokens());
    Range r;
    // Unlike parse_expr_exact, this call must not complain about the tokens that remain in the
    // stream.
    const auto e = error_of([&] { r = parse_expr(s); });
    ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
    // Comparing words rather than raw text keeps spacing out of the result, so `a.. , c` can be
    // matched against `a..`.
    EXPECT_EQ(words(src.tokens(), r), words(c.expr)) << c.input;
  }
}

// `$e:expr` and `$p:pat` fragments arrive as invisible groups.
TEST(Expressions, InvisibleGroups) {
  // Built by hand because invisible delimiters have no spelling in source text. The stream stands
  // for `(a + b) * (2).pow()`, with the first two pairs of parentheses invisible.
  TokenStream ts;
  // `open` returns a handle that must be passed to the matching `close`; `g` is reused once the
  // earlier group has been closed.
  std::uint32_t g = ts.open(Delimiter::None);
  ts.push_ident("a");
  ts.push_punct('+', Spacing::Alone);
  ts.push_ident("b");
  ts.close(g);
  ts.push_punct('*', Spacing::Alone);
  g = ts.open(Delimiter::None);
  ts.push_literal(LiteralKind::Integer, "2");
  ts.close(g);
  ts.push_punct('.', Spacing::Alone);
  ts.push_ident("pow");
  const std::uint32_t p = ts.open(Delimiter::Paren);
  ts.close(p);
  // Both invisible groups must act as single operands, with the second one also serving as a
  // method receiver. The end is 13: five tokens for the first group, one for `*`, three for the
  // second group and four for `.pow()`.
  EXPECT_EQ(
      parse_expr_exact(ts, Range{0, static_cast<std::uint32_t>(ts.size())}).end,
      ts.size());

  // The same for a pattern fragment: `Some(x)` inside one invisible group, with a real parenthesis
  // group nested in it.
  TokenStream pat;
  g = pat.open(Delimiter::None);
  pat.push_ident("Some");
  const std::uint32_t q = pat.open(Delimiter::Paren);
  pat.push_ident("x");
  pat.close(q);
  pat.close(g);
  ParseStream s(pat);
  parse::pattern(s);
  // pattern() does not report a range, so an empty stream is the evidence that the whole group was
  // consumed.
  EXPECT_TRUE(s.is_empty());

  // An invisible group with nothing in it offers no operand, so it must fail with the same message
  // as empty input rather than pass as an expression.
  TokenStream empty;
  g = empty.open(Delimiter::None);
  empty.close(g);
  const auto e = error_of([&] {
    parse_expr_exact(empty, Range{0, static_cast<std::uint32_t>(empty.size())});
  });
  // Fatal for the same reason as in the Rejected test: the message is read through `e` next.
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message(), "expected an expression, found end of input");
}

}  // namespace
}  // namespace tlv
