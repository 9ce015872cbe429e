#include "src/choice.h"

#include <string>

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/impl_wrapper.h"
#include "src/lib.h"
#include "src/messages.h"

namespace tlv {

// Named, not anonymous: the proc-macro build compiles the engine as unity
// files, where helpers of other files would collide.
namespace choice_detail {

#define TLV_CHOICE_TEMPLATE(text)                                           \
  ([]() -> const ::tlv::Template& {                                  \
    static const ::tlv::Template t = ::tlv::Template::compile(text); \
    return t;                                                        \
  }())

TokenStream choice_tokens_in(const TokenStream& tokens, Range r) {
  TokenStream out;
  out.append(tokens, r.begin, r.end);
  return out;
}

// The runtime's Any: the last segment of a path type is `Any` with one
// lifetime argument (`Any<'a>`, `tlvkit::Any<'a>`). A user's own `Any`
// without that argument is an ordinary alternative.
bool is_any_path(const TokenStream& tokens, const Type& ty) {
  if (ty.kind != TypeKind::Path) return false;
  int angle = 0;
  std::uint32_t last = ty.range.end;
  for (std::uint32_t i = ty.range.begin; i < ty.range.end; ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Open) {
      i = t.partner;
    } else if (t.kind == TokenKind::Punct && t.punct == '<') {
      ++angle;
    } else if (t.kind == TokenKind::Punct && t.punct == '>') {
      --angle;
    } else if (t.kind == TokenKind::Ident && angle == 0) {
      last = i;
    }
  }
  if (last + 4 != ty.range.end || tokens.text(tokens[last]) != "Any")
    return false;
  const Token& open = tokens[last + 1];
  const Token& close = tokens[last + 3];
  return open.kind == TokenKind::Punct && open.punct == '<' &&
         tokens[last + 2].kind == TokenKind::Lifetime &&
         close.kind == TokenKind::Punct && close.punct == '>';
}

std::string named(std::string_view before, std::string_view name,
                  std::string_view after) {
  std::string m(before);
  m += name;
  m += after;
  return m;
}

// The name of an outer attribute whose path is one plain identifier, else "".
std::string_view plain_attribute_name(const TokenStream& tokens,
                                      const Attribute& a) {
  if (a.style != AttrStyle::Outer || !a.path_is_ident ||
      tokens[a.path_ident].is_raw())
    return {};
  return tokens.text(a.path_ident);
}

// The attributes only a field of a sequence or set reads.
bool is_field_only(std::string_view name) {
  return name == "optional" || name == "default" || name == "map_err";
}

void push_choice_extern_crate(TokenStream& out) {
  out.push_ident("extern");
  out.push_ident("crate");
  out.push_ident("tlvkit");
  out.push_punct(';', Spacing::Alone);
}

TokenStream number_tokens(const Tag& tag) {
  TokenStream out;
  push_int(out, tag.number);
  return out;
}

// "tlvkit::TaggedValue::<{ty}, {err}, {kind}, { {class} }, {number}>": a
// value of type `ty` under the alternative's tag, with the error type `err`
// (`_` to infer either).
TokenStream tagged_type(const Alternative& a, const TokenStream& ty,
                        const TokenStream& err) {
  return TLV_CHOICE_TEMPLATE(
             "tlvkit::TaggedValue::<#ty, #err, #kind, { #class }, #number>")
      .expand({{"ty", ty},
               {"err", err},
               {"kind", tag_kind_path(a.tag->kind)},
               {"class", tag_class_path(a.tag->tag_class)},
               {"number", number_tokens(*a.tag)}});
}

TokenStream infer() {
  TokenStream out;
  out.push_ident("_");
  return out;
}

TokenStream runtime_error() {
  return TLV_CHOICE_TEMPLATE("tlvkit::Error").expand({});
}

// The item's own tag as a constant expression (always constructed).
TokenStream item_tag_expr(const Tag& tag) {
  return TLV_CHOICE_TEMPLATE("tlvkit::Tag::new(#class, #number).constructed()")
      .expand({{"class", class_variant_path(tag.tag_class)},
               {"number", number_tokens(tag)}});
}

// The decoders name it through the Tagged impl they give the choice.
TokenStream self_tag() {
  return TLV_CHOICE_TEMPLATE("<Self as tlvkit::Tagged>::TAG").expand({});
}

// Under an item tag, `any` becomes the one element inside it.
TokenStream unwrap_item_tag(const ChoiceContainer& c, bool der) {
  if (!c.item_tag) return {};
  if (der)
    return TLV_CHOICE_TEMPLATE("let any = &any.explicit_choice_der(#tag)?;")
        .expand({{"tag", self_tag()}});
  return TLV_CHOICE_TEMPLATE("let any = any.explicit_choice_ber(#tag)?;")
      .expand({{"tag", self_tag()}});
}

// Whether the alternative takes the element whose header is `header` (a
// `&tlvkit::Header`): by its tag when it has one (an explicit tag is always
// constructed), else by asking its type, which may be a choice itself.
void condition_into(TokenStream& out, const Alternative& a) {
  if (!a.tag) {
    TLV_CHOICE_TEMPLATE("<#ty as tlvkit::Choice>::can_decode(header)")
        .expand_into(out, {{"ty", a.ty}});
    return;
  }
  const TokenStream& variant = class_variant_path(a.tag->tag_class);
  if (a.tag->kind == Asn1TagKind::Explicit) {
    TLV_CHOICE_TEMPLATE(
        "header.class() == #class && header.tag().0 == #number && "
        "header.is_constructed()")
        .expand_into(out,
                     {{"class", variant}, {"number", number_tokens(*a.tag)}});
    return;
  }
  TLV_CHOICE_TEMPLATE("header.class() == #class && header.tag().0 == #number")
      .expand_into(out,
                   {{"class", variant}, {"number", number_tokens(*a.tag)}});
}

bool takes_everything(const Alternative& a) { return !a.tag && a.is_any; }

// Whether the generated code looks at the element's header at all: not when
// the first alternative takes everything.
bool reads_header(const ChoiceContainer& c) {
  return c.alternatives.empty() || !takes_everything(c.alternatives.front());
}

TokenStream header_stmt(const ChoiceContainer& c) {
  if (!reads_header(c)) return {};
  return TLV_CHOICE_TEMPLATE("let header = &any.header;").expand({});
}

// "if {cond} { body } else if ... else { fallback }": the alternatives
// tried in declaration order. An untagged Any (always last) is the final
// else, which leaves no fallback. `body(out, a)` writes an alternative's
// branch.
template <class Body>
void branches_into(TokenStream& out, const ChoiceContainer& c, const Body& body,
                   const TokenStream& fallback) {
  bool first = true;
  for (const Alternative& a : c.alternatives) {
    if (!first) out.push_ident("else");
    first = false;
    if (!takes_everything(a)) {
      out.push_ident("if");
      condition_into(out, a);
    }
    std::uint32_t open = out.open(Delimiter::Brace);
    body(out, a);
    out.close(open);
    if (takes_everything(a)) return;
  }
  if (!first) out.push_ident("else");
  std::uint32_t open = out.open(Delimiter::Brace);
  out.append(fallback);
  out.close(open);
}

// "<{ty} as TryFrom<Any<'ber>>>::Error: Into<{err_ty}>" for each generic
// alternative the conversion converts with its own TryFrom (untagged, or
// under an implicit tag); an explicit tag decodes the inner value with
// FromBer, whose error the item's where clause fixes.
std::vector<TokenStream> conversion_predicates(const ChoiceContainer& c,
                                               const TokenStream& err_ty) {
  std::vector<TokenStream> out = c.where_predicates;
  for (const Alternative& a : c.alternatives) {
    if (!a.generic || takes_everything(a)) continue;
    if (a.tag && a.tag->kind == Asn1TagKind::Explicit) continue;
    out.push_back(
        TLV_CHOICE_TEMPLATE("<#ty as ::core::convert::TryFrom<tlvkit::Any<'ber>>>::Error: "
                            "::core::convert::Into<#err_ty>")
            .expand({{"err_ty", err_ty}, {"ty", a.ty}}));
  }
  return out;
}

std::vector<Frag> predicate_frags(const std::vector<TokenStream>& predicates) {
  return std::vector<Frag>(predicates.begin(), predicates.end());
}

// Where the generators write: into the impl writer, or, for an error type
// the impl headers would not parse with, into a request stream that
// render_impls turns into what it always gave for such a type (an abort, or
// the requests that do not parse left as they are).
struct ChoiceOut {
  ImplWriter* w = nullptr;
  TokenStream* requests = nullptr;
  TokenStream& out() const { return w != nullptr ? w->out() : *requests; }
};

// The header of one impl, handed to the writer where the expansion reaches
// it: `impl<'ber> TRAIT for @Self where PREDICATES` for the decoders,
// `impl TRAIT for @Self` for the others.
struct ChoiceHeader {
  const ChoiceOut& o;
  bool ber = false;
  Frag trait;
  std::span<const Frag> predicates;
  bool field_bounds = true;
  // For `Box<Self>`, written only through the impl writer (see
  // gen_choice_boxed).
  bool boxed = false;
  // The trait the field types are bounded by, when not `trait`.
  Frag bound{};
  void operator()(TokenStream& out) const {
    if (o.w == nullptr) {
      if (ber)
        TLV_CHOICE_TEMPLATE("gen impl<'ber> #trait for @Self where #(#preds),*")
            .expand_into(out, {{"trait", trait}, {"preds", predicates}});
      else if (!predicates.empty())
        TLV_CHOICE_TEMPLATE("gen impl #trait for @Self where #(#preds),*")
            .expand_into(out, {{"trait", trait}, {"preds", predicates}});
      else
        TLV_CHOICE_TEMPLATE("gen impl #trait for @Self")
            .expand_into(out, {{"trait", trait}});
      return;
    }
    ImplHeader h;
    if (ber) h.extra = &ber_generics();
    h.trait = trait;
    h.bound = bound;
    h.predicates = predicates;
    h.field_bounds = field_bounds;
    h.boxed = boxed;
    o.w->header(h);
  }
};

// Whether the error type is one whole type, which every impl header that
// mentions it then parses with.
bool whole_type(const TokenStream& ty) {
  try {
    ParseStream s(ty);
    parse_type(s);
    return s.is_empty();
  } catch (const ParseError&) {
    return false;
  }
}

bool any_generic(const ChoiceContainer& c) {
  for (const Alternative& a : c.alternatives)
    if (a.generic) return true;
  return false;
}

// With error paths: the alternative's name joins the path of an error that
// leaves its decoder.
void alternative_path_conv(TokenStream& conv, const Alternative& a) {
  if (!options().error_paths) return;
  TokenStream literal;
  push_str(literal, a.variant.text(0), a.variant[0].span);
  TLV_CHOICE_TEMPLATE(".map_err(tlvkit::derive_support::in_field(#name))")
      .expand_into(conv, {{"name", literal}});
}

void gen_choice_tryfrom(const ChoiceOut& o, const ChoiceContainer& c) {
  TokenStream err_ty = error_type(c.error);
  auto branch = [&err_ty](TokenStream& out, const Alternative& a) {
        if (takes_everything(a)) {
          TLV_CHOICE_TEMPLATE("::core::result::Result::Ok(Self::#variant(any))")
              .expand_into(out, {{"variant", a.variant}});
          return;
        }
        // A generic alternative's error converts by the where-predicate of
        // conversion_predicates, in a form no `?` of the other
        // alternatives can take for its own conversion.
        TokenStream conv;
        if (a.generic && !(a.tag && a.tag->kind == Asn1TagKind::Explicit))
          conv = TLV_CHOICE_TEMPLATE(".map_err(<_ as ::core::convert::Into<#err_ty>>::into)")
                     .expand({{"err_ty", err_ty}});
        alternative_path_conv(conv, a);
        if (!a.tag) {
          TLV_CHOICE_TEMPLATE(
              "let res = ::core::convert::TryFrom::try_from(any)#conv?; "
              "::core::result::Result::Ok(Self::#variant(res))")
              .expand_into(out, {{"conv", conv}, {"variant", a.variant}});
          return;
        }
        TLV_CHOICE_TEMPLATE(
            "let t: #tagged = ::core::convert::TryFrom::try_from(any)#conv?; "
            "::core::result::Result::Ok(Self::#variant(t.into_inner()))")
            .expand_into(out, {{"tagged", tagged_type(a, a.ty, infer())},
                               {"conv", conv},
                               {"variant", a.variant}});
  };
  auto body = [&](TokenStream& out) {
    branches_into(
        out, c, branch,
        TLV_CHOICE_TEMPLATE("::core::result::Result::Err(::core::convert::Into::into("
                            "tlvkit::Error::no_alternative(header)))")
            .tokens);
  };
  const std::vector<TokenStream> preds = conversion_predicates(c, err_ty);
  const std::vector<Frag> pred_frags = predicate_frags(preds);
  const ChoiceHeader header{
      o, true, TLV_CHOICE_TEMPLATE("::core::convert::TryFrom<tlvkit::Any<'ber>>").tokens, pred_frags};
  TLV_CHOICE_TEMPLATE(
      "#header {"
      "  type Error = #err_ty; "
      "  #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, #err_ty> {"
      "    let _guard = tlvkit::nesting::enter()?; "
      "    #unwrap #header_stmt #body"
      "  }"
      "}")
      .expand_into(o.out(), {{"header", emit_with(header)},
               {"err_ty", err_ty},
               {"unwrap", unwrap_item_tag(c, false)},
               {"header_stmt", header_stmt(c)},
               {"body", emit_with(body)}});
}

// The identifiers the choice takes, for Option and for choices that hold
// this one as an alternative.
void gen_choice_can_decode(const ChoiceOut& o, const ChoiceContainer& c) {
  if (c.item_tag) {
    // The runtime's Choice for every Tagged type takes the item's tag.
    const ChoiceHeader header{
        o, false, TLV_CHOICE_TEMPLATE("tlvkit::Tagged").tokens, {}, false};
    TLV_CHOICE_TEMPLATE("#header { const TAG: tlvkit::Tag = #tag; }")
        .expand_into(o.out(), {{"header", emit_with(header)},
                               {"tag", item_tag_expr(*c.item_tag)}});
    return;
  }
  TokenStream expr;
  for (const Alternative& a : c.alternatives) {
    if (takes_everything(a)) {
      expr.tokens.clear();
      expr.push_ident("true");
      break;
    }
    if (!expr.empty()) expr.push_op("||");
    std::uint32_t open = expr.open(Delimiter::Paren);
    condition_into(expr, a);
    expr.close(open);
  }
  if (expr.empty()) expr.push_ident("false");
  TokenStream param;
  param.push_ident(expr.size() == 1 ? "_header" : "header");
  const std::vector<Frag> pred_frags = predicate_frags(c.field_where);
  const ChoiceHeader header{
      o, false, TLV_CHOICE_TEMPLATE("tlvkit::Choice").tokens, pred_frags};
  TLV_CHOICE_TEMPLATE(
      "#header {"
      "  fn can_decode(#param: &tlvkit::Header) -> bool { #expr }"
      "}")
      .expand_into(o.out(), {{"header", emit_with(header)},
                             {"param", param},
                             {"expr", expr}});
}

// A choice is not `Tagged`, so the runtime's blanket BER decoding does not
// reach it: it splits off one element and converts it itself.
void gen_choice_berdecode(const ChoiceOut& o, const ChoiceContainer& c) {
  // A tagged choice gets the runtime's BER decoding of Tagged types.
  if (c.item_tag) return;
  TokenStream err_ty = error_type(c.error);
  // The conversion's bounds are not this impl's: with generic alternatives
  // it states the conversion it calls.
  std::vector<TokenStream> predicates = c.where_predicates;
  if (any_generic(c))
    predicates.push_back(
        TLV_CHOICE_TEMPLATE(
            "Self: ::core::convert::TryFrom<tlvkit::Any<'ber>, Error = #err_ty>")
            .expand({{"err_ty", err_ty}}));
  const std::vector<Frag> pred_frags = predicate_frags(predicates);
  const ChoiceHeader header{
      o, true, TLV_CHOICE_TEMPLATE("tlvkit::BerDecode<'ber>").tokens,
      pred_frags};
  TLV_CHOICE_TEMPLATE(
             "#header {"
             "  type Error = #err_ty; "
             "  fn decode_ber(bytes: &'ber [u8]) -> "
             "tlvkit::ParseResult<'ber, Self, #err_ty> {"
             "    let (rem, any) = tlvkit::Any::from_ber(bytes)"
             ".map_err(tlvkit::nom::Err::convert)?; "
             "    let value = <Self as ::core::convert::TryFrom<tlvkit::Any<'ber>>>"
             "::try_from(any).map_err(tlvkit::nom::Err::Error)?; "
             "    ::core::result::Result::Ok((rem, value))"
             "  }"
             "}")
      .expand_into(o.out(),
                   {{"header", emit_with(header)}, {"err_ty", err_ty}});
}

// A box of the choice, for a choice that holds itself (`not [2] Filter`).
// The runtime cannot give `Box<T>` BER decoding (an orphan impl, or one
// overlapping its blanket impls); the crate that defines the choice can.
// An untagged choice gets BER decoding and selection; a tagged one is
// Tagged, so the conversion alone lets the runtime do the rest. Choices
// whose impls go through the request renderer get none.
void gen_choice_boxed(const ChoiceOut& o, const ChoiceContainer& c) {
  if (o.w == nullptr) return;
  TokenStream err_ty = error_type(c.error);
  if (c.item_tag) {
    std::vector<TokenStream> predicates = c.where_predicates;
    predicates.push_back(
        TLV_CHOICE_TEMPLATE(
            "<Self as ::core::ops::Deref>::Target: "
            "::core::convert::TryFrom<tlvkit::Any<'ber>, Error = #err_ty>")
            .expand({{"err_ty", err_ty}}));
    const std::vector<Frag> pred_frags = predicate_frags(predicates);
    ChoiceHeader header{
        o, true,
        TLV_CHOICE_TEMPLATE("::core::convert::TryFrom<tlvkit::Any<'ber>>").tokens,
        pred_frags};
    header.boxed = true;
    TLV_CHOICE_TEMPLATE(
        "#header {"
        "  type Error = #err_ty; "
        "  #[inline] fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, #err_ty> {"
        "    tlvkit::derive_support::try_from_boxed(any)"
        "  }"
        "}")
        .expand_into(o.out(),
                     {{"header", emit_with(header)}, {"err_ty", err_ty}});
    return;
  }
  std::vector<TokenStream> predicates = c.where_predicates;
  predicates.push_back(
      TLV_CHOICE_TEMPLATE(
          "<Self as ::core::ops::Deref>::Target: "
          "tlvkit::BerDecode<'ber, Error = #err_ty>")
          .expand({{"err_ty", err_ty}}));
  const std::vector<Frag> pred_frags = predicate_frags(predicates);
  ChoiceHeader ber{o, true, TLV_CHOICE_TEMPLATE("tlvkit::BerDecode<'ber>").tokens,
                   pred_frags};
  ber.boxed = true;
  TLV_CHOICE_TEMPLATE(
      "#header {"
      "  type Error = #err_ty; "
      "  fn decode_ber(bytes: &'ber [u8]) -> "
      "tlvkit::ParseResult<'ber, Self, #err_ty> {"
      "    let (rem, value) = <<Self as ::core::ops::Deref>::Target as "
      "tlvkit::BerDecode<'ber>>::decode_ber(bytes)?; "
      "    ::core::result::Result::Ok((rem, Self::new(value)))"
      "  }"
      "}")
      .expand_into(o.out(), {{"header", emit_with(ber)}, {"err_ty", err_ty}});
  const std::vector<Frag> choice_preds = predicate_frags(c.field_where);
  ChoiceHeader choice{o, false, TLV_CHOICE_TEMPLATE("tlvkit::Choice").tokens,
                      choice_preds};
  choice.boxed = true;
  TLV_CHOICE_TEMPLATE(
      "#header {"
      "  fn can_decode(header: &tlvkit::Header) -> bool {"
      "    <<Self as ::core::ops::Deref>::Target as tlvkit::Choice>"
      "::can_decode(header)"
      "  }"
      "}")
      .expand_into(o.out(), {{"header", emit_with(choice)}});
}

void gen_choice_checkconstraints(const ChoiceOut& o, const ChoiceContainer& c) {
  // Strict: the element's own header too, which from_der reads as DER; an
  // item tag's check_der covers it already.
  TokenStream strict;
  if (c.der_strict && !c.item_tag)
    strict = TLV_CHOICE_TEMPLATE("any.header.check_der()?;").expand({});
  auto branch = [](TokenStream& out, const Alternative& a) {
    TokenStream tagged;
    if (a.tag) tagged = tagged_type(a, a.ty, runtime_error());
    TLV_CHOICE_TEMPLATE("<#ty as tlvkit::CheckDerConstraints>::check_constraints(any)")
        .expand_into(out, {{"ty", a.tag ? tagged : a.ty}});
  };
  auto body = [&](TokenStream& out) {
    branches_into(
        out, c, branch,
        TLV_CHOICE_TEMPLATE("::core::result::Result::Err(tlvkit::Error::no_alternative(header))").tokens);
  };
  const std::vector<Frag> pred_frags = predicate_frags(c.where_predicates);
  const ChoiceHeader header{
      o, true, TLV_CHOICE_TEMPLATE("tlvkit::CheckDerConstraints").tokens, pred_frags};
  TLV_CHOICE_TEMPLATE(
      "#header {"
      "  #[inline] fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {"
      "    let _guard = tlvkit::nesting::enter()?; "
      "    #strict #unwrap #header_stmt #body"
      "  }"
      "}")
      .expand_into(o.out(), {{"header", emit_with(header)},
               {"strict", strict},
               {"unwrap", unwrap_item_tag(c, true)},
               {"header_stmt", header_stmt(c)},
               {"body", emit_with(body)}});
}

// The chosen alternative's own DER parser runs on the whole element, so its
// DER rules and constraint check apply.
// Strict: the DER check of the whole element, then the conversion, so the
// two DER paths cannot disagree; the alternatives' own DER parsers are not
// used.
void gen_choice_fromder_strict(const ChoiceOut& o, const ChoiceContainer& c) {
  TokenStream err_ty = error_type(c.error);
  std::vector<TokenStream> predicates = c.where_predicates;
  if (any_generic(c))
    predicates.push_back(
        TLV_CHOICE_TEMPLATE("Self: tlvkit::CheckDerConstraints + "
                            "::core::convert::TryFrom<tlvkit::Any<'ber>, "
                            "Error = #err_ty>")
            .expand({{"err_ty", err_ty}}));
  const std::vector<Frag> pred_frags = predicate_frags(predicates);
  const TokenStream trait =
      TLV_CHOICE_TEMPLATE("tlvkit::FromDer<'ber, #err_ty>")
          .expand({{"err_ty", err_ty}});
  const ChoiceHeader header{o, true, trait, pred_frags};
  TLV_CHOICE_TEMPLATE(
      "#header {"
      "  fn from_der(bytes: &'ber [u8]) -> "
      "tlvkit::ParseResult<'ber, Self, #err_ty> {"
      "    let (rem, any) = tlvkit::Any::from_der(bytes)"
      ".map_err(tlvkit::nom::Err::convert)?; "
      "    <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)"
      ".map_err(tlvkit::nom::Err::Error).map_err(tlvkit::nom::Err::convert)?; "
      "    let value = <Self as ::core::convert::TryFrom<tlvkit::Any<'ber>>>"
      "::try_from(any).map_err(tlvkit::nom::Err::Error)?; "
      "    ::core::result::Result::Ok((rem, value))"
      "  }"
      "}")
      .expand_into(o.out(),
                   {{"header", emit_with(header)}, {"err_ty", err_ty}});
}

void gen_choice_fromder(const ChoiceOut& o, const ChoiceContainer& c) {
  if (c.der_strict) return gen_choice_fromder_strict(o, c);
  TokenStream err_ty = error_type(c.error);
  TokenStream conv;
  if (c.error)
    conv = TLV_CHOICE_TEMPLATE(".map_err(tlvkit::nom::Err::convert)").expand({});
  auto branch = [&shared_conv = conv](TokenStream& out, const Alternative& a) {
    TokenStream conv = shared_conv;
    alternative_path_conv(conv, a);
    if (!a.tag) {
      TLV_CHOICE_TEMPLATE(
          "let (rem, res) = tlvkit::FromDer::from_der(bytes)#conv?; "
          "::core::result::Result::Ok((rem, Self::#variant(res)))")
          .expand_into(out, {{"conv", conv}, {"variant", a.variant}});
      return;
    }
    TLV_CHOICE_TEMPLATE(
        "let (rem, t): (_, #tagged) = tlvkit::FromDer::from_der(bytes)#conv?; "
        "::core::result::Result::Ok((rem, Self::#variant(t.into_inner())))")
        .expand_into(out, {{"tagged", tagged_type(a, a.ty, infer())},
                           {"conv", conv},
                           {"variant", a.variant}});
  };
  auto body = [&](TokenStream& out) {
    branches_into(
        out, c, branch,
        TLV_CHOICE_TEMPLATE(
            "::core::result::Result::Err(tlvkit::nom::Err::Error("
            "::core::convert::Into::into(tlvkit::Error::no_alternative(header))))")
            .tokens);
  };
  TokenStream split;
  if (c.item_tag) {
    // The alternative's parser runs on the one element inside the item's
    // tag; the remainder is what follows the outer element.
    split = TLV_CHOICE_TEMPLATE(
                "let (rem, outer) = tlvkit::Any::from_der(bytes)"
                ".map_err(tlvkit::nom::Err::convert)?; "
                "#bind outer.explicit_choice_der(#tag)"
                ".map_err(tlvkit::nom::Err::Error)"
                ".map_err(tlvkit::nom::Err::convert)?; "
                "let bytes = outer.data; #header_stmt")
                .expand({{"bind", reads_header(c)
                                      ? TLV_CHOICE_TEMPLATE("let any =").tokens
                                      : TokenStream{}},
                         {"tag", self_tag()},
                         {"header_stmt", header_stmt(c)}});
  } else if (reads_header(c)) {
    split = TLV_CHOICE_TEMPLATE(
                "let (_, any) = tlvkit::Any::from_der(bytes)"
                ".map_err(tlvkit::nom::Err::convert)?; "
                "let header = &any.header;")
                .expand({});
  }
  TokenStream body_tokens;
  body(body_tokens);
  if (c.item_tag)
    body_tokens = TLV_CHOICE_TEMPLATE(
                      "let parsed: tlvkit::ParseResult<'ber, Self, #err_ty> = "
                      "#body; let (_, value) = parsed?; "
                      "::core::result::Result::Ok((rem, value))")
                      .expand({{"err_ty", err_ty}, {"body", body_tokens}});
  const std::vector<Frag> pred_frags = predicate_frags(c.where_predicates);
  const TokenStream trait =
      TLV_CHOICE_TEMPLATE("tlvkit::FromDer<'ber, #err_ty>")
          .expand({{"err_ty", err_ty}});
  const ChoiceHeader header{o, true, trait, pred_frags};
  TLV_CHOICE_TEMPLATE(
             "#header {"
             "  fn from_der(bytes: &'ber [u8]) -> "
             "tlvkit::ParseResult<'ber, Self, #err_ty> {"
             "    let _guard = tlvkit::nesting::enter_parser::<#err_ty>()?; "
             "    #split #body"
             "  }"
             "}")
      .expand_into(o.out(), {{"header", emit_with(header)},
               {"err_ty", err_ty},
               {"split", split},
               {"body", body_tokens}});
}

// One match over the alternatives calling `method` with `args` on the
// borrowed value, or on it under its tag.
// The alternative handed to the encoder's pass, under its tag if it has one.
void toder_match_into(TokenStream& out, const ChoiceContainer& c) {
  auto arms = [&](TokenStream& to) {
    for (const Alternative& a : c.alternatives) {
      TokenStream value;
      if (a.tag) {
        value = TLV_CHOICE_TEMPLATE("&#tagged::new(__binding_0)")
                    .expand({{"tagged", tagged_type(a, infer(), runtime_error())}});
      } else {
        value.push_ident("__binding_0");
      }
      TLV_CHOICE_TEMPLATE("Self::#variant(ref __binding_0) => pass.field(#value),")
          .expand_into(to, {{"variant", a.variant}, {"value", value}});
    }
  };
  TLV_CHOICE_TEMPLATE("match *self { #arms }")
      .expand_into(out, {{"arms", emit_with(arms)}});
}

// Under an item tag the header is the outer one around the alternative's
// whole element; without one the alternative is the encoding.
void gen_choice_toder(const ChoiceOut& o, const ChoiceContainer& c) {
  auto frame = [&](TokenStream& out) {
    if (c.item_tag)
      TLV_CHOICE_TEMPLATE("tlvkit::derive_support::Frame::tag(#tag)")
          .expand_into(out, {{"tag", item_tag_expr(*c.item_tag)}});
  };
  auto arms = [&](TokenStream& out) { toder_match_into(out, c); };
  const Frag bound = TLV_CHOICE_TEMPLATE("tlvkit::ToDer").tokens;
  const std::vector<Frag> pred_frags = predicate_frags(c.field_where);
  const ChoiceHeader fields_header{
      o, false, TLV_CHOICE_TEMPLATE("tlvkit::derive_support::DerFields").tokens,
      pred_frags, true, false, bound};
  const ChoiceHeader header{o, false, bound, pred_frags};
  TLV_CHOICE_TEMPLATE(
             "#[cfg(feature = \"std\")]"
             "#fields_header {"
             "  fn der_fields<__P: tlvkit::derive_support::Pass>(&self, pass: "
             "&mut __P) -> ::core::result::Result<usize, __P::Error> { #arms }"
             "}"
             "#[cfg(feature = \"std\")]"
             "#impl_header { tlvkit::__to_der_by_fields!(#frame); }")
      .expand_into(o.out(), {{"fields_header", emit_with(fields_header)},
               {"frame", emit_with(frame)},
               {"arms", emit_with(arms)},
               {"impl_header", emit_with(header)}});
}

// The alternatives of leaf types, as the field bounds see them, and with
// `in` those checked only.
std::vector<BoundedElement> bounded_alternatives(
    const ChoiceContainer& c, const DeriveInput* in = nullptr) {
  std::vector<BoundedElement> out;
  for (const Alternative& a : c.alternatives) {
    const Range whole{0, static_cast<std::uint32_t>(a.ty.size())};
    if (a.is_any) continue;
    const bool leaf = is_leaf_type(a.ty, whole);
    if (!leaf && (in == nullptr || !is_checked_type(a.ty, whole, *in)))
      continue;
    BoundedElement e;
    e.leaf = leaf;
    e.ts = &a.ty;
    e.ty = whole;
    e.plain = !c.error;
    e.converted = !a.tag;
    e.tag = a.tag;
    out.push_back(e);
  }
  return out;
}

// Bounds the impls by the alternatives' leaf types and writes the check
// that reports what they lack (see FieldUse).
void bound_alternatives(ChoiceContainer& c, FieldUse use) {
  for (const BoundedElement& e : bounded_alternatives(c))
    append_element_bound(c.field_where, e, use);
  if (use != FieldUse::DerEncode)
    c.where_predicates.insert(c.where_predicates.end(), c.field_where.begin(),
                              c.field_where.end());
}

void gen_alternative_check(const ChoiceOut& o, const ChoiceContainer& c,
                           FieldUse use, const DeriveInput& in) {
  bool open = false;
  // As for fields: the BER check fits Rust's own types only.
  const DeriveInput* checked = use == FieldUse::BerDecode ? nullptr : &in;
  for (const BoundedElement& e : bounded_alternatives(c, checked))
    append_element_check(o.out(), open, e, use);
  close_element_check(o.out(), open);
}

ChoiceContainer checked_choice(const Structure& s) {
  if (s.input->data != DataKind::Enum)
    abort_expansion(std::string(msg::kChoiceNotEnum));
  ChoiceContainer c = from_enum(*s.input);
  for (std::size_t i = 0; i < c.alternatives.size() && i < s.variants.size(); ++i) {
    const std::vector<Binding>& b = s.variants[i].bindings;
    c.alternatives[i].generic = !b.empty() && !b.front().mentioned_type_params.empty();
  }
  return c;
}


}  // namespace choice_detail

