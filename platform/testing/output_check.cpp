/*
 * Checks a generated token stream in two stages: whether it survives being turned into text and
 * lexed again, and whether it follows the grammar expected of derived code. The first stage
 * compares tokens after both the plain printer and the layout printer. A stream made up of
 * compile_error calls is then accepted as it is; anything else must be one constant block, which
 * is read by descending from block items to impl items to parameters. One OutputShape is passed
 * down by reference to gather counts, while the first failure ends the check and becomes its error
 * text.
 */
#include "platform/testing/output_check.h"

#include "platform/lex/lexer.h"
#include "platform/lex/layout.h"
#include "platform/lex/printer.h"
#include "platform/parse/syntax.h"

namespace tlv::testing {

namespace {

//G fn-params: ( '&' 'mut'? 'self' | 'self' | ident ':' type ) ( ',' ... )* ','?
void parse_params(ParseStream s) {
  // The comma is required between parameters but optional after the last: `a: T,` leaves the
  // stream empty and ends the loop, while `a: T b: U` fails at `b`.
  while (!s.is_empty()) {
    if (s.peek_punct('&')) {
      s.expect_punct('&');
      if (s.peek_keyword("mut")) s.expect_keyword("mut");
      s.expect_keyword("self");
    } else if (s.peek_keyword("self")) {
      s.expect_keyword("self");
    } else {
      s.expect_ident();
      s.expect_punct(':');
      parse_type(s);
    }
    if (s.is_empty()) break;
    s.expect_punct(',');
  }
}

// Counts the arms of each `match *self` followed by a group. Groups inside the match are jumped
// over, so in `match *self { A => 1, B(x) => { match y { C => 2 } } }` the arrow after C is not
// seen and the result is 2. The outer scan still walks into the arms, so a nested `match *self`
// adds its own.
int count_match_arms(const TokenStream& ts, Range body) {
  int arms = 0;
  for (std::uint32_t i = body.begin; i + 3 < body.end; ++i) {
    const Token& t = ts[i];
    if (!(t.kind == TokenKind::Ident && ts.text(t) == "match")) continue;
    if (!(ts[i + 1].kind == TokenKind::Punct && ts[i + 1].punct == '*')) continue;
    if (!(ts[i + 2].kind == TokenKind::Ident && ts.text(i + 2) == "self")) continue;
    if (ts[i + 3].kind != TokenKind::Open) continue;
    std::uint32_t open = i + 3, close = ts[open].partner;
    for (std::uint32_t k = open + 1; k + 1 < close; ++k) {
      if (ts[k].kind == TokenKind::Open) {
        k = ts[k].partner;
        continue;
      }
      // `=>` arrives as two punct tokens, the first marked Joint; `= >` written apart does not
      // count.
      if (ts[k].kind == TokenKind::Punct && ts[k].punct == '=' &&
          ts[k].spacing() == Spacing::Joint && ts[k + 1].kind == TokenKind::Punct &&
          ts[k + 1].punct == '>')
        ++arms;
    }
  }
  return arms;
}

//G impl-item: outer-attr* ( 'type' ident '=' type ';'
//G          | 'const' ident ':' type '=' expr ';'
//G          | 'fn' ident generics '(' fn-params ')' ( '->' type )? block
//G          | path '!' ( '(' ... ')' ';' | '{' ... '}' ) )
void parse_impl_items(ParseStream s, OutputShape& shape) {
  while (!s.is_empty()) {
    parse_outer_attributes(s);
    if (s.peek_keyword("type")) {
      s.expect_keyword("type");
      s.expect_ident();
      s.expect_punct('=');
      parse_type(s);
      s.expect_punct(';');
    } else if (s.peek_keyword("const")) {
      s.expect_keyword("const");
      s.expect_ident();
      s.expect_punct(':');
      parse_type(s);
      s.expect_punct('=');
      parse_expr(s);
      s.expect_punct(';');
    } else if (s.peek_keyword("fn")) {
      s.expect_keyword("fn");
      s.expect_ident();
      parse_generics(s);
      std::uint32_t params = s.expect_group(Delimiter::Paren);
      parse_params(s.group_content(params));
      if (s.peek_op("->")) {
        s.expect_op("->");
        parse_type(s);
      }
      // parse_expr takes any expression, so the brace has to be tested first or `fn f() 1` would
      // pass as a function.
      if (!s.peek_group(Delimiter::Brace)) s.fail("expected a function body");
      std::uint32_t open = s.pos();
      parse_expr(s);
      shape.match_arms += count_match_arms(s.tokens(), Range{open, s.pos()});
    } else if (s.peek_ident() || s.peek_op("::")) {
      parse_type_path(s);
      s.expect_punct('!');
      // As in Rust, an item macro with braces stands alone, while one with parentheses needs a
      // semicolon. The arguments are passed over without being parsed.
      if (s.peek_group(Delimiter::Brace)) {
        s.expect_group(Delimiter::Brace);
      } else {
        s.expect_group(Delimiter::Paren);
        s.expect_punct(';');
      }
    } else {
      s.fail("expected an associated item");
    }
  }
}

//G block-item: outer-attr* ( 'extern' 'crate' ident ';' | 'use' ... ';'
//G           | 'fn' ident '(' ')' where-clause? '{' '}'
//G           | 'unsafe'? 'impl' generics type-path 'for' type where-clause? '{' impl-item* '}' )
void parse_block_items(ParseStream s, OutputShape& shape) {
  while (!s.is_empty()) {
    parse_outer_attributes(s);
    if (s.peek_keyword("extern")) {
      s.expect_keyword("extern");
      s.expect_keyword("crate");
      s.expect_ident();
      s.expect_punct(';');
    } else if (s.peek_keyword("use")) {
      // Moving by whole trees takes the braces of `use a::{b, c};` in one step. If the stream runs
      // out first, the expect_punct after the loop fails.
      s.expect_keyword("use");
      while (!s.is_empty() && !s.peek_punct(';')) s.skip_tree();
      s.expect_punct(';');
    } else if (s.peek_keyword("fn")) {
      s.expect_keyword("fn");
      s.expect_ident();
      if (!s.group_content(s.expect_group(Delimiter::Paren)).is_empty())
        s.fail("expected ()");
      parse_where_clause_opt(s);
      if (!s.group_content(s.expect_group(Delimiter::Brace)).is_empty())
        s.fail("expected {}");
    } else {
      if (s.peek_keyword("unsafe")) s.expect_keyword("unsafe");
      s.expect_keyword("impl");
      parse_generics(s);
      parse_type_path(s);
      s.expect_keyword("for");
      parse_type(s);
      parse_where_clause_opt(s);
      std::uint32_t body = s.expect_group(Delimiter::Brace);
      parse_impl_items(s.group_content(body), shape);
      // Reached only once the whole body has parsed, so an impl that fails part way is not
      // counted.
      ++shape.impls;
    }
  }
}

// Each call is exactly ten tokens, with the Open at i + 7 and its partner at i + 9, so two calls
// are read at i = 0 and i = 10. A separator between or after them gives false, and so does an
// empty stream, which then fails in the constant-block parse.
bool is_compile_error_list(const TokenStream& out) {
  // ( '::' 'core' '::' 'compile_error' '!' '{' literal '}' )+
  std::uint32_t i = 0;
  const auto n = static_cast<std::uint32_t>(out.size());
  if (n == 0) return false;
  while (i < n) {
    if (i + 9 > n) return false;
    auto punct = [&](std::uint32_t k, char c) {
      return out[k].kind == TokenKind::Punct && out[k].punct == c;
    };
    auto ident = [&](std::uint32_t k, std::string_view w) {
      return out[k].kind == TokenKind::Ident && out.text(k) == w;
    };
    if (!(punct(i, ':') && punct(i + 1, ':') && ident(i + 2, "core") &&
          punct(i + 3, ':') && punct(i + 4, ':') && ident(i + 5, "compile_error") &&
          punct(i + 6, '!') && out[i + 7].kind == TokenKind::Open &&
          out[i + 7].delimiter() == Delimiter::Brace &&
          out[i + 8].kind == TokenKind::Literal && out[i + 7].partner == i + 9))
      return false;
    i += 10;
  }
  return true;
}

}  // namespace

OutputShape check_output(const TokenStream& out) {
  OutputShape shape;
  Lexed again = lex_text(print(out));
  if (!again.errors.empty()) {
    shape.error = "printed output does not lex: " + again.errors.front().message;
    return shape;
  }
  if (!equal_ignoring_spans(again.tokens, out)) {
    shape.error = "printed output lexes to other tokens";
    return shape;
  }
  Lexed laid_out = lex_text(layout(out));
  if (!laid_out.errors.empty() || !equal_ignoring_spans(laid_out.tokens, out)) {
    shape.error = "laid-out output lexes to other tokens";
    return shape;
  }
  if (is_compile_error_list(out)) {
    shape.compile_errors = true;
    return shape;
  }
  try {
    //G output: 'const' '_' ':' '(' ')' '=' '{' block-item* '}' ';'
    ParseStream s(out);
    s.expect_keyword("const");
    s.expect_keyword("_");
    s.expect_punct(':');
    std::uint32_t unit = s.expect_group(Delimiter::Paren);
    if (!s.group_content(unit).is_empty()) s.fail("expected ()");
    s.expect_punct('=');
    std::uint32_t block = s.expect_group(Delimiter::Brace);
    s.expect_punct(';');
    if (!s.is_empty()) s.fail("unexpected token after the constant block");
    parse_block_items(s.group_content(block), shape);
  } catch (const ParseError& e) {
    // Counts gathered before the failure stay in the shape, so they are partial whenever error is
    // set here.
    shape.error = "output does not parse: " + e.message();
  }
  return shape;
}

}  // namespace tlv::testing
