/*
 * Hands each derive's Structure, moved rather than copied, to the matching container generator,
 * where ContainerType::Alias alone marks the input as an alias.
 */
#include "src/alias.h"

#include "src/sequence.h"

namespace tlv {

TokenStream derive_ber_alias(Structure s) {
  return derive_ber_container(std::move(s), ContainerType::Alias);
}

TokenStream derive_der_alias(Structure s) {
  return derive_der_container(std::move(s), ContainerType::Alias);
}

TokenStream derive_toder_alias(Structure s) {
  return derive_toder_container(std::move(s), ContainerType::Alias);
}

}  // namespace tlv
