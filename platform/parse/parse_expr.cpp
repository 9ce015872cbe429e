/*
 * Walks a cursor over Rust expressions, blocks, statements and patterns, checking their syntax and
 * moving past them without building a tree; the caller gets back the token range covered. Control
 * runs through expr, binary, operand, unary, primary and postfix_tail, and comes back to expr,
 * block or pattern for what stands inside a group. The stream's position is the state these
 * functions share, so look-ahead tests must run before the bumps that consume what they saw.
 * ExprCtx carries down whether a `{` may open a struct literal and whether `let` may be an
 * operand. The code counts on the fail calls not to return.
 */
#include <string>

#include "platform/parse/parse_internal.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace parse {
namespace {

// Binary operator levels, loosest first. kLetScrutinee is not an operator:
// it is where the scrutinee of a `let` in a condition stops (before `&&`).
enum Level : int {
  // Below every operator level, so binary() called with it as `min_level` accepts any operator.
  kNone = 0,
  kAssign,  // = += -= ... (right-associative)
  kRange,   // .. ..= (non-associative)
  kOr,
  kAnd,
  kCompare,  // == != < > <= >= (non-associative)
  kBitOr,
  kBitXor,
  kBitAnd,
  kShift,
  kSum,
  kProduct,
  // One past the tightest level; it sizes LevelStack::v, so it must stay last.
  kLevels
};

// What peek_binop() found: the level, and how many punct tokens to bump. A `len` of 0 means no
// binary operator stands here.
struct BinOp {
  int level = kNone;
  std::uint32_t len = 0;
};

// The operator at the next tokens, by longest match of a Joint run.
BinOp peek_binop(const ParseStream& s) {
  // Unfilled slots stay 0, which equals no operator character, so a short run cannot match a
  // longer operator. Reading stops after a punct that is not Joint: `a < -b` yields just '<',
  // because a space follows it.
  char c[3] = {0, 0, 0};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const Token* t = s.peek_token(i);
    if (t == nullptr || t->kind != TokenKind::Punct) break;
    c[i] = t->punct;
    if (t->spacing() != Spacing::Joint) break;
  }
  // Tests a prefix of the run, not the whole run, so longer operators have to be tried before
  // their own prefixes: `<<=` would also pass as `<<`.
  auto is = [&](const char* op) {
    for (int i = 0; op[i] != 0; ++i)
      if (c[i] != op[i]) return false;
    return true;
  };
  if (is("<<=") || is(">>=")) return {kAssign, 3};
  if (is("..=")) return {kRange, 3};
  // Must come before the `..` test, which would otherwise claim the first two dots.
  if (is("...")) return {};
  if (is("==") || is("!=") || is("<=") || is(">=")) return {kCompare, 2};
  if (is("&&")) return {kAnd, 2};
  if (is("||")) return {kOr, 2};
  if (is("<<") || is(">>")) return {kShift, 2};
  if (is("..")) return {kRange, 2};
  // These end an expression. Without this line the fallback below would take the '=' of a match
  // arm's `=>` for an assignment and the '-' of `->` for a subtraction.
  if (is("=>") || is("->")) return {};
  // Compound assignment. `==`, `!=`, `<=` and `>=` also have '=' second but were taken above.
  if (c[1] == '=') {
    switch (c[0]) {
      case '+':
      case '-':
      case '*':
      case '/':
      case '%':
      case '^':
      case '&':
      case '|': return {kAssign, 2};
      default: break;
    }
  }
  // Falls back to the first character when the run is no known operator. `a*-b` arrives as '*'
  // Joint, '-': the result is '*' with length 1, and the '-' is left for unary().
  switch (c[0]) {
    case '=': return {kAssign, 1};
    case '<':
    case '>': return {kCompare, 1};
    case '|': return {kBitOr, 1};
    case '^': return {kBitXor, 1};
    case '&': return {kBitAnd, 1};
    case '+':
    case '-': return {kSum, 1};
    case '*':
    case '/':
    case '%': return {kProduct, 1};
    default: return {};
  }
}

// Levels of the operators still open on the left. They only rise from
// bottom to top, so the stack never holds more entries than there are
// levels; that is all it takes to refuse chained comparisons and ranges.
struct LevelStack {
  // The first `n` entries are the open levels, strictly rising, which is why kLevels slots are
  // enough.
  int v[kLevels] = {};
  int n = 0;

  // Closes the operators that end before this one, then opens its level. `a == b && c == d`
  // passes: `&&` pops the comparison, so the second `==` finds only kAnd below it. In `a == b + c
  // == d` the second `==` pops kSum, meets the first kCompare and fails.
  void push(const ParseStream& s, int level) {
    // A left-associative operator also closes an equal level, as `a - b` is complete when the next
    // `-` arrives. The other three levels leave the equal entry in place for the test below to
    // find.
    const bool left = level != kAssign && level != kCompare && level != kRange;
    while (n > 0 && (v[n - 1] > level || (left && v[n - 1] == level))) --n;
    if (n > 0 && v[n - 1] == level) {
      if (level == kCompare) s.fail("comparison operators cannot be chained");
      if (level == kRange) s.fail("range operators cannot be chained");
      return;  // assignment is right-associative: already open
    }
    v[n++] = level;
  }
};

// Callers that look for a field or method dot test this too, so that the first dot of `a..b` is
// not taken for a field access.
bool range_op_at(const ParseStream& s) {
  return dot2_at(s, 0) || s.peek_op("..=");
}

// `min_level` is the loosest level the call may consume; a looser operator is left for the caller.
// `have_operand` means the first operand has already been consumed, as stmt_expr() does for a
// block-like form.
void binary(ParseStream& s, ExprCtx ctx, int min_level, bool have_operand);
void unary(ParseStream& s, ExprCtx ctx);
void primary(ParseStream& s, ExprCtx ctx);
void postfix_tail(ParseStream& s);
bool blocklike_start(const ParseStream& s);
void blocklike(ParseStream& s);

