// The input model every derive but ToStatic builds from the struct, and the
// generators of the decoding and encoding implementations that read it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/lex/tokens.h"
#include "platform/parse/syntax.h"

namespace tlv {

enum class ContainerType : std::uint8_t { Alias, Sequence, Set };
enum class Asn1Type : std::uint8_t { Ber, Der };
enum class Asn1TagKind : std::uint8_t { Explicit, Implicit };
enum class Asn1TagClass : std::uint8_t {
  Universal,
  Application,
  ContextSpecific,
  Private
};

// Token forms used by generated code (call-site spans), each expanded from
// a template once per process: "tlvkit::Explicit", "tlvkit::Class::
// CONTEXT_SPECIFIC", and the runtime's `Class` enum variant
// ("tlvkit::Class::Universal"), which tag tests compare against a header's
// class.
const TokenStream& tag_kind_path(Asn1TagKind k);
const TokenStream& tag_class_path(Asn1TagClass c);
const TokenStream& class_variant_path(Asn1TagClass c);

struct Tag {
  Asn1TagKind kind;
  Asn1TagClass tag_class;
  std::uint16_t number;
};

struct FieldInfo {
  // Field identifier with its input span; `_` at the call site for tuple
  // fields. Both live in `tokens`.
  TokenStream name;
  TokenStream ty;
  bool optional = false;
  std::optional<TokenStream> default_value;
  std::optional<Tag> tag;
  std::optional<TokenStream> map_err;
};

class ImplWriter;
struct ExtraGenerics;

// Errors at the field. A field (or alternative) of a type of Rust alone
// that the runtime may lack (`f64`, `[u8; 32]`, `std::net::Ipv4Addr`),
// which can never lead back to the item, is bounded by what the impls ask
// of it. rustc checks a bound that names no parameter where it is written,
// under the field's type; one under `for<'__x>` it does not check but
// assumes in the bodies, whose errors at the derive then vanish. So the
// impls take `for<'__x>` bounds (append_element_bound) and one function
// `_field_types` states the derive's main trait as a plain bound, which
// reports the missing trait once, at the field (append_element_check).
// Other types get no bound: a user type may contain the item, and a bound
// on it is then a cycle rustc cannot prove (E0275).
enum class FieldUse : std::uint8_t { BerDecode, DerDecode, DerEncode, OwnedCopy };

struct BoundedElement {
  // The element's type (X of an `Option<X>` field) in `ts`.
  const TokenStream* ts = nullptr;
  Range ty;
  // The decoders' error type is tlvkit::Error (no #[error], no map_err).
  bool plain = true;
  // Untagged and taken, when present, by its own tag (`Option`, default).
  bool by_type = false;
  // An untagged choice alternative: converted from its element.
  bool converted = false;
  std::optional<Tag> tag;
  // False for any other type that names no parameter of the item (a type
  // of the user's own, `Vec<Name<'a>>`): only checked, with its lifetimes
  // 'static, so the error at the field comes before rustc's at the derive.
  bool leaf = true;
};

// Whether `ty` is such a type (BOOLEAN and INTEGER types are not: every
// runtime has them).
bool is_leaf_type(const TokenStream& ts, Range r);
// Whether `ty` may be checked as a non-leaf element: it names no parameter
// of `in`, no `Self` and no macro, and is not made of the runtime's and
// Rust's common types alone (which have every trait and are left out).
bool is_checked_type(const TokenStream& ts, Range r, const DeriveInput& in);
void append_element_bound(std::vector<TokenStream>& preds,
                          const BoundedElement& e, FieldUse use);
// Opens `fn _field_types() where` at the first element (`open` false);
// close_element_check ends it.
void append_element_check(TokenStream& out, bool& open,
                          const BoundedElement& e, FieldUse use);
void close_element_check(TokenStream& out, bool open);

struct Container {
  ContainerType container_type = ContainerType::Sequence;
  std::vector<FieldInfo> fields;
  // Empty, or the one predicate "'ber: 'a + 'b" over the item's lifetimes.
  std::vector<TokenStream> where_predicates;
  // More predicates of the decoding impls: field_predicates of the derive.
  std::vector<TokenStream> field_where;
  // The item's first #[error ...] attribute, whole.
  std::optional<TokenStream> error;
  bool is_any = false;
  // #[der_strict] on the item: the DER decoder and check also refuse
  // content after the last field, a component equal to its DEFAULT and,
  // for an alias, what its content's DER check refuses.
  bool der_strict = false;
  // #[tag_explicit(...)] / #[tag_implicit(...)] on the item: the type's own
  // tag. On a sequence or set, implicit replaces the identifier (the form
  // stays constructed), explicit wraps the element in an outer one; on an
  // alias it is put on the wrapped type.
  std::optional<Tag> item_tag;

