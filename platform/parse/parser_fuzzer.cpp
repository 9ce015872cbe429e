// The parser on arbitrary lexed text, on a small stack: a derive input, and
// the other entry points the derives call (type, expression, generics,
// where clause, attributes) on the same tokens. Each gives a node or a
// located error, never a crash or unbounded recursion; every range a node
// holds is a balanced slice of the stream, and the text forms of types
// print.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/testing/fuzz_support.h"
#include "platform/lex/lexer.h"
#include "platform/parse/syntax.h"

namespace {

using tlv::fuzz::broken;

void check_range(const tlv::TokenStream& ts, tlv::Range r) {
  if (r.empty()) return;
  if (r.end > ts.size()) broken("range past the stream");
  for (std::uint32_t i = r.begin; i < r.end; ++i) {
    const tlv::Token& t = ts[i];
    if ((t.kind == tlv::TokenKind::Open && t.partner >= r.end) ||
        (t.kind == tlv::TokenKind::Close && t.partner < r.begin))
      broken("range cuts a group");
  }
}

void check_attrs(const tlv::TokenStream& ts,
                 const std::vector<tlv::Attribute>& attrs) {
  for (const tlv::Attribute& a : attrs) {
    check_range(ts, a.range);
    check_range(ts, a.path);
    check_range(ts, a.args);
    if (a.args_kind == tlv::AttrArgs::List) {
      try {
        check_range(ts, tlv::attribute_list_args(ts, a));
      } catch (const tlv::ParseError&) {
      }
    }
  }
}

void check_fields(const tlv::TokenStream& ts, const tlv::Fields& fields) {
  for (const tlv::Field& f : fields.fields) {
    check_range(ts, f.range);
    check_range(ts, f.vis);
    check_range(ts, f.ty.range);
    check_attrs(ts, f.attrs);
    (void)tlv::type_text(ts, f.ty);
  }
}

void check_input(const tlv::TokenStream& ts, const tlv::DeriveInput& in) {
  check_attrs(ts, in.attrs);
  check_range(ts, in.vis);
  for (const tlv::GenericParam& p : in.generics.params) {
    check_range(ts, p.range);
    check_range(ts, p.bounds);
    check_range(ts, p.default_value);
    check_attrs(ts, p.attrs);
  }
  if (in.generics.where_clause)
    for (const tlv::WherePredicate& w : in.generics.where_clause->predicates)
      check_range(ts, w.range);
  check_fields(ts, in.fields);
  for (const tlv::Variant& v : in.variants) {
    check_range(ts, v.range);
    check_range(ts, v.discriminant);
    check_attrs(ts, v.attrs);
    check_fields(ts, v.fields);
  }
}

void check_error(const tlv::ParseError& e) {
  if (e.diagnostics.empty() || e.message().empty())
    broken("error without a message");
}

// Runs one parse entry point over the whole stream.
template <class Fn>
void try_parse(const tlv::TokenStream& ts, Fn fn) {
  try {
    tlv::ParseStream s(ts);
    fn(s);
    if (s.pos() > ts.size()) broken("parse moved past the end");
  } catch (const tlv::ParseError& e) {
    check_error(e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tlv::Lexed lexed = tlv::lex_text(text, 1);
  const tlv::TokenStream& ts = lexed.tokens;
  try {
    tlv::DeriveInput in = tlv::parse_derive_input(ts);
    check_input(ts, in);
  } catch (const tlv::ParseError& e) {
    check_error(e);
  }
  try_parse(ts, [&](tlv::ParseStream& s) {
    tlv::Type ty = tlv::parse_type(s);
    check_range(ts, ty.range);
    (void)tlv::type_text(ts, ty);
  });
  try_parse(ts, [&](tlv::ParseStream&) {
    check_range(ts,
                tlv::parse_expr_exact(
                    ts, tlv::Range{0, static_cast<std::uint32_t>(ts.size())}));
  });
  try_parse(ts, [&](tlv::ParseStream& s) {
    tlv::Generics g = tlv::parse_generics(s);
    for (const tlv::GenericParam& p : g.params) check_range(ts, p.range);
    tlv::parse_where_clause_opt(s);
  });
  try_parse(ts, [&](tlv::ParseStream& s) {
    check_attrs(ts, tlv::parse_outer_attributes(s));
    check_range(ts, tlv::parse_visibility(s));
    check_range(ts, tlv::parse_type_path(s));
  });
  return 0;
}

#include "platform/testing/small_stack_main.h"
