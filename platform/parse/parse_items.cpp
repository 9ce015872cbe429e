#include <string>

#include "platform/parse/parse_internal.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace parse {
namespace {

constexpr std::string_view kInnerAttr =
    "an inner attribute is not permitted in this context";

// G meta: '::'? ident ( '::' ident )* ( delim-tree | '=' expr )?
void meta(ParseStream& c, Attribute& a) {
  const std::uint32_t begin = c.pos();
  if (path_sep_at(c, 0)) {
    c.bump();
    c.bump();
  }
  for (;;) {
    const Token* t = c.peek_token();
    if (t == nullptr || t->kind != TokenKind::Ident)
      c.fail("expected identifier");
    c.bump();
    if (!path_sep_at(c, 0)) break;
    c.bump();
    c.bump();
  }
  a.path = Range{begin, c.pos()};
  a.path_is_ident = c.pos() == begin + 1;
  a.path_ident = a.path_is_ident ? begin : 0;
  if (c.is_empty()) {
    a.args_kind = AttrArgs::None;
    a.args = Range{c.pos(), c.pos()};
    return;
  }
  const Token* t = c.peek_token();
  if (t->kind == TokenKind::Open && t->delimiter() != Delimiter::None) {
    a.args_kind = AttrArgs::List;
    a.args_open = c.pos();
    const Range tree = c.skip_tree();
    a.args = Range{tree.begin + 1, tree.end - 1};
    return;
  }
  if (eq_at(c, 0)) {
    c.bump();
    a.args_kind = AttrArgs::NameValue;
    a.args.begin = c.pos();
    expr(c, ExprCtx{});
    a.args.end = c.pos();
    return;
  }
  Lookahead la(c);
  la.peek_punct('=');
  la.peek_group(Delimiter::Paren);
  la.peek_group(Delimiter::Bracket);
  la.peek_group(Delimiter::Brace);
  throw la.error();
}

// G attr-body: invisible-group(attr-body) | 'unsafe' '(' meta ')' | meta
void attr_body(ParseStream& c, Attribute& a) {
  // `#[$m]` with a `meta` fragment of macro_rules! arrives as one
  // invisible group.
  const Token* t = c.peek_token();
  if (t != nullptr && t->kind == TokenKind::Open &&
      t->delimiter() == Delimiter::None && t->partner + 1 == c.end()) {
    auto depth = c.enter();
    const std::uint32_t open = c.expect_group(Delimiter::None);
    return in_group(c, open, [&a](ParseStream& g) { attr_body(g, a); });
  }
  if (c.peek_keyword("unsafe") && group_at(c, 1, Delimiter::Paren)) {
    a.is_unsafe = true;
    c.bump();
    const std::uint32_t open = c.expect_group(Delimiter::Paren);
    return in_group(c, open, [&a](ParseStream& u) { meta(u, a); });
  }
  meta(c, a);
}

// G attr: '#' '!'? '[' attr-body ']'
Attribute attribute(ParseStream& s, bool allow_inner) {
  Attribute a;
  a.range.begin = s.pos();
  const std::uint32_t hash = s.expect_punct('#');
  if (s.peek_punct('!')) {
    if (!allow_inner)
      throw ParseError(
          Diagnostic{s.tokens()[hash].span, std::string(kInnerAttr)});
    a.style = AttrStyle::Inner;
    s.bump();
  }
  const std::uint32_t open = s.expect_group(Delimiter::Bracket);
  a.range.end = s.pos();
  in_group(s, open, [&a](ParseStream& c) {
    if (c.is_empty()) c.fail("expected attribute");
    attr_body(c, a);
  });
  return a;
}

// G vis-path: '::'? path-ident ( '::' path-ident )*
void vis_path(ParseStream& c) {
  if (path_sep_at(c, 0)) {
    c.bump();
    c.bump();
  }
  for (;;) {
    if (!path_ident_at(c, 0)) c.fail("expected identifier");
    c.bump();
    if (!path_sep_at(c, 0)) return;
    c.bump();
    c.bump();
  }
}

// Consumes `pub` and its restriction, if any; false when no `pub` is next.
// G vis-tokens: 'pub' ( '(' ( 'crate' | 'self' | 'super' | 'in' vis-path ) ')'
// )?
bool vis_tokens(ParseStream& s) {
  if (!s.peek_keyword("pub")) return false;
  s.bump();
  if (!s.peek_group(Delimiter::Paren)) return true;
  ParseStream c = s.group_content(s.pos());
  bool restricted = false;
  if ((c.peek_keyword("crate") || c.peek_keyword("self") ||
       c.peek_keyword("super")) &&
      c.peek_token(1) == nullptr) {
    restricted = true;
  } else if (c.peek_keyword("in")) {
    c.bump();
    vis_path(c);
    if (!c.is_empty()) c.fail("unexpected token");
    restricted = true;
  }
  // Otherwise the parentheses are a tuple field's type: `pub (u8, u8)`.
  if (restricted) s.expect_group(Delimiter::Paren);
  return true;
}

// G named-field: outer-attr* vis ident ':' type
// G unnamed-field: outer-attr* vis type
Field field(ParseStream& c, bool named) {
  Field f;
  f.range.begin = c.pos();
  f.attrs = parse_outer_attributes(c);
  f.vis = parse_visibility(c);
  if (named) {
    f.ident = c.expect_ident();
    if (!colon_at(c, 0)) c.fail("expected `:`");
    c.bump();
  }
  f.ty = parse_type(c);
  f.range.end = c.pos();
  return f;
}

// G named-fields: '{' ( named-field ( ',' named-field )* ','? )? '}'
// G unnamed-fields: '(' ( unnamed-field ( ',' unnamed-field )* ','? )? ')'
Fields fields(ParseStream& s, bool named) {
  Fields f;
  f.kind = named ? FieldsKind::Named : FieldsKind::Unnamed;
  f.open = s.expect_group(named ? Delimiter::Brace : Delimiter::Paren);
  ParseStream c = s.group_content(f.open);
  while (!c.is_empty()) {
    f.fields.push_back(field(c, named));
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
  return f;
}

// G variant: outer-attr* vis ident ( named-fields | unnamed-fields )? ( '='
// expr )?
//  Visibility is accepted and ignored: rustc itself parses it on variants
//  and reports it with a clearer message than ours.
Variant variant(ParseStream& c) {
  Variant v;
  v.range.begin = c.pos();
  v.attrs = parse_outer_attributes(c);
  parse_visibility(c);
  v.ident = c.expect_ident();
  if (c.peek_group(Delimiter::Brace)) {
    v.fields = fields(c, true);
  } else if (c.peek_group(Delimiter::Paren)) {
    v.fields = fields(c, false);
  }
  v.discriminant = Range{c.pos(), c.pos()};
  if (eq_at(c, 0)) {
    c.bump();
    v.discriminant = parse_expr(c);
  }
  v.range.end = c.pos();
  return v;
}

// G variants: '{' ( variant ( ',' variant )* ','? )? '}'
std::vector<Variant> variants(ParseStream& s) {
  const std::uint32_t open = s.expect_group(Delimiter::Brace);
  ParseStream c = s.group_content(open);
  std::vector<Variant> out;
  while (!c.is_empty()) {
    out.push_back(variant(c));
    if (c.is_empty()) break;
    c.expect_punct(',');
  }
  return out;
}

// G struct-body: where-clause? named-fields | unnamed-fields where-clause? ';'
// G            | where-clause? ';'
void struct_body(ParseStream& s, DeriveInput& d) {
  d.generics.where_clause = parse_where_clause_opt(s);
  Lookahead la(s);
  if (la.peek_group(Delimiter::Brace)) {
    d.fields = fields(s, true);
    return;
  }
  if (!d.generics.where_clause && la.peek_group(Delimiter::Paren)) {
    d.fields = fields(s, false);
    d.generics.where_clause = parse_where_clause_opt(s);
    s.expect_punct(';');
    return;
  }
  if (la.peek_punct(';')) {
    s.bump();
    d.fields.kind = FieldsKind::Unit;
    return;
  }
  if (!d.generics.where_clause) la.peek_keyword("where");
  throw la.error();
}

// The value of an integer literal's text, saturated far above 16 bits;
// false when the text has no digits or looks like a float.
bool integer_value(std::string_view text, std::uint64_t* value) {
  unsigned base = 10;
  std::size_t i = 0;
  if (text.size() >= 2 && text[0] == '0') {
    switch (text[1]) {
      case 'x':
        base = 16;
        i = 2;
        break;
      case 'o':
        base = 8;
        i = 2;
        break;
      case 'b':
        base = 2;
        i = 2;
        break;
      default: break;
    }
  }
  std::uint64_t v = 0;
  bool any = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '_') continue;
    unsigned d;
    if (ch >= '0' && ch <= '9') {
      d = static_cast<unsigned>(ch - '0');
    } else if (ch >= 'a' && ch <= 'f') {
      d = static_cast<unsigned>(ch - 'a') + 10;
    } else if (ch >= 'A' && ch <= 'F') {
      d = static_cast<unsigned>(ch - 'A') + 10;
    } else {
      break;
    }
    if (d >= base) break;
    any = true;
    v = v * base + d;
    if (v > 0xFFFFFFFFu) v = 0xFFFFFFFFu;
  }
  if (!any) return false;
  // The suffix is ignored, but `1.5`, `1e3` or `1f32` is no integer.
  if (base == 10 && i < text.size() &&
      (text[i] == '.' || text[i] == 'e' || text[i] == 'E' || text[i] == 'f'))
    return false;
  *value = v;
  return true;
}

