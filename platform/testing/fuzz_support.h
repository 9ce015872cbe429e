// Pieces the fuzz targets share: the records a host would send for a lexed
// stream, and the promises every output of the C ABI keeps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine_abi.h"
#include "platform/lex/lexer.h"
#include "platform/lex/tokens.h"

namespace tlv::fuzz {

// Fails loudly: libFuzzer keeps the input that got here.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

// The records of `s` with span i + 1 on token i, as a host would number
// them; text offsets index s.pool.
inline std::vector<tlvd_token> to_records(const TokenStream& s) {
  std::vector<tlvd_token> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Token& t = s[i];
    tlvd_token& r = out[i];
    r.kind = static_cast<std::uint8_t>(t.kind);
    r.sub = t.sub;
    r.punct = static_cast<std::uint8_t>(t.punct);
    r.text_offset = t.len == 0 ? 0 : t.text;
    r.text_len = t.len;
    r.span = static_cast<std::uint32_t>(i + 1);
    r.partner = t.partner;
  }
  return out;
}

inline bool same_output(const tlvd_output& a, const tlvd_output& b) {
  auto same = [](const void* x, const void* y, std::size_t n) {
    return n == 0 || std::memcmp(x, y, n) == 0;
  };
  return a.status == b.status && a.token_count == b.token_count &&
         a.text_len == b.text_len && a.message_len == b.message_len &&
         a.debug_text_len == b.debug_text_len &&
         same(a.tokens, b.tokens, a.token_count * sizeof(tlvd_token)) &&
         same(a.text, b.text, a.text_len) &&
         same(a.message, b.message, a.message_len) &&
         same(a.debug_text, b.debug_text, a.debug_text_len) &&
         a.run_count == b.run_count && a.runs_text_len == b.runs_text_len &&
         same(a.runs, b.runs, 3 * a.run_count * sizeof(std::uint32_t)) &&
         same(a.runs_text, b.runs_text, a.runs_text_len);
}

