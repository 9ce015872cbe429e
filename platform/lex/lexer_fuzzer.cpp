// Lexer invariants on arbitrary bytes: no crash; balanced output with or
// without errors; the text and the source-map entries agree; spans lie
// inside the file in source order; every error has a location; and accepted
// input survives a print/lex and a layout/lex round trip unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/testing/fuzz_support.h"
#include "platform/lex/layout.h"
#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"

using tlv::fuzz::broken;


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tlv::Lexed plain = tlv::lex_text(text);
  if (!tlv::is_well_formed(plain.tokens))
    broken("lex_text output is malformed");

  tlv::SourceMap map;
  const std::uint32_t file = map.add_file("fuzz.rs", std::string(text));
  tlv::Lexed mapped = tlv::lex(map, file);
  if (!tlv::is_well_formed(mapped.tokens)) broken("lex output is malformed");
  if (mapped.errors.size() != plain.errors.size() ||
      !tlv::equal_ignoring_spans(mapped.tokens, plain.tokens))
    broken("lex and lex_text disagree");

  std::uint32_t last_begin = 0;
  for (const tlv::Token& t : mapped.tokens.tokens) {
    if (t.span == tlv::kCallSite || t.span >= map.spans.size())
      broken("token without a span of the map");
    const tlv::SpanEntry& e = map.spans[t.span];
    if (e.file != file || e.begin > e.end || e.end > size)
      broken("span outside the file");
    if (e.begin < last_begin) broken("spans out of source order");
    last_begin = e.begin;
  }
  for (const tlv::Diagnostic& d : mapped.errors) {
    if (d.message.empty()) broken("error without a message");
    if (d.span >= map.spans.size()) broken("error span outside the map");
    if (d.span != tlv::kCallSite && map.line_col(d.span).line == 0)
      broken("error without a line");
  }

  if (plain.errors.empty()) {
    tlv::Lexed again = tlv::lex_text(tlv::print(plain.tokens));
    if (!again.errors.empty() ||
        !tlv::equal_ignoring_spans(again.tokens, plain.tokens))
      broken("print/lex round trip changed the tokens");
    tlv::Lexed laid_out = tlv::lex_text(tlv::layout(plain.tokens));
    if (!laid_out.errors.empty() ||
        !tlv::equal_ignoring_spans(laid_out.tokens, plain.tokens))
      broken("layout/lex round trip changed the tokens");
  }
  return 0;
}

#include "platform/testing/small_stack_main.h"