std::string path_text(const TokenStream& tokens, Range path) {
  std::string out;
  for (std::uint32_t i = path.begin; i < path.end && i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Punct) {
      out += t.punct;
    } else {
      if (t.is_raw()) out += "r#";
      out += tokens.text(t);
    }
  }
  return out;
}

}  // namespace

// G attrs: attr*
void skip_attributes(ParseStream& s, bool allow_inner) {
  while (s.peek_punct('#')) attribute(s, allow_inner);
}

}  // namespace parse

// G outer-attrs: attr*  (no '!')
std::vector<Attribute> parse_outer_attributes(ParseStream& s) {
  std::vector<Attribute> attrs;
  while (s.peek_punct('#')) attrs.push_back(parse::attribute(s, false));
  return attrs;
}

// G vis: invisible-group(vis-tokens?) | vis-tokens?
Range parse_visibility(ParseStream& s) {
  const std::uint32_t begin = s.pos();
  const Token* t = s.peek_token();
  if (t != nullptr && t->kind == TokenKind::Open &&
      t->delimiter() == Delimiter::None) {
    // `$vis` of macro_rules! arrives as an invisible group, empty when the
    // item is private. Any other group is a type, not ours.
    ParseStream c = s.group_content(begin);
    if (c.is_empty()) {
      s.expect_group(Delimiter::None);
      return Range{s.pos(), s.pos()};
    }
    if (!parse::vis_tokens(c) || !c.is_empty()) return Range{begin, begin};
    s.expect_group(Delimiter::None);
    return Range{begin, s.pos()};
  }
  parse::vis_tokens(s);
  return Range{begin, s.pos()};
}

