/*
 * Implements the driver's commands as functions that write results to one stream and diagnostics
 * to another. Rust source enters through read_input, which registers it in the Input's SourceMap;
 * lex_input then turns it into tokens, which are printed, expanded whole as one item, or cut into
 * items around their derive attributes. Both expanding commands end in emit, which tells aborts,
 * compile errors and success apart. Diagnostics resolve their spans against the same Input, so it
 * must outlive them. The ASN.1 command reads its own files and uses neither Input nor lex_input.
 */
#include "host/driver.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "asn1/compile.h"
#include "platform/lex/layout.h"
#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"

namespace tlv::driver {

namespace {

void report(const Input& in, SpanId span, std::string_view message,
            std::ostream& err) {
  err << in.map.location(span, in.file) << ": error: " << message << "\n";
}

// Lexes the input; on lexer errors reports them all and returns false.
bool lex_input(Input& in, Lexed& lexed, std::ostream& err) {
  lexed = lex(in.map, in.file);
  for (const Diagnostic& d : lexed.errors) report(in, d.span, d.message, err);
  return lexed.errors.empty();
}

// The quote of a lifetime and the r# of a raw identifier are kept out of the stored text, so both
// are put back here.
std::string token_text(const TokenStream& s, const Token& t) {
  switch (t.kind) {
    case TokenKind::Punct: return std::string(1, t.punct);
    case TokenKind::Lifetime: return "'" + std::string(s.text(t));
    case TokenKind::Open:
      return t.delimiter() == Delimiter::None ? "(none-open)"
                                              : std::string(1, open_char(t.delimiter()));
    case TokenKind::Close:
      return t.delimiter() == Delimiter::None ? "(none-close)"
                                              : std::string(1, close_char(t.delimiter()));
    case TokenKind::Ident:
      return (t.is_raw() ? "r#" : "") + std::string(s.text(t));
    case TokenKind::Literal: return std::string(s.text(t));
  }
  return "";
}

// Prints one expansion; returns its exit status.
int emit(const Input& in, const Expansion& e, SpanId item_span,
         Format format, std::ostream& out, std::ostream& err) {
  // Written before the status is looked at, so debug output appears even when the expansion
  // aborts.
  err << e.debug_output;
  // An abort brings a message but no span, so the caller's item_span locates it; no code is
  // printed.
  if (e.status == Expansion::Status::Abort) {
    report(in, item_span, e.abort_message, err);
    return 1;
  }
  // Compile errors don't hold the code back: the tokens are printed first, and the status is still
  // 1.
  out << (format == Format::Compact ? print(e.tokens) : layout(e.tokens)) << "\n";
  for (const Diagnostic& d : e.compile_errors) report(in, d.span, d.message, err);
  return e.compile_errors.empty() ? 0 : 1;
}

// An index past the end is simply no match, so find_derive_sites can probe ahead.
bool is_punct(const TokenStream& s, std::uint32_t i, char c) {
  return i < s.size() && s[i].kind == TokenKind::Punct && s[i].punct == c;
}

bool is_ident(const TokenStream& s, std::uint32_t i, std::string_view w) {
  return i < s.size() && s[i].kind == TokenKind::Ident && s.text(i) == w;
}

// One item of the file that carries #[derive(...)] attributes.
struct DeriveSite {
  std::uint32_t begin;  // first token of the item's outer attributes
  std::uint32_t end;
  std::vector<std::string> derives;  // names in the derive lists, in order
  std::vector<Range> derive_attrs;   // the #[derive(...)] attributes
};

// Finds struct, enum and union items with outer attributes at any brace
// level (modules, functions), walking the flat stream once.
std::vector<DeriveSite> find_derive_sites(const TokenStream& s) {
  std::vector<DeriveSite> sites;
  const auto n = static_cast<std::uint32_t>(s.size());
  std::uint32_t i = 0;
  while (i < n) {
    if (!(is_punct(s, i, '#') && i + 1 < n && s[i + 1].kind == TokenKind::Open &&
          s[i + 1].delimiter() == Delimiter::Bracket)) {
      // Moving one token at a time also steps into groups, which is how items nested in modules
      // and functions are reached.
      ++i;
      continue;
    }
    // A run of outer attributes.
    DeriveSite site{i, i, {}, {}};
    std::uint32_t j = i;
    while (is_punct(s, j, '#') && j + 1 < n && s[j + 1].kind == TokenKind::Open &&
           s[j + 1].delimiter() == Delimiter::Bracket) {
      std::uint32_t open = j + 1, close = s[open].partner;
      if (is_ident(s, open + 1, "derive") && open + 2 < close &&
          s[open + 2].kind == TokenKind::Open) {
        std::uint32_t lo = open + 2, hi = s[lo].partner;
        // In `Debug, a::B` this keeps Debug and B: commas and colons are no identifiers, and a is
        // followed by ':'.
        for (std::uint32_t k = lo + 1; k < hi; ++k) {
          if (s[k].kind != TokenKind::Ident) continue;
          // Keep the last segment of a path such as tlvkit_derive::DerSequence.
          if (is_punct(s, k + 1, ':')) continue;
          site.derives.emplace_back(s.text(k));
        }
        // Runs from the '#' to just past the ']', so run_expand can cut the attribute out whole.
        // Other attributes aren't recorded and stay with the item.
        site.derive_attrs.push_back(Range{j, close + 1});
      }
      j = close + 1;
    }
    // Visibility and the item keyword.
    std::uint32_t k = j;
    if (is_ident(s, k, "pub")) {
      ++k;
      if (k < n && s[k].kind == TokenKind::Open && s[k].delimiter() == Delimiter::Paren)
        k = s[k].partner + 1;
    }
    if (!site.derives.empty() &&
        (is_ident(s, k, "struct") || is_ident(s, k, "enum") || is_ident(s, k, "union"))) {
      // Finds the item's end. In `struct A { x: u32 }` the brace group ends it; in `struct B(u8,
      // u8);` the parenthesised group is jumped over through its partner and the ';' ends it.
      std::uint32_t m = k + 1;
      while (m < n) {
        const Token& t = s[m];
        if (t.kind == TokenKind::Close) break;  // end of the enclosing group
        if (t.kind == TokenKind::Open) {
          bool brace = t.delimiter() == Delimiter::Brace;
          m = t.partner + 1;
          if (brace) break;
          continue;
        }
        // t still refers to the token just passed, so a ';' is counted into the item before the
        // loop stops.
        ++m;
        if (t.kind == TokenKind::Punct && t.punct == ';') break;
      }
      site.end = m;
      sites.push_back(std::move(site));
      i = m;
    } else {
      // The run held at least one attribute, so j is past i and the loop advances; what follows is
      // still searched.
      i = j;
    }
  }
  return sites;
}

}  // namespace

bool read_input(const std::string& path, Input& in, std::ostream& err) {
  std::string text;
  std::string name = path;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
    name = "<stdin>";
  } else {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      err << path << ": error: cannot open file\n";
      return false;
    }
    text.assign(std::istreambuf_iterator<char>(f), {});
    if (f.bad()) {
      err << path << ": error: cannot read file\n";
      return false;
    }
  }
  // The limit is 16 below 2^32, so a size that passes fits in 32 bits.
  if (text.size() >= 0xFFFFFFF0u) {
    err << name << ": error: file too large\n";
    return false;
  }
  in.file = in.map.add_file(std::move(name), std::move(text));
  return true;
}