  // Each writes its `use` declarations and impl into the writer's output,
  // so every token is written once, where it ends up.
  void gen_tryfrom(ImplWriter& w) const;
  // TryFrom<Any> for `Box<Self>`, through which the runtime's blanket impls
  // give a box of the type BER decoding (the runtime cannot write it: the
  // orphan rule).
  void gen_tryfrom_boxed(ImplWriter& w) const;
  void gen_tagged(ImplWriter& w) const;
  void gen_fromder(ImplWriter& w) const;
  void gen_checkconstraints(ImplWriter& w) const;
  // The encoder's parts: the headers around the fields (a `Frame`, none
  // for an alias, whose field is its encoding) and the fields in the order
  // they are written, handed to a pass (the body of `DerFields::der_fields`).
  // The runtime writes `ToDer` from them.
  void gen_der_frame(TokenStream& out) const;
  void gen_der_fields(TokenStream& out) const;

  // The field_where of each derive, and its check (see FieldUse).
  std::vector<TokenStream> field_predicates(FieldUse use) const;
  void gen_field_check(TokenStream& out, FieldUse use,
                       const DeriveInput& in) const;
};

// Aborts on a struct of the wrong shape or malformed field attributes.
Container from_datastruct(const DeriveInput& input, ContainerType type);

// The standard conversion of one field (aborts on malformed attributes).
FieldInfo field_info_from(const TokenStream& tokens, const Field& field);

// When `a` is a tag_explicit or tag_implicit attribute, parses it into `tag`
// and returns true; aborts on a second tag or bad arguments with the
// messages of field attributes. Choice alternatives share it with fields.
bool apply_tag_attribute(const TokenStream& tokens, const Attribute& a,
                         std::optional<Tag>& tag);

// What every derive that decodes reads from the item itself: the predicate
// "'ber: 'a + 'b" over its lifetimes (empty without lifetimes), and a copy
// of its first #[error ...] attribute.
std::vector<TokenStream> ber_where_predicates(const DeriveInput& input);
std::optional<TokenStream> error_attribute(const DeriveInput& input);
// The error type of generated decoding code: "tlvkit::Error", or the tokens
// of the #[error(...)] attribute; aborts on an attribute not in list form.
TokenStream error_type(const std::optional<TokenStream>& error);
// The extra generics "<'ber>" of the decoding impls.
const ExtraGenerics& ber_generics();

// The tokens between the delimiters of a list-form attribute, or the error
// "Invalid error attribute format" located at the attribute.
struct AttributeMeta {
  std::optional<TokenStream> tokens;
  std::optional<Diagnostic> error;
};
AttributeMeta get_attribute_meta(const TokenStream& attr);

// The tag arguments grammar: an optional class word, then one integer.
std::pair<Asn1TagClass, std::uint16_t> parse_tag_args(ParseStream& s);

// Gives the locals and parameters that generated code introduces for itself
// (`i`, `rem`, `any`, `writer`, ...) the mixed-site span, so that a field
// with the same name stays a different variable. Only call-site identifiers
// in variable position are touched: tokens from the input keep their spans,
// and path segments (`std::io::empty`), fields and methods (`.data`) are no
// variables. Does settle_spacing's work in the same pass, so it ends an
// output whose locals were not marked yet.
void settle_and_mark_locals(TokenStream& ts);

// The statements that decode one field, and all fields in order, appended
// to `out`.
// `der_strict`: a DER parser refuses a component equal to its DEFAULT.
// `typed`: the calls name every type (typed_field_calls); only a strict
// DER decoder of such a container decodes its fields in statements.
void get_field_parser_into(TokenStream& out, const FieldInfo& field,
                           Asn1Type asn1_type, bool custom_errors,
                           bool der_strict = false, bool typed = false);
void derive_ber_sequence_content_into(TokenStream& out,
                                      const std::vector<FieldInfo>& fields,
                                      Asn1Type asn1_type, bool custom_errors);

// `let mut i = any.data; let value = Self { field: DECODE, ... };`: the
// fields of a typed decoder (typed_field_calls) decoded in the literal.
void typed_struct_literal_into(TokenStream& out,
                               const std::vector<FieldInfo>& fields,
                               Asn1Type asn1_type);

// Whether the decoders of `c` name every type in their calls: all but those
// with an error type of their own, a field's map_err or error paths, whose
// conversions differ per field.
bool typed_field_calls(const Container& c);

}  // namespace tlv
