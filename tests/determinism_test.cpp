// The same input gives the same output byte for byte: twice in a row, in
// any order of derives, from eight threads at once, and from two runs of
// the driver. Every derive runs on every golden input; the driver runs
// each golden input under its own derive.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/source.h"
#include "src/lib.h"

namespace tlv {
namespace {

namespace fs = std::filesystem;

struct Golden {
  std::string name;  // "<folder>/<case>.rs"
  std::string derive;
  std::string input;
};

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The input part of every golden file and the derive it is written for:
// the "// derive: NAME" first line, or the folder's derive.
std::vector<Golden> golden_inputs() {
  const fs::path root = fs::path(TLV_SOURCE_DIR) / "tests" / "golden";
  std::vector<Golden> out;
  for (const auto& f : fs::recursive_directory_iterator(root)) {
    if (!f.is_regular_file() || f.path().extension() != ".rs") continue;
    std::string text = read_file(f.path());
    Golden g;
    g.name = fs::relative(f.path(), root).generic_string();
    g.input = text.substr(0, text.find("// ---- expected ----"));
    constexpr std::string_view kDerive = "// derive: ";
    const std::string folder = f.path().parent_path().filename().string();
    if (std::string_view(text).starts_with(kDerive)) {
      g.derive = text.substr(kDerive.size(), text.find('\n') - kDerive.size());
    } else {
      for (const DeriveEntry& e : registry()) {
        std::string lower(e.name);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower == folder) g.derive = e.name;
      }
    }
    out.push_back(std::move(g));
  }
  std::sort(out.begin(), out.end(),
            [](const Golden& a, const Golden& b) { return a.name < b.name; });
  return out;
}

// One expansion flattened to bytes: status, every token record field
// (spans included), the text pool, the compile errors, the abort message
// and the debug print.
std::string fingerprint(const Expansion& x) {
  std::string out;
  auto put = [&](std::uint64_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  };
  auto put_text = [&](std::string_view s) {
    put(s.size());
    out += s;
  };
  put(static_cast<std::uint64_t>(x.status));
  put(x.tokens.size());
  for (const Token& t : x.tokens.tokens) {
    put(static_cast<std::uint64_t>(t.kind) | std::uint64_t{t.sub} << 8 |
        std::uint64_t{static_cast<unsigned char>(t.punct)} << 16);
    put(std::uint64_t{t.text} << 32 | t.len);
    put(std::uint64_t{t.span} << 32 | t.partner);
  }
  put_text(x.tokens.pool);
  put(x.compile_errors.size());
  for (const Diagnostic& d : x.compile_errors) {
    put(d.span);
    put_text(d.message);
  }
  put_text(x.abort_message);
  put_text(x.debug_output);
  return out;
}

// Each golden input lexed once, with its spans; the streams are shared
// read-only by every run below.
struct Inputs {
  std::vector<Golden> golden = golden_inputs();
  std::vector<SourceMap> maps;
  std::vector<TokenStream> streams;

  Inputs() {
    maps.resize(golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i) {
      Lexed lexed =
          lex(maps[i], maps[i].add_file(golden[i].name, golden[i].input));
      EXPECT_TRUE(lexed.errors.empty()) << golden[i].name;
      streams.push_back(std::move(lexed.tokens));
    }
  }
};

const Inputs& inputs() {
  static const Inputs* in = new Inputs();
  return *in;
}

// Every derive on every input, in registry order or reversed; indexed
// [input * 8 + derive] whatever the order.
std::vector<std::string> expand_all(bool reversed) {
  const Inputs& in = inputs();
  auto derives = registry();
  std::vector<std::string> out(in.streams.size() * derives.size());
  for (std::size_t n = 0; n < out.size(); ++n) {
    const std::size_t k = reversed ? out.size() - 1 - n : n;
    out[k] = fingerprint(
        expand(derives[k % derives.size()], in.streams[k / derives.size()]));
  }
  return out;
}

std::string case_name(std::size_t k) {
  auto derives = registry();
  return inputs().golden[k / derives.size()].name + " under " +
         std::string(derives[k % derives.size()].name);
}

TEST(Determinism, InputsAreThere) {
  ASSERT_GE(inputs().golden.size(), 8u);
  for (const Golden& g : inputs().golden)
    EXPECT_FALSE(g.derive.empty()) << g.name;
}

// The second pass runs in the opposite order, so whatever one derive could
// leave behind would reach a different successor.
TEST(Determinism, SameOutputTwiceInOneProcess) {
  const std::vector<std::string> first = expand_all(false);
  const std::vector<std::string> again = expand_all(true);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t k = 0; k < first.size(); ++k)
    EXPECT_TRUE(first[k] == again[k]) << case_name(k);
}

TEST(Determinism, SameOutputFromEightThreadsAtOnce) {
  const std::vector<std::string> baseline = expand_all(false);
  constexpr int kThreads = 8;
  std::vector<std::vector<std::string>> results(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      // Half the threads walk backwards, so different derives overlap.
      results[t] = expand_all(t % 2 == 1);
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(results[t].size(), baseline.size());
    for (std::size_t k = 0; k < baseline.size(); ++k)
      EXPECT_TRUE(results[t][k] == baseline[k])
          << case_name(k) << " on thread " << t;
  }
}

// Runs `command` through the shell; its standard output and error
// together, and its exit status.
std::string run(const std::string& command, int& status) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

TEST(Determinism, SameOutputFromTwoDriverProcesses) {
  const fs::path dir = fs::temp_directory_path() /
                       ("tlv-determinism-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const Golden& g : inputs().golden) {
    SCOPED_TRACE(g.name);
    const fs::path file = dir / "item.rs";
    std::ofstream(file, std::ios::binary) << g.input;
    const std::string command = quoted(TLV_DRIVER) + " derive " + g.derive +
                                " " + quoted(file.string());
    int first_status = 0, second_status = 0;
    const std::string first = run(command, first_status);
    const std::string second = run(command, second_status);
    // 0 for an expansion, 1 for errors in the input; anything else means
    // the driver did not run as meant, and equal outputs prove nothing.
    ASSERT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) <= 1)
        << command << ":\n"
        << first;
    EXPECT_EQ(first_status, second_status);
    EXPECT_TRUE(first == second) << "first run:\n"
                                 << first << "\nsecond run:\n"
                                 << second;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tlv
