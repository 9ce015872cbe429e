// The ToStatic derive: an owned copy of a value that may borrow through
// its lifetimes, for structs of every field kind and for enums.
#pragma once

#include "platform/lex/tokens.h"
#include "platform/codegen/walker.h"

namespace tlv {

// `impl tlvkit::ToStatic` with `type Owned` (every lifetime argument set to
// 'static, every type parameter `T` to `<T as tlvkit::ToStatic>::Owned`)
// and a `to_static` that converts field by field. Cannot fail on
// its own; unions never reach it.
TokenStream derive_tostatic(Structure s);
// Its one impl, written into `w` in place, for derives that give ToStatic
// too; `may_recurse` false leaves out the nesting guard, for types whose
// fields cannot hold another value of theirs (Enumerated's integers).
class ImplWriter;
void write_tostatic(ImplWriter& w, const Structure& s, bool may_recurse = true);

}  // namespace tlv
