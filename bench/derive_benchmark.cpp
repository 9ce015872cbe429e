// Cost of one derive call inside the engine: every derive on a small, a
// typical and a large item, lexed once outside the timed loop so only
// expand() is measured, plus one row that lexes as well. The rustc-side
// costs (token conversion, the proc-macro bridge) are measured by
// bench/rustc/run.sh.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/source.h"
#include "src/lib.h"

namespace tlv {
namespace {

// 64 fields over the runtime's common types, a tagged optional field every
// eighth, and type parameters that the impl wrapper must bound.
std::string large_struct() {
  static constexpr std::string_view kTypes[] = {
      "u32",        "&'a str", "Oid<'a>", "Option<T>",
      "Vec<U>",     "bool",    "BitString<'a>", "&'a [u8]",
  };
  std::string s =
      "pub struct Large<'a, T, U: Clone>\nwhere\n    T: Copy,\n{\n";
  for (int i = 0; i < 64; ++i) {
    if (i % 8 == 3) {
      s += "    #[tag_explicit(" + std::to_string(i / 8) + ")]\n";
      s += "    #[optional]\n";
      s += "    pub f" + std::to_string(i) + ": Option<u32>,\n";
    } else {
      s += "    pub f" + std::to_string(i) + ": " +
           std::string(kTypes[i % 8]) + ",\n";
    }
  }
  return s + "}\n";
}

// An alias has exactly one field, so its sizes grow in the type instead:
// the large one mentions 64 type parameters, each of which gets a bound.
std::string large_alias() {
  std::string params, tuple;
  for (int i = 0; i < 64; ++i) {
    params += "T" + std::to_string(i) + ", ";
    tuple += "T" + std::to_string(i) + ", ";
  }
  return "pub struct LargeAlias<'a, " + params + ">(pub (" + tuple +
         "&'a [u8]));\n";
}

// The four-field item of the goal: AlgorithmIdentifier with a version and a
// flag, one field tagged and optional, one lifetime.
constexpr std::string_view kTypicalStruct = R"(pub struct AlgorithmIdentifier<'a> {
    pub algorithm: Oid<'a>,
    #[tag_explicit(0)]
    #[optional]
    pub parameters: Option<Any<'a>>,
    pub version: u32,
    pub critical: bool,
}
)";

struct Item {
  std::string_view size;
  std::string text;
};

std::vector<Item> struct_items() {
  return {{"small", "pub struct Small {\n    pub a: u32,\n}\n"},
          {"typical", std::string(kTypicalStruct)},
          {"large", large_struct()}};
}

std::vector<Item> alias_items() {
  return {{"small", "pub struct Small(pub u32);\n"},
          {"typical", "pub struct Name<'a>(pub Vec<Oid<'a>>);\n"},
          {"large", large_alias()}};
}

bool is_alias(std::string_view derive) {
  return derive == "BerAlias" || derive == "DerAlias";
}

// A parsed item owns its source map so its spans stay meaningful, as the
// spans rustc hands in do.
struct Prepared {
  SourceMap map;
  TokenStream tokens;
};

Prepared prepare(const std::string& text) {
  Prepared p;
  Lexed lexed = lex(p.map, p.map.add_file("item.rs", text));
  p.tokens = std::move(lexed.tokens);
  return p;
}

// An expansion that aborts or reports compile errors would time the error
// path, not the derive.
bool check(benchmark::State& state, const Expansion& e) {
  if (e.status == Expansion::Status::Abort) {
    state.SkipWithError(("aborted: " + e.abort_message).c_str());
    return false;
  }
  if (!e.compile_errors.empty()) {
    state.SkipWithError(("compile error: " + e.compile_errors[0].message).c_str());
    return false;
  }
  return true;
}

void run_expand(benchmark::State& state, const DeriveEntry* entry,
                const std::string& text) {
  Prepared p = prepare(text);
  Expansion first = expand(*entry, p.tokens);
  if (!check(state, first)) return;
  for (auto _ : state) {
    Expansion e = expand(*entry, p.tokens);
    benchmark::DoNotOptimize(e.tokens.tokens.data());
  }
  state.counters["in_tokens"] = static_cast<double>(p.tokens.size());
  state.counters["out_tokens"] = static_cast<double>(first.tokens.size());
}

void run_lex_expand(benchmark::State& state, const DeriveEntry* entry,
                    const std::string& text) {
  Prepared p = prepare(text);
  if (!check(state, expand(*entry, p.tokens))) return;
  for (auto _ : state) {
    SourceMap map;
    Lexed lexed = lex(map, map.add_file("item.rs", text));
    Expansion e = expand(*entry, lexed.tokens);
    benchmark::DoNotOptimize(e.tokens.tokens.data());
  }
  state.counters["in_tokens"] = static_cast<double>(p.tokens.size());
}

// Names read "Expand/<derive>/<size>", in registry order.
const bool registered = [] {
  for (const DeriveEntry& entry : registry()) {
    const std::vector<Item> items =
        is_alias(entry.name) ? alias_items() : struct_items();
    for (const Item& item : items) {
      std::string name = "Expand/" + std::string(entry.name) + "/" +
                         std::string(item.size);
      benchmark::RegisterBenchmark(name.c_str(), run_expand, &entry, item.text)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("LexExpand/DerSequence/typical", run_lex_expand,
                               find_derive("DerSequence"),
                               std::string(kTypicalStruct))
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace tlv
