#include "src/impl_wrapper.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/parse/syntax.h"
#include "platform/codegen/name_table.h"
#include "src/lib.h"
#include "src/messages.h"

namespace tlv {
namespace {

thread_local std::vector<Diagnostic>* t_error_sink = nullptr;

// One impl request; every index refers to the request stream.
struct Request {
  Range prefix;
  bool is_unsafe = false;
  Generics extra;
  Range trait;
  std::optional<WhereClause> where;
  std::uint32_t body_open = 0;
};

// A parameter of a merged list: extra parameters live in the request
// stream, the item's own in the input stream.
struct ParamRef {
  const TokenStream* ts;
  const GenericParam* param;
  bool from_requests;
};

bool is_word(const TokenStream& ts, std::uint32_t i, std::uint32_t end,
             std::string_view word) {
  return i < end && ts[i].kind == TokenKind::Ident && !ts[i].is_raw() &&
         ts.text(i) == word;
}

bool at_request(const TokenStream& ts, std::uint32_t i, std::uint32_t end) {
  if (!is_word(ts, i, end, "gen")) return false;
  if (is_word(ts, i + 1, end, "impl")) return true;
  return is_word(ts, i + 1, end, "unsafe") && is_word(ts, i + 2, end, "impl");
}

// G request: token-tree* 'gen' 'unsafe'? 'impl' generics type-path
// G          'for' '@' 'Self' where-clause? '{' body '}'
//  Reads one request from [begin, end); `next` receives the position after
//  its body.
Request parse_request(const TokenStream& ts, std::uint32_t begin,
                      std::uint32_t end, std::uint32_t& next) {
  Request r;
  // The prefix is skipped group by group through the partner links, so its
  // nesting costs nothing and never counts against the parser's limit.
  std::uint32_t i = begin;
  while (i < end && !at_request(ts, i, end))
    i = ts[i].kind == TokenKind::Open ? ts[i].partner + 1 : i + 1;
  r.prefix = Range{begin, i};
  ParseStream s(ts, Range{i, end});
  if (s.is_empty()) s.fail("unexpected end of input, expected `gen impl`");
  s.expect_keyword("gen");
  if (is_word(ts, s.pos(), end, "unsafe")) {
    s.expect_keyword("unsafe");
    r.is_unsafe = true;
  }
  s.expect_keyword("impl");
  r.extra = parse_generics(s);
  r.trait = parse_type_path(s);
  s.expect_keyword("for");
  s.expect_punct('@');
  s.expect_keyword("Self");
  r.where = parse_where_clause_opt(s);
  r.body_open = s.expect_group(Delimiter::Brace);
  next = s.pos();
  return r;
}

// Requests one after another; the first must parse, a later one that does
// not ends the list and leaves the rest as trailing tokens.
struct RequestList {
  std::vector<Request> requests;
  Range trailing;
};

RequestList parse_requests(const TokenStream& ts) {
  RequestList list;
  list.requests.reserve(4);  // a derive asks for at most four impls
  const auto end = static_cast<std::uint32_t>(ts.size());
  std::uint32_t pos = 0;
  try {
    list.requests.push_back(parse_request(ts, pos, end, pos));
  } catch (const ParseError& e) {
    abort_with_error(msg::kFailedGenImpl, e.message());
  }
  for (;;) {
    // Nothing left is no further request; saying so without a thrown parse
    // error keeps the common path off the unwinder.
    if (pos == end) return list;
    std::uint32_t next = pos;
    try {
      list.requests.push_back(parse_request(ts, pos, end, next));
    } catch (const ParseError&) {
      list.trailing = Range{pos, end};
      return list;
    }
    pos = next;
  }
}

// Key under which two parameters of one kind conflict; empty for const
// parameters, which never do.
std::string conflict_key(const TokenStream& ts, const GenericParam& p) {
  std::string key;
  switch (p.kind) {
    case GenericParamKind::Lifetime: key = "'"; break;
    case GenericParamKind::Type: key = ts[p.name].is_raw() ? "r#" : "T"; break;
    case GenericParamKind::Const: return key;
  }
  key.append(ts.text(p.name));
  return key;
}

std::string param_text(const ParamRef& p) {
  return print(*p.ts, p.param->range.begin, p.param->range.end);
}

bool same_key(const TokenStream& a, const GenericParam& p,
              const TokenStream& b, const GenericParam& q) {
  if (p.kind != q.kind || p.kind == GenericParamKind::Const) return false;
  if (p.kind == GenericParamKind::Type && a[p.name].is_raw() != b[q.name].is_raw())
    return false;
  return a.text(p.name) == b.text(q.name);
}

// The extra parameters followed by the item's; a conflict is reported at
// the item's parameter, against the first earlier parameter of its key.
std::optional<Diagnostic> merge_params(const TokenStream& extra_ts,
                                       const Generics& extra,
                                       bool extra_from_requests,
                                       const TokenStream& src,
                                       const Generics& item,
                                       std::vector<ParamRef>& merged) {
  merged.clear();
  auto conflict = [&](std::size_t earlier, const GenericParam& p) {
    std::string message(msg::kConflictingGenerics);
    message += param_text(merged[earlier]);
    message += " and ";
    message += param_text(ParamRef{&src, &p, false});
    return Diagnostic{src[p.range.begin].span, std::move(message),
                      src[p.range.end - 1].span};
  };
  for (const GenericParam& p : extra.params)
    merged.push_back(ParamRef{&extra_ts, &p, extra_from_requests});
  const std::size_t n = extra.params.size() + item.params.size();
  if (n <= 8) {
    // A handful of parameters: comparing pairs costs less than keys in a
    // map, and the count is bounded, so this stays linear.
    for (const GenericParam& p : item.params) {
      for (std::size_t k = 0; k < merged.size(); ++k)
        if (same_key(*merged[k].ts, *merged[k].param, src, p))
          return conflict(k, p);
      merged.push_back(ParamRef{&src, &p, false});
    }
    return std::nullopt;
  }
  // Key k of `seen` belongs to merged[owner[k]].
  NameTable seen;
  std::vector<std::size_t> owner;
  for (std::size_t k = 0; k < merged.size(); ++k) {
    std::string key = conflict_key(*merged[k].ts, *merged[k].param);
    bool added = false;
    if (!key.empty()) seen.insert(key, &added);
    if (added) owner.push_back(k);
  }
  for (const GenericParam& p : item.params) {
    std::string key = conflict_key(src, p);
    if (!key.empty()) {
      const std::uint32_t k = seen.find(key);
      if (k != NameTable::kNone) return conflict(owner[k], p);
      seen.insert(key);
      owner.push_back(merged.size());
    }
    merged.push_back(ParamRef{&src, &p, false});
  }
  return std::nullopt;
}

// The key of a token range for "types compare by their structure":
// everything but the spans and the spacing of punctuation, which depends
// on what followed the type in the input (`Vec<T>,` against `Vec<T> }`).
void append_key(std::string& key, const TokenStream& ts, Range r) {
  for (std::uint32_t i = r.begin; i < r.end; ++i) {
    const Token& t = ts[i];
    key.push_back(static_cast<char>(t.kind));
    key.push_back(t.kind == TokenKind::Punct ? '\0' : static_cast<char>(t.sub));
    key.push_back(t.punct);
    std::string_view text = ts.text(t);
    key.append(std::to_string(text.size()));
    key.push_back(':');
    key.append(text);
  }
}

// The types that receive "{type}: {trait}", in order and without repeats,
// as ranges of the input stream. The same for every request, since only
// the trait differs.
std::vector<Range> bound_candidates(const Structure& s) {
  const DeriveInput& in = *s.input;
  const TokenStream& ts = *in.tokens;
  const std::vector<GenericParam>& params = in.generics.params;
  std::vector<std::uint32_t> type_params;
  for (std::uint32_t i = 0; i < params.size(); ++i)
    if (params[i].kind == GenericParamKind::Type) type_params.push_back(i);

  std::vector<Range> out;
  NameTable seen;
  std::string key;
  auto add = [&](Range r) {
    key.clear();
    append_key(key, ts, r);
    bool added = false;
    seen.insert(key, &added);
    if (added) out.push_back(r);
  };
  for (const VariantInfo& v : s.variants) {
    for (const Binding& b : v.bindings) {
      if (!b.mentions_generics && b.mentioned_type_params.empty()) continue;
      const Type& ty = b.field->ty;
      // A macro may expand to anything, so it stands for every parameter.
      const bool is_macro = type_has_macro(ts, ty);
      const std::vector<std::uint32_t>& mentioned =
          is_macro ? type_params : b.mentioned_type_params;
      if (is_macro ? !params.empty() : !mentioned.empty()) add(ty.range);
      for (std::uint32_t i : mentioned)
        add(Range{params[i].name, params[i].name + 1});
    }
  }
  return out;
}

// The output's pool starts as a copy of the request stream's, so a range
// of requests keeps its text offsets: copying it is one memmove and the
// partner shift, without the texts or their rebasing.
void append_request_range(TokenStream& out, const TokenStream& requests,
                          std::uint32_t begin, std::uint32_t end) {
  if (begin >= end) return;
  const std::size_t first = out.tokens.size();
  const auto shift = static_cast<std::uint32_t>(first - begin);
  out.tokens.insert(out.tokens.end(), requests.tokens.begin() + begin,
                    requests.tokens.begin() + end);
  for (std::size_t k = first; k < out.tokens.size(); ++k) {
    Token& t = out.tokens[k];
    if (t.kind == TokenKind::Open || t.kind == TokenKind::Close)
      t.partner += shift;
  }
}

void push_comma_if(TokenStream& out, bool& first) {
  if (!first) out.push_punct(',', Spacing::Alone);
  first = false;
}

// A parameter as written, minus its default.
void append_param(TokenStream& out, const ParamRef& ref) {
  const GenericParam& p = *ref.param;
  std::uint32_t end = p.kind == GenericParamKind::Const ? p.const_type.range.end
                      : p.bounds.empty()                ? p.name + 1
                                                        : p.bounds.end;
  if (ref.from_requests)
    append_request_range(out, *ref.ts, p.range.begin, end);
  else
    out.append(*ref.ts, p.range.begin, end);
}

void append_impl_generics(TokenStream& out,
                          const std::vector<ParamRef>& params) {
  if (params.empty()) return;
  out.push_punct('<', Spacing::Alone);
  bool first = true;
  for (const ParamRef& p : params) {
    if (p.param->kind != GenericParamKind::Lifetime) continue;
    push_comma_if(out, first);
    append_param(out, p);
  }
  for (const ParamRef& p : params) {
    if (p.param->kind == GenericParamKind::Lifetime) continue;
    push_comma_if(out, first);
    append_param(out, p);
  }
  out.push_punct('>', Spacing::Alone);
}

TokenStream ty_generics(const DeriveInput& in) {
  TokenStream out;
  const std::vector<GenericParam>& params = in.generics.params;
  if (params.empty()) return out;
  out.push_punct('<', Spacing::Alone);
  bool first = true;
  for (const GenericParam& p : params) {
    if (p.kind != GenericParamKind::Lifetime) continue;
    push_comma_if(out, first);
    out.append(*in.tokens, p.name, p.name + 1);
  }
  for (const GenericParam& p : params) {
    if (p.kind == GenericParamKind::Lifetime) continue;
    push_comma_if(out, first);
    out.append(*in.tokens, p.name, p.name + 1);
  }
  out.push_punct('>', Spacing::Alone);
  return out;
}

struct Item {
  const DeriveInput& input;
  const TokenStream& src;
  const TokenStream& ty_generics;
  const std::vector<Range>& bounds;
};

// The parts of an impl header that come from the request; `from_requests`
// says whether they live in the request stream (whose pool the output
// shares) or in a stream of their own.
struct HeaderParts {
  bool is_unsafe = false;
  Frag trait;
  Frag bound;  // none when ts is null: trait
  std::span<const Frag> predicates;
  bool from_requests = false;
  bool boxed = false;
};

void copy_part(TokenStream& out, const HeaderParts& h, const Frag& f) {
  if (h.from_requests)
    append_request_range(out, *f.ts, f.begin, f.end);
  else
    out.append(*f.ts, f.begin, f.end);
}

void append_where_clause(TokenStream& out, const HeaderParts& h,
                         const Item& item) {
  const std::optional<WhereClause>& own = item.input.generics.where_clause;
  std::size_t count = item.bounds.size() + h.predicates.size();
  if (own) count += own->predicates.size();
  if (count == 0) return;
  out.push_ident("where");
  bool first = true;
  for (const Frag& p : h.predicates) {
    push_comma_if(out, first);
    copy_part(out, h, p);
  }
  if (own) {
    for (const WherePredicate& p : own->predicates) {
      push_comma_if(out, first);
      out.append(item.src, p.range.begin, p.range.end);
    }
  }
  for (Range ty : item.bounds) {
    push_comma_if(out, first);
    out.append(item.src, ty.begin, ty.end);
    out.push_punct(':', Spacing::Alone);
    copy_part(out, h, h.bound.ts != nullptr ? h.bound : h.trait);
  }
}

// "unsafe? impl<params> Trait for Name<...> where ...", up to the body.
void append_header(TokenStream& out, const HeaderParts& h,
                   const std::vector<ParamRef>& params, const Item& item) {
  if (h.is_unsafe) out.push_ident("unsafe");
  out.push_ident("impl");
  append_impl_generics(out, params);
  copy_part(out, h, h.trait);
  out.push_ident("for");
  if (h.boxed) {
    out.push_ident("tlvkit");
    out.push_op("::");
    out.push_ident("derive_support");
    out.push_op("::");
    out.push_ident("Box");
    out.push_punct('<', Spacing::Alone);
  }
  out.append(item.src, item.input.ident, item.input.ident + 1);
  out.append(item.ty_generics);
  if (h.boxed) out.push_punct('>', Spacing::Alone);
  append_where_clause(out, h, item);
}

void append_impl(TokenStream& out, const TokenStream& requests,
                 const Request& r, const std::vector<ParamRef>& params,
                 const Item& item, std::vector<Frag>& predicates) {
  append_request_range(out, requests, r.prefix.begin, r.prefix.end);
  predicates.clear();
  if (r.where)
    for (const WherePredicate& p : r.where->predicates)
      predicates.emplace_back(requests, p.range);
  HeaderParts h;
  h.is_unsafe = r.is_unsafe;
  h.trait = Frag(requests, r.trait);
  h.predicates = predicates;
  h.from_requests = true;
  append_header(out, h, params, item);
  std::uint32_t body = out.open(Delimiter::Brace);
  append_request_range(out, requests, r.body_open + 1,
                       requests[r.body_open].partner);
  out.close(body);
}

// "const _: () = {", the block every impl goes into.
void open_block(TokenStream& out, std::uint32_t& block) {
  out.push_ident("const");
  out.push_ident("_");
  out.push_punct(':', Spacing::Alone);
  std::uint32_t unit = out.open(Delimiter::Paren);
  out.close(unit);
  out.push_punct('=', Spacing::Alone);
  block = out.open(Delimiter::Brace);
}

// G crate-path: '::'? ident ('::' ident)*
//  The path of the item's #[crate_path(...)], if it has one; aborts when
//  the attribute is malformed or given twice.
std::optional<Range> crate_path(const DeriveInput& in) {
  const TokenStream& ts = *in.tokens;
  std::optional<Range> found;
  for (const Attribute& a : in.attrs) {
    if (a.style != AttrStyle::Outer || !a.path_is_ident ||
        ts[a.path_ident].is_raw() || ts.text(a.path_ident) != "crate_path")
      continue;
    if (found) abort_expansion(std::string(msg::kCratePathTwice));
    const std::uint32_t end = a.args.end;
    std::uint32_t i = a.args.begin;
    auto at_colons = [&](std::uint32_t k) {
      return k + 1 < end && is_punct(ts[k], ':') &&
             ts[k].spacing() == Spacing::Joint && is_punct(ts[k + 1], ':');
    };
    bool ok = a.args_kind == AttrArgs::List && i < end;
    if (ok && at_colons(i)) i += 2;
    while (ok) {
      ok = i < end && ts[i].kind == TokenKind::Ident;
      ++i;
      if (i == end || !at_colons(i)) break;
      i += 2;
    }
    if (!ok || i != end) abort_expansion(std::string(msg::kInvalidCratePath));
    found = a.args;
  }
  return found;
}

// Puts `use PATH as tlvkit;` where the block opened at `block` has
// `extern crate tlvkit;` (or starts, when it has none). The output is
// copied once; only an item with #[crate_path] pays for it.
void apply_crate_path(TokenStream& out, std::uint32_t block,
                      const TokenStream& src, Range path) {
  const std::uint32_t end = out[block].partner;
  std::uint32_t i = block + 1;
  if (is_word(out, i, end, "extern") && is_word(out, i + 1, end, "crate") &&
      is_word(out, i + 2, end, "tlvkit") && i + 3 < end &&
      is_punct(out[i + 3], ';'))
    i += 4;
  TokenStream r;
  r.tokens.reserve(out.size() + (path.end - path.begin) + 4);
  r.pool.reserve(out.pool.size() + 64);
  r.append(out, 0, block);
  const std::uint32_t open = r.open(Delimiter::Brace, out[block].span);
  // The declaration under the path's own spans: rustc reports a path that
  // resolves to nothing under the whole declaration, which then points at
  // the attribute rather than at the derive.
  const SpanId first = src[path.begin].span;
  const SpanId last = src[path.end - 1].span;
  r.push_ident("use", first);
  r.append(src, path.begin, path.end);
  r.push_ident("as", last);
  r.push_ident("tlvkit", last);
  r.push_punct(';', Spacing::Alone, last);
  r.append(out, i, end);
  r.close(open, out[end].span);
  r.append(out, end + 1, static_cast<std::uint32_t>(out.size()));
  out = std::move(r);
}

TokenStream compile_error(const Diagnostic& d) {
  if (t_error_sink != nullptr) t_error_sink->push_back(d);
  return to_compile_error({d});
}

}  // namespace

CompileErrorSink::CompileErrorSink(std::vector<Diagnostic>& into)
    : previous_(t_error_sink) {
  t_error_sink = &into;
}

CompileErrorSink::~CompileErrorSink() {
  t_error_sink = previous_;
}

TokenStream render_impls(const Structure& s, const TokenStream& requests) {
  const DeriveInput& in = *s.input;
  const RequestList list = parse_requests(requests);
  const TokenStream tyg = ty_generics(in);
  const std::vector<Range> bounds = bound_candidates(s);
  const Item item{in, *in.tokens, tyg, bounds};
  const std::optional<Range> path = crate_path(in);

  // The output is the requests' bodies and a few dozen tokens around each:
  // one allocation each for the tokens and the texts. The texts start as
  // the requests' own, whole; what the output leaves out of them (the
  // requests' headers) costs a few bytes and no pass over the tokens.
  TokenStream out;
  out.tokens.reserve(requests.size() + 64 * list.requests.size() + 16);
  out.pool.reserve(requests.pool.size() + in.tokens->pool.size() + 64);
  out.pool = requests.pool;
  std::uint32_t block = 0;
  std::vector<ParamRef> params;
  std::vector<Frag> predicates;
  for (std::size_t i = 0; i < list.requests.size(); ++i) {
    const Request& r = list.requests[i];
    if (auto conflict = merge_params(requests, r.extra, true, *in.tokens,
                                     in.generics, params)) {
      // The clashing request's output is the error alone, and nothing that
      // follows it survives.
      TokenStream error = compile_error(*conflict);
      if (i == 0) return error;
      out.append(error);
      out.close(block);
      out.push_punct(';', Spacing::Alone);
      if (path) apply_crate_path(out, block, *in.tokens, *path);
      settle_spacing(out);
      return out;
    }
    if (i == 0) open_block(out, block);
    append_impl(out, requests, r, params, item, predicates);
  }
  append_request_range(out, requests, list.trailing.begin, list.trailing.end);
  out.close(block);
  out.push_punct(';', Spacing::Alone);
  if (path && !list.requests.empty())
    apply_crate_path(out, block, *in.tokens, *path);
  settle_spacing(out);
  return out;
}

ExtraGenerics parse_extra_generics(std::string_view text) {
  Lexed lexed = lex_text(text, kCallSite);
  if (!lexed.errors.empty())
    throw std::logic_error("malformed extra generics: " + std::string(text));
  ExtraGenerics g;
  g.tokens = std::move(lexed.tokens);
  try {
    ParseStream s(g.tokens);
    g.generics = parse_generics(s);
    if (!s.is_empty()) s.fail("expected the end of the generics");
  } catch (const ParseError& e) {
    throw std::logic_error("malformed extra generics: " + std::string(text) +
                           ": " + e.message());
  }
  return g;
}

ImplWriter::ImplWriter(const Structure& s, std::size_t reserve_tokens)
    : s_(s),
      ty_generics_(ty_generics(*s.input)),
      bounds_(bound_candidates(s)),
      crate_path_(crate_path(*s.input)) {
  out_.tokens.reserve(reserve_tokens + 16);
  out_.pool.reserve(4 * reserve_tokens + 64);
  open_block(out_, block_);
}

void ImplWriter::header(const ImplHeader& h) {
  if (failed_) return;
  if (has_body_ && (out_[body_].kind != TokenKind::Open ||
                    out_[body_].delimiter() != Delimiter::Brace))
    throw std::logic_error("ImplWriter: a header not followed by its body");
  // The request starts after the previous body.
  const std::uint32_t start = has_body_ ? out_[body_].partner + 1 : 0;
  const DeriveInput& in = *s_.input;
  static const Generics kNone;
  const Generics& extra = h.extra != nullptr ? h.extra->generics : kNone;
  const TokenStream& extra_ts = h.extra != nullptr ? h.extra->tokens : out_;
  std::vector<ParamRef> params;
  if (auto conflict =
          merge_params(extra_ts, extra, false, *in.tokens, in.generics, params)) {
    // As render_impls: the clashing request and everything after it give
    // way to the error.
    failed_ = true;
    cut_ = has_body_ ? start : 0;
    error_ = compile_error(*conflict);
    return;
  }
  static const std::vector<Range> kNoBounds;
  const Item item{in, *in.tokens, ty_generics_,
                  h.field_bounds ? bounds_ : kNoBounds};
  HeaderParts parts;
  parts.is_unsafe = h.is_unsafe;
  parts.trait = h.trait;
  parts.bound = h.bound;
  parts.predicates = h.predicates;
  parts.boxed = h.boxed;
  append_header(out_, parts, params, item);
  body_ = static_cast<std::uint32_t>(out_.size());
  has_body_ = true;
}

TokenStream ImplWriter::finish(void (*last_pass)(TokenStream&)) {
  if (failed_ && cut_ == 0) return std::move(error_);
  if (failed_) {
    out_.tokens.resize(cut_);
    out_.append(error_);
  }
  out_.close(block_);
  out_.push_punct(';', Spacing::Alone);
  if (crate_path_)
    apply_crate_path(out_, block_, *s_.input->tokens, *crate_path_);
  last_pass(out_);
  return std::move(out_);
}

}  // namespace tlv
