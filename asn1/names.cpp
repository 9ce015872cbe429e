/*
 * Turns ASN.1 names into Rust identifiers by text rules alone. snake_name joins the output of
 * words in lower case and upper_name starts from the result of snake_name, so a change to the
 * splitting in words shifts both. camel_name walks the input itself and drops hyphens without
 * splitting. Only NameScope keeps state: the order of the claim calls decides which name gets a
 * suffix.
 */
#include "asn1/names.h"

#include <vector>

namespace tlv::asn1 {

namespace {

bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
char to_upper(char c) { return lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '-') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    if (upper(c) && !cur.empty()) {
      // cur is non-empty only when an earlier character was kept, so i is at least 1 and s[i - 1]
      // is in range. For `dNSName` the splits fall before the first N (after the lower-case d) and
      // before the second N (followed by a), giving d, NS and Name.
      const char prev = s[i - 1];
      const bool next_lower = i + 1 < s.size() && lower(s[i + 1]);
      if (lower(prev) || digit(prev) || (upper(prev) && next_lower)) {
        out.push_back(std::move(cur));
        cur.clear();
      }
    }
    cur += c;
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

constexpr std::string_view kKeywords[] = {
    "abstract", "as",     "async",  "await", "become", "box",     "break",  "const",  "continue",
    "crate",    "do",     "dyn",    "else",  "enum",   "extern",  "false",  "final",  "fn",
    "for",      "gen",    "if",     "impl",  "in",     "let",     "loop",   "macro",  "match",
    "mod",      "move",   "mut",    "override", "priv", "pub",    "ref",    "return", "self",
    "Self",     "static", "struct", "super", "trait",  "true",    "try",    "type",   "typeof",
    "unsafe",   "unsized", "use",   "virtual", "where", "while",  "yield",
};

}  // namespace

std::string camel_name(std::string_view asn1) {
  std::string out;
  bool cap = true;
  for (char c : asn1) {
    if (c == '-') {
      cap = true;
      continue;
    }
    out += cap ? to_upper(c) : c;
    cap = false;
  }
  return out;
}

std::string snake_name(std::string_view asn1) {
  std::string out;
  for (const std::string& w : words(asn1)) {
    if (!out.empty()) out += '_';
    for (char c : w) out += to_lower(c);
  }
  return out;
}

std::string upper_name(std::string_view asn1) {
  std::string out = snake_name(asn1);
  for (char& c : out) c = to_upper(c);
  return out;
}

std::string escape_keyword(std::string name) {
  for (std::string_view k : kKeywords) {
    if (k != name) continue;
    if (name == "self" || name == "Self" || name == "super" || name == "crate") return name + "_";
    return "r#" + name;
  }
  return name;
}

std::string NameScope::claim(std::string name) {
  if (used_.insert(name).second) return name;
  const bool camel = !name.empty() && upper(name[0]) && name.find('_') == std::string::npos;
  // Each suffixed name is recorded too, so claiming `Name2` after two claims of `Name` gives
  // `Name22`.
  for (unsigned n = 2;; ++n) {
    std::string candidate = name + (camel ? "" : "_") + std::to_string(n);
    if (used_.insert(candidate).second) return candidate;
  }
}

}  // namespace tlv::asn1