// G cast-tail: ( 'as' type-no-plus )*
void cast_tail(ParseStream& s) {
  // Loops for `x as u8 as u32`. The type is parsed without `+` bounds, so in `x as u8 + 1` the `+`
  // stays for binary().
  while (s.peek_keyword("as")) {
    s.bump();
    type(s, false);
  }
}

// G operand: prefix-range | let-operand | outer-attr* unary cast-tail
// G prefix-range: ( '..' | '..=' ) binary(above range)?
// G let-operand: 'let' pattern '=' binary(above &&)
//  Returns whether the operand is a range: then only looser operators may
//  follow, as a range takes everything tighter into its end.
bool operand(ParseStream& s, ExprCtx ctx) {
  if (range_op_at(s)) {
    // A range end recurses through binary() without passing expr(), so this path enters a nesting
    // level of its own. The `let` path below does the same.
    auto depth = s.enter();
    // Has to be read before the bumps, which consume the tokens it looks at.
    const bool inclusive = s.peek_op("..=");
    s.bump();
    s.bump();
    if (inclusive) s.bump();
    // The end is optional after `..`. With no_struct set, a `{` does not begin one, so in `for i
    // in .. { }` the brace remains the loop body.
    if (can_begin_expr(s, ctx.no_struct)) {
      // Starts one level above kRange: `..a || b` takes `a || b` as its end, while a following `=`
      // or second `..` goes back to the caller.
      binary(s, ctx, kOr, false);
    } else if (inclusive) {
      s.fail("expected an expression after `..=`");
    }
    return true;
  }
  if (ctx.allow_let && s.peek_keyword("let")) {
    auto depth = s.enter();
    s.bump();
    pattern(s);
    if (!eq_at(s, 0)) s.fail("expected `=`");
    s.bump();
    // kCompare lies just above kAnd, so in `if let Some(x) = a && b` the scrutinee is `a`, and the
    // outer binary() takes `&& b` as the next link of the condition.
    binary(s, ctx, kCompare, false);
    return false;
  }
  if (s.peek_punct('#')) skip_attributes(s, false);
  // The cast comes after the prefix operators and before any binary one: `-x as u8 * y` groups as
  // `((-x) as u8) * y`.
  unary(s, ctx);
  cast_tail(s);
  return false;
}

// G binary: operand ( binop operand )*
//  `after_range`: the last operand was a range that took everything tighter
//  than `..` into its end (or had no end), so only looser operators follow.
void binary(ParseStream& s, ExprCtx ctx, int min_level, bool have_operand) {
  // Kept just to refuse chained comparisons and ranges; no grouping is recorded. Each call has its
  // own stack, so operators inside a nested operand do not mix with these.
  LevelStack open;
  bool after_range = false;
  // A prefix range counts as an open range operator, so `..a..b` fails at the second `..` as a
  // chain.
  if (!have_operand && operand(s, ctx)) {
    open.push(s, kRange);
    after_range = true;
  }
  for (;;) {
    const BinOp op = peek_binop(s);
    if (op.len == 0 || op.level < min_level) return;
    // In `a.. == b` the `==` cannot begin a range end and binds tighter than `..`, so it is no
    // continuation. It is left unread and the caller decides whether it may stand there.
    if (after_range && op.level > kRange) return;
    open.push(s, op.level);
    for (std::uint32_t i = 0; i < op.len; ++i) s.bump();
    after_range = false;
    // A range without an end, as in `a..` before `)`, or before `{` when no_struct is set. The
    // loop goes on instead of returning because a looser operator may still follow.
    if (op.level == kRange && !can_begin_expr(s, ctx.no_struct)) {
      // At this level a length of 3 can only be `..=`, which needs an end.
      if (op.len == 3) s.fail("expected an expression after `..=`");
      after_range = true;
      continue;
    }
    // The right operand may itself be a prefix range, as in `x = ..5`. Pushing kRange here also
    // rejects `a.. ..b`, where a range is already open.
    if (operand(s, ctx)) {
      open.push(s, kRange);
      after_range = true;
    }
  }
}

bool prefix_at(const ParseStream& s) {
  return s.peek_punct('-') || s.peek_punct('!') || s.peek_punct('*') ||
         s.peek_punct('&');
}

// G unary: ( '-' | '!' | '*' | '&' 'mut'? | '&' 'raw' ( 'const' | 'mut' ) )
// unary G      | primary postfix-tail
void unary(ParseStream& s, ExprCtx ctx) {
  // The innermost call, with no prefix left, parses the primary and its postfix tail together, so
  // `-x.f()` negates the result of the call.
  if (!prefix_at(s)) {
    primary(s, ctx);
    postfix_tail(s);
    return;
  }
  // Prefix operators recurse once each, so a long run such as `!!!!x` has to count as nesting.
  // `&&x` comes here as two '&' tokens and takes two rounds.
  auto depth = s.enter();
  const bool amp = s.peek_punct('&');
  s.bump();
  if (amp) {
    // `raw` is special only with `const` or `mut` behind it. In `&raw` or `&raw.len` it is an
    // ordinary name and is left for primary().
    if (s.peek_keyword("raw") &&
        (keyword_at(s, 1, "const") || keyword_at(s, 1, "mut"))) {
      s.bump();
      s.bump();
    } else if (s.peek_keyword("mut")) {
      s.bump();
    }
  }
  unary(s, ctx);
}

