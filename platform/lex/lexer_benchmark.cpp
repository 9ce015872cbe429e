// Lexer and printer throughput over Debian's packaged crates
// (/usr/share/cargo/registry), loaded once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"

namespace tlv {
namespace {

namespace fs = std::filesystem;

struct Corpus {
  SourceMap map;  // one file per crate source
  // Total size as read from disk, so one pass over the corpus adds the same amount whatever the
  // lexer does with the text.
  std::size_t bytes = 0;
};

// Loaded on the first call and shared by the benchmarks below. A missing registry gives an empty
// corpus instead of a failure, so callers test `files.empty()` before they measure.
const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus c;
    const fs::path root = "/usr/share/cargo/registry";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return c;
    std::vector<fs::path> paths;
    // The error_code overloads report a failed directory step through `ec` instead of throwing.
    // The walk then ends, and the paths found so far are still used.
    for (fs::recursive_directory_iterator it(root, ec), end; it != end;
         it.increment(ec)) {
      if (ec) break;
      if (it->is_regular_file(ec) && it->path().extension() == ".rs")
        paths.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the files the same order on each run over the
    // same tree.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
      std::ifstream in(p, std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      c.bytes += ss.str().size();
      c.map.add_file(p.string(), ss.str());
    }
    return c;
  }();
  return c;
}

// `bytes` and `tokens` are totals over all iterations, not per pass. kIsRate divides the token
// total by the elapsed time, while `files` is shown as a plain number.
void report(benchmark::State& state, std::size_t bytes, std::size_t tokens) {
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens),
                                                benchmark::Counter::kIsRate);
  state.counters["files"] = static_cast<double>(corpus().map.files.size());
}

// The real path: one span per token into a SourceMap.
void BM_LexCorpus(benchmark::State& state) {
  const Corpus& c = corpus();
  if (c.map.files.empty()) return state.SkipWithError("registry missing");
  // Lexing adds spans, so it needs a mutable map. The copy is made before the timed loop and is
  // not measured.
  SourceMap map = c.map;
  std::size_t bytes = 0, tokens = 0;
  for (auto _ : state) {
    for (std::uint32_t f = 0; f < map.files.size(); ++f) {
      Lexed l = lex(map, f);
      tokens += l.tokens.size();
      benchmark::DoNotOptimize(l.tokens.tokens.data());
      // Entry 0 stays. The ids held by `l` no longer index the table after this, so it comes last.
      map.spans.resize(1);  // keep the span table from growing forever
    }
    bytes += c.bytes;
  }
  report(state, bytes, tokens);
}
BENCHMARK(BM_LexCorpus)->Unit(benchmark::kMillisecond);

// Templates and tests: every token gets one span, no span table.
void BM_LexTextCorpus(benchmark::State& state) {
  const Corpus& c = corpus();
  if (c.map.files.empty()) return state.SkipWithError("registry missing");
  std::size_t bytes = 0, tokens = 0;
  for (auto _ : state) {
    for (const SourceFile& f : c.map.files) {
      Lexed l = lex_text(f.text);
      tokens += l.tokens.size();
      benchmark::DoNotOptimize(l.tokens.tokens.data());
    }
    bytes += c.bytes;
  }
  report(state, bytes, tokens);
}
BENCHMARK(BM_LexTextCorpus)->Unit(benchmark::kMillisecond);

void BM_PrintCorpus(benchmark::State& state) {
  const Corpus& c = corpus();
  if (c.map.files.empty()) return state.SkipWithError("registry missing");
  // The streams are lexed up front so that the timed loop holds printing alone.
  std::vector<TokenStream> streams;
  std::size_t stream_tokens = 0;
  for (const SourceFile& f : c.map.files) {
    streams.push_back(lex_text(f.text).tokens);
    stream_tokens += streams.back().size();
  }
  std::size_t bytes = 0, tokens = 0;
  for (auto _ : state) {
    for (const TokenStream& s : streams) {
      std::string text = print(s);
      // Counts printed output, not source bytes, so this throughput is not directly comparable
      // with the two lexing benchmarks.
      bytes += text.size();
      benchmark::DoNotOptimize(text.data());
    }
    tokens += stream_tokens;
  }
  report(state, bytes, tokens);
}
BENCHMARK(BM_PrintCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tlv