ChoiceContainer from_enum(const DeriveInput& input) {
  using namespace choice_detail;
  const TokenStream& tokens = *input.tokens;
  ChoiceContainer c;
  c.alternatives.reserve(input.variants.size());
  for (std::size_t i = 0; i < input.variants.size(); ++i) {
    const Variant& v = input.variants[i];
    std::string_view name = tokens.text(v.ident);
    if (v.fields.kind != FieldsKind::Unnamed || v.fields.fields.size() != 1)
      abort_expansion(named(msg::kChoiceShape[0], name, msg::kChoiceShape[1]));
    Alternative a;
    a.variant.append(tokens, v.ident, v.ident + 1);
    const Type& ty = v.fields.fields.front().ty;
    a.ty = choice_tokens_in(tokens, ty.range);
    for (const Attribute& attr : v.attrs) {
      if (apply_tag_attribute(tokens, attr, a.tag)) continue;
      std::string_view attr_name = plain_attribute_name(tokens, attr);
      if (is_field_only(attr_name))
        abort_expansion(named(msg::kChoiceAlternativeAttribute[0], attr_name,
                              msg::kChoiceAlternativeAttribute[1]) +
                        std::string(name) +
                        std::string(msg::kChoiceAlternativeAttribute[2]));
    }
    a.is_any = !a.tag && is_any_path(tokens, ty);
    if (a.tag) {
      for (const Alternative& b : c.alternatives) {
        if (b.tag && b.tag->tag_class == a.tag->tag_class &&
            b.tag->number == a.tag->number)
          abort_expansion(named(msg::kChoiceSameTag[0], name,
                                msg::kChoiceSameTag[1]) +
                          std::string(b.variant.text(0)) + "`");
      }
    }
    if (a.is_any && i + 1 != input.variants.size())
      abort_expansion(
          named(msg::kChoiceAnyNotLast[0], name, msg::kChoiceAnyNotLast[1]));
    c.alternatives.push_back(std::move(a));
  }
  for (const Attribute& attr : input.attrs) {
    std::string_view attr_name = plain_attribute_name(tokens, attr);
    if (attr_name == "tag_implicit")
      abort_expansion(std::string(msg::kChoiceImplicitItemTag));
    if (attr_name == "der_strict") c.der_strict = true;
    if (is_field_only(attr_name))
      abort_expansion(named(msg::kFieldAttributeOnItem[0], attr_name,
                            msg::kFieldAttributeOnItem[1]));
    apply_tag_attribute(tokens, attr, c.item_tag);
  }
  c.where_predicates = ber_where_predicates(input);
  c.error = error_attribute(input);
  return c;
}

