// Lex → print → lex over real Rust code nobody here wrote: Debian's packaged
// crates. Every valid file must lex without error, and its printed form and
// its laid-out form must lex back to the same tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lex/layout.h"
#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"

namespace tlv {
namespace {

namespace fs = std::filesystem;

const char kRegistry[] = "/usr/share/cargo/registry";

// Files the lexer rightly rejects, relative to the registry, with the reason
// they are not valid Rust 2021 tokens. Both are edition 2018 crates whose
// `quote!` templates glue a placeholder to the next `#`, which Rust 2021
// reserves as a prefix (rustc --edition 2021: "prefix `kind` is unknown").
const std::map<std::string, std::string>& known_invalid() {
  // Keys must match the relative paths the test computes. A listed file that lexes without error
  // fails the test, so an outdated entry is noticed once its file changes; an entry whose file is
  // not installed has no effect.
  static const std::map<std::string, std::string> files = {
      {"tracing-attributes-0.1.23/src/attr.rs",
       "edition 2018: `#kind#value` at 351:26"},
      {"wasm-bindgen-backend-0.2.83/src/codegen.rs",
       "edition 2018: `#rust_name#maybe_clone` at 305:47"},
  };
  return files;
}

// Binary mode keeps line endings as they are on disk, so the lexer sees the file's exact bytes.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// An index past the last token gives <end>, which first_difference relies on when one stream is a
// prefix of the other. Spacing and rawness are shown because two tokens can differ in those alone
// while their text is equal.
std::string describe_token(const TokenStream& s, std::size_t i) {
  if (i >= s.size()) return "<end>";
  const Token& t = s[i];
  std::string out(token_kind_name(t.kind));
  switch (t.kind) {
    case TokenKind::Punct:
      out += std::string(" '") + t.punct + "'" +
             (t.spacing() == Spacing::Joint ? " Joint" : " Alone");
      break;
    case TokenKind::Open:
    case TokenKind::Close: out += " delimiter " + std::to_string(t.sub); break;
    default:
      out += " `" + std::string(s.text(t)) + "`" + (t.is_raw() ? " raw" : "");
  }
  return out;
}

// Where two streams first differ, for the failure message.
std::string first_difference(const TokenStream& a, const TokenStream& b) {
  // Compares one-token ranges, [i, i + 1), until a pair differs. If a has 5 tokens and b has the
  // same 5 plus 2 more, i stops at 5 and the message says that <end> became b's token 5.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < n && equal_ignoring_spans(a, static_cast<std::uint32_t>(i),
                                       static_cast<std::uint32_t>(i + 1), b,
                                       static_cast<std::uint32_t>(i),
                                       static_cast<std::uint32_t>(i + 1)))
    ++i;
  return "token " + std::to_string(i) + ": " + describe_token(a, i) +
         " became " + describe_token(b, i);
}

// Gives print a plain function with the same type as layout, so that the test can loop over both
// addresses in one list.
std::string print_all(const TokenStream& s) { return print(s); }

// Walks without throwing: an unreadable directory is skipped, and any other error ends the walk
// with the files found so far. The result is sorted so that failures appear in the same order on
// each run.
std::vector<fs::path> rust_files(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator
           it(root, fs::directory_options::skip_permission_denied, ec),
       end;
       it != end; it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec) && it->path().extension() == ".rs")
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Each file is lexed once, and its tokens are then rendered in two ways and lexed again. A missing
// registry skips the test, but a registry without a single .rs file fails it.
TEST(CorpusRoundTrip, RegistryCrates) {
  if (!fs::is_directory(kRegistry))
    GTEST_SKIP() << kRegistry << " is missing; install Debian's librust-*-dev"
                 << " packages to run this test";
  const std::vector<fs::path> files = rust_files(kRegistry);
  ASSERT_FALSE(files.empty()) << "no .rs files under " << kRegistry;

  std::size_t bytes = 0, tokens = 0, rejected = 0, round_trip_failures = 0;
  for (const fs::path& path : files) {
    const std::string rel = fs::relative(path, kRegistry).string();
    // A fresh map per file; the spans in this file's errors can be resolved only through it.
    SourceMap map;
    const std::uint32_t file = map.add_file(rel, read_file(path));
    bytes += map.files[file].text.size();
    const Lexed lexed = lex(map, file);
    tokens += lexed.tokens.size();
    std::string why;
    // Checked before the errors are looked at, so even a rejected file must yield a well-formed
    // stream.
    EXPECT_TRUE(is_well_formed(lexed.tokens, &why)) << rel << ": " << why;

    const auto known = known_invalid().find(rel);
    if (!lexed.errors.empty()) {
      // Counts known and unexpected rejections alike; only the unexpected ones fail the test, with
      // at most five of their errors quoted.
      ++rejected;
      std::cout << "[ rejected ] " << rel << ": "
                << map.location(lexed.errors[0].span) << ": "
                << lexed.errors[0].message << "\n";
      if (known == known_invalid().end()) {
        std::string all;
        for (std::size_t k = 0; k < lexed.errors.size() && k < 5; ++k)
          all += "\n  " + map.location(lexed.errors[k].span) + ": " +
                 lexed.errors[k].message;
        ADD_FAILURE() << "valid file rejected: " << rel << all;
      }
      // The tokens of a file with lexing errors are no basis for a round trip.
      continue;
    }
    // The message is built only when the check fails, and then known points at an entry, so
    // reading known->second is valid.
    EXPECT_EQ(known, known_invalid().end())
        << rel << " is listed as invalid (" << known->second
        << ") but lexes without error";

    // Both renderings start from the original tokens, so a failure in one does not affect the
    // other. Spans are ignored because the rendered text places tokens at other offsets than the
    // file does.
    for (auto* text_of : {&print_all, &layout}) {
      const Lexed again = lex_text(text_of(lexed.tokens));
      if (!again.errors.empty() ||
          !equal_ignoring_spans(lexed.tokens, again.tokens)) {
        ++round_trip_failures;
        ADD_FAILURE() << (text_of == &layout ? "layout" : "print")
                      << " round trip changed " << rel << ": "
                      << (again.errors.empty()
                              ? first_difference(lexed.tokens, again.tokens)
                              : again.errors[0].message);
      }
    }
  }
  RecordProperty("files", static_cast<int>(files.size()));
  // Recorded as text because totals over a whole registry may not fit in an int.
  RecordProperty("bytes", std::to_string(bytes));
  RecordProperty("tokens", std::to_string(tokens));
  RecordProperty("rejected", static_cast<int>(rejected));
  std::cout << "[ corpus   ] " << files.size() << " files, " << bytes
            << " bytes, " << tokens << " tokens, " << rejected << " rejected ("
            << known_invalid().size() << " known invalid), "
            << round_trip_failures << " round-trip failures\n";
}

}  // namespace
}  // namespace tlv
