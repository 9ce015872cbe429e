// Struct, enum and union items of real Rust code, for the corpus test and
// the parser benchmark. Every *.rs file under a directory is lexed and each
// item-level `struct`, `enum` or `union` is cut out into its own stream,
// outer attributes and visibility included. Macro bodies are skipped (their
// tokens need not be Rust items; such items are marked), macro_rules!
// bodies are skipped, as are items holding `$` metavariables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/source.h"
#include "platform/parse/syntax.h"
#include "platform/lex/tokens.h"

namespace tlv::corpus {

struct Item {
  TokenStream tokens;
  DataKind kind = DataKind::Struct;
  std::string where;  // "file:line"
  // Found in the body of a macro invocation other than macro_rules!: the
  // macro may give its own meaning to what looks like an item.
  bool in_macro = false;
};

struct Corpus {
  std::size_t files = 0;
  std::size_t unlexable = 0;  // files with lexing errors (test fixtures)
  std::vector<Item> items;
};

namespace detail {

inline bool is_word(const TokenStream& ts, std::uint32_t i,
                    std::string_view w) {
  return i < ts.size() && ts[i].kind == TokenKind::Ident && !ts[i].is_raw() &&
         ts.text(i) == w;
}

inline bool is_punct(const TokenStream& ts, std::uint32_t i, char c) {
  return i < ts.size() && ts[i].kind == TokenKind::Punct && ts[i].punct == c;
}

inline bool is_close(const TokenStream& ts, std::uint32_t i, Delimiter d) {
  return i < ts.size() && ts[i].kind == TokenKind::Close &&
         ts[i].delimiter() == d;
}

// Index of the first token of the item whose keyword is at `k`: back over
// visibility and outer attributes. Returns false when what stands before
// is not an item boundary (so the keyword is not at item level).
inline bool item_start(const TokenStream& ts, std::uint32_t k,
                       std::uint32_t* start) {
  std::uint32_t j = k;
  if (j > 0 && is_close(ts, j - 1, Delimiter::Paren) && ts[j - 1].partner > 0 &&
      is_word(ts, ts[j - 1].partner - 1, "pub")) {
    j = ts[j - 1].partner - 1;
  } else if (j > 0 && is_word(ts, j - 1, "pub")) {
    j = j - 1;
  }
  while (j > 0 && is_close(ts, j - 1, Delimiter::Bracket)) {
    const std::uint32_t open = ts[j - 1].partner;
    if (open == 0 || !is_punct(ts, open - 1, '#')) break;
    j = open - 1;
  }
  *start = j;
  if (j == 0) return true;
  const Token& prev = ts[j - 1];
  if (prev.kind == TokenKind::Close)
    return prev.delimiter() != Delimiter::Paren;
  if (prev.kind == TokenKind::Open) return prev.delimiter() == Delimiter::Brace;
  return prev.kind == TokenKind::Punct && prev.punct == ';';
}

// One past the item's last token: its ';' or its body group, the first
// brace group outside angle brackets (`{ N }` arguments stand inside).
inline std::uint32_t item_end(const TokenStream& ts, std::uint32_t k,
                              std::uint32_t limit) {
  std::uint32_t i = k;
  int angles = 0;
  while (i < limit) {
    const Token& t = ts[i];
    if (t.kind == TokenKind::Punct) {
      if (t.punct == ';') return i + 1;
      if (t.punct == '<') ++angles;
      const bool arrow = i > 0 && ts[i - 1].kind == TokenKind::Punct &&
                         ts[i - 1].punct == '-' &&
                         ts[i - 1].spacing() == Spacing::Joint;
      if (t.punct == '>' && !arrow && angles > 0) --angles;
    }
    if (t.kind == TokenKind::Open) {
      const std::uint32_t close = t.partner;
      if (t.delimiter() == Delimiter::Brace && angles == 0) return close + 1;
      i = close + 1;
      continue;
    }
    if (t.kind == TokenKind::Close) return i;  // ran out of the enclosing group
    ++i;
  }
  return limit;
}

inline void collect(const TokenStream& ts, const SourceMap& map, Corpus& out) {
  const auto n = static_cast<std::uint32_t>(ts.size());
  std::uint32_t macro_end = 0;  // inside a macro body up to this index
  for (std::uint32_t i = 0; i < n; ++i) {
    const Token& t = ts[i];
    if (t.kind == TokenKind::Open) {
      // macro_rules! bodies and attribute arguments hold tokens, not items;
      // other macro bodies often hold items, marked as such.
      const bool rules = i > 1 && ts[i - 1].kind == TokenKind::Ident &&
                         is_punct(ts, i - 2, '!');
      const bool attr =
          t.delimiter() == Delimiter::Bracket && i > 0 &&
          (is_punct(ts, i - 1, '#') ||
           (i > 1 && is_punct(ts, i - 1, '!') && is_punct(ts, i - 2, '#')));
      if (rules || attr) {
        i = t.partner;
      } else if (i > 0 && is_punct(ts, i - 1, '!')) {
        macro_end = std::max(macro_end, t.partner);
      }
      continue;
    }
    DataKind kind;
    if (is_word(ts, i, "struct")) {
      kind = DataKind::Struct;
    } else if (is_word(ts, i, "enum")) {
      kind = DataKind::Enum;
    } else if (is_word(ts, i, "union") && i + 1 < n &&
               ts[i + 1].kind == TokenKind::Ident) {
      kind = DataKind::Union;
    } else {
      continue;
    }
    std::uint32_t start = 0;
    if (!item_start(ts, i, &start)) continue;
    const std::uint32_t end = item_end(ts, i, n);
    bool metavar = false;
    for (std::uint32_t j = start; j < end && !metavar; ++j)
      metavar = is_punct(ts, j, '$');
    if (metavar) continue;
    Item item;
    item.kind = kind;
    item.in_macro = i < macro_end;
    item.tokens.append(ts, start, end);
    const LineCol lc = map.line_col(ts[i].span);
    item.where = map.files.empty() ? std::string() : map.files[0].name;
    item.where += ":" + std::to_string(lc.line);
    out.items.push_back(std::move(item));
    // Items nested in this one (in a discriminant block) are rare enough
    // to miss; carry on after it.
    i = end - 1;
  }
}

}  // namespace detail

// Lexes every *.rs file under `root`, in sorted order so runs are
// comparable, and hands each cleanly lexed one to `visit(tokens, map)`.
// Returns the number of files and, in `unlexable`, those with lexing
// errors (test fixtures), which are not visited.
template <class Visit>
std::size_t for_each_file(const std::filesystem::path& root,
                          std::size_t* unlexable, Visit visit) {
  std::vector<std::filesystem::path> paths;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator
           it(root, std::filesystem::directory_options::skip_permission_denied,
              ec),
       end;
       it != end; it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec) && it->path().extension() == ".rs")
      paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  *unlexable = 0;
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    SourceMap map;
    const std::uint32_t file = map.add_file(p.string(), buf.str());
    const Lexed lexed = lex(map, file);
    if (!lexed.errors.empty()) {
      ++*unlexable;
      continue;
    }
    visit(lexed.tokens, map);
  }
  return paths.size();
}