int run_tokens(Input& in, std::ostream& out, std::ostream& err) {
  Lexed lexed;
  bool ok = lex_input(in, lexed, err);
  if (!ok) return 1;
  const TokenStream& s = lexed.tokens;
  for (const Token& t : s.tokens) {
    std::string kind(token_kind_name(t.kind));
    if (t.kind == TokenKind::Punct)
      kind += t.spacing() == Spacing::Joint ? "(joint)" : "(alone)";
    if (t.kind == TokenKind::Literal) kind += "(" + std::string(literal_kind_name(t.literal_kind())) + ")";
    LineCol lc = in.map.line_col(t.span);
    out << kind << " " << token_text(s, t) << " " << lc.line << ":" << lc.column << "\n";
  }
  return 0;
}

int run_derive(const DeriveEntry& entry, Input& in, std::ostream& out,
               std::ostream& err, Format format) {
  Lexed lexed;
  if (!lex_input(in, lexed, err)) return 1;
  // Aborts are reported at the first token; an empty file has none, so the call site stands in.
  SpanId item = lexed.tokens.empty() ? kCallSite : lexed.tokens[0].span;
  Expansion e = expand(entry, lexed.tokens);
  return emit(in, e, item, format, out, err);
}

int run_expand(Input& in, std::ostream& out, std::ostream& err,
               Format format) {
  Lexed lexed;
  if (!lex_input(in, lexed, err)) return 1;
  const TokenStream& s = lexed.tokens;
  // Statuses are OR-ed together, so one failing derive makes the result 1 without stopping the
  // others.
  int status = 0;
  for (const DeriveSite& site : find_derive_sites(s)) {
    // rustc hands a derive the item without the derive attributes.
    TokenStream item;
    // Copies what lies between the derive attributes. For `#[derive(A)] #[x] struct S;` the
    // attribute is tokens 0 to 6, so the first append is empty, at becomes 7, and the last append
    // takes tokens 7 to 13.
    std::uint32_t at = site.begin;
    for (Range r : site.derive_attrs) {
      item.append(s, at, r.begin);
      at = r.end;
    }
    item.append(s, at, site.end);
    for (const std::string& name : site.derives) {
      const DeriveEntry* entry = find_derive(name);
      if (!entry) continue;
      out << "// " << in.map.location(s[site.begin].span, in.file) << ": " << name << "\n";
      Expansion e = expand(*entry, item);
      // An abort is reported where the derive is used, as rustc does.
      status |= emit(in, e, s[site.begin].span, format, out, err);
    }
  }
  return status;
}

