/*
 * Keeps input texts and a table of byte ranges into them, and turns a range's id into a line and
 * column for messages. Files are added first, since a span names its file by the index add_file()
 * returns. The line table is built once and then reused, so a file's text must not change after
 * its first lookup.
 */
#include "platform/lex/source.h"

#include <algorithm>

namespace tlv {

std::uint32_t SourceMap::add_file(std::string name, std::string text) {
  files.push_back(SourceFile{std::move(name), std::move(text), {}});
  return static_cast<std::uint32_t>(files.size() - 1);
}

SpanId SourceMap::add_span(std::uint32_t file, std::uint32_t begin,
                           std::uint32_t end) {
  spans.push_back(SpanEntry{file, begin, end});
  return static_cast<SpanId>(spans.size() - 1);
}

LineCol SourceMap::line_col(std::uint32_t file, std::uint32_t offset) const {
  if (file >= files.size()) return {};
  const SourceFile& f = files[file];
  // Even an empty text gets the entry 0, so an empty table means not yet built.
  if (f.line_starts.empty()) {
    f.line_starts.push_back(0);
    for (std::uint32_t i = 0; i < f.text.size(); ++i)
      if (f.text[i] == '\n') f.line_starts.push_back(i + 1);
  }
  offset = std::min<std::uint32_t>(offset, static_cast<std::uint32_t>(f.text.size()));
  auto it = std::upper_bound(f.line_starts.begin(), f.line_starts.end(), offset);
  auto line = static_cast<std::uint32_t>(it - f.line_starts.begin());
  std::uint32_t start = f.line_starts[line - 1];
  std::uint32_t col = 1;
  for (std::uint32_t i = start; i < offset; ++i)
    if ((static_cast<unsigned char>(f.text[i]) & 0xC0) != 0x80) ++col;
  return {line, col};
}

LineCol SourceMap::line_col(SpanId span) const {
  if (span == kCallSite || span >= spans.size()) return {};
  return line_col(spans[span].file, spans[span].begin);
}

std::string SourceMap::location(SpanId span, std::uint32_t fallback_file) const {
  std::uint32_t file = fallback_file;
  if (span != kCallSite && span < spans.size()) file = spans[span].file;
  std::string out = file < files.size() ? files[file].name : std::string("<input>");
  LineCol lc = line_col(span);
  if (lc.line != 0)
    out += ":" + std::to_string(lc.line) + ":" + std::to_string(lc.column);
  return out;
}

}  // namespace tlv
