// How the cost of one expansion grows with the input: each family runs at
// sizes 10x apart, so linear behaviour shows as ~10x time per step. The
// item is lexed outside the timed loop; only expand() is measured.
//
//   engine_benchmarks --benchmark_filter=Scaling
//
// Families: fields of a sequence, type parameters that every field uses,
// enum variants, the length of one identifier and of one string literal,
// and flat chains inside a default (binary operators, else-if) that the
// parser must walk without recursing.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/lex/lexer.h"
#include "platform/lex/source.h"
#include "src/lib.h"

namespace tlv {
namespace {

std::string fields(int n) {
  std::string s = "struct S<'a> { ";
  for (int i = 0; i < n; ++i) {
    s += "f" + std::to_string(i);
    s += i % 4 == 1 ? ": Option<Any<'a>>, " : ": u32, ";
  }
  return s + "}";
}

// n type parameters, one field per parameter: bound adding looks at every
// field for every parameter it could mention.
std::string type_params(int n) {
  std::string params, body;
  for (int i = 0; i < n; ++i) {
    const std::string t = "T" + std::to_string(i);
    params += t + ", ";
    body += "f" + std::to_string(i) + ": Vec<" + t + ">, ";
  }
  return "struct S<" + params + "> { " + body + "}";
}

std::string variants(int n) {
  std::string s = "enum E<'a> { ";
  for (int i = 0; i < n; ++i) s += "V" + std::to_string(i) + "(&'a str, u8), ";
  return s + "}";
}

std::string long_identifier(int n) {
  return "struct S { " + std::string(n, 'a') + ": u32 }";
}

std::string long_string(int n) {
  return "struct S { #[default(\"" + std::string(n, 'x') +
         "\")] a: &'static str }";
}

std::string sum_chain(int n) {
  std::string e;
  for (int i = 0; i < n; ++i) e += "1 + ";
  return "struct S { #[default(" + e + "1)] a: u32 }";
}

std::string else_if_chain(int n) {
  std::string e = "if a { 1 }";
  for (int i = 0; i < n; ++i) e += " else if a { 1 }";
  return "struct S { #[default(" + e + " else { 2 })] a: u32 }";
}

void run(benchmark::State& state, std::string_view derive,
         std::string (*make)(int)) {
  const int n = static_cast<int>(state.range(0));
  SourceMap map;
  Lexed lexed = lex(map, map.add_file("scaling.rs", make(n)));
  const DeriveEntry* entry = find_derive(derive);
  if (!lexed.errors.empty() || entry == nullptr) {
    state.SkipWithError("input does not lex");
    return;
  }
  std::size_t tokens_out = 0;
  for (auto _ : state) {
    Expansion x = expand(*entry, lexed.tokens);
    if (x.status != Expansion::Status::Tokens || !x.compile_errors.empty()) {
      state.SkipWithError("input does not expand");
      return;
    }
    tokens_out = x.tokens.size();
    benchmark::DoNotOptimize(x.tokens.tokens.data());
  }
  state.SetComplexityN(n);
  state.counters["tokens_in"] = static_cast<double>(lexed.tokens.size());
  state.counters["tokens_out"] = static_cast<double>(tokens_out);
}

void Scaling_Fields_DerSequence(benchmark::State& s) {
  run(s, "DerSequence", fields);
}
void Scaling_Fields_ToDerSequence(benchmark::State& s) {
  run(s, "ToDerSequence", fields);
}
void Scaling_Fields_ToStatic(benchmark::State& s) {
  run(s, "ToStatic", fields);
}
void Scaling_TypeParams_BerSet(benchmark::State& s) {
  run(s, "BerSet", type_params);
}
void Scaling_TypeParams_ToStatic(benchmark::State& s) {
  run(s, "ToStatic", type_params);
}
void Scaling_Variants_ToStatic(benchmark::State& s) {
  run(s, "ToStatic", variants);
}
void Scaling_IdentifierLength_DerSequence(benchmark::State& s) {
  run(s, "DerSequence", long_identifier);
}
void Scaling_StringLength_DerSequence(benchmark::State& s) {
  run(s, "DerSequence", long_string);
}
void Scaling_SumChain_BerSequence(benchmark::State& s) {
  run(s, "BerSequence", sum_chain);
}
void Scaling_ElseIfChain_BerSequence(benchmark::State& s) {
  run(s, "BerSequence", else_if_chain);
}

#define TLV_SCALING(fn, from, to) \
  BENCHMARK(fn)                   \
      ->RangeMultiplier(10)       \
      ->Range(from, to)           \
      ->Complexity(benchmark::oN) \
      ->Unit(benchmark::kMicrosecond)

TLV_SCALING(Scaling_Fields_DerSequence, 100, 100000);
TLV_SCALING(Scaling_Fields_ToDerSequence, 100, 100000);
TLV_SCALING(Scaling_Fields_ToStatic, 100, 100000);
TLV_SCALING(Scaling_TypeParams_BerSet, 100, 10000);
TLV_SCALING(Scaling_TypeParams_ToStatic, 100, 10000);
TLV_SCALING(Scaling_Variants_ToStatic, 100, 100000);
TLV_SCALING(Scaling_IdentifierLength_DerSequence, 10000, 1000000);
TLV_SCALING(Scaling_StringLength_DerSequence, 10000, 1000000);
TLV_SCALING(Scaling_SumChain_BerSequence, 100, 100000);
TLV_SCALING(Scaling_ElseIfChain_BerSequence, 100, 100000);

// Past some ten thousand fields the output (millions of tokens) leaves the
// caches and every run faults in fresh pages, so time per field grows while
// the work does not: instructions and page faults stay within 10x per 10x
// (perf stat). Doubling steps show where that sets in.
BENCHMARK(Scaling_Fields_DerSequence)
    ->RangeMultiplier(2)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Scaling_Fields_ToDerSequence)
    ->RangeMultiplier(2)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tlv
