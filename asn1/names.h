// Rust names for ASN.1 names. The rules are fixed and documented
// (docs/asn1.md), so that a user can tell the Rust name of any ASN.1 name
// without looking at the output.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tlv::asn1 {

// Types, CHOICE alternatives, ENUMERATED items: first letter capitalised,
// hyphens removed and the letter after each capitalised (`dNSName` ->
// `DNSName`, `utcTime` -> `UtcTime`).
std::string camel_name(std::string_view asn1);

// Fields and modules: words split at hyphens, before an upper-case letter
// after a lower-case letter or a digit, and before an upper-case letter
// after an upper-case one and before a lower-case one; joined by `_` in
// lower case (`extnID` -> `extn_id`, `PKIX1Explicit88` -> `pkix1_explicit88`).
std::string snake_name(std::string_view asn1);

// Values, named numbers and bits: the snake words in upper case.
std::string upper_name(std::string_view asn1);

// A Rust keyword as a raw identifier, or with a trailing `_` for the ones
// that have no raw form (`self`, `Self`, `super`, `crate`).
std::string escape_keyword(std::string name);

// The names already taken in one Rust scope; `claim` gives a name a
// numeric suffix while it clashes (`Name`, `Name2`; `name`, `name_2`).
class NameScope {
 public:
  std::string claim(std::string name);
  void reserve(std::string name) { used_.insert(std::move(name)); }

 private:
  std::set<std::string> used_;
};

}  // namespace tlv::asn1