std::string list_text() {
  std::string out;
  for (const DeriveEntry& e : registry()) {
    out += e.name;
    out += ":";
    for (std::string_view h : e.helpers) {
      out += " ";
      out += h;
    }
    out += "\n";
  }
  return out;
}

int run_asn1(const std::vector<std::string>& paths, bool ber, const std::string& output_path,
             std::ostream& out, std::ostream& err) {
  std::vector<asn1::SourceText> inputs;
  for (const std::string& path : paths) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      err << path << ": error: cannot open file\n";
      return 1;
    }
    std::string text(std::istreambuf_iterator<char>(f), {});
    if (f.bad()) {
      err << path << ": error: cannot read file\n";
      return 1;
    }
    inputs.push_back(asn1::SourceText{path, std::move(text)});
  }
  asn1::Options options;
  options.ber = ber;
  asn1::Compiled c = asn1::compile(inputs, options);
  for (const asn1::Diagnostic& d : c.errors) err << asn1::format_diagnostic(inputs, d) << "\n";
  // Returns before any output is touched, so a failed compile leaves an existing output file as it
  // was.
  if (!c.errors.empty()) return 1;
  if (output_path.empty()) {
    out << c.rust;
    return 0;
  }
  std::ofstream o(output_path, std::ios::binary);
  o << c.rust;
  // Closing flushes the last buffered bytes, so the check below catches a late write error as well
  // as a failed open.
  o.close();
  if (!o) {
    err << output_path << ": error: cannot write file\n";
    return 1;
  }
  return 0;
}

}  // namespace tlv::driver
