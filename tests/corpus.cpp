/*
 * Lists the corpus's Rust files and finds the struct, enum and union items in a lexed one. The
 * item search is a single forward scan over tokens, not a parse: it jumps over delimited groups by
 * their partner index and remembers where a run of attributes began, so that an item's range can
 * include them.
 */
#include "tests/corpus.h"

#include <algorithm>
#include <filesystem>

namespace tlv::testing {

std::vector<std::string> corpus_files() {
  std::vector<std::string> files;
  // With an error code the filesystem calls report failures instead of throwing. An error during
  // the walk ends it and keeps the files found so far.
  std::error_code ec;
  if (!std::filesystem::is_directory(kCorpusRoot, ec)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(
           kCorpusRoot, std::filesystem::directory_options::skip_permission_denied, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec) && it->path().extension() == ".rs")
      files.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting makes runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

// These helpers return false past the end, so the scan can look ahead without bounds checks.
bool is_punct(const TokenStream& s, std::uint32_t i, char c) {
  return i < s.size() && s[i].kind == TokenKind::Punct && s[i].punct == c;
}
bool is_ident(const TokenStream& s, std::uint32_t i, std::string_view w) {
  return i < s.size() && s[i].kind == TokenKind::Ident && !s[i].is_raw() &&
         s.text(i) == w;
}
bool is_group(const TokenStream& s, std::uint32_t i, Delimiter d) {
  return i < s.size() && s[i].kind == TokenKind::Open && s[i].delimiter() == d;
}

}  // namespace

std::vector<CorpusItem> find_items(const TokenStream& s) {
  std::vector<CorpusItem> items;
  const auto n = static_cast<std::uint32_t>(s.size());
  // The value n below stands for no open run. Only an outer attribute leaves a run open; every
  // other branch closes it.
  std::uint32_t i = 0;
  // Where the current run of outer attributes began, if one is open.
  std::uint32_t attrs_begin = n;
  while (i < n) {
    const Token& t = s[i];
    // macro_rules! name { ... } bodies hold templates, not items.
    if (is_ident(s, i, "macro_rules") && is_punct(s, i + 1, '!')) {
      std::uint32_t k = i + 2;
      if (k < n && s[k].kind == TokenKind::Ident) ++k;
      if (k < n && s[k].kind == TokenKind::Open) {
        i = s[k].partner + 1;
        attrs_begin = n;
        continue;
      }
    }
    if (is_punct(s, i, '#') && is_group(s, i + 1, Delimiter::Bracket)) {
      // Only the first attribute sets the start: for #[a] #[b] struct S; the range begins at the #
      // of #[a].
      if (attrs_begin == n) attrs_begin = i;
      i = s[i + 1].partner + 1;
      continue;
    }
    if (is_punct(s, i, '#') && is_punct(s, i + 1, '!') && is_group(s, i + 2, Delimiter::Bracket)) {
      i = s[i + 2].partner + 1;
      attrs_begin = n;
      continue;
    }
    // The item-start test further down looks at the token before start, which is the one before
    // the attributes, not the one before the keyword.
    std::uint32_t start = attrs_begin == n ? i : attrs_begin;
    std::uint32_t k = i;
    if (is_ident(s, k, "pub")) {
      ++k;
      if (is_group(s, k, Delimiter::Paren)) k = s[k].partner + 1;
    }
    bool item_kw = is_ident(s, k, "struct") || is_ident(s, k, "enum") ||
                   (is_ident(s, k, "union") && k + 1 < n && s[k + 1].kind == TokenKind::Ident);
    // `struct` must start an item: not `T::struct`-like positions or a field
    // named like a keyword.
    bool at_item_start = start == 0 || s[start - 1].kind == TokenKind::Close ||
                         is_punct(s, start - 1, ';') || s[start - 1].kind == TokenKind::Open ||
                         is_punct(s, start - 1, '}');
    if (item_kw && at_item_start && k + 1 < n && s[k + 1].kind == TokenKind::Ident) {
      // Finds the end of the item, with m one past its last token. A brace group or a semicolon
      // ends it, so struct P(u8); steps over the parentheses and stops after the semicolon. A
      // closing delimiter belongs to the enclosing group and is left out.
      std::uint32_t m = k + 2;
      bool dollar = false;
      while (m < n) {
        const Token& u = s[m];
        if (u.kind == TokenKind::Close) break;
        if (u.kind == TokenKind::Open) {
          // The jump to the partner would miss metavariables inside the group, so its tokens are
          // checked first.
          for (std::uint32_t q = m; q < u.partner; ++q)
            if (is_punct(s, q, '$')) dollar = true;
          bool brace = u.delimiter() == Delimiter::Brace;
          m = u.partner + 1;
          if (brace) break;
          continue;
        }
        if (is_punct(s, m, '$')) dollar = true;
        ++m;
        if (u.kind == TokenKind::Punct && u.punct == ';') break;
      }
      for (std::uint32_t q = start; q < k; ++q)
        if (is_punct(s, q, '$')) dollar = true;
      if (!dollar) items.push_back(CorpusItem{Range{start, m}, s.text(k)});
      // Scanning resumes after the item even when it was dropped, so nothing nested in its body is
      // reported.
      i = m;
      attrs_begin = n;
      continue;
    }
    attrs_begin = n;
    if (t.kind == TokenKind::Open && t.delimiter() != Delimiter::Brace) {
      i = t.partner + 1;  // items only stand at brace level
      continue;
    }
    ++i;
  }
  return items;
}

}  // namespace tlv::testing
