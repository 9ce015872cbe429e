// The commands of the tlvderive driver, as functions over streams so tests
// can run them in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/lex/source.h"
#include "src/lib.h"

namespace tlv::driver {

struct Input {
  SourceMap map;
  std::uint32_t file = 0;
};

// Reads FILE (or standard input for "-"); reports a failure on `err`.
bool read_input(const std::string& path, Input& in, std::ostream& err);

// How derive and expand print the generated code: laid out on lines, or
// on one line as rustc's printed form of a token stream has it.
enum class Format { Lines, Compact };

// Each returns the process exit status: 0 success, 1 errors in the input.
int run_tokens(Input& in, std::ostream& out, std::ostream& err);
int run_derive(const DeriveEntry& entry, Input& in, std::ostream& out,
               std::ostream& err, Format format = Format::Lines);
int run_expand(Input& in, std::ostream& out, std::ostream& err,
               Format format = Format::Lines);

std::string list_text();

// `asn1 [--ber] [-o FILE] MODULE.asn...`: the Rust source of the ASN.1
// modules on `out`, or in `output_path` when it is not empty.
int run_asn1(const std::vector<std::string>& paths, bool ber, const std::string& output_path,
             std::ostream& out, std::ostream& err);

}  // namespace tlv::driver
