// The sequence derives, the encoding derive, and the shared bodies of the
// BER and DER decoding derives (the set and alias derives differ only in
// the container type they pass).
#pragma once

#include "platform/codegen/walker.h"
#include "src/container.h"

namespace tlv {

TokenStream derive_ber_sequence(Structure s);
TokenStream derive_der_sequence(Structure s);
TokenStream derive_toder_sequence(Structure s);

// Struct check, Container, conversion and tag constant (plus, for DER, the
// constraint check and the parser), rendered in one constant block.
TokenStream derive_ber_container(Structure s, ContainerType type);
TokenStream derive_der_container(Structure s, ContainerType type);
// Struct check, Container, and the ToDer impl of a sequence, a set or an
// alias.
TokenStream derive_toder_container(Structure s, ContainerType type);

}  // namespace tlv
