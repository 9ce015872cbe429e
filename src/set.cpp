/*
 * Set derives that forward to the container bodies shared with the sequence derives, passing
 * ContainerType::Set to select the set form.
 */
#include "src/set.h"

#include "src/sequence.h"

namespace tlv {

TokenStream derive_ber_set(Structure s) {
  return derive_ber_container(std::move(s), ContainerType::Set);
}

TokenStream derive_der_set(Structure s) {
  return derive_der_container(std::move(s), ContainerType::Set);
}

TokenStream derive_toder_set(Structure s) {
  return derive_toder_container(std::move(s), ContainerType::Set);
}

}  // namespace tlv
