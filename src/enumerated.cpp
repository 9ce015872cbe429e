/*
 * Generates the impls that read and write a Rust enum as an ENUMERATED value. derive_enumerated
 * first sorts the variants into listed ones, which carry a discriminant, and at most one open
 * variant that takes the remaining values; the first variant that fits neither aborts. It then
 * builds the value and the comparison of each listed variant as token streams and expands one
 * large template around them. The impl headers are written by callbacks into the same ImplWriter
 * output as the expansion reaches them, so the order of the template is the order of the result.
 * Fragments only refer to token streams, which therefore must stay in place until the expansion is
 * done.
 */
#include "src/enumerated.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/codegen/builder.h"
#include "src/container.h"
#include "src/impl_wrapper.h"
#include "src/lib.h"
#include "src/messages.h"
#include "src/tostatic.h"

namespace tlv {

namespace {

// Puts a variant's name between the two halves of a message.
std::string enumerated_message(std::string_view before, std::string_view name,
                  std::string_view after) {
  std::string m(before);
  m += name;
  m += after;
  return m;
}

// The integer types an open variant's field may have: every value fits i128.
bool is_open_field_type(std::string_view name) {
  // `u128` is left out because its upper half does not fit i128, the type in which values are
  // compared and encoded.
  static constexpr std::string_view kTypes[] = {
      "i8", "i16", "i32", "i64", "i128", "isize",
      "u8", "u16", "u32", "u64", "usize"};
  for (std::string_view t : kTypes)
    if (name == t) return true;
  return false;
}

// The one identifier of a type written as a plain name (`i64`), else "".
std::string_view plain_type_name(const TokenStream& tokens, const Type& ty) {
  // A plain name is exactly one token. `core::primitive::i64` or `&i64` has more and gives "",
  // which is not in the type list, so the caller refuses the field.
  if (ty.range.end != ty.range.begin + 1) return {};
  const Token& t = tokens[ty.range.begin];
  return t.kind == TokenKind::Ident ? tokens.text(t) : std::string_view{};
}

// The integer type of the item's #[repr(...)], as a token index, or none.
std::optional<std::uint32_t> repr_type(const DeriveInput& input) {
  const TokenStream& tokens = *input.tokens;
  for (const Attribute& a : input.attrs) {
    // An attribute with a longer path, such as `my::repr`, is passed over, and so is one without a
    // list.
    if (a.style != AttrStyle::Outer || !a.path_is_ident ||
        tokens.text(a.path_ident) != "repr" || a.args_kind != AttrArgs::List)
      continue;
    // Takes the first integer type anywhere in the list, so `repr(C, u8)` gives the index of `u8`,
    // while `repr(C)` alone gives none. An index rather than a text lets the caller copy the token
    // itself.
    for (std::uint32_t i = a.args.begin; i < a.args.end; ++i)
      if (tokens[i].kind == TokenKind::Ident &&
          is_open_field_type(tokens.text(tokens[i])))
        return i;
  }
  return std::nullopt;
}

}  // namespace

// The value travels as an INTEGER under the implicit tag UNIVERSAL 10: the
// runtime's integer rules (BER leniency, DER minimality, the encoder) are
// those of ENUMERATED, and i128 holds every discriminant a fieldless enum
// can have.
TokenStream derive_enumerated(Structure s) {
  const DeriveInput& input = *s.input;
  const TokenStream& tokens = *input.tokens;
  if (input.data != DataKind::Enum)
    abort_expansion(std::string(msg::kEnumeratedNotEnum));
  std::vector<Frag> variants;
  variants.reserve(input.variants.size());
  const Variant* open = nullptr;  // the variant for values not listed
  // Variants are checked in declaration order, so the first bad one supplies the message. The code
  // after a check relies on abort_expansion not returning.
  for (const Variant& v : input.variants) {
    std::string_view name = tokens.text(v.ident);
    if (v.fields.kind == FieldsKind::Unnamed) {
      // `Other(i64)` passes. `Other(i64, u8)`, `Other(String)` and `Other(i64) = 3` abort: the
      // open variant holds the number itself, so it needs one integer field and has no value of
      // its own.
      if (v.fields.fields.size() != 1 || !v.discriminant.empty() ||
          !is_open_field_type(plain_type_name(tokens, v.fields.fields[0].ty)))
        abort_expansion(enumerated_message(msg::kEnumeratedOpenShape[0], name,
                                           msg::kEnumeratedOpenShape[1]));
      // The message names the second open variant first and then the one already found.
      if (open != nullptr)
        abort_expansion(
            enumerated_message(msg::kEnumeratedTwoOpen[0], name,
                               msg::kEnumeratedTwoOpen[1]) +
            std::string(tokens.text(open->ident)) +
            std::string(msg::kEnumeratedTwoOpen[2]));
      open = &v;
      continue;
    }
    if (v.fields.kind != FieldsKind::Unit)
      abort_expansion(enumerated_message(msg::kEnumeratedFields[0], name,
                            msg::kEnumeratedFields[1]));
    // Rust would count on from the previous variant here; this derive asks for the number to be
    // written out.
    if (v.discriminant.empty())
      abort_expansion(enumerated_message(msg::kEnumeratedNoDiscriminant[0], name,
                            msg::kEnumeratedNoDiscriminant[1]));
    // Holds the listed variants only, so from the open variant on its positions differ from those
    // in input.variants.
    variants.push_back(Frag::token(tokens, v.ident));
  }
  std::optional<std::uint32_t> repr;
  if (open != nullptr) {
    // Needed only beside an open variant: there the discriminants are evaluated in a constant,
    // which must have a type, while a plain cast works without one.
    repr = repr_type(input);
    if (!repr)
      abort_expansion(enumerated_message(msg::kEnumeratedNeedsRepr[0],
                                         tokens.text(open->ident),
                                         msg::kEnumeratedNeedsRepr[1]));
  }
  // Each listed variant's value as an i128: a cast of the variant, which
  // Rust allows only while every variant is a unit; beside the open variant,
  // the discriminant evaluated as the repr type, as Rust evaluates it.
  static const Template kCast = Template::compile("Self::#variant as i128");
  // The form with parentheses follows `value ==` in the generated test; the bare one becomes the
  // right side of a match arm.
  static const Template kParenCast =
      Template::compile("(Self::#variant as i128)");
  // With `repr(u8)` and `A = 3` this gives a block that declares a u8 constant of 3 and casts it
  // to i128. The constant is local to its block, so the same name serves all the variants.
  static const Template kConst = Template::compile(
      "{ const __DISCRIMINANT: #repr = #expr; __DISCRIMINANT as i128 }");
  // Two streams for a listed variant, the value at an even index and its test right after it; the
  // loop that makes the fragments depends on this pairing.
  std::vector<TokenStream> value_streams;
  value_streams.reserve(2 * variants.size());
  std::size_t listed = 0;
  for (const Variant& v : input.variants) {
    // Compared by address, as open points into this same vector. For `A = 1, Other(i64), B = 2`, B
    // is third in the input but has listed == 1, so the counter must not move for the open
    // variant.
    if (&v == open) continue;
    if (open == nullptr) {
      value_streams.push_back(kCast.expand({{"variant", variants[listed]}}));
      value_streams.push_back(
          kParenCast.expand({{"variant", variants[listed]}}));
    } else {
      TokenStream value = kConst.expand(
          {{"repr", Frag::token(tokens, *repr)},
           {"expr", Frag(tokens, v.discriminant)}});
      // The value is copied into the parentheses before it is moved into the list below; the other
      // order would wrap an empty stream.
      TokenStream test;
      std::uint32_t paren = test.open(Delimiter::Paren);
      test.append(value);
      test.close(paren);
      value_streams.push_back(std::move(value));
      value_streams.push_back(std::move(test));
    }
    ++listed;
  }
  // Made only after value_streams is complete, because a fragment refers to its stream by address
  // and a growing vector would move the streams.
  std::vector<Frag> values;
  std::vector<Frag> tests;
  for (std::size_t i = 0; i < value_streams.size(); i += 2) {
    values.emplace_back(value_streams[i]);
    tests.emplace_back(value_streams[i + 1]);
  }
  // What is done with a value none of the listed variants has, and the
  // open variant's own value.
  static const Template kUnknown = Template::compile(
      "::core::result::Result::Err(tlvkit::Error::UnknownEnumerated(value))");
  // Reached only when no listed value matched. The number is narrowed to the field's type, and one
  // that does not fit is still an error: with `Other(u8)`, 200 becomes Other(200) and 300 becomes
  // UnknownEnumerated(300).
  static const Template kOpen = Template::compile(
      "match <#ty as ::core::convert::TryFrom<i128>>::try_from(value) {"
      "  ::core::result::Result::Ok(v) => "
      "::core::result::Result::Ok(Self::#open(v)),"
      "  ::core::result::Result::Err(_) => "
      "::core::result::Result::Err(tlvkit::Error::UnknownEnumerated(value)),"
      "}");
  static const Template kOpenValue =
      Template::compile("Self::#open(v) => v as i128,");
  // Without an open variant open_value stays empty and its place in the match disappears.
  TokenStream unknown;
  TokenStream open_value;
  if (open == nullptr) {
    unknown = kUnknown.expand({});
  } else {
    const Frag open_name = Frag::token(tokens, open->ident);
    unknown = kOpen.expand(
        {{"ty", Frag(tokens, open->fields.fields[0].ty.range)},
         {"open", open_name}});
    open_value = kOpenValue.expand({{"open", open_name}});
  }
  const bool debug = debug_flag(input);
  // This vector must outlive the expansion: pred_frags refers to its streams, and two of the
  // headers hold a span over pred_frags.
  const std::vector<TokenStream> preds = ber_where_predicates(input);
  const std::vector<Frag> pred_frags(preds.begin(), preds.end());

  // The opening `extern crate tlvkit;` has to stay first in the block, where finish looks for it
  // to put an item's #[crate_path] in its place. Decoding compares with a chain of `if`s since a
  // cast is no Rust pattern, and #unknown must come after it. from_der checks the DER constraints
  // before it converts, so a bad encoding is refused before its value is looked at. The `std`
  // condition is evaluated in the crate that uses the derive.
  static const Template kImpls = Template::compile(
      "extern crate tlvkit; "
      "#tryfrom_header {"
      "  type Error = tlvkit::Error; "
      "  fn try_from(any: tlvkit::Any<'ber>) -> tlvkit::Result<Self, tlvkit::Error> {"
      "    let t: tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10> = ::core::convert::TryFrom::try_from(any)?; "
      "    let value = t.into_inner(); "
      "    #(if value == #test { return ::core::result::Result::Ok(Self::#variant); })*"
      "    #unknown"
      "  }"
      "}"
      "#tagged_header {"
      "  const TAG: tlvkit::Tag = tlvkit::Tag::Enumerated; "
      "}"
      "#check_header {"
      "  fn check_constraints(any: &tlvkit::Any) -> tlvkit::Result<()> {"
      "    <tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10> as tlvkit::CheckDerConstraints>"
      "::check_constraints(any)"
      "  }"
      "}"
      "#fromder_header {"
      "  fn from_der(bytes: &'ber [u8]) -> tlvkit::ParseResult<'ber, Self> {"
      "    let (rem, any) = tlvkit::Any::from_der(bytes)?; "
      "    <Self as tlvkit::CheckDerConstraints>::check_constraints(&any)?; "
      "    let value = <Self as ::core::convert::TryFrom<tlvkit::Any<'ber>>>"
      "::try_from(any)?; "
      "    ::core::result::Result::Ok((rem, value))"
      "  }"
      "}"
      "#[cfg(feature = \"std\")]"
      "#toder_header {"
      "  fn to_der_len(&self) -> tlvkit::Result<usize> {"
      "    tlvkit::ToDer::to_der_len(&#tagged::new(#value))"
      "  }"
      "  fn write_der_header(&self, writer: &mut dyn std::io::Write) -> "
      "tlvkit::SerializeResult<usize> {"
      "    tlvkit::ToDer::write_der_header(&#tagged::new(#value), writer)"
      "  }"
      "  fn write_der_content(&self, writer: &mut dyn std::io::Write) -> "
      "tlvkit::SerializeResult<usize> {"
      "    tlvkit::ToDer::write_der_content(&#tagged::new(#value), writer)"
      "  }"
      "}"
      "#tostatic");
  static const Template kTagged = Template::compile(
      "tlvkit::TaggedValue::<i128, tlvkit::Error, tlvkit::Implicit, "
      "{ tlvkit::Class::UNIVERSAL }, 10>");
  static const Template kValue = Template::compile(
      "match *self { #(Self::#variant => #value,)* #open_value }");
  static const Template kTryFrom = Template::compile(
      "::core::convert::TryFrom<tlvkit::Any<'ber>>");
  static const Template kTaggedTrait = Template::compile("tlvkit::Tagged");
  static const Template kCheck = Template::compile("tlvkit::CheckDerConstraints");
  static const Template kFromDer = Template::compile("tlvkit::FromDer<'ber>");
  static const Template kToDer = Template::compile("tlvkit::ToDer");
  // Expanded once and inserted in the three ToDer methods. The names and values are repeated in
  // step, so both lists need the same length and order.
  const TokenStream value = kValue.expand({{"variant", variants},
                                           {"value", values},
                                           {"open_value", open_value}});

  // The number is a capacity estimate and no limit: ten listed variants ask for 880 tokens. The
  // constructor also opens the surrounding block, so the writer must exist before the template is
  // expanded.
  ImplWriter w(s, 400 + 48 * variants.size());
  // The header of one impl, written where the expansion reaches it.
  struct Header {
    ImplWriter& w;
    bool ber;
    const Template& trait;
    std::span<const Frag> predicates;
    // Ignores its argument and writes through w, whose output is the stream being expanded.
    // ImplWriter::header takes the next token as the body's brace and throws at the following
    // header if it is not one, so in the template a `{` must directly follow a header.
    void operator()(TokenStream&) const {
      ImplHeader h;
      if (ber) h.extra = &ber_generics();
      h.trait = trait.tokens;
      h.predicates = predicates;
      w.header(h);
    }
  };
  // Only the two impls whose trait names 'ber get the extra generics and the predicates on it.
  const Header tryfrom{w, true, kTryFrom, pred_frags};
  const Header tagged{w, false, kTaggedTrait, {}};
  const Header check{w, false, kCheck, {}};
  const Header fromder{w, true, kFromDer, pred_frags};
  const Header toder{w, false, kToDer, {}};
  auto tostatic = [&](TokenStream&) { write_tostatic(w, s, false); };
  // The headers are passed as callbacks because text made in advance could not record where its
  // body starts in the output.
  kImpls.expand_into(w.out(), {{"tryfrom_header", emit_with(tryfrom)},
                               {"tagged_header", emit_with(tagged)},
                               {"check_header", emit_with(check)},
                               {"fromder_header", emit_with(fromder)},
                               {"toder_header", emit_with(toder)},
                               {"variant", variants},
                               {"test", tests},
                               {"unknown", unknown},
                               {"tagged", kTagged.tokens},
                               {"value", value},
                               {"tostatic", emit_with(tostatic)}});
  // Closes the block and moves the output out of w. If the item's own parameters clash with the
  // extra generics in the first header, the result is the compile error alone.
  TokenStream out = w.finish();
  // Printed after finish, so the output shown already has the #[crate_path] replacement in it.
  if (debug) debug_print(out, "");
  return out;
}

}  // namespace tlv
