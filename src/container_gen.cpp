// The generators of the decoding and encoding implementations. Each one
// returns its `use` declarations and at most one impl request, which the
// impl wrapper renders into the item's constant block.
#include <string>

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/lib.h"
#include "src/messages.h"

namespace tlv {

namespace {

// A template lexed once per process, at first use.
#define TLV_TEMPLATE(text)                                       \
  ([]() -> const ::tlv::Template& {                              \
    static const ::tlv::Template t = ::tlv::Template::compile(text); \
    return t;                                                    \
  }())

TokenStream parser_path(Asn1Type t) {
  return t == Asn1Type::Ber ? TLV_TEMPLATE("FromBer::from_ber").expand({})
                            : TLV_TEMPLATE("FromDer::from_der").expand({});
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
    return TLV_TEMPLATE(".map_err(nom::Err::convert)").expand({});
  }
  return {};
}

TokenStream default_stmts(const FieldInfo& f) {
  if (!f.default_value) return {};
  return TLV_TEMPLATE(
             "let #field: Option<_> = #field; "
             "let #field = #field.unwrap_or(#default);")
      .expand({{"field", f.name}, {"default", *f.default_value}});
}

TokenStream tag_number_literal(std::uint16_t n) {
  TokenStream out;
  push_int(out, n);
  return out;
}

TokenStream err_ty(const Container& c) { return error_type(c.error); }

TokenStream joined_predicates(const Container& c) {
  return join_predicates(c.where_predicates);
}

std::vector<Frag> field_names(const Container& c) {
  std::vector<Frag> names;
  names.reserve(c.fields.size());
  for (const FieldInfo& f : c.fields) names.emplace_back(f.name);
  return names;
}

}  // namespace

TokenStream get_field_parser(const FieldInfo& f, Asn1Type asn1_type,
                             bool custom_errors) {
  TokenStream parser = parser_path(asn1_type);
  TokenStream conv = err_conv(f, asn1_type, custom_errors);
  TokenStream defaults = default_stmts(f);
  if (!f.tag) {
    return TLV_TEMPLATE("let (i, #field) = #parser(i)#err_conv?; #default_stmts")
        .expand({{"field", f.name},
                 {"parser", parser},
                 {"err_conv", conv},
                 {"default_stmts", defaults}});
  }
  TokenStream kind, cls, cls_variant;
  to_tokens(kind, f.tag->kind);
  to_tokens(cls, f.tag->tag_class);
  class_variant_tokens(cls_variant, f.tag->tag_class);
  TokenStream number = tag_number_literal(f.tag->number);
  if (!f.optional) {
    return TLV_TEMPLATE(
               "let (i, #field) = {"
               "  let (i, t): (_, tlvkit::TaggedValue::<_, _, #tag_kind, "
               "{ #tag_class }, #tag_number>) = #parser(i)#err_conv?; "
               "  (i, t.into_inner())"
               "}; "
               "#default_stmts")
        .expand({{"field", f.name},
                 {"tag_kind", kind},
                 {"tag_class", cls},
                 {"tag_number", number},
                 {"parser", parser},
                 {"err_conv", conv},
                 {"default_stmts", defaults}});
  }
  // The class is compared as well as the number: a universal BOOLEAN (1)
  // must not be taken for an absent [1] field.
  return TLV_TEMPLATE(
             "let (i, #field) = {"
             "  if i.is_empty() { (i, None) } else {"
             "    let (_, header): (_, tlvkit::Header) = #parser(i)#err_conv?; "
             "    if header.tag().0 == #tag_number && header.class() == "
             "#class_variant {"
             "      let (i, t): (_, tlvkit::TaggedValue::<_, _, #tag_kind, "
             "{ #tag_class }, #tag_number>) = #parser(i)#err_conv?; "
             "      (i, Some(t.into_inner()))"
             "    } else { (i, None) }"
             "  }"
             "}; "
             "#default_stmts")
      .expand({{"field", f.name},
               {"tag_kind", kind},
               {"tag_class", cls},
               {"class_variant", cls_variant},
               {"tag_number", number},
               {"parser", parser},
               {"err_conv", conv},
               {"default_stmts", defaults}});
}

