/*
 * Recursive-descent recognisers for Rust types, paths, generic arguments, bounds, generic
 * parameters and where clauses, all moving one ParseStream forward by peeking and bumping, with no
 * rewinding. The inner functions build no tree: type() answers with a TypeKind, and parse_type(),
 * generic_param() and the where-clause parser read s.pos() before and after a call to record token
 * ranges. The allow_plus flag travels down through type() and settles whether a '+' belongs to the
 * current type or is left for the caller. Errors are thrown, so a failed parse leaves the stream
 * where it stopped and returns nothing.
 */
#include <string>

#include "platform/parse/parse_internal.h"
#include "platform/lex/printer.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace parse {
namespace {

bool literal_at(const ParseStream& s, std::uint32_t ahead) {
  const Token* t = s.peek_token(ahead);
  return t != nullptr && t->kind == TokenKind::Literal;
}

// Called once a path identifier has been ruled out, so an Ident token here is reported as a
// keyword: `a::struct` gives "expected identifier, found keyword `struct`". At the end of input,
// or on another kind of token, the message stops after `what`.
std::string found_keyword(const ParseStream& s, std::string_view what) {
  std::string m = "expected ";
  m += what;
  const Token* t = s.peek_token();
  if (t != nullptr && t->kind == TokenKind::Ident) {
    m += ", found keyword `";
    m += s.tokens().text(*t);
    m += '`';
  }
  return m;
}

// Declared ahead because of a cycle: path_tail calls segment, which reaches path_tail again
// through segment_args, generic_args and generic_arg.
void segment(ParseStream& s, PathStyle style);

// G path-tail: ( '::' path-segment )*
void path_tail(ParseStream& s, PathStyle style) {
  // Any identifier after "::" is a segment, so `a::struct` gets a clear
  // error; `a::{..}` or `a::*` end the path.
  while (path_sep_at(s, 0) && s.peek_token(2) != nullptr &&
         s.peek_token(2)->kind == TokenKind::Ident) {
    // A path separator is two ':' tokens, hence the two bumps here and the offset of 2 in the loop
    // condition.
    s.bump();
    s.bump();
    segment(s, style);
  }
}

// G fn-sugar-args: '(' ( type ( ',' type )* ','? )? ')' ( '->' type-no-plus )?
void fn_sugar(ParseStream& s) {
  const std::uint32_t open = s.expect_group(Delimiter::Paren);
  in_group(s, open, [](ParseStream& c) {
    while (!c.is_empty()) {
      type(c, true);
      if (c.is_empty()) break;
      c.expect_punct(',');
    }
  });
  if (s.peek_op("->")) {
    s.expect_op("->");
    // The result type may not take a '+'. In `Fn(u8) -> Vec<u8> + Send` the '+' stays in the
    // stream, and path_type_suffix then turns the whole into a trait object.
    type(s, false);
  }
}

// G segment-args (type): '::'? generic-args | '::'? fn-sugar-args
// G segment-args (expr): '::' generic-args
void segment_args(ParseStream& s, PathStyle style) {
  // In type style the arguments may follow the name directly. In expression style `a < b` is a
  // comparison, so arguments need the leading `::`.
  if (style == PathStyle::Type) {
    // As rustc: `<`, `<<` and `<-` open arguments, `<=` and `<<=` do not,
    // so `x as i32 <= 0` compares.
    if (s.peek_punct('<') && !s.peek_op("<=") && !s.peek_op("<<="))
      return generic_args(s);
    if (path_sep_at(s, 0) && punct_at(s, 2, '<')) {
      s.bump();
      s.bump();
      return generic_args(s);
    }
    // A parenthesis straight after a segment is read as its arguments, as in `Fn(u8)`. Without one
    // the segment has no arguments and nothing is consumed.
    if (s.peek_group(Delimiter::Paren)) return fn_sugar(s);
    return;
  }
  if (path_sep_at(s, 0) && punct_at(s, 2, '<')) {
    s.bump();
    s.bump();
    generic_args(s);
  }
}

// G path-segment: path-ident segment-args?
void segment(ParseStream& s, PathStyle style) {
  if (!path_ident_at(s, 0)) s.fail(found_keyword(s, "identifier"));
  s.bump();
  segment_args(s, style);
}

// After a type path: a macro body, or the '+' of a bare trait object.
// G path-type-suffix: ( '!' delim-tree | '+' bounds )?
TypeKind path_type_suffix(ParseStream& s, bool allow_plus) {
  if (macro_bang_at(s, 0)) {
    s.bump();
    // The body is stepped over as one tree and not parsed, so `m!(x y z)` is accepted whatever its
    // tokens mean.
    s.skip_tree();
    return TypeKind::Macro;
  }
  // With allow_plus false the '+' is left alone: `&'a T + Send` ends after `T`. One bound has been
  // read by now, so the list after '+' may be empty.
  if (allow_plus && s.peek_punct('+')) {
    s.bump();
    bounds(s, true, true);
    return TypeKind::TraitObject;
  }
  return TypeKind::Path;
}

// G path-type: ( qualified-path | path ) ( '!' delim-tree | '+' bounds )?
TypeKind path_type(ParseStream& s, bool allow_plus) {
  if (s.peek_punct('<')) {
    qualified_path(s, PathStyle::Type);
  } else {
    path(s, PathStyle::Type);
  }
  return path_type_suffix(s, allow_plus);
}

// G paren-type: '(' ')' | '(' type ')' ( '+' bounds )? | '(' type ',' ( type (
// ',' type )* ','? )? ')'
TypeKind paren_type(ParseStream& s, bool allow_plus) {
  const std::uint32_t open = s.expect_group(Delimiter::Paren);
  // expect_group has moved `s` past the closing parenthesis, and `c` walks the contents
  // separately. That is why the '+' test below looks at `s` while the emptiness tests look at `c`.
  ParseStream c = s.group_content(open);
  if (c.is_empty()) return TypeKind::Tuple;
  type(c, true);
  // The comma decides: `(u8)` is Paren, `(u8,)` is Tuple, and `()` has already returned as Tuple.
  if (c.is_empty()) {
    // `(Trait) + Send`, an old-style trait object.
    if (allow_plus && s.peek_punct('+')) {
      s.bump();
      bounds(s, true, true);
      return TypeKind::TraitObject;
    }
    return TypeKind::Paren;
  }
  c.expect_punct(',');
  while (!c.is_empty()) {
    type(c, true);
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
  return TypeKind::Tuple;
}

// G slice-type: '[' type ']' | '[' type ';' expr ']'
TypeKind slice_type(ParseStream& s) {
  const std::uint32_t open = s.expect_group(Delimiter::Bracket);
  ParseStream c = s.group_content(open);
  type(c, true);
  if (c.is_empty()) return TypeKind::Slice;
  c.expect_punct(';');
  expr(c, ExprCtx{});
  // The contents have their own stream, so the caller would not notice leftovers. `[u8; 1 2]`
  // fails here, at the `2`.
  if (!c.is_empty()) c.fail("unexpected token");
  return TypeKind::Array;
}

// G reference-type: '&' lifetime? 'mut'? type-no-plus
TypeKind reference_type(ParseStream& s) {
  // Takes a single '&'. In `&&T` the second one is still in the stream, and the type() call below
  // reads it as a nested reference.
  s.bump();
  if (s.peek_lifetime()) s.bump();
  if (s.peek_keyword("mut")) s.bump();
  type(s, false);
  return TypeKind::Reference;
}

// G ptr-type: '*' ( 'const' | 'mut' ) type-no-plus
TypeKind ptr_type(ParseStream& s) {
  s.bump();
  // Lookahead gathers the alternatives it was asked about, so `*u8` fails with "expected one of:
  // `const`, `mut`".
  Lookahead la(s);
  if (la.peek_keyword("const") || la.peek_keyword("mut")) {
    s.bump();
  } else {
    throw la.error();
  }
  type(s, false);
  return TypeKind::Ptr;
}

// G bare-fn-arg: outer-attr* ( ( ident | '_' ) ':' )? ( type | '...' )
void bare_fn_args(ParseStream& c) {
  while (!c.is_empty()) {
    skip_attributes(c, false);
    // An identifier alone may be the type itself, as in `fn(u8)`, so the name is dropped only when
    // a colon follows it.
    if ((c.peek_ident() || underscore_at(c, 0)) && colon_at(c, 1)) {
      c.bump();
      c.bump();
    }
    if (c.peek_op("...")) {
      c.expect_op("...");
    } else {
      type(c, true);
    }
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
}

// G bare-fn: 'unsafe'? ( 'extern' string-literal? )? 'fn' '(' bare-fn-arg,* ')'
// ( '->' type-no-plus )?
TypeKind bare_fn(ParseStream& s) {
  // The prefixes are optional but their order is fixed, and `fn` must follow: `extern "C" u8`
  // fails with "expected `fn`".
  if (s.peek_keyword("unsafe")) s.bump();
  if (s.peek_keyword("extern")) {
    s.bump();
    if (s.peek_literal()) s.bump();
  }
  s.expect_keyword("fn");
  const std::uint32_t open = s.expect_group(Delimiter::Paren);
  in_group(s, open, bare_fn_args);
  if (s.peek_op("->")) {
    s.expect_op("->");
    type(s, false);
  }
  return TypeKind::BareFn;
}

// G for-type: for-binder ( bare-fn | type-path ( '+' bounds )? )
TypeKind for_type(ParseStream& s, bool allow_plus) {
  binder(s);
  if (s.peek_keyword("fn") || s.peek_keyword("unsafe") ||
      s.peek_keyword("extern"))
    return bare_fn(s);
  path(s, PathStyle::Type);
  if (allow_plus && s.peek_punct('+')) {
    s.bump();
    bounds(s, true, true);
  }
  // The binder makes this a trait object even with no '+': `for<'a> Tr<'a>` is TraitObject where a
  // plain `Tr<'a>` is Path.
  return TypeKind::TraitObject;
}

// G group-type: invisible-group(type)
TypeKind group_type(ParseStream& s) {
  const std::uint32_t open = s.expect_group(Delimiter::None);
  ParseStream c = s.group_content(open);
  // The group marks where the type ends, so a '+' is allowed inside even if the type around the
  // group may not take one.
  type(c, true);
  if (!c.is_empty()) c.fail("unexpected token");
  return TypeKind::Group;
}

// Tells a value argument from a type by its first tokens. A bare `N` looks the same as a type
// name, so it gives false and is parsed as a path type. A '-' counts only with a literal after it.
bool const_arg_start(const ParseStream& s) {
  if (literal_at(s, 0) || s.peek_group(Delimiter::Brace)) return true;
  if (s.peek_punct('-')) return literal_at(s, 1);
  return s.peek_keyword("true") || s.peek_keyword("false");
}

// G const-arg: literal | '-' literal | block | 'true' | 'false'
void const_arg(ParseStream& s) {
  if (s.peek_group(Delimiter::Brace)) return block(s);
  if (s.peek_punct('-')) s.bump();
  // Relies on const_arg_start having returned true: this bump takes the literal, `true` or `false`
  // without checking it.
  s.bump();
}

// G assoc-value: const-arg | type
void assoc_value(ParseStream& s) {
  if (const_arg_start(s)) return const_arg(s);
  type(s, true);
}

// G generic-arg: lifetime | const-arg | ident generic-args? '=' assoc-value
// G            | ident generic-args? ':' bounds | type
void generic_arg(ParseStream& s) {
  if (s.peek_lifetime()) {
    s.bump();
    return;
  }
  if (const_arg_start(s)) return const_arg(s);
  if (s.peek_ident()) {
    if (eq_at(s, 1) || colon_at(s, 1)) {
      s.bump();
      // Note which sign it is before stepping over it. After '=' comes a value or a type, after
      // ':' a bound list that must not be empty, so `T<Item: >` is an error.
      const bool eq = s.peek_punct('=');
      s.bump();
      if (eq) return assoc_value(s);
      return bounds(s, true, false);
    }
    if (punct_at(s, 1, '<')) {
      // `Item<'a> = T` or the first segment of a type path: parse the
      // segment once, then decide.
      auto depth = s.enter();
      s.bump();
      generic_args(s);
      if (eq_at(s, 0)) {
        s.bump();
        return assoc_value(s);
      }
      if (colon_at(s, 0)) {
        s.bump();
        return bounds(s, true, false);
      }
      // Neither '=' nor ':' followed, so what was read is the first segment of a type. Finish it
      // as path_type would: `X<Assoc<'a>::B>` takes more segments, `X<A<T> + Send>` takes bounds.
      path_tail(s, PathStyle::Type);
      path_type_suffix(s, true);
      return;
    }
  }
  type(s, true);
}

// Drives the loop in bounds(): a false answer ends the list without an error, which is how a
// trailing '+' is accepted. Keep it in step with the forms bound() can parse.
bool can_begin_bound(const ParseStream& s) {
  const Token* t = s.peek_token();
  if (t == nullptr) return false;
  switch (t->kind) {
    case TokenKind::Lifetime: return true;
    case TokenKind::Open:
      return t->delimiter() == Delimiter::Paren ||
             t->delimiter() == Delimiter::None;
    case TokenKind::Punct:
      return t->punct == '?' || t->punct == '~' || path_sep_at(s, 0);
    case TokenKind::Ident:
      return path_ident_at(s, 0) || s.peek_keyword("for") ||
             s.peek_keyword("const") || s.peek_keyword("async") ||
             (s.peek_keyword("use") && punct_at(s, 1, '<'));
    default: return false;
  }
}

// G bound: lifetime | '(' bound ')' | 'use' '<' ( lifetime | ident ),* '>'
// G      | ( '?' | '~' 'const' | 'const' | 'async' | for-binder )* type-path
void bound(ParseStream& s) {
  // Nested parentheses recurse from bound() to bound() without reaching type(), so the depth is
  // counted here too.
  auto depth = s.enter();
  if (s.peek_lifetime()) {
    s.bump();
    return;
  }
  if (s.peek_group(Delimiter::Paren)) {
    const std::uint32_t open = s.expect_group(Delimiter::Paren);
    return in_group(s, open, [](ParseStream& c) { bound(c); });
  }
  if (s.peek_group(Delimiter::None)) {
    const std::uint32_t open = s.expect_group(Delimiter::None);
    // An invisible group may hold a whole list such as `A + B`, unlike parentheses, which hold one
    // bound.
    return in_group(s, open, [](ParseStream& c) { bounds(c, true, false); });
  }
  if (s.peek_keyword("use") && punct_at(s, 1, '<')) {
    s.bump();
    s.bump();
    while (!s.peek_punct('>')) {
      if (s.peek_lifetime() || path_ident_at(s, 0)) {
        s.bump();
      } else {
        s.fail("expected lifetime or type parameter");
      }
      if (!s.peek_punct(',')) break;
      s.bump();
    }
    s.expect_punct('>');
    return;
  }
  // Modifiers are taken in whatever order and number they come; the first token that is none of
  // them must begin the path.
  for (;;) {
    if (s.peek_punct('?')) {
      s.bump();
    } else if (s.peek_punct('~')) {
      s.bump();
      s.expect_keyword("const");
    } else if (s.peek_keyword("const") || s.peek_keyword("async")) {
      s.bump();
    } else if (s.peek_keyword("for") && punct_at(s, 1, '<')) {
      binder(s);
    } else {
      break;
    }
  }
  // path() would also reject this token, but with "expected identifier". Testing first lets `dyn
  // ?` report "expected trait bound".
  if (!path_ident_at(s, 0) && !path_sep_at(s, 0))
    s.fail(found_keyword(s, "trait bound"));
  path(s, PathStyle::Type);
}

// G lifetime-bounds: ( lifetime ( '+' lifetime )* '+'? )?
void lifetime_bounds(ParseStream& s) {
  while (s.peek_lifetime()) {
    s.bump();
    if (!s.peek_punct('+')) break;
    s.bump();
  }
}

// G const-default: const-arg | path
void const_default(ParseStream& s) {
  if (const_arg_start(s)) return const_arg(s);
  if (path_ident_at(s, 0) || path_sep_at(s, 0)) return path(s, PathStyle::Type);
  s.fail("expected a literal, a block or a path");
}

// G generic-param: outer-attr* ( lifetime ( ':' lifetime-bounds )?
// G              | 'const' ident ':' type ( '=' const-default )?
// G              | ident ( ':' bounds )? ( '=' type )? )
GenericParam generic_param(ParseStream& s) {
  GenericParam p;
  // Taken before the attributes are parsed, so the parameter's range includes them.
  p.range.begin = s.pos();
  p.attrs = parse_outer_attributes(s);
  if (s.peek_lifetime()) {
    p.kind = GenericParamKind::Lifetime;
    p.name = s.bump();
    if (colon_at(s, 0)) {
      p.has_colon = true;
      s.bump();
      p.bounds.begin = s.pos();
      lifetime_bounds(s);
      p.bounds.end = s.pos();
    }
  } else if (s.peek_keyword("const")) {
    p.kind = GenericParamKind::Const;
    s.bump();
    p.name = s.expect_ident();
    if (!colon_at(s, 0)) s.fail("expected `:`");
    p.has_colon = true;
    s.bump();
    p.const_type = parse_type(s);
    if (eq_at(s, 0)) {
      s.bump();
      p.has_default = true;
      p.default_value.begin = s.pos();
      const_default(s);
      p.default_value.end = s.pos();
    }
  } else {
    Lookahead la(s);
    // The first two alternatives are already known to be false. They are asked again so that the
    // error lists what a parameter may start with.
    if (!la.peek_lifetime() && !la.peek_keyword("const") && !la.peek_ident())
      throw la.error();
    p.kind = GenericParamKind::Type;
    p.name = s.bump();
    if (colon_at(s, 0)) {
      p.has_colon = true;
      s.bump();
      // The range starts after the ':'. For `T:` it is empty, and has_colon is what tells that
      // apart from a plain `T`.
      p.bounds.begin = s.pos();
      bounds(s, true, true);
      p.bounds.end = s.pos();
    }
    if (eq_at(s, 0)) {
      s.bump();
      p.has_default = true;
      p.default_value.begin = s.pos();
      type(s, true);
      p.default_value.end = s.pos();
    }
  }
  p.range.end = s.pos();
  return p;
}

// The '>' or ',' after a generic parameter or argument.
// G list-continues: ',' | &'>'
bool list_continues(ParseStream& s) {
  // Consumes the ',' but leaves the '>' for the caller's expect_punct. Other tokens, or the end of
  // input, raise "expected one of: `,`, `>`".
  Lookahead la(s);
  if (la.peek_punct(',')) {
    s.bump();
    return true;
  }
  if (la.peek_punct('>')) return false;
  throw la.error();
}

}  // namespace

// G generic-args: '<' ( generic-arg ( ',' generic-arg )* ','? )? '>'
void generic_args(ParseStream& s) {
  s.expect_punct('<');
  while (!s.peek_punct('>')) {
    generic_arg(s);
    if (!list_continues(s)) break;
  }
  // Closes with one '>' token. In `Vec<Vec<u8>>` the inner list takes the first and the outer list
  // the second.
  s.expect_punct('>');
}

// G path: '::'? path-segment ( '::' path-segment )*
void path(ParseStream& s, PathStyle style) {
  if (path_sep_at(s, 0)) {
    s.bump();
    s.bump();
  }
  segment(s, style);
  path_tail(s, style);
}

// G qualified-path: '<' type ( 'as' type-path )? '>' '::' path-segment ( '::'
// path-segment )*
void qualified_path(ParseStream& s, PathStyle style) {
  s.expect_punct('<');
  type(s, true);
  if (s.peek_keyword("as")) {
    s.bump();
    // The trait is inside the angle brackets, so it is read in type style even when the path as a
    // whole is in an expression.
    path(s, PathStyle::Type);
  }
  s.expect_punct('>');
  if (!path_sep_at(s, 0)) s.fail("expected `::`");
  s.bump();
  s.bump();
  // Called directly because a segment is required: `<T as Trait>::` fails here, where path_tail
  // would simply stop.
  segment(s, style);
  path_tail(s, style);
}

// G bounds: ( bound ( '+' bound )* '+'? )?
void bounds(ParseStream& s, bool allow_plus, bool allow_empty) {
  bool any = false;
  while (can_begin_bound(s)) {
    bound(s);
    any = true;
    // With allow_plus false one bound is read and the '+' stays, so `fn() -> dyn A + B` ends after
    // `A`.
    if (!allow_plus || !s.peek_punct('+')) break;
    s.bump();
  }
  if (!any && !allow_empty) s.fail("expected trait bound");
}

// G for-binder: 'for' '<' ( generic-param ( ',' generic-param )* ','? )? '>'
void binder(ParseStream& s) {
  s.expect_keyword("for");
  s.expect_punct('<');
  while (!s.peek_punct('>')) {
    generic_param(s);
    if (!list_continues(s)) break;
  }
  s.expect_punct('>');
}

// G type: paren-type | slice-type | '!' | '_' | reference-type | ptr-type
// G     | bare-fn | for-type | 'impl' bounds | 'dyn' bounds | path-type
// G     | invisible-group(type)
TypeKind type(ParseStream& s, bool allow_plus) {
  auto depth = s.enter();
  const Token* t = s.peek_token();
  if (t == nullptr) s.fail("expected type");
  switch (t->kind) {
    case TokenKind::Open:
      switch (t->delimiter()) {
        case Delimiter::Paren: return paren_type(s, allow_plus);
        case Delimiter::Bracket: return slice_type(s);
        case Delimiter::None: return group_type(s);
        case Delimiter::Brace: break;
      }
      break;
    case TokenKind::Punct:
      switch (t->punct) {
        case '!': s.bump(); return TypeKind::Never;
        case '_': s.bump(); return TypeKind::Infer;
        case '&': return reference_type(s);
        case '*': return ptr_type(s);
        case '<': return path_type(s, allow_plus);
        case ':':
          if (path_sep_at(s, 0)) return path_type(s, allow_plus);
          break;
        default: break;
      }
      break;
    case TokenKind::Ident:
      // Handles `_` as an identifier token; the Punct case above handles it as punctuation. Both
      // give Infer.
      if (underscore_at(s, 0)) {
        s.bump();
        return TypeKind::Infer;
      }
      if (s.peek_keyword("fn") || s.peek_keyword("unsafe") ||
          s.peek_keyword("extern"))
        return bare_fn(s);
      if (s.peek_keyword("for")) return for_type(s, allow_plus);
      if (s.peek_keyword("impl")) {
        s.bump();
        bounds(s, allow_plus, false);
        return TypeKind::ImplTrait;
      }
      if (s.peek_keyword("dyn") && !path_sep_at(s, 1)) {
        s.bump();
        bounds(s, allow_plus, false);
        return TypeKind::TraitObject;
      }
      if (path_ident_at(s, 0)) return path_type(s, allow_plus);
      s.fail(found_keyword(s, "type"));
    default: break;
  }
  s.fail("expected type");
}

}  // namespace parse

// G type (recorded with its kind)
Type parse_type(ParseStream& s) {
  Type ty;
  ty.range.begin = s.pos();
  ty.kind = parse::type(s, true);
  ty.range.end = s.pos();
  return ty;
}

// G type-path: path (type style)
Range parse_type_path(ParseStream& s) {
  const std::uint32_t begin = s.pos();
  parse::path(s, parse::PathStyle::Type);
  return Range{begin, s.pos()};
}

// G generics: ( '<' ( generic-param ( ',' generic-param )* ','? )? '>' )?
Generics parse_generics(ParseStream& s) {
  Generics g;
  // Without '<' nothing is consumed and has_brackets is left unset, which tells a missing list
  // from an empty `<>`.
  if (!s.peek_punct('<')) return g;
  g.has_brackets = true;
  g.lt = s.bump();
  while (!s.peek_punct('>')) {
    g.params.push_back(parse::generic_param(s));
    if (!parse::list_continues(s)) break;
  }
  g.gt = s.expect_punct('>');
  return g;
}

// G where-clause: 'where' ( where-predicate ( ',' where-predicate )* ','? )?
// G where-predicate: lifetime ':' lifetime-bounds | for-binder? type ':' bounds
std::optional<WhereClause> parse_where_clause_opt(ParseStream& s) {
  if (!s.peek_keyword("where")) return std::nullopt;
  WhereClause w;
  w.where_token = s.bump();
  // The clause ends at a `{`, a `;` or the end of the stream, so an empty `where` and a trailing
  // comma are both accepted.
  while (!s.is_empty() && !s.peek_group(Delimiter::Brace) &&
         !s.peek_punct(';')) {
    WherePredicate p;
    p.range.begin = s.pos();
    if (s.peek_lifetime()) {
      p.is_lifetime = true;
      p.lifetime = s.bump();
      if (!parse::colon_at(s, 0)) s.fail("expected `:`");
      s.bump();
      parse::lifetime_bounds(s);
    } else {
      // The binder is read here because for_type allows just a function pointer or a path after
      // it, while a predicate such as `for<'a> &'a T: Tr` needs other types as well.
      if (s.peek_keyword("for") && parse::punct_at(s, 1, '<')) parse::binder(s);
      parse::type(s, true);
      if (!parse::colon_at(s, 0)) s.fail("expected `:`");
      s.bump();
      parse::bounds(s, true, true);
    }
    p.range.end = s.pos();
    w.predicates.push_back(p);
    if (!s.peek_punct(',')) break;
    s.bump();
  }
  return w;
}

std::string type_text(const TokenStream& tokens, const Type& ty) {
  // The range holds token indices, so `tokens` must be the stream the type was parsed from.
  return print(tokens, ty.range.begin, ty.range.end);
}

}  // namespace tlv
