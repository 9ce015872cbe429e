// The CHOICE derives: BerChoice and DerChoice decode an enum whose every
// variant is one alternative, ToDerChoice encodes it.
#pragma once

#include <optional>
#include <vector>

#include "platform/codegen/walker.h"
#include "src/container.h"

namespace tlv {

// One alternative: a tuple variant with exactly one field.
struct Alternative {
  TokenStream variant;  // the variant's identifier, with its input span
  TokenStream ty;       // the field's type as written
  // From tag_explicit / tag_implicit on the variant.
  std::optional<Tag> tag;
  // Untagged, and the type's last path segment is `Any`: takes every
  // element, so it can only be the last alternative.
  bool is_any = false;
  // The type mentions a type parameter of the item: the conversion then
  // states that the alternative's own error converts, which the impl
  // wrapper's bounds do not say and the item's where clause cannot.
  bool generic = false;
};

// What the choice generators read; the counterpart of Container for enums.
struct ChoiceContainer {
  std::vector<Alternative> alternatives;
  // "'ber: 'a + 'b" over the item's lifetimes (if any), as for structs,
  // and the decoders' bounds of bound_alternatives.
  std::vector<TokenStream> where_predicates;
  std::optional<TokenStream> error;  // the item's first #[error ...]
  // #[tag_explicit(...)] on the item: the choice is then Tagged, and its
  // alternative is the one element inside an element of this tag.
  std::optional<Tag> item_tag;
  // #[der_strict]: from_der gives the verdict of check_constraints.
  bool der_strict = false;
  // The for<'__x> bounds of the alternatives' leaf types (see FieldUse)
  // on the impls that take no 'ber: the selection's and the encoder's; the
  // decoders take them in where_predicates.
  std::vector<TokenStream> field_where;
};

// Aborts on a struct, on a variant that is not a one-field tuple variant, on
// two alternatives with one tag (at the second), on an untagged Any before
// the last alternative, on malformed tag attributes (with the messages
// of field attributes), on an implicit tag on the item, and on optional,
// default or map_err on the item or a variant.
ChoiceContainer from_enum(const DeriveInput& input);

TokenStream derive_ber_choice(Structure s);
TokenStream derive_der_choice(Structure s);
TokenStream derive_toder_choice(Structure s);

}  // namespace tlv
