/*
 * Set derives: BER decoding, DER decoding and DER encoding.
 */
#pragma once

#include "platform/codegen/walker.h"

namespace tlv {

TokenStream derive_ber_set(Structure s);
TokenStream derive_der_set(Structure s);

TokenStream derive_toder_set(Structure s);

}  // namespace tlv