TokenStream derive_ber_sequence_content(const std::vector<FieldInfo>& fields,
                                        Asn1Type asn1_type, bool custom_errors) {
  TokenStream out;
  for (const FieldInfo& f : fields)
    out.append(get_field_parser(f, asn1_type, custom_errors));
  return out;
}

TokenStream Container::gen_tagged() const {
  if (container_type == ContainerType::Alias && is_any) return {};
  TokenStream tag;
  if (container_type == ContainerType::Alias) {
    tag = TLV_TEMPLATE("<#ty as tlvkit::Tagged>::TAG")
              .expand({{"ty", fields.front().ty}});
  } else {
    to_tokens(tag, container_type);
  }
  return TLV_TEMPLATE(
             "gen impl<'ber> tlvkit::Tagged for @Self {"
             "  const TAG: tlvkit::Tag = #tag; "
             "}")
      .expand({{"tag", tag}});
}

TokenStream Container::gen_tryfrom() const {
  TokenStream field_stmts =
      derive_ber_sequence_content(fields, Asn1Type::Ber, error.has_value());
  TokenStream error_type = err_ty(*this);
  TokenStream body;
  if (container_type == ContainerType::Alias) {
    body = is_any ? TLV_TEMPLATE("Ok(Self(any))").expand({})
                  : TLV_TEMPLATE(
                        "let res = TryFrom::try_from(any)?; "
                        "Ok(Self(res))")
                        .expand({});
  } else {
    std::vector<Frag> names = field_names(*this);
    body = TLV_TEMPLATE(
               "use tlvkit::nom::*; "
               "any.tag().assert_eq(Self::TAG)?; "
               "let i = any.data; "
               "#field_stmts "
               "let _ = i; "
               "Ok(Self { #(#fields),* })")
               .expand({{"field_stmts", field_stmts}, {"fields", names}});
  }
  TokenStream preds = joined_predicates(*this);
  return TLV_TEMPLATE(
             "use tlvkit::{Any, FromBer}; "
             "use core::convert::TryFrom; "
             "gen impl<'ber> TryFrom<Any<'ber>> for @Self where #where_predicates {"
             "  type Error = #err_ty; "
             "  fn try_from(any: Any<'ber>) -> tlvkit::Result<Self, #err_ty> {"
             "    #body"
             "  }"
             "}")
      .expand({{"where_predicates", preds}, {"err_ty", error_type}, {"body", body}});
}

TokenStream Container::gen_fromder() const {
  std::vector<Frag> names = field_names(*this);
  TokenStream field_stmts =
      derive_ber_sequence_content(fields, Asn1Type::Der, error.has_value());
  TokenStream error_type = err_ty(*this);
  TokenStream body;
  if (container_type != ContainerType::Alias) {
    body = TLV_TEMPLATE(
               "let (rem, any) = tlvkit::Any::from_der(bytes)"
               ".map_err(tlvkit::nom::Err::convert)?; "
               "any.header.assert_tag(Self::TAG)"
               ".map_err(|e| tlvkit::nom::Err::Error(e.into()))?; "
               "let i = any.data; "
               "#field_stmts "
               "Ok((rem, Self { #(#fields),* }))")
               .expand({{"field_stmts", field_stmts}, {"fields", names}});
  } else if (is_any) {
    body = TLV_TEMPLATE(
               "let (rem, any) = tlvkit::Any::from_der(bytes)"
               ".map_err(tlvkit::nom::Err::convert)?; "
               "Ok((rem, Self(any)))")
               .expand({});
  } else {
    body = TLV_TEMPLATE(
               "let (rem, any) = tlvkit::Any::from_der(bytes)"
               ".map_err(tlvkit::nom::Err::convert)?; "
               "any.header.assert_tag(Self::TAG)"
               ".map_err(|e| tlvkit::nom::Err::Error(e.into()))?; "
               "let res = TryFrom::try_from(any)?; "
               "Ok((rem, Self(res)))")
               .expand({});
  }
  TokenStream preds = joined_predicates(*this);
  return TLV_TEMPLATE(
             "use tlvkit::FromDer; "
             "gen impl<'ber> tlvkit::FromDer<'ber, #err_ty> for @Self "
             "where #where_predicates {"
             "  fn from_der(bytes: &'ber [u8]) -> "
             "tlvkit::ParseResult<'ber, Self, #err_ty> {"
             "    #body"
             "  }"
             "}")
      .expand({{"where_predicates", preds}, {"err_ty", error_type}, {"body", body}});
}