namespace choice_detail {

// Room for the output, from the number of alternatives, so it is allocated
// once.
std::size_t choice_output_size(const ChoiceContainer& c, std::size_t fixed,
                               std::size_t per_alternative) {
  return fixed + per_alternative * c.alternatives.size();
}

// The impls `gen` writes, through the impl writer, or through a request
// stream and render_impls when the error type, which the headers of the
// decoders (`headers_name_error`) mention, is not one whole type.
template <class Gen>
TokenStream render_choice(const Structure& s, const ChoiceContainer& c,
                          bool headers_name_error, std::size_t fixed,
                          std::size_t per_alternative, const Gen& gen) {
  if (headers_name_error && c.error && !whole_type(error_type(c.error))) {
    TokenStream requests;
    gen(ChoiceOut{nullptr, &requests});
    return render_impls(s, requests);
  }
  ImplWriter w(s, choice_output_size(c, fixed, per_alternative));
  gen(ChoiceOut{&w, nullptr});
  return w.finish();
}

}  // namespace choice_detail

TokenStream derive_ber_choice(Structure s) {
  using namespace choice_detail;
  ChoiceContainer c = checked_choice(s);
  bound_alternatives(c, FieldUse::BerDecode);
  const bool debug = debug_flag(*s.input);
  auto gen = [&](const ChoiceOut& o) {
    push_choice_extern_crate(o.out());
    gen_alternative_check(o, c, FieldUse::BerDecode, *s.input);
    gen_choice_tryfrom(o, c);
    gen_choice_can_decode(o, c);
    gen_choice_berdecode(o, c);
    gen_choice_boxed(o, c);
  };
  TokenStream out = render_choice(s, c, true, 160, 48, gen);
  if (debug) debug_print(out, "");
  return out;
}

