// The generators of the decoding and encoding implementations. Each one
// returns its `use` declarations and at most one impl request, which the
// impl wrapper renders into the item's constant block.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/impl_wrapper.h"
#include "src/lib.h"
#include "src/messages.h"

namespace tlv {

namespace {

// A template lexed once per process, at first use.
#define TLV_TEMPLATE(text)                                           \
  ([]() -> const ::tlv::Template& {                                  \
    static const ::tlv::Template t = ::tlv::Template::compile(text); \
    return t;                                                        \
  }())

// A template without placeholders expands to its own tokens, so these are
// interpolated from the template itself, with nothing built per field.
const TokenStream& parser_path(Asn1Type t) {
  return t == Asn1Type::Ber ? TLV_TEMPLATE("tlvkit::FromBer::from_ber").tokens
                            : TLV_TEMPLATE("tlvkit::FromDer::from_der").tokens;
}

TokenStream err_conv(const FieldInfo& f, Asn1Type t, bool custom_errors) {
  if (f.map_err) {
    if (t == Asn1Type::Ber)
      return TLV_TEMPLATE(
                 ".map_err(|err| err.map(#map_err))"
                 ".map_err(tlvkit::from_nom_error::<_, Self::Error>)")
          .expand({{"map_err", *f.map_err}});
    return TLV_TEMPLATE(".map_err(|err| err.map(#map_err))")
        .expand({{"map_err", *f.map_err}});
  }
  if (custom_errors) {
    if (t == Asn1Type::Ber)
      return TLV_TEMPLATE(".map_err(tlvkit::from_nom_error::<_, Self::Error>)")
          .expand({});
    return TLV_TEMPLATE(".map_err(tlvkit::nom::Err::convert)").expand({});
  }
  return {};
}

// `strict`: a present component equal to its DEFAULT is refused, as DER
// leaves it out (in a DER parser's closure).
TokenStream default_stmts(const FieldInfo& f, bool strict) {
  if (!f.default_value) return {};
  if (strict)
    return TLV_TEMPLATE(
               "let #field: ::core::option::Option<_> = #field; "
               "if let ::core::option::Option::Some(value) = &#field {"
               "  if <#ty as ::core::cmp::PartialEq>::eq(value, &(#default)) {"
               "    return ::core::result::Result::Err(tlvkit::nom::Err::Error("
               "tlvkit::Error::DerConstraintFailed("
               "tlvkit::DerConstraint::DefaultEncoded).into()));"
               "  }"
               "} "
               "let #field = #field.unwrap_or(#default);")
        .expand({{"field", f.name},
                 {"ty", f.ty},
                 {"default", *f.default_value}});
  return TLV_TEMPLATE(
             "let #field: ::core::option::Option<_> = #field; "
             "let #field = #field.unwrap_or(#default);")
      .expand({{"field", f.name}, {"default", *f.default_value}});
}

TokenStream tag_number_literal(std::uint16_t n) {
  TokenStream out;
  push_int(out, n);
  return out;
}

// The error type as error_type() writes it; the usual `tlvkit::Error` is
// taken from a template instead of a stream built per derive. `storage`
// holds the tokens of an #[error] attribute.
Frag err_ty(const Container& c, TokenStream& storage) {
  if (!c.error) return TLV_TEMPLATE("tlvkit::Error").tokens;
  storage = error_type(c.error);
  return storage;
}

std::vector<Frag> predicate_frags(const Container& c) {
  std::vector<Frag> preds(c.where_predicates.begin(), c.where_predicates.end());
  preds.insert(preds.end(), c.field_where.begin(), c.field_where.end());
  return preds;
}

// The header of a decoding impl: `impl<'ber> TRAIT for @Self where
// PREDICATES`, written by the impl wrapper when the expansion reaches it.
struct BerHeader {
  ImplWriter& w;
  Frag trait;
  std::span<const Frag> predicates;
  bool boxed = false;
  bool field_bounds = true;
  void operator()(TokenStream&) const {
    ImplHeader h;
    h.extra = &ber_generics();
    h.trait = trait;
    h.predicates = predicates;
    h.boxed = boxed;
    h.field_bounds = field_bounds;
    w.header(h);
  }
};

std::vector<Frag> field_names(const Container& c) {
  std::vector<Frag> names;
  names.reserve(c.fields.size());
  for (const FieldInfo& f : c.fields) names.emplace_back(f.name);
  return names;
}

// The X of a field type written `Option<X>` (also `core::option::Option<X>`
// and `std::option::Option<X>`): what the decoders take an `Option` field
// for when its element is present.
std::optional<Range> option_inner(const TokenStream& ty) {
  std::uint32_t k = 0;
  const auto n = static_cast<std::uint32_t>(ty.size());
  auto is_punct = [&](std::uint32_t at, char c) {
    return at < n && ty[at].kind == TokenKind::Punct && ty[at].punct == c;
  };
  auto is_ident = [&](std::uint32_t at, std::string_view name) {
    return at < n && ty[at].kind == TokenKind::Ident && !ty[at].is_raw() &&
           ty.text(at) == name;
  };
  auto is_colons = [&](std::uint32_t at) {
    return is_punct(at, ':') && is_punct(at + 1, ':');
  };
  if (is_colons(k)) k += 2;
  if ((is_ident(k, "core") || is_ident(k, "std")) && is_colons(k + 1) &&
      is_ident(k + 3, "option") && is_colons(k + 4))
    k += 6;
  if (!is_ident(k, "Option") || !is_punct(k + 1, '<') || !is_punct(n - 1, '>'))
    return std::nullopt;
  // The '<' after `Option` must close at the last token.
  int depth = 0;
  for (std::uint32_t at = k + 1; at < n; ++at) {
    const Token& t = ty[at];
    if (t.kind == TokenKind::Open) {
      at = t.partner;
      continue;
    }
    if (t.kind != TokenKind::Punct) continue;
    if (t.punct == '<') ++depth;
    if (t.punct == '>' && !(at > 0 && is_punct(at - 1, '-'))) {
      if (--depth == 0 && at != n - 1) return std::nullopt;
    }
  }
  if (depth != 0 || k + 2 >= n - 1) return std::nullopt;
  return Range{k + 2, n - 1};
}

// A type whose last path segment is `Any` (`Any<'a>`, `tlvkit::Any<'a>`):
// the decoders take any element for it.
bool is_any_type(const TokenStream& ty, Range r) {
  std::optional<std::uint32_t> last;
  int depth = 0;
  for (std::uint32_t at = r.begin; at < r.end; ++at) {
    const Token& t = ty[at];
    if (t.kind == TokenKind::Open) {
      if (depth == 0) return false;  // a tuple, array or slice type
      at = t.partner;
      continue;
    }
    if (t.kind == TokenKind::Punct && t.punct == '<') ++depth;
    if (t.kind == TokenKind::Punct && t.punct == '>') --depth;
    if (t.kind == TokenKind::Punct && t.punct == '&' && depth == 0)
      return false;
    if (t.kind == TokenKind::Ident && depth == 0) last = at;
  }
  return last && !ty[*last].is_raw() && ty.text(*last) == "Any";
}

// The type under the tag of a tagged field: the declared type, or the X of
// `Option<X>` for an optional field without default (its decoder yields
// `Some` of the tagged value's inner value).
Frag tagged_inner_type(const FieldInfo& f) {
  if (f.optional && !f.default_value)
    if (std::optional<Range> inner = option_inner(f.ty))
      return Frag(f.ty, *inner);
  return Frag(f.ty);
}

TokenStream tagged_type(const Tag& tag, Frag inner, Frag err) {
  const TokenStream& kind = tag_kind_path(tag.kind);
  const TokenStream& cls = tag_class_path(tag.tag_class);
  return TLV_TEMPLATE(
             "tlvkit::TaggedValue::<#ty, #err, #tag_kind, "
             "{ #tag_class }, #tag_number>")
      .expand({{"ty", inner},
               {"err", err},
               {"tag_kind", kind},
               {"tag_class", cls},
               {"tag_number", tag_number_literal(tag.number)}});
}

TokenStream tagged_value_type(const FieldInfo& f, Frag inner) {
  return tagged_type(*f.tag, inner, TLV_TEMPLATE("tlvkit::Error").tokens);
}

// The wrapped type of an alias with an item tag: the tagged value of the
// field's type, which its decoders, check and encoders go through.
TokenStream alias_tagged_type(const Container& c, Frag err) {
  return tagged_type(*c.item_tag, Frag(c.fields.front().ty), err);
}

// `tlvkit::Tag::new(CLASS, N).constructed()`: the identifier of a sequence
// or set under its item tag, constructed whether implicit or explicit.
TokenStream item_tag_value(const Container& c) {
  return TLV_TEMPLATE("tlvkit::Tag::new(#class_variant, #number).constructed()")
      .expand({{"class_variant", class_variant_path(c.item_tag->tag_class)},
               {"number", tag_number_literal(c.item_tag->number)}});
}

bool explicit_item(const Container& c) {
  return c.item_tag && c.item_tag->kind == Asn1TagKind::Explicit &&
         c.container_type != ContainerType::Alias;
}

// The universal identifier of a sequence or set.
const TokenStream& universal_tag(const Container& c) {
  return c.container_type == ContainerType::Set
             ? TLV_TEMPLATE("tlvkit::Tag::Set").tokens
             : TLV_TEMPLATE("tlvkit::Tag::Sequence").tokens;
}

// The value the encoder writes for a field that is not written as itself:
// the field under its tag, possibly absent.
TokenStream encoded_value(const FieldInfo& f) {
  if (!f.tag) return TLV_TEMPLATE("self.#field").expand({{"field", f.name}});
  TokenStream tagged = tagged_value_type(f, Frag(TLV_TEMPLATE("_").expand({})));
  if (f.optional && !f.default_value)
    return TLV_TEMPLATE("self.#field.as_ref().map(#tagged::new)")
        .expand({{"field", f.name}, {"tagged", tagged}});
  return TLV_TEMPLATE("#tagged::new(&self.#field)")
      .expand({{"field", f.name}, {"tagged", tagged}});
}

// Whether a defaulted field differs from its default. The comparison names
// the field's type, so a type without PartialEq is reported at the field.
TokenStream differs_from_default(const FieldInfo& f) {
  return TLV_TEMPLATE(
             "<#ty as ::core::cmp::PartialEq>::ne(&self.#field, &(#default))")
      .expand({{"ty", f.ty}, {"field", f.name}, {"default", *f.default_value}});
}

void field_pass_stmt(TokenStream& out, const FieldInfo& f) {
  auto add = [&](TokenStream& to) {
    TLV_TEMPLATE("total_len += pass.field(&#value)?;")
        .expand_into(to, {{"value", encoded_value(f)}});
  };
  if (!f.default_value) {
    add(out);
    return;
  }
  TLV_TEMPLATE("if #differs { #add }")
      .expand_into(
          out, {{"differs", differs_from_default(f)}, {"add", emit_with(add)}});
}

// The type with its lifetimes (but 'static) left to inference: a check
// decodes a component from an element of its own, whose lifetime is not the
// item's.
TokenStream erase_lifetimes(const TokenStream& ty) {
  TokenStream out = ty;
  // The text `_` in the pool, from a token pushed and taken back.
  out.push_lifetime("_");
  const std::uint32_t underscore = out.tokens.back().text;
  out.tokens.pop_back();
  for (Token& t : out.tokens) {
    if (t.kind != TokenKind::Lifetime || out.text(t) == "static") continue;
    t.text = underscore;
    t.len = 1;
  }
  return out;
}

// In strict mode, the element at `rem` of a defaulted field taken as present
// must not encode its DEFAULT.
TokenStream strict_default_check(const FieldInfo& f) {
  TokenStream ty = erase_lifetimes(f.ty);
  if (!f.tag)
    return TLV_TEMPLATE(
               "if tlvkit::derive_support::is_default::<#ty, _>(rem, "
               "&(#default)) {"
               "  return ::core::result::Result::Err("
               "tlvkit::Error::DerConstraintFailed("
               "tlvkit::DerConstraint::DefaultEncoded));"
               "}")
        .expand({{"ty", ty}, {"default", *f.default_value}});
  TokenStream tagged = tagged_value_type(f, Frag(ty));
  return TLV_TEMPLATE(
             "if tlvkit::derive_support::is_default::<#tagged, _>(rem, "
             "&#tagged::new(#default)) {"
             "  return ::core::result::Result::Err("
             "tlvkit::Error::DerConstraintFailed("
             "tlvkit::DerConstraint::DefaultEncoded));"
             "}")
      .expand({{"tagged", tagged}, {"default", *f.default_value}});
}

// One field's step in the list a check hands to
// `tlvkit::derive_support::check_sequence`, followed by a comma. Presence
// follows the decoders as in field_check_stmts.
void field_check_step(TokenStream& out, const FieldInfo& f) {
  if (f.tag) {
    TokenStream tagged = tagged_value_type(f, tagged_inner_type(f));
    if (!f.optional) {
      TLV_TEMPLATE("tlvkit::derive_support::check_field::<#ty>,")
          .expand_into(out, {{"ty", tagged}});
      return;
    }
    TLV_TEMPLATE(
        "tlvkit::derive_support::check_tagged_field::<#ty, { #tag_class }, "
        "#tag_number>,")
        .expand_into(out,
                     {{"ty", tagged},
                      {"tag_class", tag_class_path(f.tag->tag_class)},
                      {"tag_number", tag_number_literal(f.tag->number)}});
    return;
  }
  Frag present_ty;
  if (f.default_value) {
    present_ty = Frag(f.ty);
  } else if (std::optional<Range> inner = option_inner(f.ty)) {
    present_ty = Frag(f.ty, *inner);
  } else {
    TLV_TEMPLATE("tlvkit::derive_support::check_field::<#ty>,")
        .expand_into(out, {{"ty", f.ty}});
    return;
  }
  TokenStream ty;
  ty.append(*present_ty.ts, present_ty.begin, present_ty.end);
  if (is_any_type(*present_ty.ts, Range{present_ty.begin, present_ty.end})) {
    TLV_TEMPLATE("tlvkit::derive_support::check_any_field::<#ty>,")
        .expand_into(out, {{"ty", ty}});
    return;
  }
  TLV_TEMPLATE("tlvkit::derive_support::check_choice_field::<#ty>,")
      .expand_into(out, {{"ty", ty}});
}

// The DER check of one field's element, if present. Presence follows the
// decoders: a tagged optional field by its tag, an untagged `Option<X>` or
// defaulted field by its type's tag (any element for `Any`); every other
// field takes the next element, which must be there.
void field_check_stmts(TokenStream& out, const FieldInfo& f, bool strict) {
  TokenStream check_ty;
  TokenStream presence;
  if (f.tag) {
    check_ty = tagged_value_type(f, tagged_inner_type(f));
    if (f.optional) {
      const TokenStream& cls_variant = class_variant_path(f.tag->tag_class);
      presence = TLV_TEMPLATE(
                     "header.tag().0 == #tag_number && header.class() == "
                     "#class_variant")
                     .expand({{"tag_number", tag_number_literal(f.tag->number)},
                              {"class_variant", cls_variant}});
    }
  } else {
    Frag present_ty;
    bool optional = false;
    if (f.default_value) {
      present_ty = Frag(f.ty);
      optional = true;
    } else if (std::optional<Range> inner = option_inner(f.ty)) {
      present_ty = Frag(f.ty, *inner);
      optional = true;
    }
    if (!optional) {
      TLV_TEMPLATE(
          "let rem = tlvkit::derive_support::check_field::<#ty>(rem)?;")
          .expand_into(out, {{"ty", f.ty}});
      return;
    }
    check_ty = TokenStream();
    check_ty.append(*present_ty.ts, present_ty.begin, present_ty.end);
    if (is_any_type(*present_ty.ts, Range{present_ty.begin, present_ty.end})) {
      TLV_TEMPLATE(
          "let rem: &[u8] = if rem.is_empty() { rem } else {"
          "  let (rem, any) = tlvkit::Any::from_der(rem)?; "
          "  <#ty as tlvkit::CheckDerConstraints>::check_constraints(&any)?; "
          "  rem"
          "};")
          .expand_into(out, {{"ty", check_ty}});
      return;
    }
    // Asked through Choice, so an optional CHOICE is present when one of
    // its alternatives takes the element, as its decoders decide.
    if (!(strict && f.default_value)) {
      TLV_TEMPLATE(
          "let rem = tlvkit::derive_support::check_choice_field::<#ty>(rem)?;")
          .expand_into(out, {{"ty", check_ty}});
      return;
    }
    presence = TLV_TEMPLATE("<#ty as tlvkit::Choice>::can_decode(&header)")
                   .expand({{"ty", check_ty}});
  }
  if (presence.empty()) {
    TLV_TEMPLATE(
        "let rem = tlvkit::derive_support::check_field::<#ty>(rem)?;")
        .expand_into(out, {{"ty", check_ty}});
    return;
  }
  if (!(strict && f.default_value)) {
    TLV_TEMPLATE(
        "let rem = tlvkit::derive_support::check_tagged_field::<#ty, "
        "{ #tag_class }, #tag_number>(rem)?;")
        .expand_into(out,
                     {{"ty", check_ty},
                      {"tag_class", tag_class_path(f.tag->tag_class)},
                      {"tag_number", tag_number_literal(f.tag->number)}});
    return;
  }
  TokenStream strict_stmt;
  if (strict && f.default_value) strict_stmt = strict_default_check(f);
  TLV_TEMPLATE(
      "let rem: &[u8] = if rem.is_empty() { rem } else {"
      "  let (_, header): (_, tlvkit::Header) = "
      "tlvkit::FromDer::from_der(rem)?; "
      "  if #presence {"
      "    #strict "
      "    let (rem, any) = tlvkit::Any::from_der(rem)?; "
      "    <#ty as tlvkit::CheckDerConstraints>::check_constraints(&any)?; "
      "    rem"
      "  } else { rem }"
      "};")
      .expand_into(out, {{"presence", presence},
                         {"ty", check_ty},
                         {"strict", strict_stmt}});
}

}  // namespace

const TokenStream& tag_kind_path(Asn1TagKind k) {
  return k == Asn1TagKind::Explicit ? TLV_TEMPLATE("tlvkit::Explicit").tokens
                                    : TLV_TEMPLATE("tlvkit::Implicit").tokens;
}

const TokenStream& tag_class_path(Asn1TagClass c) {
  switch (c) {
    case Asn1TagClass::Universal:
      return TLV_TEMPLATE("tlvkit::Class::UNIVERSAL").tokens;
    case Asn1TagClass::Application:
      return TLV_TEMPLATE("tlvkit::Class::APPLICATION").tokens;
    case Asn1TagClass::ContextSpecific:
      return TLV_TEMPLATE("tlvkit::Class::CONTEXT_SPECIFIC").tokens;
    case Asn1TagClass::Private: break;
  }
  return TLV_TEMPLATE("tlvkit::Class::PRIVATE").tokens;
}

const TokenStream& class_variant_path(Asn1TagClass c) {
  switch (c) {
    case Asn1TagClass::Universal:
      return TLV_TEMPLATE("tlvkit::Class::Universal").tokens;
    case Asn1TagClass::Application:
      return TLV_TEMPLATE("tlvkit::Class::Application").tokens;
    case Asn1TagClass::ContextSpecific:
      return TLV_TEMPLATE("tlvkit::Class::ContextSpecific").tokens;
    case Asn1TagClass::Private: break;
  }
  return TLV_TEMPLATE("tlvkit::Class::Private").tokens;
}

const ExtraGenerics& ber_generics() {
  static const ExtraGenerics g = parse_extra_generics("<'ber>");
  return g;
}

namespace {

// Whether `name` is one of the locals generated code introduces: `i`,
// `rem`, `any`, `bytes`, `header`, `t`, `res`, `e`, `err`, `writer`,
// `total_len`, `num_bytes`, `n`, `empty`, `value`. By length first, so
// most identifiers cost one comparison.
bool is_generated_local(const char* p, std::uint32_t len) {
  auto is = [&](std::string_view w) {
    return std::char_traits<char>::compare(p, w.data(), w.size()) == 0;
  };
  switch (len) {
    case 1: return *p == 'i' || *p == 't' || *p == 'e' || *p == 'n';
    case 3: return is("rem") || is("any") || is("res") || is("err");
    case 4: return is("pass");
    case 5: return is("bytes") || is("empty") || is("value");
    case 6: return is("header") || is("writer");
    case 9: return is("total_len") || is("num_bytes");
    default: return false;
  }
}

// The first letters of those names by length, as bits: most identifiers
// (`let`, `tlvkit`, `Self`) are ruled out by one load and one shift.
constexpr std::array<std::uint32_t, 10> kLocalStarts = [] {
  constexpr std::string_view names[] = {
      "i",   "rem",    "any",       "bytes",     "header", "t",     "res",  "e",
      "err", "writer", "total_len", "num_bytes", "n",      "empty", "value",
      "pass"};
  std::array<std::uint32_t, 10> m{};
  for (std::string_view w : names) m[w.size()] |= 1u << (w[0] - 'a');
  return m;
}();

// The rest of the generated-locals test at token k of `b` (n tokens),
// for an identifier that passed the filter of local_pass.
void mark_if_local(Token* b, std::size_t n, const char* pool, std::size_t k) {
  Token& t = b[k];
  if (!is_generated_local(pool + t.text, t.len)) return;
  auto is_punct = [&](std::size_t at, char c) {
    return at < n && b[at].kind == TokenKind::Punct && b[at].punct == c;
  };
  // `.data`, `std::io::empty`, `header::X`: fields, methods and path
  // segments are no variables.
  if (k > 0 && (is_punct(k - 1, '.') || is_punct(k - 1, ':'))) return;
  if (is_punct(k + 1, ':') && is_punct(k + 2, ':')) return;
  t.span = kMixedSite;
}

// Marks generated locals and does what settle_spacing does, in one pass. The
// filter that rules out most identifiers (`let`, `tlvkit`, `Self`, input names)
// by one load and one shift is written in the loop: the engine is also built at
// -Og, which would call a helper for every identifier. A text of length 0 still
// has its first byte in the pool (or the string's terminator), and
// kLocalStarts[0] rules it out.
void local_pass(TokenStream& ts) {
  Token* b = ts.tokens.data();
  const std::size_t n = ts.tokens.size();
  const char* pool = ts.pool.data();
  for (std::size_t k = 0; k < n; ++k) {
    Token& t = b[k];
    if (t.kind == TokenKind::Ident) {
      if (t.span != kCallSite || t.sub != 0 || t.len >= kLocalStarts.size())
        continue;
      const auto first = static_cast<unsigned char>(pool[t.text] - 'a');
      if (first < 26 && ((kLocalStarts[t.len] >> first) & 1) != 0)
        mark_if_local(b, n, pool, k);
    } else if (t.kind == TokenKind::Punct &&
               t.sub == static_cast<std::uint8_t>(Spacing::Joint) &&
               (k + 1 == n || b[k + 1].kind != TokenKind::Punct)) {
      t.sub = static_cast<std::uint8_t>(Spacing::Alone);
    }
  }
}

}  // namespace

void settle_and_mark_locals(TokenStream& ts) {
  local_pass(ts);
}

// With error paths: the field's name joins the path of an error that
// leaves its parser.
void field_path_conv(TokenStream& conv, const TokenStream& name) {
  TokenStream literal;
  const Token& t = name[0];
  push_str(literal, name.text(t), t.span);
  TLV_TEMPLATE(".map_err(tlvkit::derive_support::in_field(#name))")
      .expand_into(conv, {{"name", literal}});
}

namespace {

// The type a field's decoder yields: an `Option` of the declared type for a
// DEFAULT, which the default statements unwrap.
TokenStream decoded_type(const FieldInfo& f) {
  TokenStream ty = erase_lifetimes(f.ty);
  if (!f.default_value) return ty;
  return TLV_TEMPLATE("::core::option::Option<#ty>").expand({{"ty", ty}});
}

// The type under the tag of an OPTIONAL or DEFAULT tagged field, or `_` for
// an optional field whose type is not written `Option<X>` (an alias of it).
TokenStream tagged_optional_inner(const FieldInfo& f) {
  if (f.default_value) return erase_lifetimes(f.ty);
  if (std::optional<Range> inner = option_inner(f.ty)) {
    TokenStream x;
    x.append(f.ty, inner->begin, inner->end);
    return erase_lifetimes(x);
  }
  return TLV_TEMPLATE("_").expand({});
}

// A field's decoding with every type written out, as statements: the
// form of a strict DER decoder, which checks each DEFAULT in between.
// Nothing is left to inference, so checking the body costs the compiler a
// lookup per call rather than a pending obligation carried to the struct
// literal.
void typed_field_parser_into(TokenStream& out, const FieldInfo& f) {
  TokenStream defaults = default_stmts(f, true);
  if (!f.tag) {
    TLV_TEMPLATE(
        "let (i, #field) = tlvkit::derive_support::der_field::<#ty>(i)?; "
        "#default_stmts")
        .expand_into(out, {{"field", f.name},
                           {"ty", decoded_type(f)},
                           {"default_stmts", defaults}});
    return;
  }
  if (!f.optional) {
    TokenStream tagged = tagged_value_type(f, Frag(decoded_type(f)));
    TLV_TEMPLATE(
        "let (i, #field) = {"
        "  let (i, t) = tlvkit::derive_support::der_field::<#tagged>(i)?; "
        "  (i, t.into_inner())"
        "}; "
        "#default_stmts")
        .expand_into(out, {{"field", f.name},
                           {"tagged", tagged},
                           {"default_stmts", defaults}});
    return;
  }
  TLV_TEMPLATE(
      "let (i, #field) = tlvkit::derive_support::der_tagged_field::<#ty, "
      "#tag_kind, { #tag_class }, #tag_number>(i)?; "
      "#default_stmts")
      .expand_into(out, {{"field", f.name},
                         {"ty", tagged_optional_inner(f)},
                         {"tag_kind", tag_kind_path(f.tag->kind)},
                         {"tag_class", tag_class_path(f.tag->tag_class)},
                         {"tag_number", tag_number_literal(f.tag->number)},
                         {"default_stmts", defaults}});
}

// The value of a component's call, or a return with its error: written as a
// match rather than `?`, which would leave the checker a `Try` and a
// `From` to resolve per field. The helpers fail with the decoder's own
// error type.
TokenStream taken(const TokenStream& call) {
  return TLV_TEMPLATE(
             "match #call {"
             "  ::core::result::Result::Ok(value) => value,"
             "  ::core::result::Result::Err(e) => "
             "return ::core::result::Result::Err(e),"
             "}")
      .expand({{"call", call}});
}

// A field of the struct literal a typed decoder ends with: `name: EXPR,`,
// the component taken off `i` in the literal's order, which is the
// fields' order.
void typed_field_init_into(TokenStream& out, const FieldInfo& f,
                           Asn1Type asn1_type) {
  const bool der = asn1_type == Asn1Type::Der;
  TokenStream value;
  if (!f.tag || !f.optional) {
    const TokenStream& next =
        der ? TLV_TEMPLATE("tlvkit::derive_support::der_next").tokens
            : TLV_TEMPLATE("tlvkit::derive_support::ber_next").tokens;
    if (!f.tag) {
      value = TLV_TEMPLATE("#next::<#ty>(&mut i)")
                  .expand({{"next", next}, {"ty", decoded_type(f)}});
    } else {
      TokenStream tagged = tagged_value_type(f, Frag(decoded_type(f)));
      TokenStream call = TLV_TEMPLATE("#next::<#tagged>(&mut i)")
                             .expand({{"next", next}, {"tagged", tagged}});
      value = TLV_TEMPLATE("tlvkit::TaggedValue::into_inner(#taken)")
                  .expand({{"taken", taken(call)}});
    }
  } else {
    const TokenStream& next =
        der ? TLV_TEMPLATE("tlvkit::derive_support::der_next_tagged").tokens
            : TLV_TEMPLATE("tlvkit::derive_support::ber_next_tagged").tokens;
    value = TLV_TEMPLATE(
                "#next::<#ty, #tag_kind, { #tag_class }, #tag_number>(&mut i)")
                .expand({{"next", next},
                         {"ty", tagged_optional_inner(f)},
                         {"tag_kind", tag_kind_path(f.tag->kind)},
                         {"tag_class", tag_class_path(f.tag->tag_class)},
                         {"tag_number", tag_number_literal(f.tag->number)}});
  }
  if (!f.tag || f.optional) value = taken(value);
  if (f.default_value) {
    TLV_TEMPLATE(
        "#field: ::core::option::Option::unwrap_or(#value, #default),")
        .expand_into(out, {{"field", f.name},
                           {"value", value},
                           {"default", *f.default_value}});
    return;
  }
  TLV_TEMPLATE("#field: #value,")
      .expand_into(out, {{"field", f.name}, {"value", value}});
}

}  // namespace

void typed_struct_literal_into(TokenStream& out,
                               const std::vector<FieldInfo>& fields,
                               Asn1Type asn1_type) {
  auto inits = [&](TokenStream& to) {
    for (const FieldInfo& f : fields) typed_field_init_into(to, f, asn1_type);
  };
  // `mut` only where a field takes from `i`: no unused_mut in user crates.
  if (fields.empty()) {
    TLV_TEMPLATE("let i = any.data; let value = Self {}; let _ = i;")
        .expand_into(out, {});
    return;
  }
  TLV_TEMPLATE("let mut i = any.data; let value = Self { #inits }; let _ = i;")
      .expand_into(out, {{"inits", emit_with(inits)}});
}

bool typed_field_calls(const Container& c) {
  if (c.error || options().error_paths) return false;
  for (const FieldInfo& f : c.fields)
    if (f.map_err) return false;
  return true;
}

void get_field_parser_into(TokenStream& out, const FieldInfo& f,
                           Asn1Type asn1_type, bool custom_errors,
                           bool der_strict, bool typed) {
  if (typed && asn1_type == Asn1Type::Der && der_strict) {
    typed_field_parser_into(out, f);
    return;
  }
  const TokenStream& parser = parser_path(asn1_type);
  TokenStream conv = err_conv(f, asn1_type, custom_errors);
  // A tuple field has no name to give.
  if (options().error_paths && f.name.text(0) != "_")
    field_path_conv(conv, f.name);
  TokenStream defaults =
      default_stmts(f, der_strict && asn1_type == Asn1Type::Der);
  if (!f.tag) {
    TLV_TEMPLATE("let (i, #field) = #parser(i)#err_conv?; #default_stmts")
        .expand_into(out, {{"field", f.name},
                           {"parser", parser},
                           {"err_conv", conv},
                           {"default_stmts", defaults}});
    return;
  }
  const TokenStream& kind = tag_kind_path(f.tag->kind);
  const TokenStream& cls = tag_class_path(f.tag->tag_class);
  const TokenStream& cls_variant = class_variant_path(f.tag->tag_class);
  TokenStream number = tag_number_literal(f.tag->number);
  if (!f.optional) {
    TLV_TEMPLATE(
        "let (i, #field) = {"
        "  let (i, t): (_, tlvkit::TaggedValue::<_, _, #tag_kind, "
        "{ #tag_class }, #tag_number>) = #parser(i)#err_conv?; "
        "  (i, t.into_inner())"
        "}; "
        "#default_stmts")
        .expand_into(out, {{"field", f.name},
                           {"tag_kind", kind},
                           {"tag_class", cls},
                           {"tag_number", number},
                           {"parser", parser},
                           {"err_conv", conv},
                           {"default_stmts", defaults}});
    return;
  }
  // The class is compared as well as the number: a universal BOOLEAN (1)
  // must not be taken for an absent [1] field.
  TLV_TEMPLATE(
      "let (i, #field) = {"
      "  if i.is_empty() { (i, ::core::option::Option::None) } else {"
      "    let (_, header): (_, tlvkit::Header) = #parser(i)#err_conv?; "
      "    if header.tag().0 == #tag_number && header.class() == "
      "#class_variant {"
      "      let (i, t): (_, tlvkit::TaggedValue::<_, _, #tag_kind, "
      "{ #tag_class }, #tag_number>) = #parser(i)#err_conv?; "
      "      (i, ::core::option::Option::Some(t.into_inner()))"
      "    } else { (i, ::core::option::Option::None) }"
      "  }"
      "}; "
      "#default_stmts")
      .expand_into(out, {{"field", f.name},
                         {"tag_kind", kind},
                         {"tag_class", cls},
                         {"class_variant", cls_variant},
                         {"tag_number", number},
                         {"parser", parser},
                         {"err_conv", conv},
                         {"default_stmts", defaults}});
}

void derive_ber_sequence_content_into(TokenStream& out,
                                      const std::vector<FieldInfo>& fields,
                                      Asn1Type asn1_type, bool custom_errors) {
  for (const FieldInfo& f : fields)
    get_field_parser_into(out, f, asn1_type, custom_errors);
}

void Container::gen_tagged(ImplWriter& w) const {
  if (container_type == ContainerType::Alias && is_any) return;
  TokenStream alias_tag;
  Frag tag;
  if (container_type == ContainerType::Alias && item_tag) {
    alias_tag = TLV_TEMPLATE("<#ty as tlvkit::Tagged>::TAG")
                    .expand({{"ty", alias_tagged_type(
                                        *this, TLV_TEMPLATE("tlvkit::Error").tokens)}});
    tag = alias_tag;
  } else if (item_tag) {
    alias_tag = item_tag_value(*this);
    tag = alias_tag;
  } else if (container_type == ContainerType::Alias) {
    alias_tag = TLV_TEMPLATE("<#ty as tlvkit::Tagged>::TAG")
                    .expand({{"ty", fields.front().ty}});
    tag = alias_tag;
  } else if (container_type == ContainerType::Set) {
    tag = TLV_TEMPLATE("tlvkit::Tag::Set").tokens;
  } else {
    tag = TLV_TEMPLATE("tlvkit::Tag::Sequence").tokens;
  }
  // Only an alias takes its tag from its field; a sequence's or set's is its
  // own, whatever its fields are (an explicit `T` need not be Tagged).
  const BerHeader header{w, TLV_TEMPLATE("tlvkit::Tagged").tokens, {}, false,
                         container_type == ContainerType::Alias};
  TLV_TEMPLATE(
      "#header {"
      "  const TAG: tlvkit::Tag = #tag; "
      "}")
      .expand_into(w.out(), {{"header", emit_with(header)}, {"tag", tag}});
}

void Container::gen_tryfrom(ImplWriter& w) const {
  const bool custom_errors = error.has_value();
  const bool typed = typed_field_calls(*this);
  auto field_stmts = [&](TokenStream& to) {
    derive_ber_sequence_content_into(to, fields, Asn1Type::Ber, custom_errors);
  };
  TokenStream error_storage;
  const Frag error_type = err_ty(*this, error_storage);
  std::vector<Frag> names;
  if (container_type != ContainerType::Alias) names = field_names(*this);
  auto body = [&](TokenStream& to) {
    if (container_type == ContainerType::Alias) {
      if (is_any) {
        TLV_TEMPLATE("::core::result::Result::Ok(Self(any))").expand_into(to, {});
      } else if (item_tag) {
        TLV_TEMPLATE(
            "let _guard = tlvkit::nesting::enter()?; "
            "let res: #tagged = ::core::convert::TryFrom::try_from(any)?; "
            "::core::result::Result::Ok(Self(res.into_inner()))")
            .expand_into(to, {{"tagged", alias_tagged_type(*this, error_type)}});
      } else {
        TLV_TEMPLATE(
            "let _guard = tlvkit::nesting::enter()?; "
            "let res = ::core::convert::TryFrom::try_from(any)?; "
            "::core::result::Result::Ok(Self(res))")
            .expand_into(to, {});
      }
      return;
    }
    // Under an explicit item tag the fields are in the one element inside.
    auto unwrap = [&](TokenStream& to) {
      if (!explicit_item(*this)) return;
      TLV_TEMPLATE(
          "let (i, any) = tlvkit::Any::from_ber(any.data)"
          ".map_err(tlvkit::from_nom_error::<_, #err_ty>)?; "
          "if !i.is_empty() {"
          "  return ::core::result::Result::Err("
          "tlvkit::Error::TrailingData.into());"
          "} "
          "any.tag().assert_eq(#universal)?;")
          .expand_into(to, {{"err_ty", error_type},
                            {"universal", universal_tag(*this)}});
    };
    if (typed) {
      auto literal = [&](TokenStream& to) {
        typed_struct_literal_into(to, fields, Asn1Type::Ber);
      };
      TLV_TEMPLATE(
          "let _guard = tlvkit::nesting::enter()?; "
          "any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?; "
          "#unwrap "
          "#literal "
          "::core::result::Result::Ok(value)")
          .expand_into(to, {{"unwrap", emit_with(unwrap)},
                            {"literal", emit_with(literal)}});
      return;
    }
    TLV_TEMPLATE(
        "let _guard = tlvkit::nesting::enter()?; "
        "any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?; "
        "#unwrap "
        "let i = any.data; "
        "#field_stmts "
        "let _ = i; "
        "::core::result::Result::Ok(Self { #(#fields),* })")
        .expand_into(to, {{"unwrap", emit_with(unwrap)},
                          {"field_stmts", emit_with(field_stmts)},
                          {"fields", names}});
  };
  const std::vector<Frag> preds = predicate_frags(*this);
  const BerHeader header{
      w, TLV_TEMPLATE("::core::convert::TryFrom<tlvkit::Any<'ber>>").tokens,
      preds};
  TLV_TEMPLATE(
      "#header {"
      "  type Error = #err_ty; "
      "  #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, #err_ty> {"
      "    #body"
      "  }"
      "}")
      .expand_into(w.out(), {{"header", emit_with(header)},
                             {"err_ty", error_type},
                             {"body", emit_with(body)}});
}

void Container::gen_tryfrom_boxed(ImplWriter& w) const {
  TokenStream error_storage;
  const Frag error_type = err_ty(*this, error_storage);
  const std::vector<Frag> preds = predicate_frags(*this);
  const BerHeader header{
      w, TLV_TEMPLATE("::core::convert::TryFrom<tlvkit::Any<'ber>>").tokens,
      preds, true};
  TLV_TEMPLATE(
      "#header {"
      "  type Error = #err_ty; "
      "  #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, #err_ty> {"
      "    tlvkit::derive_support::try_from_boxed(any)"
      "  }"
      "}")
      .expand_into(w.out(),
                   {{"header", emit_with(header)}, {"err_ty", error_type}});
}

void Container::gen_fromder(ImplWriter& w) const {
  std::vector<Frag> names = field_names(*this);
  const bool custom_errors = error.has_value();
  const bool typed = typed_field_calls(*this);
  auto field_stmts = [&](TokenStream& to) {
    for (const FieldInfo& f : fields)
      get_field_parser_into(to, f, Asn1Type::Der, custom_errors, der_strict,
                            typed);
  };
  TokenStream error_storage;
  const Frag error_type = err_ty(*this, error_storage);
  // Content after the last field: refused in strict mode, where DER's
  // single encoding leaves no room for an extension.
  auto end_stmt = [&](TokenStream& to) {
    if (!der_strict) {
      TLV_TEMPLATE("let _ = i;").expand_into(to, {});
      return;
    }
    TLV_TEMPLATE(
        "if !i.is_empty() {"
        "  return ::core::result::Result::Err(tlvkit::nom::Err::Error("
        "tlvkit::Error::TrailingData.into()));"
        "}")
        .expand_into(to, {});
  };
  auto strict_check = [&](TokenStream& to) {
    if (!der_strict) return;
    TLV_TEMPLATE(
        "<Self as tlvkit::CheckDerConstraints>::check_constraints(&any)"
        ".map_err(|e| tlvkit::nom::Err::Error(e.into()))?;")
        .expand_into(to, {});
  };
  auto unwrap = [&](TokenStream& to) {
    if (!explicit_item(*this)) return;
    TLV_TEMPLATE(
        "let (i, any) = tlvkit::Any::from_der(any.data)"
        ".map_err(tlvkit::nom::Err::convert)?; "
        "if !i.is_empty() {"
        "  return ::core::result::Result::Err(tlvkit::nom::Err::Error("
        "tlvkit::Error::TrailingData.into()));"
        "} "
        "any.header.assert_tag(#universal)"
        ".map_err(|e| tlvkit::nom::Err::Error(e.into()))?;")
        .expand_into(to, {{"universal", universal_tag(*this)}});
  };
  TokenStream alias_ty;
  if (container_type == ContainerType::Alias && item_tag)
    alias_ty = alias_tagged_type(*this, error_type);
  auto body = [&](TokenStream& to) {
    if (container_type != ContainerType::Alias && typed && !der_strict) {
      auto literal = [&](TokenStream& to) {
        typed_struct_literal_into(to, fields, Asn1Type::Der);
      };
      // The field helpers report missing octets as the closure below does.
      TLV_TEMPLATE(
          "let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error>()?; "
          "let (rem, any) = tlvkit::derive_support::der_element("
          "bytes, <Self as tlvkit::Tagged>::TAG)?; "
          "#unwrap "
          "#literal "
          "::core::result::Result::Ok((rem, value))")
          .expand_into(to, {{"unwrap", emit_with(unwrap)},
                            {"literal", emit_with(literal)}});
    } else if (container_type != ContainerType::Alias && typed) {
      TLV_TEMPLATE(
          "let _guard = tlvkit::nesting::enter_parser::<tlvkit::Error>()?; "
          "let (rem, any) = tlvkit::derive_support::der_element("
          "bytes, <Self as tlvkit::Tagged>::TAG)?; "
          "#unwrap "
          "let i = any.data; "
          "#field_stmts "
          "#end_stmt "
          "::core::result::Result::Ok((rem, Self { #(#fields),* }))")
          .expand_into(to, {{"unwrap", emit_with(unwrap)},
                            {"field_stmts", emit_with(field_stmts)},
                            {"end_stmt", emit_with(end_stmt)},
                            {"fields", names}});
    } else if (container_type != ContainerType::Alias) {
      TLV_TEMPLATE(
          "let _guard = tlvkit::nesting::enter_parser::<#err_ty>()?; "
          "let (rem, any) = tlvkit::Any::from_der(bytes)"
          ".map_err(tlvkit::nom::Err::convert)?; "
          "any.header.assert_tag(<Self as tlvkit::Tagged>::TAG)"
          ".map_err(|e| tlvkit::nom::Err::Error(e.into()))?; "
          "#unwrap "
          "let res = (|| -> ::core::result::Result<Self, "
          "tlvkit::nom::Err<#err_ty>> {"
          "  let i = any.data; "
          "  #field_stmts "
          "  #end_stmt "
          "  ::core::result::Result::Ok(Self { #(#fields),* })"
          "})(); "
          "match res {"
          "  ::core::result::Result::Ok(value) => "
          "::core::result::Result::Ok((rem, value)),"
          // The element is complete: what is missing inside it will
          // never come.
          "  ::core::result::Result::Err(tlvkit::nom::Err::Incomplete(n)) => "
          "::core::result::Result::Err(tlvkit::nom::Err::Error("
          "tlvkit::derive_support::short_content(n).into())),"
          "  ::core::result::Result::Err(e) => "
          "::core::result::Result::Err(e),"
          "}")
          .expand_into(to, {{"unwrap", emit_with(unwrap)},
                            {"field_stmts", emit_with(field_stmts)},
                            {"end_stmt", emit_with(end_stmt)},
                            {"fields", names},
                            {"err_ty", error_type}});
    } else if (is_any) {
      TLV_TEMPLATE(
          "let (rem, any) = tlvkit::Any::from_der(bytes)"
          ".map_err(tlvkit::nom::Err::convert)?; "
          "::core::result::Result::Ok((rem, Self(any)))")
          .expand_into(to, {});
    } else if (item_tag) {
      TLV_TEMPLATE(
          "let _guard = tlvkit::nesting::enter_parser::<#err_ty>()?; "
          "let (rem, any) = tlvkit::Any::from_der(bytes)"
          ".map_err(tlvkit::nom::Err::convert)?; "
          "any.header.assert_tag(<Self as tlvkit::Tagged>::TAG)"
          ".map_err(|e| tlvkit::nom::Err::Error(e.into()))?; "
          "#strict_check "
          "let res: #tagged = ::core::convert::TryFrom::try_from(any)?; "
          "::core::result::Result::Ok((rem, Self(res.into_inner())))")
          .expand_into(to, {{"err_ty", error_type},
                            {"tagged", alias_ty},
                            {"strict_check", emit_with(strict_check)}});
    } else {
      TLV_TEMPLATE(
          "let _guard = tlvkit::nesting::enter_parser::<#err_ty>()?; "
          "let (rem, any) = tlvkit::Any::from_der(bytes)"
          ".map_err(tlvkit::nom::Err::convert)?; "
          "any.header.assert_tag(<Self as tlvkit::Tagged>::TAG)"
          ".map_err(|e| tlvkit::nom::Err::Error(e.into()))?; "
          "#strict_check "
          "let res = ::core::convert::TryFrom::try_from(any)?; "
          "::core::result::Result::Ok((rem, Self(res)))")
          .expand_into(to, {{"err_ty", error_type},
                            {"strict_check", emit_with(strict_check)}});
    }
  };
  const std::vector<Frag> preds = predicate_frags(*this);
  const TokenStream trait = TLV_TEMPLATE("tlvkit::FromDer<'ber, #err_ty>")
                                .expand({{"err_ty", error_type}});
  const BerHeader header{w, trait, preds};
  TLV_TEMPLATE(
      "#header {"
      "  fn from_der(bytes: &'ber [u8]) -> "
      "tlvkit::ParseResult<'ber, Self, #err_ty> {"
      "    #body"
      "  }"
      "}")
      .expand_into(w.out(), {{"header", emit_with(header)},
                             {"err_ty", error_type},
                             {"body", emit_with(body)}});
}

void Container::gen_checkconstraints(ImplWriter& w) const {
  if (container_type == ContainerType::Alias && is_any) return;
  auto checks = [&](TokenStream& to) {
    for (const FieldInfo& f : fields) field_check_stmts(to, f, der_strict);
  };
  auto end_stmt = [&](TokenStream& to) {
    if (!der_strict) return;
    TLV_TEMPLATE(
        "if !rem.is_empty() {"
        "  return ::core::result::Result::Err(tlvkit::Error::TrailingData);"
        "}")
        .expand_into(to, {});
  };
  auto unwrap = [&](TokenStream& to) {
    if (!explicit_item(*this)) return;
    TLV_TEMPLATE(
        "any.header.check_der()?; "
        "let (rem, any) = tlvkit::Any::from_der(any.data)?; "
        "if !rem.is_empty() {"
        "  return ::core::result::Result::Err(tlvkit::Error::TrailingData);"
        "} "
        "any.tag().assert_eq(#universal)?;")
        .expand_into(to, {{"universal", universal_tag(*this)}});
  };
  TokenStream alias_ty;
  if (container_type == ContainerType::Alias)
    alias_ty = item_tag ? alias_tagged_type(
                              *this, TLV_TEMPLATE("tlvkit::Error").tokens)
                        : fields.front().ty;
  auto body = [&](TokenStream& to) {
    if (container_type == ContainerType::Alias) {
      TLV_TEMPLATE(
          "let _guard = tlvkit::nesting::enter()?; "
          "any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?; "
          "<#ty as tlvkit::CheckDerConstraints>::check_constraints(any)")
          .expand_into(to, {{"ty", alias_ty}});
      return;
    }
    if (!der_strict && !explicit_item(*this)) {
      auto steps = [&](TokenStream& to) {
        for (const FieldInfo& f : fields) field_check_step(to, f);
      };
      TLV_TEMPLATE(
          "tlvkit::derive_support::check_sequence("
          "any, <Self as tlvkit::Tagged>::TAG, &[#steps])")
          .expand_into(to, {{"steps", emit_with(steps)}});
      return;
    }
    TLV_TEMPLATE(
        "let _guard = tlvkit::nesting::enter()?; "
        "any.tag().assert_eq(<Self as tlvkit::Tagged>::TAG)?; "
        "#unwrap "
        "let rem = &any.data; "
        "#checks "
        "#end_stmt "
        "::core::result::Result::Ok(())")
        .expand_into(to, {{"unwrap", emit_with(unwrap)},
                          {"checks", emit_with(checks)},
                          {"end_stmt", emit_with(end_stmt)}});
  };
  const std::vector<Frag> preds = predicate_frags(*this);
  const BerHeader header{w, TLV_TEMPLATE("tlvkit::CheckDerConstraints").tokens,
                         preds};
  TLV_TEMPLATE(
      "#header {"
      "  #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {"
      "    #body"
      "  }"
      "}")
      .expand_into(w.out(),
                   {{"header", emit_with(header)}, {"body", emit_with(body)}});
}

namespace {

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// BOOLEAN and INTEGER: every runtime has them, so they are left unbounded.
bool is_scalar_name(std::string_view n) {
  return one_of(n, {"bool", "u8", "u16", "u32", "u64", "u128", "i8", "i16",
                    "i32", "i64", "i128"});
}

bool is_primitive_name(std::string_view n) {
  return is_scalar_name(n) ||
         one_of(n, {"f32", "f64", "char", "usize", "isize"});
}

bool is_plain_ident(const TokenStream& ts, std::uint32_t i, std::uint32_t end) {
  return i < end && ts[i].kind == TokenKind::Ident && !ts[i].is_raw();
}

}  // namespace

// G leaf-type: primitive | '[' primitive ';' literal ']'
// G          | '(' primitive (',' primitive)+ ','? ')'
// G          | ('::'? ('std' | 'core') '::' ('net' | 'time') '::')? std-name
bool is_leaf_type(const TokenStream& ts, Range r) {
  const std::uint32_t b = r.begin, e = r.end;
  auto primitive = [&](std::uint32_t i) {
    return is_plain_ident(ts, i, e) && is_primitive_name(ts.text(i));
  };
  auto colons = [&](std::uint32_t i) {
    return i + 1 < e && is_punct(ts[i], ':') && is_punct(ts[i + 1], ':');
  };
  if (b >= e) return false;
  if (ts[b].kind == TokenKind::Open) {
    if (ts[b].partner + 1 != e) return false;
    const std::uint32_t close = ts[b].partner;
    if (ts[b].delimiter() == Delimiter::Bracket)
      return primitive(b + 1) && b + 2 < close && is_punct(ts[b + 2], ';') &&
             b + 4 == close && ts[b + 3].kind == TokenKind::Literal;
    if (ts[b].delimiter() != Delimiter::Paren) return false;
    std::uint32_t n = 0;
    for (std::uint32_t i = b + 1; i < close; ++n) {
      if (!primitive(i)) return false;
      i += 1;
      if (i < close && !is_punct(ts[i], ',')) return false;
      i += i < close ? 1 : 0;
    }
    return n >= 2;
  }
  if (b + 1 == e) {
    if (!is_plain_ident(ts, b, e)) return false;
    const std::string_view n = ts.text(b);
    return (is_primitive_name(n) && !is_scalar_name(n)) ||
           one_of(n, {"Ipv4Addr", "Ipv6Addr", "IpAddr", "SocketAddr",
                      "SocketAddrV4", "SocketAddrV6", "Duration", "SystemTime",
                      "Instant"});
  }
  std::uint32_t i = colons(b) ? b + 2 : b;
  if (!(is_plain_ident(ts, i, e) && one_of(ts.text(i), {"std", "core"}) &&
        colons(i + 1) && is_plain_ident(ts, i + 3, e) &&
        one_of(ts.text(i + 3), {"net", "time"}) && colons(i + 4) &&
        i + 7 == e))
    return false;
  return is_leaf_type(ts, Range{i + 6, e});
}

void append_element_bound(std::vector<TokenStream>& preds,
                          const BoundedElement& e, FieldUse use) {
  const bool implicit = e.tag && e.tag->kind == Asn1TagKind::Implicit;
  const bool der = use == FieldUse::DerDecode;
  TokenStream p;
  TLV_TEMPLATE("for<'__x> #ty:").expand_into(p, {{"ty", Frag(*e.ts, e.ty)}});
  bool first = true;
  auto bound = [&](const Template& t) {
    if (!first) p.push_punct('+', Spacing::Alone);
    first = false;
    t.expand_into(p, {});
  };
  if (use == FieldUse::DerEncode) {
    bound(TLV_TEMPLATE("tlvkit::ToDer"));
  } else if (use == FieldUse::OwnedCopy) {
    // The copy of such a type is itself, as the item's copy needs.
    TLV_TEMPLATE("tlvkit::ToStatic<Owned = #ty>")
        .expand_into(p, {{"ty", Frag(*e.ts, e.ty)}});
  } else {
    // What the decoders of the element ask of its type, so that the bodies
    // hold with the bound assumed.
    if ((implicit || e.converted) && e.plain)
      bound(TLV_TEMPLATE(
          "::core::convert::TryFrom<tlvkit::Any<'__x>, Error = tlvkit::Error>"));
    if (implicit) bound(TLV_TEMPLATE("tlvkit::Tagged"));
    if (!implicit && !e.converted && e.plain)
      bound(e.by_type
                ? TLV_TEMPLATE("tlvkit::BerDecode<'__x, Error = tlvkit::Error>")
                : TLV_TEMPLATE("tlvkit::FromBer<'__x>"));
    if (der && !implicit && e.plain) bound(TLV_TEMPLATE("tlvkit::FromDer<'__x>"));
    if (der) bound(TLV_TEMPLATE("tlvkit::CheckDerConstraints"));
    if (e.by_type || e.converted) bound(TLV_TEMPLATE("tlvkit::Choice"));
  }
  preds.push_back(std::move(p));
}

bool is_checked_type(const TokenStream& ts, Range r, const DeriveInput& in) {
  bool common = true;
  for (std::uint32_t i = r.begin; i < r.end; ++i) {
    const Token& t = ts[i];
    if (t.kind == TokenKind::Punct && t.punct == '!') return false;
    if (t.kind != TokenKind::Ident) continue;
    const std::string_view n = ts.text(i);
    if (n == "Self" || n == "impl" || n == "dyn" || n == "_") return false;
    for (const GenericParam& p : in.generics.params)
      if (p.kind != GenericParamKind::Lifetime && in.tokens->text(p.name) == n)
        return false;
    if (!(is_scalar_name(n) ||
          one_of(n, {"str", "tlvkit", "std", "core", "alloc", "borrow", "vec",
                     "boxed", "string", "Cow", "Vec", "Box", "Option", "String",
                     "Any", "BitString", "Integer", "Oid", "RelativeOid", "Real",
                     "Sequence", "SetOf", "Header", "UtcTime", "GeneralizedTime",
                     "Utf8String", "PrintableString", "Ia5String", "BmpString",
                     "NumericString", "VisibleString", "TeletexString",
                     "UniversalString", "GeneralString", "GraphicString",
                     "VideotexString", "ObjectDescriptor"})))
      common = false;
  }
  return !common;
}

void append_element_check(TokenStream& out, bool& open,
                          const BoundedElement& e, FieldUse use) {
  if (!open) {
    if (use == FieldUse::DerEncode)
      TLV_TEMPLATE("#[cfg(feature = \"std\")]").expand_into(out, {});
    TLV_TEMPLATE("fn _field_types() where").expand_into(out, {});
    open = true;
  }
  const std::size_t start = out.size();
  out.append(*e.ts, e.ty.begin, e.ty.end);
  // A bound that names a lifetime is not checked where it is written.
  if (!e.leaf) {
    out.push_lifetime("static");
    const std::uint32_t stat = out.tokens.back().text;
    out.tokens.pop_back();
    for (std::size_t k = start; k < out.size(); ++k)
      if (out.tokens[k].kind == TokenKind::Lifetime) {
        out.tokens[k].text = stat;
        out.tokens[k].len = 6;
      }
  }
  const std::size_t from = out.size();
  const bool implicit = e.tag && e.tag->kind == Asn1TagKind::Implicit;
  // BER decoding of such a type is its tag and a conversion, and either is
  // there with the other; an implicit tag needs the tag.
  if (use == FieldUse::DerEncode)
    TLV_TEMPLATE(": tlvkit::ToDer,").expand_into(out, {});
  else if (use == FieldUse::OwnedCopy)
    TLV_TEMPLATE(": tlvkit::ToStatic,").expand_into(out, {});
  else if (use == FieldUse::BerDecode || implicit)
    TLV_TEMPLATE(": tlvkit::Tagged,").expand_into(out, {});
  else if (e.plain)
    TLV_TEMPLATE(": tlvkit::FromDer<'static>,").expand_into(out, {});
  else
    TLV_TEMPLATE(": tlvkit::CheckDerConstraints,").expand_into(out, {});
  // The bound reads as the field's type in rustc's messages.
  const SpanId span = (*e.ts)[e.ty.end - 1].span;
  for (std::size_t k = from; k < out.size(); ++k) out.tokens[k].span = span;
}

void close_element_check(TokenStream& out, bool open) {
  if (!open) return;
  const std::uint32_t body = out.open(Delimiter::Brace);
  out.close(body);
}

namespace {

// The element of a field the bounds are about: of a leaf type, or with
// `in`, of a type that is checked only.
std::optional<BoundedElement> bounded_element(const Container& c,
                                              const FieldInfo& f,
                                              const DeriveInput* in = nullptr) {
  if (c.container_type == ContainerType::Alias) return std::nullopt;
  BoundedElement e;
  const std::optional<Range> inner = option_inner(f.ty);
  e.ts = &f.ty;
  e.ty = inner ? *inner : Range{0, static_cast<std::uint32_t>(f.ty.size())};
  e.leaf = is_leaf_type(f.ty, e.ty);
  if (!e.leaf && (in == nullptr || !is_checked_type(f.ty, e.ty, *in)))
    return std::nullopt;
  e.plain = !c.error && !f.map_err;
  e.by_type = !f.tag && (f.optional || f.default_value || inner);
  e.tag = f.tag;
  return e;
}

}  // namespace

std::vector<TokenStream> Container::field_predicates(FieldUse use) const {
  std::vector<TokenStream> preds;
  for (const FieldInfo& f : fields)
    if (std::optional<BoundedElement> e = bounded_element(*this, f))
      append_element_bound(preds, *e, use);
  return preds;
}

void Container::gen_field_check(TokenStream& out, FieldUse use,
                                const DeriveInput& in) const {
  bool open = false;
  // The BER decoders' check (Tagged) fits Rust's own types only: a CHOICE
  // or Any of the user's has no tag and decodes.
  const DeriveInput* checked = use == FieldUse::BerDecode ? nullptr : &in;
  for (const FieldInfo& f : fields)
    if (std::optional<BoundedElement> e = bounded_element(*this, f, checked))
      append_element_check(out, open, *e, use);
  close_element_check(out, open);
}

// The value an alias with an item tag encodes: its field under the tag.
TokenStream alias_tagged_value(const Container& c) {
  return TLV_TEMPLATE("#tagged::new(&self.0)")
      .expand({{"tagged", tagged_type(*c.item_tag,
                                      TLV_TEMPLATE("_").tokens,
                                      TLV_TEMPLATE("tlvkit::Error").tokens)}});
}

void Container::gen_der_frame(TokenStream& out) const {
  if (container_type == ContainerType::Alias) return;
  if (explicit_item(*this)) {
    TLV_TEMPLATE("tlvkit::derive_support::Frame::explicit(#tag, #universal)")
        .expand_into(out, {{"tag", item_tag_value(*this)},
                           {"universal", universal_tag(*this)}});
  } else {
    TLV_TEMPLATE("tlvkit::derive_support::Frame::tag(#tag)")
        .expand_into(out, {{"tag", item_tag ? item_tag_value(*this)
                                            : universal_tag(*this)}});
  }
}

void Container::gen_der_fields(TokenStream& out) const {
  if (container_type == ContainerType::Alias) {
    TokenStream value = item_tag ? alias_tagged_value(*this)
                                 : TLV_TEMPLATE("self.0").expand({});
    TLV_TEMPLATE("pass.field(&#value)").expand_into(out, {{"value", value}});
    return;
  }
  auto stmts = [&](TokenStream& to) {
    for (const FieldInfo& f : fields) field_pass_stmt(to, f);
  };
  TLV_TEMPLATE(
      "let mut total_len = 0; #stmts ::core::result::Result::Ok(total_len)")
      .expand_into(out, {{"stmts", emit_with(stmts)}});
}

}  // namespace tlv