// The runs of a TOKENS output keep the header's promises: increasing,
// nonempty, balanced stretches of call-site records with no invisible
// group and no joint punct whose next record is outside; every record with
// another span lies between runs; and the text lexes to the runs in order,
// each one parenthesised group whose content is exactly that run's records
// or, written bare, exactly its records and as many top-level trees as the
// runs say. A host that trusts the runs thus rebuilds the same tokens as
// one that builds every record.
inline void check_runs(const tlvd_output& out) {
  const std::size_t n = out.token_count;
  if (out.run_count != 0 && out.runs == nullptr) broken("runs missing");
  std::size_t prev = 0;
  for (std::size_t k = 0; k < out.run_count; ++k) {
    const std::size_t first = out.runs[3 * k], end = out.runs[3 * k + 1];
    if (first < prev || end <= first || end > n) broken("runs out of order");
    std::size_t depth = 0;
    for (std::size_t i = first; i < end; ++i) {
      const tlvd_token& t = out.tokens[i];
      if (t.span != 0) broken("run holds a record that is not call site");
      if ((t.kind == TLVD_OPEN || t.kind == TLVD_CLOSE) && t.sub == TLVD_NONE)
        broken("run holds an invisible group");
      if (t.kind == TLVD_OPEN) ++depth;
      if (t.kind == TLVD_CLOSE && depth-- == 0) broken("run holds half a group");
    }
    if (depth != 0) broken("run holds half a group");
    const tlvd_token& last = out.tokens[end - 1];
    if (last.kind == TLVD_PUNCT && last.sub == TLVD_JOINT)
      broken("run ends in a joint punct");
    prev = end;
  }
  std::string_view runs_text(out.runs_text == nullptr ? "" : out.runs_text,
                             out.runs_text_len);
  Lexed lexed = lex_text(runs_text);
  if (!lexed.errors.empty()) broken("runs text does not lex");
  const TokenStream& got = lexed.tokens;
  std::string_view text(out.text == nullptr ? "" : out.text, out.text_len);
  std::size_t j = 0;
  for (std::size_t k = 0; k < out.run_count; ++k) {
    const std::size_t first = out.runs[3 * k], end = out.runs[3 * k + 1];
    const std::uint32_t bare_trees = out.runs[3 * k + 2];
    std::size_t close = got.size();
    if (bare_trees == 0) {
      if (j >= got.size() || got[j].kind != TokenKind::Open ||
          got[j].delimiter() != Delimiter::Paren)
        broken("run text is not in parentheses");
      close = got[j].partner;
      ++j;
    }
    const std::size_t start = j;
    for (std::size_t i = first; i < end; ++i, ++j) {
      const tlvd_token& r = out.tokens[i];
      if (j >= close) broken("run text holds fewer tokens than its run");
      const Token& t = got[j];
      if (static_cast<unsigned>(t.kind) != r.kind) broken("run text kind");
      const bool next_is_punct =
          i + 1 < end && out.tokens[i + 1].kind == TLVD_PUNCT;
      switch (r.kind) {
        case TLVD_PUNCT:
          // Spacing shows only before another punct.
          if (t.punct != static_cast<char>(r.punct) ||
              (next_is_punct && t.sub != r.sub))
            broken("run text punct");
          break;
        case TLVD_OPEN:
        case TLVD_CLOSE:
          if (t.sub != r.sub) broken("run text delimiter");
          break;
        default:
          if (t.sub != r.sub && r.kind != TLVD_LITERAL) broken("run text sub");
          if (got.text(t) != text.substr(r.text_offset, r.text_len))
            broken("run text differs from the records' text");
      }
    }
    if (bare_trees == 0) {
      if (j != close) broken("run text holds more tokens than its run");
      ++j;
    } else {
      // The trees a parse of the bare text gives at its top level.
      std::size_t trees = 0;
      for (std::size_t x = start; x < j;) {
        const Token& t = got[x];
        trees += t.kind == TokenKind::Lifetime ||
                         (t.kind == TokenKind::Literal &&
                          got.text(t).starts_with('-'))
                     ? 2
                     : 1;
        x = t.kind == TokenKind::Open ? t.partner + 1 : x + 1;
      }
      if (trees != bare_trees) broken("bare run's tree count is wrong");
    }
  }
  if (j != got.size()) broken("runs text holds more than the runs");
}

// What every result of tlvd_expand promises, whatever the input: a known
// status; tokens only with TLVD_TOKENS and then balanced, with texts inside
// the buffer and spans that some input record carried (or 0, or the mixed
// site); a message
// with ABORT and ERROR.
inline void check_output(const tlvd_input& in, std::uint32_t status,
                         const tlvd_output& out) {
  if (status != out.status) broken("returned status differs from out.status");
  if (status > TLVD_ERROR) broken("unknown status");
  if (status != TLVD_TOKENS) {
    if (out.token_count != 0 || out.tokens != nullptr)
      broken("tokens on a failed expansion");
    if (out.message_len == 0 || out.message == nullptr)
      broken("failure without a message");
    if (out.runs != nullptr || out.runs_text != nullptr)
      broken("runs on a failed expansion");
    return;
  }
  std::vector<std::uint32_t> spans;
  for (std::size_t i = 0; i < in.token_count; ++i)
    spans.push_back(in.tokens[i].span);
  std::sort(spans.begin(), spans.end());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < out.token_count; ++i) {
    const tlvd_token& t = out.tokens[i];
    if (t.kind > TLVD_CLOSE) broken("output kind");
    if (t.reserved != 0) broken("output reserved byte");
    if (std::uint64_t{t.text_offset} + t.text_len > out.text_len)
      broken("output text outside the buffer");
    if (t.span != 0 && t.span != TLVD_SPAN_MIXED_SITE &&
        !std::binary_search(spans.begin(), spans.end(), t.span))
      broken("output span that no input record carried");
    if (t.kind == TLVD_OPEN) open.push_back(i);
    if (t.kind == TLVD_CLOSE) {
      if (open.empty() || t.partner != open.back() ||
          out.tokens[open.back()].partner != i)
        broken("output groups unbalanced");
      open.pop_back();
    }
  }
  if (!open.empty()) broken("output group never closed");
  check_runs(out);
}

}  // namespace tlv::fuzz