// G derive-input: outer-attrs vis ( 'struct' ident generics struct-body
// G   | 'enum' ident generics where-clause? variants
// G   | 'union' ident generics where-clause? named-fields )
DeriveInput parse_derive_input(const TokenStream& tokens) {
  ParseStream s(tokens);
  DeriveInput d;
  d.tokens = &tokens;
  d.attrs = parse_outer_attributes(s);
  d.vis = parse_visibility(s);
  Lookahead la(s);
  if (la.peek_keyword("struct")) {
    d.data = DataKind::Struct;
  } else if (la.peek_keyword("enum")) {
    d.data = DataKind::Enum;
  } else if (la.peek_keyword("union")) {
    d.data = DataKind::Union;
  } else {
    throw la.error();
  }
  d.keyword = s.bump();
  d.ident = s.expect_ident();
  d.generics = parse_generics(s);
  switch (d.data) {
    case DataKind::Struct: parse::struct_body(s, d); break;
    case DataKind::Enum:
      d.generics.where_clause = parse_where_clause_opt(s);
      d.variants = parse::variants(s);
      break;
    case DataKind::Union:
      d.generics.where_clause = parse_where_clause_opt(s);
      d.fields = parse::fields(s, true);
      break;
  }
  if (!s.is_empty()) s.fail("unexpected token");
  return d;
}

// G lit-u16: integer-literal | invisible-group(integer-literal)
std::uint16_t parse_lit_u16(ParseStream& s) {
  const Token* t = s.peek_token();
  // A `literal` fragment of macro_rules! may arrive in an invisible group.
  if (t != nullptr && t->kind == TokenKind::Open &&
      t->delimiter() == Delimiter::None && t->partner == s.pos() + 2) {
    ParseStream c = s.group_content(s.pos());
    const Token* inner = c.peek_token();
    if (inner != nullptr && inner->kind == TokenKind::Literal) {
      const std::uint16_t v = parse_lit_u16(c);
      s.expect_group(Delimiter::None);
      return v;
    }
  }
  std::uint64_t value = 0;
  if (t == nullptr || t->kind != TokenKind::Literal ||
      t->literal_kind() != LiteralKind::Integer ||
      !parse::integer_value(s.tokens().text(*t), &value))
    s.fail_expected("integer literal");
  if (value > 0xFFFF)
    s.fail("number too large to fit in target type: " + s.describe_next() +
           " is more than 65535");
  s.bump();
  return static_cast<std::uint16_t>(value);
}

Range attribute_list_args(const TokenStream& tokens, const Attribute& attr) {
  if (attr.args_kind == AttrArgs::List) return attr.args;
  std::string text = attr.style == AttrStyle::Inner ? "#![" : "#[";
  text += parse::path_text(tokens, attr.path);
  text += "(...)]";
  const std::uint32_t at =
      attr.path.begin < attr.path.end ? attr.path.begin : attr.range.begin;
  const SpanId span = at < tokens.size() ? tokens[at].span : kCallSite;
  if (attr.args_kind == AttrArgs::NameValue)
    throw ParseError(Diagnostic{span, "expected parentheses: " + text});
  throw ParseError(
      Diagnostic{span, "expected attribute arguments in parentheses: " + text});
}

}  // namespace tlv
