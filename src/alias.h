/*
 * Declares the alias derives, which take their Structure by value so callers can move it in.
 */
#pragma once

#include "platform/codegen/walker.h"

namespace tlv {

TokenStream derive_ber_alias(Structure s);
TokenStream derive_der_alias(Structure s);

TokenStream derive_toder_alias(Structure s);

}  // namespace tlv
