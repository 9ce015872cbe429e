// Source files and the span table for text input. Line and column are
// computed on demand from a per-file line table, so lexing pays nothing for
// locations that are never printed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lex/tokens.h"

namespace tlv {

struct SourceFile {
  std::string name;  // as given by the user, for messages
  std::string text;
  // Byte offset of each line start; built by line_col() on first use.
  mutable std::vector<std::uint32_t> line_starts;
};

struct SpanEntry {
  std::uint32_t file;
  std::uint32_t begin;  // byte offsets into the file's text
  std::uint32_t end;
};

struct LineCol {
  std::uint32_t line = 0;    // 1-based; 0 when unknown (call site)
  std::uint32_t column = 0;  // 1-based, in characters (code points)
};

struct SourceMap {
  std::vector<SourceFile> files;
  // spans[0] is the call site and stands for no location.
  std::vector<SpanEntry> spans{SpanEntry{0, 0, 0}};

  std::uint32_t add_file(std::string name, std::string text);
  SpanId add_span(std::uint32_t file, std::uint32_t begin, std::uint32_t end);
  // Unknown and call-site spans give {0, 0}.
  LineCol line_col(SpanId span) const;
  LineCol line_col(std::uint32_t file, std::uint32_t offset) const;
  // "FILE:LINE:COL" (or "FILE" when the span has no location).
  std::string location(SpanId span, std::uint32_t fallback_file = 0) const;
};

}  // namespace tlv