// G call-args: '(' ( expr ( ',' expr )* ','? )? ')'
void call_args(ParseStream& s) {
  const std::uint32_t open = s.expect_group(Delimiter::Paren);
  in_group(s, open, [](ParseStream& c) {
    while (!c.is_empty()) {
      // A fresh context: the parentheses end any no-struct limit from outside, so `if f(S { x: 1
      // }) { }` is accepted.
      expr(c, ExprCtx{});
      // Ends the list after an argument without a comma. After a trailing comma the loop condition
      // ends it, so `f(a)` and `f(a,)` both pass.
      if (c.is_empty()) break;
      c.expect_punct(',');
    }
  });
}

// `x.0.1` reaches us as '.' and the float literal `0.1`.
bool tuple_index_pair(std::string_view text) {
  // Accepts digits, one dot, digits and nothing else: `0.1` passes, while `1e5`, `1.` and `0.1f32`
  // do not, as none of them can be two tuple indices.
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  if (!digits() || i >= text.size() || text[i] != '.') return false;
  ++i;
  return digits() && i == text.size();
}

// G postfix-tail: ( '?' | '.' 'await' | '.' ident ( '::' generic-args )?
// call-args? G             | '.' tuple-index | call-args | '[' expr ']' )*
void postfix_tail(ParseStream& s) {
  // Each round consumes one suffix, so a long method chain does not deepen the call stack.
  for (;;) {
    if (s.peek_punct('?')) {
      s.bump();
    } else if (s.peek_punct('.') && !range_op_at(s) && !s.peek_op("...")) {
      s.bump();
      const Token* t = s.peek_token();
      // Tested before the general name case, as `await` takes neither generic arguments nor a
      // call.
      if (s.peek_keyword("await")) {
        s.bump();
      } else if (t != nullptr && t->kind == TokenKind::Literal &&
                 (t->literal_kind() == LiteralKind::Integer ||
                  (t->literal_kind() == LiteralKind::Float &&
                   tuple_index_pair(s.tokens().text(*t))))) {
        s.bump();
      } else if (s.peek_ident()) {
        s.bump();
        // `::` is two tokens, so the '<' is looked for at offset 2. Once generic arguments are
        // given a call must follow; a name without them may be a plain field.
        if (path_sep_at(s, 0) && punct_at(s, 2, '<')) {
          s.bump();
          s.bump();
          generic_args(s);
          if (!s.peek_group(Delimiter::Paren)) s.fail("expected `(`");
        }
        if (s.peek_group(Delimiter::Paren)) call_args(s);
      } else {
        s.fail("expected field name, method or `await` after `.`");
      }
    } else if (s.peek_group(Delimiter::Paren)) {
      call_args(s);
    } else if (s.peek_group(Delimiter::Bracket)) {
      const std::uint32_t open = s.expect_group(Delimiter::Bracket);
      in_group(s, open, [](ParseStream& c) { expr(c, ExprCtx{}); });
    } else {
      return;
    }
  }
}

