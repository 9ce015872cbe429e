// The Enumerated derive: an enum of unit variants with explicit
// discriminants as an ENUMERATED (UNIVERSAL 10).
#pragma once

#include "platform/codegen/walker.h"
#include "platform/lex/tokens.h"

namespace tlv {

// The BER conversion, Tagged, the DER check (minimal encoding) and parser,
// ToDer and ToStatic. Aborts on a struct, on a variant with fields and on a
// variant without discriminant.
TokenStream derive_enumerated(Structure s);

}  // namespace tlv
