// Parser speed over the struct, enum and union items of Debian's packaged
// crates (/usr/share/cargo/registry), lexed once before timing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/testing/parse_corpus.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace {

const std::vector<corpus::Item>& items() {
  static const std::vector<corpus::Item> all = [] {
    std::vector<corpus::Item> out;
    const char* root = "/usr/share/cargo/registry";
    if (!std::filesystem::is_directory(root)) return out;
    for (corpus::Item& item : corpus::load_corpus(root).items)
      if (!item.in_macro) out.push_back(std::move(item));
    return out;
  }();
  return all;
}

// The "per_item" counter is the time of one parse_derive_input call.
void BM_ParseDeriveInput(benchmark::State& state) {
  const auto& all = items();
  if (all.empty()) {
    state.SkipWithError("no corpus in /usr/share/cargo/registry");
    return;
  }
  std::size_t tokens = 0;
  for (const corpus::Item& item : all) tokens += item.tokens.size();
  for (auto _ : state) {
    for (const corpus::Item& item : all) {
      DeriveInput d = parse_derive_input(item.tokens);
      benchmark::DoNotOptimize(d);
    }
  }
  state.counters["items"] = static_cast<double>(all.size());
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(all.size()),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
  state.counters["tokens/s"] =
      benchmark::Counter(static_cast<double>(tokens),
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ParseDeriveInput)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tlv