// G struct-expr-fields: '{' ( field-init ( ',' field-init )* ','? )? ( '..'
// expr? )? '}' G field-init: outer-attr* ( ident | integer ) ( ':' expr )?
void struct_fields(ParseStream& c) {
  while (!c.is_empty()) {
    skip_attributes(c, false);
    // `..base` ends the field list, so the function returns without looking for a comma. A bare
    // `..` with nothing after it is accepted too.
    if (dot2_at(c, 0)) {
      c.bump();
      c.bump();
      if (!c.is_empty()) expr(c, ExprCtx{});
      return;
    }
    // An integer names a field of a tuple struct, as in `S { 0: x }`.
    const Token* t = c.peek_token();
    if (c.peek_ident() || (t != nullptr && t->kind == TokenKind::Literal &&
                           t->literal_kind() == LiteralKind::Integer)) {
      c.bump();
    } else {
      c.fail("expected field name");
    }
    // Without a colon the field is shorthand: `S { x }`.
    if (colon_at(c, 0)) {
      c.bump();
      expr(c, ExprCtx{});
    }
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
}

// G path-expr: ( path | qualified-path ) ( '!' delim-tree | struct-expr-fields
// )?
void path_expr(ParseStream& s, ExprCtx ctx) {
  if (s.peek_punct('<')) {
    qualified_path(s, PathStyle::Expr);
  } else {
    path(s, PathStyle::Expr);
  }
  // The macro's arguments are skipped as a single token tree; their contents need not be Rust
  // expressions.
  if (macro_bang_at(s, 0)) {
    s.bump();
    s.skip_tree();
    return;
  }
  // With no_struct set the brace is left alone: in `if x == y { }` it opens the body and is not a
  // literal of a type `y`.
  if (!ctx.no_struct && s.peek_group(Delimiter::Brace)) {
    const std::uint32_t open = s.expect_group(Delimiter::Brace);
    in_group(s, open, struct_fields);
  }
}

// G closure: 'static'? 'async'? 'move'? ( '||' | '|' closure-param,* '|' )
// G          ( '->' type-no-plus block | expr )
// G closure-param: outer-attr* pattern-no-alt ( ':' type )?
void closure(ParseStream& s, ExprCtx ctx) {
  if (s.peek_keyword("for")) binder(s);
  if (s.peek_keyword("static")) s.bump();
  if (s.peek_keyword("async")) s.bump();
  if (s.peek_keyword("move")) s.bump();
  // An empty parameter list arrives as two '|' tokens, with nothing between them to parse.
  if (s.peek_op("||")) {
    s.bump();
    s.bump();
  } else {
    s.expect_punct('|');
    while (!s.peek_punct('|')) {
      skip_attributes(s, false);
      // Alternatives are not allowed here because the next '|' closes the list; pattern() would
      // read `|a| b` as the alternatives `a` and `b`.
      pattern_no_alt(s);
      if (colon_at(s, 0)) {
        s.bump();
        type(s, true);
      }
      if (!s.peek_punct(',')) break;
      s.bump();
    }
    s.expect_punct('|');
  }
  // With a return type the body must be a block. Without one, it is any expression.
  if (s.peek_op("->")) {
    s.expect_op("->");
    type(s, false);
    if (!s.peek_group(Delimiter::Brace)) s.fail("expected `{`");
    block(s);
    return;
  }
  // The body takes every operator that follows: in `|x| x + 1` it is `x + 1`. The no-struct limit
  // still holds, as the closure may stand in a condition, but `let` does not carry over.
  expr(s, ExprCtx{ctx.no_struct, false});
}

// Looks past the optional qualifiers, in the order closure() consumes them. The '|' test also
// covers `||`, whose first token is a '|'.
bool closure_start(const ParseStream& s) {
  std::uint32_t i = 0;
  if (keyword_at(s, i, "static")) ++i;
  if (keyword_at(s, i, "async")) ++i;
  if (keyword_at(s, i, "move")) ++i;
  return punct_at(s, i, '|');
}

// G paren-expr: '(' ')' | '(' expr ')' | '(' expr ',' ( expr ( ',' expr )* ','?
// )? ')'
void paren_expr(ParseStream& c) {
  // Unit, a parenthesized expression and a tuple share this loop; with no tree to build they need
  // not be told apart.
  while (!c.is_empty()) {
    expr(c, ExprCtx{});
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
}

// G array-expr: '[' ']' | '[' expr ';' expr ']' | '[' expr ( ',' expr )* ','?
// ']'
void array_expr(ParseStream& c) {
  if (c.is_empty()) return;
  expr(c, ExprCtx{});
  // What follows the first element decides the form: `;` gives `[value; count]`, anything else a
  // comma-separated list.
  if (c.peek_punct(';')) {
    c.bump();
    expr(c, ExprCtx{});
    return;
  }
  while (!c.is_empty()) {
    c.expect_punct(',');
    if (c.is_empty()) break;
    expr(c, ExprCtx{});
  }
}

// G primary: literal | '_' | 'true' | 'false' | path-expr | paren-expr
// G        | array-expr | block-like | closure | invisible-group(expr)
// G        | 'return' expr? | 'break' lifetime? expr? | 'continue' lifetime?
void primary(ParseStream& s, ExprCtx ctx) {
  const Token* t = s.peek_token();
  if (t == nullptr) s.fail_expected("an expression");
  switch (t->kind) {
    case TokenKind::Literal: s.bump(); return;
    // A lifetime can begin an expression only as a label, `'a: loop { }`. Alone it falls through
    // to the error at the end.
    case TokenKind::Lifetime:
      if (blocklike_start(s)) return blocklike(s);
      break;
    case TokenKind::Open: {
      const Delimiter d = t->delimiter();
      if (d == Delimiter::Brace) return block(s);
      const std::uint32_t open = s.expect_group(d);
      if (d == Delimiter::Paren) return in_group(s, open, paren_expr);
      if (d == Delimiter::Bracket) return in_group(s, open, array_expr);
      // A group without visible delimiters holds one whole expression, so `a + b` inside it acts
      // as a single operand whatever stands around it.
      return in_group(s, open, [](ParseStream& c) {
        if (c.is_empty()) c.fail_expected("an expression");
        expr(c, ExprCtx{});
      });
    }
    case TokenKind::Punct:
      switch (t->punct) {
        case '|': return closure(s, ctx);
        // The underscore is handled as a Punct here and as an Ident below, so either token form is
        // accepted.
        case '_': s.bump(); return;
        case '<': return path_expr(s, ctx);
        case ':':
          if (path_sep_at(s, 0)) return path_expr(s, ctx);
          break;
        default: break;
      }
      break;
    case TokenKind::Ident: {
      // Must come before the text comparisons: the pool holds the name without `r#`, so `r#match`
      // would otherwise look like the keyword.
      if (t->is_raw()) return path_expr(s, ctx);
      const std::string_view w = s.tokens().text(*t);
      if (w == "_" || w == "true" || w == "false") {
        s.bump();
        return;
      }
      if (blocklike_start(s)) return blocklike(s);
      // `for<` introduces a closure's lifetime binder; a `for` loop was already taken by the test
      // above.
      if (closure_start(s) || (w == "for" && punct_at(s, 1, '<')))
        return closure(s, ctx);
      if (w == "return" || w == "break" || w == "continue") {
        s.bump();
        // A lifetime right after `break` or `continue` is taken as the label to leave, before any
        // value is looked for.
        if (w != "return" && s.peek_lifetime()) s.bump();
        // The value is optional, and its absence is decided by the next token. It is parsed by
        // expr(), so `return a + b` takes the whole sum.
        if (w != "continue" && can_begin_expr(s, ctx.no_struct))
          expr(s, ExprCtx{ctx.no_struct, false});
        return;
      }
      // operand() takes `let` where the context allows it, so one that gets this far stands in the
      // wrong place and gets its own message.
      if (w == "let") s.fail("expected an expression, found `let` statement");
      if (path_ident_at(s, 0)) return path_expr(s, ctx);
      s.fail("expected an expression, found keyword `" + std::string(w) + "`");
    }
    default: break;
  }
  s.fail_expected("an expression");
}

// G block-required: block
void block_required(ParseStream& s) {
  if (!s.peek_group(Delimiter::Brace)) s.fail("expected `{`");
  block(s);
}

// G if: 'if' cond block ( 'else' 'if' cond block )* ( 'else' block )?
void if_expr(ParseStream& s) {
  // Follows an `else if` chain in a loop, so its length adds no call depth.
  for (;;) {
    s.expect_keyword("if");
    // No struct literal, so that `{` opens the body, and `let` is allowed for `if let` and its
    // `&&` chains.
    expr(s, ExprCtx{true, true});
    block_required(s);
    if (!s.peek_keyword("else")) return;
    s.bump();
    if (!s.peek_keyword("if")) return block_required(s);
  }
}

bool stmt_expr(ParseStream& s, ExprCtx ctx);

// G match: 'match' expr-no-struct '{' inner-attr* arm* '}'
// G arm: outer-attr* pattern ( 'if' expr )? '=>' stmt-expr ','?
void match_expr(ParseStream& s) {
  s.expect_keyword("match");
  expr(s, ExprCtx{true, false});
  if (!s.peek_group(Delimiter::Brace)) s.fail("expected `{`");
  const std::uint32_t open = s.expect_group(Delimiter::Brace);
  in_group(s, open, [](ParseStream& c) {
    skip_attributes(c, true);
    while (!c.is_empty()) {
      skip_attributes(c, false);
      pattern(c);
      if (c.peek_keyword("if")) {
        c.bump();
        // A guard ends at `=>`, not at a brace, so struct literals are allowed here, unlike in the
        // matched expression above.
        expr(c, ExprCtx{false, true});
      }
      c.expect_op("=>");
      // True when the arm ended at a closing brace. Then the comma is optional, as in `A => { } B
      // => 1,`; after other arms just the last one may omit it.
      const bool complete = stmt_expr(c, ExprCtx{});
      if (c.is_empty()) break;
      if (c.peek_punct(',')) {
        c.bump();
      } else if (!complete) {
        c.fail("expected `,` following `match` arm");
      }
    }
  });
}

bool blocklike_start(const ParseStream& s) {
  const Token* t = s.peek_token();
  if (t == nullptr) return false;
  if (t->kind == TokenKind::Open) return t->delimiter() == Delimiter::Brace;
  if (t->kind == TokenKind::Lifetime) return colon_at(s, 1);
  if (t->kind != TokenKind::Ident || t->is_raw()) return false;
  const std::string_view w = s.tokens().text(*t);
  if (w == "if" || w == "match" || w == "loop" || w == "while") return true;
  // `for<'a> |x| ...` is a closure with a binder, not a loop.
  if (w == "for") return !punct_at(s, 1, '<');
  // `unsafe` and `const` also begin items, so they count as blocks only with a brace right behind
  // them.
  if (w == "unsafe" || w == "const") return group_at(s, 1, Delimiter::Brace);
  if (w == "async")
    return group_at(s, 1, Delimiter::Brace) ||
           (keyword_at(s, 1, "move") && group_at(s, 2, Delimiter::Brace));
  return false;
}

// G block-like: ( lifetime ':' )? ( block | 'loop' block | 'while' cond block
// G           | 'for' pattern 'in' expr-no-struct block )
// G           | if | match | 'unsafe' block | 'const' block | 'async' 'move'?
// block
void blocklike(ParseStream& s) {
  if (s.peek_lifetime()) {
    // Takes the label and its colon unchecked: call this only after blocklike_start() has returned
    // true. The same holds for the keyword bump near the end.
    s.bump();
    s.bump();
    if (!s.peek_group(Delimiter::Brace) && !s.peek_keyword("loop") &&
        !s.peek_keyword("while") && !s.peek_keyword("for"))
      s.fail("expected a loop or a block after a label");
  }
  if (s.peek_group(Delimiter::Brace)) return block(s);
  if (s.peek_keyword("if")) return if_expr(s);
  if (s.peek_keyword("match")) return match_expr(s);
  if (s.peek_keyword("loop")) {
    s.bump();
    return block_required(s);
  }
  if (s.peek_keyword("while")) {
    s.bump();
    expr(s, ExprCtx{true, true});
    return block_required(s);
  }
  if (s.peek_keyword("for")) {
    s.bump();
    pattern(s);
    s.expect_keyword("in");
    expr(s, ExprCtx{true, false});
    return block_required(s);
  }
  s.bump();  // `unsafe`, `const` or `async`
  if (s.peek_keyword("move")) s.bump();
  block_required(s);
}

// `m! { ... }` and `a::m! { ... }`: a statement that ends at its brace.
bool brace_macro_start(const ParseStream& s) {
  // Walks the path by token offset without consuming anything. For `a::m! { }` the names are at 0
  // and 3, the '!' at 4 and the brace at 5. A path with generic arguments does not match.
  std::uint32_t i = 0;
  if (path_sep_at(s, i)) i += 2;
  for (;;) {
    if (!path_ident_at(s, i)) return false;
    ++i;
    if (!path_sep_at(s, i)) break;
    i += 2;
  }
  return punct_at(s, i, '!') && group_at(s, i + 1, Delimiter::Brace);
}

// G stmt-expr: ( block-like | brace-macro ) ( postfix-tail cast-tail
// binary-tail )? | expr
//  As rustc does for statements and match arms, a block-like form ends the
//  expression unless a '.' or '?' continues it. Returns whether it ended so
//  (then no ';' or ',' is needed).
bool stmt_expr(ParseStream& s, ExprCtx ctx) {
  const bool blocky = blocklike_start(s);
  if (!blocky && !brace_macro_start(s)) {
    expr(s, ctx);
    return false;
  }
  // A block-like statement gets here without passing expr(), so it enters its own nesting level.
  auto depth = s.enter();
  if (blocky) {
    blocklike(s);
  } else {
    // brace_macro_start() has already seen the path, the '!' and the brace group, so the next two
    // steps need no tests.
    path(s, PathStyle::Expr);
    s.bump();
    s.skip_tree();
  }
  // `match x { } - 1` ends at the brace and the `- 1` begins a new statement, while `match x {
  // }.len() - 1` goes on as one expression. The dots of `..` do not continue it either.
  if (!s.peek_punct('?') &&
      !(s.peek_punct('.') && !range_op_at(s) && !s.peek_op("...")))
    return true;
  postfix_tail(s);
  cast_tail(s);
  binary(s, ctx, kNone, true);
  return false;
}

bool item_start(const ParseStream& s) {
  const Token* t = s.peek_token();
  if (t == nullptr || t->kind != TokenKind::Ident || t->is_raw()) return false;
  const std::string_view w = s.tokens().text(*t);
  if (w == "fn" || w == "struct" || w == "enum" || w == "trait" ||
      w == "impl" || w == "mod" || w == "use" || w == "type" || w == "extern" ||
      w == "pub")
    return true;
  // `static` may also begin a closure: `static || ...` or `static move || ...`.
  if (w == "static")
    return !punct_at(s, 1, '|') && !keyword_at(s, 1, "move") &&
           !keyword_at(s, 1, "async");
  // `const { }` and `unsafe { }` are block expressions, and `const |x| ...` is a closure;
  // otherwise the word begins an item.
  if (w == "const" || w == "unsafe")
    return !group_at(s, 1, Delimiter::Brace) && !punct_at(s, 1, '|');
  if (w == "async") return keyword_at(s, 1, "fn") || keyword_at(s, 1, "unsafe");
  // These are ordinary names unless another name follows: `union U { }` is an item, but `union =
  // 1` and `union as u8` are expressions, `as` being a keyword.
  if (w == "union" || w == "macro") {
    const Token* n = s.peek_token(1);
    return n != nullptr && n->kind == TokenKind::Ident &&
           (n->is_raw() || !is_keyword(s.tokens().text(*n)));
  }
  if (w == "auto") return keyword_at(s, 1, "trait");
  // `macro_rules! name { }` defines a macro. With a group right after the '!' it is an ordinary
  // macro call.
  if (w == "macro_rules") return punct_at(s, 1, '!') && !any_group_at(s, 2);
  if (w == "safe" || w == "default")
    return keyword_at(s, 1, "fn") || keyword_at(s, 1, "impl") ||
           keyword_at(s, 1, "static") || keyword_at(s, 1, "unsafe");
  return false;
}

// Whether the item at `s` ends only at ';': `const`, `static`, `type` and
// `use` items, whose braces are expressions or `use` trees.
bool item_ends_at_semicolon(const ParseStream& s) {
  std::uint32_t i = 0;
  if (keyword_at(s, 0, "pub")) {
    i = 1;
    // Jumps over `pub(...)` using the group's partner index. With `pub` at 10 and `(crate)` at 11
    // to 13, the offset is 13 - 10 + 1 = 4, the token after the group.
    if (group_at(s, 1, Delimiter::Paren))
      i = s.peek_token(1)->partner - s.pos() + 1;
  }
  for (;; ++i) {
    const Token* t = s.peek_token(i);
    if (t == nullptr || t->kind != TokenKind::Ident) return false;
    const std::string_view w = s.tokens().text(*t);
    if (w == "type" || w == "use") return true;
    if (w == "const" || w == "static") {
      // `const fn` and `const unsafe fn` are functions and end at their body, unlike a constant.
      return !keyword_at(s, i + 1, "fn") && !keyword_at(s, i + 1, "unsafe") &&
             !keyword_at(s, i + 1, "async") && !keyword_at(s, i + 1, "extern");
    }
    if (w != "unsafe" && w != "async" && w != "default" && w != "safe")
      return false;
  }
}

// Items inside blocks are moved past, not parsed: rustc checks them when
// it compiles the generated code. An item ends at ';' or at its body: the
// first brace group outside angle brackets (`{ N }` arguments stand inside
// them) that does not follow "::" (a `use` tree).
// G item: token-tree* ( ';' | body-group )
void skip_item(ParseStream& s) {
  // The brace in `const P: S = S { a: 1 };` belongs to the value, so stopping at the first brace
  // group would leave `;` behind as a statement of its own.
  if (item_ends_at_semicolon(s)) {
    while (!s.is_empty() && !s.peek_punct(';')) s.skip_tree();
    if (!s.is_empty()) s.bump();
    return;
  }
  int angles = 0;
  bool after_arrow_dash = false;
  bool after_path_sep = false;
  while (!s.is_empty()) {
    const Token* t = s.peek_token();
    if (t->kind == TokenKind::Punct) {
      if (t->punct == ';') {
        s.bump();
        return;
      }
      if (t->punct == '<') ++angles;
      // The '>' of `->` closes no angle bracket: in `fn f<F: Fn() -> T>() { }` just the last '>'
      // brings the count back to 0. The count also stays at 0 for a '>' that nothing opened.
      if (t->punct == '>' && !after_arrow_dash && angles > 0) --angles;
      after_arrow_dash = t->punct == '-' && t->spacing() == Spacing::Joint;
      after_path_sep = path_sep_at(s, 0);
      s.bump();
      // Takes both halves of `::` in one round, so the flag is still set when the next token is
      // examined.
      if (after_path_sep) s.bump();
      continue;
    }
    // In `impl A<{ N }> for B { }` the first brace group is met with `angles` at 1 and skipped;
    // the second, at 0, is the body.
    const bool body = t->kind == TokenKind::Open &&
                      t->delimiter() == Delimiter::Brace && angles == 0 &&
                      !after_path_sep;
    after_arrow_dash = after_path_sep = false;
    s.skip_tree();
    if (body) return;
  }
}

// G let-stmt: 'let' pattern ( ':' type )? ( '=' expr ( 'else' block )? )? ';'
void let_stmt(ParseStream& s) {
  s.expect_keyword("let");
  pattern(s);
  if (colon_at(s, 0)) {
    s.bump();
    type(s, true);
  }
  if (eq_at(s, 0)) {
    s.bump();
    expr(s, ExprCtx{});
    // `else` is no operator, so expr() stops in front of it and `let Some(x) = y else { return };`
    // needs no special context.
    if (s.peek_keyword("else")) {
      s.bump();
      block_required(s);
    }
  }
  // A `let` that ends its block may lack the `;`.
  if (!s.is_empty()) s.expect_punct(';');
}

// G stmt: ';' | outer-attr* ( let-stmt | item | stmt-expr ';'? )
void statement(ParseStream& s) {
  if (s.peek_punct(';')) {
    s.bump();
    return;
  }
  skip_attributes(s, false);
  if (s.is_empty()) return;
  if (s.peek_keyword("let")) return let_stmt(s);
  // Items must be tested before expressions because words such as `const`, `unsafe` and `static`
  // can begin either.
  if (item_start(s)) return skip_item(s);
  const bool complete = stmt_expr(s, ExprCtx{});
  // The last expression in a block is its value and needs no `;`.
  if (s.is_empty()) return;
  if (s.peek_punct(';')) {
    s.bump();
    return;
  }
  if (!complete) s.fail("expected `;`");
}

// Tells whether the optional end after `..` is present: in `[a, ..]` and `5.. => x` the next token
// cannot begin a bound, so the range stays open.
bool range_bound_start(const ParseStream& s) {
  const Token* t = s.peek_token();
  if (t == nullptr) return false;
  if (t->kind == TokenKind::Literal) return true;
  if (t->kind == TokenKind::Punct)
    return t->punct == '-' || t->punct == '<' || path_sep_at(s, 0);
  return path_ident_at(s, 0);
}

// G range-bound: '-'? literal | path | qualified-path
void range_bound(ParseStream& s) {
  if (s.peek_punct('-')) {
    s.bump();
    if (!s.peek_literal()) s.fail("expected literal");
    s.bump();
    return;
  }
  if (s.peek_literal()) {
    s.bump();
    return;
  }
  if (s.peek_punct('<')) return qualified_path(s, PathStyle::Expr);
  // After `..=` and `...` the bound is required and the callers do not test for it, so the check
  // is made here.
  if (!range_bound_start(s)) s.fail("expected range end");
  path(s, PathStyle::Expr);
}

// G range-tail: ( '..=' | '...' ) range-bound | '..' range-bound?
void range_tail(ParseStream& s) {
  // Consumes nothing when no range operator follows, so callers run it after every literal or
  // path.
  if (s.peek_op("..=") || s.peek_op("...")) {
    s.bump();
    s.bump();
    s.bump();
    return range_bound(s);
  }
  if (dot2_at(s, 0)) {
    s.bump();
    s.bump();
    if (range_bound_start(s)) range_bound(s);
  }
}

// G pattern-list: ( pattern ( ',' pattern )* ','? )?
void pattern_list(ParseStream& c) {
  while (!c.is_empty()) {
    pattern(c);
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
}

// G struct-pattern-fields: ( field-pattern ( ',' field-pattern )* ','? )?
// G field-pattern: outer-attr* ( ( ident | integer ) ':' pattern
// G              | 'box'? 'ref'? 'mut'? ident | '..' )
void struct_pattern_fields(ParseStream& c) {
  while (!c.is_empty()) {
    skip_attributes(c, false);
    const Token* t = c.peek_token();
    if (dot2_at(c, 0)) {
      c.bump();
      // The colon at offset 1 separates `name: pattern` from the shorthand forms, such as `ref mut
      // name`, handled below.
      c.bump();
    } else if ((c.peek_ident() ||
                (t != nullptr && t->kind == TokenKind::Literal &&
                 t->literal_kind() == LiteralKind::Integer)) &&
               colon_at(c, 1)) {
      c.bump();
      c.bump();
      pattern(c);
    } else {
      if (c.peek_keyword("box")) c.bump();
      if (c.peek_keyword("ref")) c.bump();
      if (c.peek_keyword("mut")) c.bump();
      c.expect_ident();
    }
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
}

// G path-pattern-tail: '!' delim-tree | '(' pattern-list ')' | '{'
// struct-pattern-fields '}' | range-tail
void path_pattern_tail(ParseStream& s) {
  if (macro_bang_at(s, 0)) {
    s.bump();
    s.skip_tree();
    return;
  }
  if (s.peek_group(Delimiter::Paren)) {
    const std::uint32_t open = s.expect_group(Delimiter::Paren);
    return in_group(s, open, pattern_list);
  }
  if (s.peek_group(Delimiter::Brace)) {
    const std::uint32_t open = s.expect_group(Delimiter::Brace);
    return in_group(s, open, struct_pattern_fields);
  }
  // A plain path such as `A::B` has no tail and passes through unchanged; `A::B..=C` gets its
  // upper bound here.
  range_tail(s);
}

}  // namespace

// Decides from the next token, with a little look-ahead, whether an optional expression is
// present: a range end, or the value of `return` or `break`. It consumes nothing, and a true
// result does not promise that the expression will parse.
bool can_begin_expr(const ParseStream& s, bool no_struct) {
  const Token* t = s.peek_token();
  if (t == nullptr) return false;
  switch (t->kind) {
    case TokenKind::Literal: return true;
    case TokenKind::Lifetime: return colon_at(s, 1);
    case TokenKind::Open:
      // With no_struct set, a `{` belongs to the enclosing `if`, `while`, `for` or `match`.
      return t->delimiter() != Delimiter::Brace || !no_struct;
    case TokenKind::Close: return false;
    case TokenKind::Punct:
      switch (t->punct) {
        case '!':
        case '-':
        case '*':
        case '&':
        case '|':
        case '<':
        case '#':
        case '_': return true;
        case ':': return path_sep_at(s, 0);
        case '.': return dot2_at(s, 0) || s.peek_op("..=");
        default: return false;
      }
    case TokenKind::Ident: {
      if (t->is_raw()) return true;
      const std::string_view w = s.tokens().text(*t);
      if (!is_keyword(w)) return true;
      // Keywords that can begin an expression. Others, such as `as`, `else` and `in`, end an open
      // range or a bare `return`.
      static constexpr std::string_view kStarts[] = {
          "async", "break",  "const", "continue", "crate",  "false",  "for",
          "if",    "let",    "loop",  "match",    "move",   "return", "self",
          "Self",  "static", "super", "true",     "unsafe", "while",
      };
      for (std::string_view k : kStarts)
        if (k == w) return true;
      return false;
    }
  }
  return false;
}

// G expr: binary
void expr(ParseStream& s, ExprCtx ctx) {
  auto depth = s.enter();
  binary(s, ctx, kNone, false);
}

// G block: '{' inner-attr* stmt* '}'
void block(ParseStream& s) {
  const std::uint32_t open = s.expect_group(Delimiter::Brace);
  in_group(s, open, [](ParseStream& c) {
    skip_attributes(c, true);
    while (!c.is_empty()) statement(c);
  });
}

// G pattern: '|'? pattern-no-alt ( '|' pattern-no-alt )*
void pattern(ParseStream& s) {
  if (single_pipe_at(s, 0)) s.bump();
  pattern_no_alt(s);
  while (single_pipe_at(s, 0)) {
    s.bump();
    pattern_no_alt(s);
  }
}

// G pattern-no-alt: literal range-tail | '-' literal range-tail | '_' | 'true'
// | 'false' G   | '..=' range-bound | '..' range-bound? | '&' 'mut'?
// pattern-no-alt G   | '(' pattern-list ')' | '[' pattern-list ']' |
// invisible-group(pattern) G   | 'box'? 'ref'? 'mut'? ident ( '@'
// pattern-no-alt )? G   | ( path | qualified-path ) path-pattern-tail | 'const'
// block
void pattern_no_alt(ParseStream& s) {
  // Patterns recurse through `&`, `@` and groups, so each one counts as a nesting level.
  auto depth = s.enter();
  const Token* t = s.peek_token();
  if (t == nullptr) s.fail("expected pattern");
  switch (t->kind) {
    case TokenKind::Literal: s.bump(); return range_tail(s);
    case TokenKind::Open: {
      const Delimiter d = t->delimiter();
      if (d == Delimiter::Brace) break;
      const std::uint32_t open = s.expect_group(d);
      // An invisible group stands for one pattern, alternatives included, while parentheses and
      // brackets hold a comma-separated list.
      if (d == Delimiter::None) {
        return in_group(s, open, [](ParseStream& c) {
          if (c.is_empty()) c.fail("expected pattern");
          pattern(c);
        });
      }
      return in_group(s, open, pattern_list);
    }
    case TokenKind::Punct:
      switch (t->punct) {
        case '_': s.bump(); return;
        case '&':
          s.bump();
          if (s.peek_keyword("mut")) s.bump();
          return pattern_no_alt(s);
        case '-':
          s.bump();
          // In a pattern a minus sign may stand only before a literal, not before a name or a
          // path.
          if (!s.peek_literal()) s.fail("expected literal");
          s.bump();
          return range_tail(s);
        case '.':
          if (s.peek_op("..=")) {
            s.bump();
            s.bump();
            s.bump();
            return range_bound(s);
          }
          // Alone, `..` is the rest of a tuple or slice; with a bound behind it, a range with no
          // start.
          if (dot2_at(s, 0)) {
            s.bump();
            s.bump();
            if (range_bound_start(s)) range_bound(s);
            return;
          }
          break;
        case '<':
          qualified_path(s, PathStyle::Expr);
          return path_pattern_tail(s);
        case ':':
          if (!path_sep_at(s, 0)) break;
          path(s, PathStyle::Expr);
          return path_pattern_tail(s);
        default: break;
      }
      break;
    case TokenKind::Ident: {
      const std::string_view w = t->is_raw() ? "" : s.tokens().text(*t);
      if (w == "_" || w == "true" || w == "false") {
        s.bump();
        return;
      }
      if (w == "const" && group_at(s, 1, Delimiter::Brace)) {
        s.bump();
        return block(s);
      }
      if (w == "box" || w == "ref" || w == "mut") {
        if (s.peek_keyword("box")) s.bump();
        if (s.peek_keyword("ref")) s.bump();
        if (s.peek_keyword("mut")) s.bump();
        if (w == "box" && !s.peek_ident()) return pattern_no_alt(s);
        s.expect_ident();
        if (s.peek_punct('@')) {
          s.bump();
          pattern_no_alt(s);
        }
        return;
      }
      // `name @ pattern` is recognized by its '@'. A plain `name` goes on to the path case below,
      // which covers it as a path of one segment.
      if (s.peek_ident() && punct_at(s, 1, '@')) {
        s.bump();
        s.bump();
        return pattern_no_alt(s);
      }
      if (path_ident_at(s, 0)) {
        path(s, PathStyle::Expr);
        return path_pattern_tail(s);
      }
      s.fail("expected pattern, found keyword `" + std::string(w) + "`");
    }
    default: break;
  }
  s.fail("expected pattern");
}

}  // namespace parse

// G expr (recorded as its token range)
Range parse_expr(ParseStream& s) {
  // Positions are token indexes; the range includes `begin` and stops before the first token not
  // consumed.
  const std::uint32_t begin = s.pos();
  parse::expr(s, parse::ExprCtx{});
  return Range{begin, s.pos()};
}

// Requires the whole range to be one expression. parse_expr() stops quietly at the first token
// that cannot continue it, so for `a b` the leftover `b` is reported here.
Range parse_expr_exact(const TokenStream& tokens, Range range) {
  ParseStream s(tokens, range);
  if (s.is_empty()) s.fail_expected("an expression");
  const Range r = parse_expr(s);
  if (!s.is_empty()) s.fail_unexpected();
  return r;
}

}  // namespace tlv