TokenStream Container::gen_checkconstraints() const {
  if (container_type == ContainerType::Alias && is_any) return {};
  TokenStream body;
  if (container_type == ContainerType::Alias) {
    body = TLV_TEMPLATE(
               "any.tag().assert_eq(Self::TAG)?; "
               "<#ty>::check_constraints(any)")
               .expand({{"ty", fields.front().ty}});
  } else {
    std::vector<Frag> types;
    types.reserve(fields.size());
    for (const FieldInfo& f : fields) types.emplace_back(f.ty);
    body = TLV_TEMPLATE(
               "any.tag().assert_eq(Self::TAG)?; "
               "let rem = &any.data; "
               "#("
               "  let (rem, any) = Any::from_der(rem)?; "
               "  <#ty as CheckDerConstraints>::check_constraints(&any)?; "
               ")*"
               "Ok(())")
               .expand({{"ty", types}});
  }
  TokenStream preds = joined_predicates(*this);
  return TLV_TEMPLATE(
             "use tlvkit::{CheckDerConstraints, Tagged}; "
             "gen impl<'ber> CheckDerConstraints for @Self where #where_predicates {"
             "  fn check_constraints(any: &Any) -> tlvkit::Result<()> {"
             "    #body"
             "  }"
             "}")
      .expand({{"where_predicates", preds}, {"body", body}});
}

TokenStream Container::gen_to_der_len() const {
  std::vector<Frag> names = field_names(*this);
  return TLV_TEMPLATE(
             "fn to_der_len(&self) -> tlvkit::Result<usize> {"
             "  let mut total_len = 0; "
             "  #(total_len += self.#field.to_der_len()?;)*"
             "  if total_len < 127 {"
             "    Ok(2 + total_len)"
             "  } else {"
             "    let n = tlvkit::Length::Definite(total_len).to_der_len()?; "
             "    Ok(1 + n + total_len)"
             "  }"
             "}")
      .expand({{"field", names}});
}

TokenStream Container::gen_write_der_header() const {
  return TLV_TEMPLATE(
             "fn write_der_header(&self, writer: &mut dyn std::io::Write) -> "
             "tlvkit::SerializeResult<usize> {"
             "  let mut empty = std::io::empty(); "
             "  let num_bytes = self.write_der_content(&mut empty)?; "
             "  let header = tlvkit::Header::new(tlvkit::Class::Universal, true, "
             "tlvkit::Sequence::TAG, tlvkit::Length::Definite(num_bytes),); "
             "  header.write_der_header(writer).map_err(Into::into)"
             "}")
      .expand({});
}

TokenStream Container::gen_write_der_content() const {
  std::vector<Frag> names = field_names(*this);
  return TLV_TEMPLATE(
             "fn write_der_content(&self, writer: &mut dyn std::io::Write) -> "
             "tlvkit::SerializeResult<usize> {"
             "  let mut num_bytes = 0; "
             "  #("
             "    num_bytes += self.#field.write_der_header(writer)?; "
             "    num_bytes += self.#field.write_der_content(writer)?; "
             "  )*"
             "  Ok(num_bytes)"
             "}")
      .expand({{"field", names}});
}

}  // namespace tlv
