/*
 * Reads a parsed struct and its attributes into a Container, which holds one FieldInfo per field,
 * the lifetime predicate, the error attribute and the item's own tag. from_datastruct drives this:
 * it checks the shape of the fields first, then has field_info_from read each field, and both pass
 * the attributes they do not handle themselves to apply_tag_attribute. Bad attribute arguments
 * surface as ParseError, which the helpers here catch and turn into an abort with a context
 * message. parse_tag_args instead lets the error reach its caller, and get_attribute_meta returns
 * it as a Diagnostic.
 */
#include "src/container.h"

#include <algorithm>
#include <string>

#include "platform/codegen/builder.h"
#include "platform/lex/printer.h"
#include "src/lib.h"
#include "src/messages.h"

namespace tlv {

namespace {

// Matches a path of one identifier only, so `error` matches and `x::error` does not.
bool attr_named(const TokenStream& tokens, const Attribute& a,
                std::string_view name) {
  return a.path_is_ident && tokens.text(a.path_ident) == name;
}

TokenStream copy_range(const TokenStream& tokens, Range r) {
  TokenStream out;
  out.append(tokens, r.begin, r.end);
  return out;
}

// Words syn refuses as identifiers; a tag class word must be an identifier.
bool is_keyword(std::string_view w) {
  static constexpr std::string_view kws[] = {
      "_",      "abstract", "as",      "async",   "await",   "become",
      "box",    "break",    "const",   "continue", "crate",  "do",
      "dyn",    "else",     "enum",    "extern",  "false",   "final",
      "fn",     "for",      "if",      "impl",    "in",      "let",
      "loop",   "macro",    "match",   "mod",     "move",    "mut",
      "override", "priv",   "pub",     "ref",     "return",  "Self",
      "self",   "static",   "struct",  "super",   "trait",   "true",
      "try",    "type",     "typeof",  "unsafe",  "unsized", "use",
      "virtual", "where",   "while",   "yield"};
  return std::find(std::begin(kws), std::end(kws), w) != std::end(kws);
}

// Upper-cases like Rust's str::to_uppercase for the only inputs that can
// matter here: ASCII letters, and the two non-ASCII lower-case letters whose
// upper case is ASCII (dotless i, long s).
std::string upper(std::string_view w) {
  std::string out;
  for (std::size_t i = 0; i < w.size(); ++i) {
    // Unsigned, because a signed char would make bytes from 0x80 up negative and the comparisons
    // with 0xC4 and 0xC5 would never hold.
    unsigned char c = static_cast<unsigned char>(w[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC4 && i + 1 < w.size() &&
               static_cast<unsigned char>(w[i + 1]) == 0xB1) {
      // Both UTF-8 bytes of the dotless i become one `I`, hence the extra step of the index.
      out += 'I';
      ++i;
    } else if (c == 0xC5 && i + 1 < w.size() &&
               static_cast<unsigned char>(w[i + 1]) == 0xBF) {
      out += 'S';
      ++i;
    } else {
      // Other bytes pass unchanged, so a word containing them equals none of the class names.
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

// Reads an optional class word, in any letter case, and then the number: `5` gives
// context-specific 5, `application 3` gives application 3. Tokens after the number are left for
// the caller to judge.
std::pair<Asn1TagClass, std::uint16_t> parse_tag_args(ParseStream& s) {
  Asn1TagClass cls = Asn1TagClass::ContextSpecific;
  const Token* t = s.peek_token();
  // A plain keyword is not taken as a class word and is left to parse_lit_u16; a raw identifier is
  // taken even if it spells a keyword.
  if (t && t->kind == TokenKind::Ident &&
      (t->is_raw() || !is_keyword(s.tokens().text(*t)))) {
    std::string word = upper(s.tokens().text(*t));
    if (word == "UNIVERSAL") {
      cls = Asn1TagClass::Universal;
    } else if (word == "APPLICATION") {
      cls = Asn1TagClass::Application;
    } else if (word == "PRIVATE") {
      cls = Asn1TagClass::Private;
    } else {
      s.fail(std::string(msg::kInvalidTagClass));
    }
    // The word was only peeked at until now; consuming it makes the number the next token.
    s.expect_ident();
  }
  std::uint16_t number = parse_lit_u16(s);
  return {cls, number};
}

namespace {

// Parses `#[name(EXPR)]` arguments as one expression, or aborts with
// "{context}: Error(...)".
TokenStream expr_args(const TokenStream& tokens, const Attribute& attr,
                      std::string_view context) {
  try {
    Range args = attribute_list_args(tokens, attr);
    Range expr = parse_expr_exact(tokens, args);
    return copy_range(tokens, expr);
  } catch (const ParseError& e) {
    abort_with_error(context, e.message());
  }
}

std::pair<Asn1TagClass, std::uint16_t> tag_args(const TokenStream& tokens,
                                                const Attribute& attr) {
  try {
    Range args = attribute_list_args(tokens, attr);
    ParseStream s(tokens, args);
    auto result = parse_tag_args(s);
    // parse_tag_args stops after the number, so the leftover `, 6` in `(5, 6)` is rejected here.
    if (!s.is_empty()) s.fail_unexpected();
    return result;
  } catch (const ParseError& e) {
    abort_with_error(msg::kUnwrapErr, e.message());
  }
}

}  // namespace

// Returns true if the attribute was a tag attribute and has been stored; on false, `tag` is
// untouched and the caller may ignore the attribute.
bool apply_tag_attribute(const TokenStream& tokens, const Attribute& a,
                         std::optional<Tag>& tag) {
  if (!a.path_is_ident) return false;
  std::string_view name = tokens.text(a.path_ident);
  if (name != "tag_explicit" && name != "tag_implicit") return false;
  // Explicit and implicit share the one slot, so one of each also counts as twice. The check
  // precedes the parsing, so a second attribute gets this message even if its arguments are
  // malformed.
  if (tag) abort_expansion(std::string(msg::kTagTwice));
  auto [cls, number] = tag_args(tokens, a);
  tag = Tag{name == "tag_explicit" ? Asn1TagKind::Explicit
                                   : Asn1TagKind::Implicit,
            cls, number};
  return true;
}

FieldInfo field_info_from(const TokenStream& tokens, const Field& field) {
  FieldInfo info;
  if (field.ident) {
    info.name.append(tokens, *field.ident, *field.ident + 1);
  } else {
    // Tuple fields have no identifier; `_` stands in for it.
    info.name.push_ident("_");
  }
  info.ty = copy_range(tokens, field.ty.range);
  for (const Attribute& a : field.attrs) {
    if (!a.path_is_ident) continue;
    std::string_view name = tokens.text(a.path_ident);
    if (name == "map_err") {
      info.map_err = expr_args(tokens, a, msg::kParseMapErr);
    } else if (name == "default") {
      info.default_value = expr_args(tokens, a, msg::kParseDefault);
      // A default implies optional, with or without the separate attribute.
      info.optional = true;
    } else if (name == "optional") {
      info.optional = true;
    } else {
      // The result is dropped on purpose: attributes that are not tag attributes are skipped.
      apply_tag_attribute(tokens, a, info.tag);
    }
  }
  return info;
}

std::vector<TokenStream> ber_where_predicates(const DeriveInput& input) {
  const TokenStream& tokens = *input.tokens;
  TokenStream pred;
  for (const GenericParam& p : input.generics.params) {
    if (p.kind != GenericParamKind::Lifetime) continue;
    // An empty `pred` marks the first lifetime: `<'a, 'b, T>` yields the single predicate `'ber:
    // 'a + 'b`, and an item without lifetimes yields no predicate.
    if (pred.empty()) {
      pred.push_lifetime("ber");
      pred.push_punct(':', Spacing::Alone);
    } else {
      pred.push_punct('+', Spacing::Alone);
    }
    pred.append(tokens, p.name, p.name + 1);
  }
  std::vector<TokenStream> out;
  if (!pred.empty()) out.push_back(std::move(pred));
  return out;
}

// Copies the whole attribute, not just its arguments, because get_attribute_meta parses it again
// as an outer attribute. The first match wins.
std::optional<TokenStream> error_attribute(const DeriveInput& input) {
  for (const Attribute& a : input.attrs) {
    if (attr_named(*input.tokens, a, "error"))
      return copy_range(*input.tokens, a.range);
  }
  return std::nullopt;
}

TokenStream error_type(const std::optional<TokenStream>& error) {
  if (!error) {
    TokenStream out;
    out.push_ident("tlvkit");
    out.push_op("::");
    out.push_ident("Error");
    return out;
  }
  // Either `tokens` or `error` is set in the result, so `error` can be dereferenced whenever
  // `tokens` is missing.
  AttributeMeta meta = get_attribute_meta(*error);
  if (!meta.tokens)
    abort_with_error(msg::kInvalidErrorAttr, meta.error->message);
  return std::move(*meta.tokens);
}

// An alias must be a tuple struct with exactly one field; the other container types refuse tuple
// structs.
Container from_datastruct(const DeriveInput& input, ContainerType type) {
  const TokenStream& tokens = *input.tokens;
  const Fields& fields = input.fields;
  if (type == ContainerType::Alias) {
    if (fields.kind != FieldsKind::Unnamed)
      abort_expansion(std::string(msg::kAliasNotTuple));
    if (fields.fields.size() != 1)
      abort_expansion(std::string(msg::kAliasFieldCount));
  } else if (fields.kind == FieldsKind::Unnamed) {
    abort_expansion(std::string(msg::kSequenceOnTuple));
  }

  Container c;
  c.container_type = type;
  if (type == ContainerType::Alias) {
    // front() relies on the field count checked above.
    const Type& ty = fields.fields.front().ty;
    // A prefix test on the type's text: `Any<'a>` counts, a path beginning with another segment
    // does not.
    c.is_any = ty.kind == TypeKind::Path &&
               type_text(tokens, ty).starts_with("Any");
  }
  c.fields.reserve(fields.fields.size());
  for (const Field& f : fields.fields) c.fields.push_back(field_info_from(tokens, f));
  c.where_predicates = ber_where_predicates(input);
  c.error = error_attribute(input);
  for (const Attribute& a : input.attrs) {
    if (a.style != AttrStyle::Outer || !a.path_is_ident ||
        tokens[a.path_ident].is_raw())
      continue;
    const std::string_view name = tokens.text(a.path_ident);
    if (name == "der_strict") {
      c.der_strict = true;
    } else if (name == "optional" || name == "default" || name == "map_err") {
      std::string message(msg::kFieldAttributeOnItem[0]);
      message += name;
      message += msg::kFieldAttributeOnItem[1];
      abort_expansion(std::move(message));
    } else {
      // Must run after `is_any` is computed, since a tag found here clears it below.
      apply_tag_attribute(tokens, a, c.item_tag);
    }
  }
  // An alias over `Any` under a tag of its own is an alias over the tagged
  // value.
  if (c.item_tag) c.is_any = false;
  return c;
}

AttributeMeta get_attribute_meta(const TokenStream& attr) {
  AttributeMeta meta;
  ParseStream s(attr);
  // An empty stream has no first token to point at, so the call site is used.
  SpanId span = attr.empty() ? kCallSite : attr[0].span;
  try {
    std::vector<Attribute> attrs = parse_outer_attributes(s);
    if (attrs.size() == 1 && attrs[0].args_kind == AttrArgs::List) {
      meta.tokens = copy_range(attr, attrs[0].args);
      return meta;
    }
  } catch (const ParseError&) {
  }
  // Reached after a parse error as well as when the input is not exactly one attribute with an
  // argument list, such as a bare `#[error]`.
  meta.error = Diagnostic{span, std::string(msg::kInvalidErrorAttr)};
  return meta;
}

}  // namespace tlv
