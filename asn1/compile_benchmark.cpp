// RFC 5280's two modules to Rust, as the macro does on every build of a
// crate that uses them; and the front end alone on the same text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "asn1/compile.h"
#include "asn1/parser.h"

namespace {

std::string rfc5280() {
  std::ifstream f(std::filesystem::path(TLV_SOURCE_DIR) / "asn1/testdata/rfc5280.asn", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void BM_Asn1CompileRfc5280(benchmark::State& state) {
  const std::vector<tlv::asn1::SourceText> in{{"rfc5280.asn", rfc5280()}};
  std::size_t bytes = 0;
  for (auto _ : state) {
    tlv::asn1::Compiled c = tlv::asn1::compile(in, tlv::asn1::Options{});
    bytes = c.rust.size();
    benchmark::DoNotOptimize(c);
  }
  state.counters["rust_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in[0].text.size()));
}
BENCHMARK(BM_Asn1CompileRfc5280)->Unit(benchmark::kMillisecond);

void BM_Asn1ParseRfc5280(benchmark::State& state) {
  const std::string text = rfc5280();
  for (auto _ : state) {
    tlv::asn1::Parsed p = tlv::asn1::parse(text, 0);
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Asn1ParseRfc5280)->Unit(benchmark::kMillisecond);

}  // namespace