TokenStream derive_der_choice(Structure s) {
  using namespace choice_detail;
  ChoiceContainer c = checked_choice(s);
  bound_alternatives(c, FieldUse::DerDecode);
  const bool debug = debug_flag(*s.input);
  auto gen = [&](const ChoiceOut& o) {
    push_choice_extern_crate(o.out());
    gen_alternative_check(o, c, FieldUse::DerDecode, *s.input);
    gen_choice_tryfrom(o, c);
    gen_choice_can_decode(o, c);
    gen_choice_berdecode(o, c);
    gen_choice_boxed(o, c);
    gen_choice_checkconstraints(o, c);
    gen_choice_fromder(o, c);
  };
  TokenStream out = render_choice(s, c, true, 320, 96, gen);
  if (debug) debug_print(out, "");
  return out;
}

TokenStream derive_toder_choice(Structure s) {
  using namespace choice_detail;
  ChoiceContainer c = checked_choice(s);
  bound_alternatives(c, FieldUse::DerEncode);
  const bool debug = debug_flag(*s.input);
  auto gen = [&](const ChoiceOut& o) {
    push_choice_extern_crate(o.out());
    gen_alternative_check(o, c, FieldUse::DerEncode, *s.input);
    gen_choice_toder(o, c);
  };
  TokenStream out = render_choice(s, c, false, 96, 72, gen);
  if (debug) debug_print(out, "");
  return out;
}

}  // namespace tlv

#undef TLV_CHOICE_TEMPLATE
