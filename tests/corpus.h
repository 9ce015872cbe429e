// The real-code corpus: the Rust sources of Debian's packaged crates, and
// the struct, enum and union items in them.
#pragma once

#include <string>
#include <vector>

#include "platform/syntax.h"
#include "platform/tokens.h"

namespace tlv::testing {

inline constexpr const char* kCorpusRoot = "/usr/share/cargo/registry";

// Every *.rs file under the corpus root, sorted; empty when it is missing.
std::vector<std::string> corpus_files();

struct CorpusItem {
  Range range;  // outer attributes through the end of the item
  std::string_view keyword;  // "struct", "enum" or "union"
};

// Items at any brace level outside macro_rules! bodies, skipping items
// that use `$` metavariables.
std::vector<CorpusItem> find_items(const TokenStream& ts);

}  // namespace tlv::testing