inline void collect_items(const TokenStream& ts, const SourceMap& map,
                          Corpus& out) {
  detail::collect(ts, map, out);
}

// The body group of every `fn` outside macro bodies, as the range from its
// '{' to its '}' inclusive; bodies holding `$` metavariables are left out.
template <class Visit>
void for_each_fn_body(const TokenStream& ts, Visit visit) {
  using detail::is_punct;
  using detail::is_word;
  const auto n = static_cast<std::uint32_t>(ts.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    const Token& t = ts[i];
    if (t.kind == TokenKind::Open) {
      const bool skip =
          i > 0 && (is_punct(ts, i - 1, '!') || is_punct(ts, i - 1, '#') ||
                    (i > 1 && ts[i - 1].kind == TokenKind::Ident &&
                     is_punct(ts, i - 2, '!')));
      if (skip) i = t.partner;
      continue;
    }
    if (!is_word(ts, i, "fn") || i + 1 >= n ||
        ts[i + 1].kind != TokenKind::Ident)
      continue;
    // The body is the first brace group outside angle brackets.
    int angles = 0;
    std::uint32_t j = i + 2;
    for (; j < n; ++j) {
      const Token& u = ts[j];
      if (u.kind == TokenKind::Punct) {
        if (u.punct == ';') break;
        if (u.punct == '<') ++angles;
        const bool arrow = ts[j - 1].kind == TokenKind::Punct &&
                           ts[j - 1].punct == '-' &&
                           ts[j - 1].spacing() == Spacing::Joint;
        if (u.punct == '>' && !arrow && angles > 0) --angles;
        continue;
      }
      if (u.kind == TokenKind::Close) break;
      if (u.kind == TokenKind::Open) {
        if (u.delimiter() == Delimiter::Brace && angles == 0) break;
        j = u.partner;
      }
    }
    if (j >= n || ts[j].kind != TokenKind::Open) continue;
    bool metavar = false;
    for (std::uint32_t k = j; k < ts[j].partner && !metavar; ++k)
      metavar = is_punct(ts, k, '$');
    if (!metavar) visit(Range{j, ts[j].partner + 1});
  }
}

// The items of every file under `root`.
inline Corpus load_corpus(const std::filesystem::path& root) {
  Corpus out;
  out.files = for_each_file(root, &out.unlexable,
                            [&](const TokenStream& ts, const SourceMap& map) {
                              collect_items(ts, map, out);
                            });
  return out;
}

}  // namespace tlv::corpus
