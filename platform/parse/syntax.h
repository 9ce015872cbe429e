// Syntax nodes of the parts of Rust a derive looks at, and the parse
// functions that build them.
//
// Nodes are plain records that refer to the tokens they came from by index
// range into one TokenStream; copying a type or a where-predicate into
// generated code is a range append that keeps the input's spans. Nothing
// owns nested nodes through pointers, so no destructor recurses.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lex/tokens.h"

namespace tlv {

// Half-open range [begin, end) of token indices; always balanced.
struct Range {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool empty() const { return begin >= end; }
};

// Parse failure: the list of located messages (one, almost always). Thrown
// by parse functions; caught where a derive turns it into a compile error
// or an abort.
struct ParseError : std::exception {
  std::vector<Diagnostic> diagnostics;
  explicit ParseError(Diagnostic d) { diagnostics.push_back(std::move(d)); }
  const char* what() const noexcept override {
    return diagnostics.front().message.c_str();
  }
  const std::string& message() const { return diagnostics.front().message; }
};

// The nesting-depth limit shared by types, expressions, patterns,
// attributes and groups. Past it a parse fails at the offending token.
inline constexpr int kMaxNestingDepth = 128;

enum class TypeKind : std::uint8_t {
  Path,       // plain or qualified path, with or without generic arguments
  Reference,  // &T, &'a mut T
  Ptr,        // *const T, *mut T
  Slice,
  Array,
  Tuple,      // () included
  Paren,      // (T)
  BareFn,
  TraitObject,  // dyn Trait + 'a, and bare `Trait + Send` in old code
  ImplTrait,
  Never,
  Infer,
  Macro,  // m!(...) in type position
  Group,  // a None-delimited group around a type
};

struct Type {
  Range range;
  TypeKind kind = TypeKind::Path;
};

enum class AttrStyle : std::uint8_t { Outer, Inner };
enum class AttrArgs : std::uint8_t { None, List, NameValue };

struct Attribute {
  Range range;  // from '#' to the closing ']'
  AttrStyle style = AttrStyle::Outer;
  // The path tokens (leading "::" included); for #[unsafe(path ...)] the
  // path inside the unsafe(...) group.
  Range path;
  // The path is exactly one identifier: no leading "::", one segment.
  bool path_is_ident = false;
  std::uint32_t path_ident = 0;  // token index, valid when path_is_ident
  AttrArgs args_kind = AttrArgs::None;
  // List: the tokens inside the delimiters; NameValue: the tokens after '='.
  Range args;
  std::uint32_t args_open = 0;  // List: index of the Open token
  bool is_unsafe = false;       // #[unsafe(...)]
};

enum class GenericParamKind : std::uint8_t { Lifetime, Type, Const };

struct GenericParam {
  GenericParamKind kind = GenericParamKind::Type;
  Range range;  // the whole parameter, attributes included
  std::vector<Attribute> attrs;
  std::uint32_t name = 0;  // Lifetime token or identifier token
  bool has_colon = false;
  // Lifetime and type parameters: tokens after ':' up to '=' or the end.
  Range bounds;
  Type const_type;  // Const parameters
  bool has_default = false;
  Range default_value;  // tokens after '='
};

struct WherePredicate {
  Range range;
  bool is_lifetime = false;     // 'a: 'b + 'c
  std::uint32_t lifetime = 0;   // the bounded lifetime token, when is_lifetime
};

struct WhereClause {
  std::uint32_t where_token = 0;
  std::vector<WherePredicate> predicates;
};

struct Generics {
  // '<' and '>' token indices; both 0 when the list is absent.
  std::uint32_t lt = 0;
  std::uint32_t gt = 0;
  bool has_brackets = false;
  std::vector<GenericParam> params;
  std::optional<WhereClause> where_clause;
};

enum class FieldsKind : std::uint8_t { Named, Unnamed, Unit };

struct Field {
  Range range;
  std::vector<Attribute> attrs;
  Range vis;                          // empty when private
  std::optional<std::uint32_t> ident;  // identifier token, Named fields
  Type ty;
};

struct Fields {
  FieldsKind kind = FieldsKind::Unit;
  std::uint32_t open = 0;  // Open token of the field group (Named/Unnamed)
  std::vector<Field> fields;
};

struct Variant {
  Range range;
  std::vector<Attribute> attrs;
  std::uint32_t ident = 0;
  Fields fields;
  Range discriminant;  // expression after '=', empty when absent
};

enum class DataKind : std::uint8_t { Struct, Enum, Union };

struct DeriveInput {
  const TokenStream* tokens = nullptr;  // everything below indexes this
  std::vector<Attribute> attrs;
  Range vis;
  std::uint32_t keyword = 0;  // `struct`, `enum` or `union`
  std::uint32_t ident = 0;
  Generics generics;
  DataKind data = DataKind::Struct;
  Fields fields;                  // Struct and Union
  std::vector<Variant> variants;  // Enum
};

// A position in a token stream, syn-shaped: peek without consuming, fork for
// speculative parsing, and errors located at the next token.
class ParseStream {
 public:
  ParseStream(const TokenStream& tokens, Range range, int* depth = nullptr);
  explicit ParseStream(const TokenStream& tokens);
  // A copy of a stream that counts depth itself gets its own counter (with
  // the same value), so it never points into a stream that may be gone.
  ParseStream(const ParseStream& other);
  ParseStream& operator=(const ParseStream& other);

  const TokenStream& tokens() const { return *tokens_; }
  std::uint32_t pos() const { return pos_; }
  std::uint32_t end() const { return end_; }
  bool is_empty() const { return pos_ >= end_; }

  // The next token, or nullptr at the end of the range.
  const Token* peek_token(std::uint32_t ahead = 0) const;
  // An identifier that is not a keyword (raw identifiers included).
  bool peek_ident() const;
  bool peek_keyword(std::string_view kw) const;  // identifier with this text
  bool peek_punct(char c) const;
  // A run such as "::", "->", "=>" or "..=": each but the last Joint.
  bool peek_op(std::string_view op) const;
  bool peek_lifetime() const;
  bool peek_literal() const;
  bool peek_group(Delimiter d) const;

  // Consume; each throws ParseError naming what it expected.
  std::uint32_t expect_ident();  // as peek_ident: keywords are refused
  std::uint32_t expect_keyword(std::string_view kw);
  std::uint32_t expect_punct(char c);
  std::uint32_t expect_op(std::string_view op);
  std::uint32_t expect_lifetime();
  // Returns the Open index and moves past the group.
  std::uint32_t expect_group(Delimiter d);
  // Moves past one token tree; returns its range. The groups inside count
  // towards the nesting limit.
  Range skip_tree();
  // Moves past the next token, which must not be a group delimiter (use
  // expect_group or skip_tree for those); returns its index.
  std::uint32_t bump();

  // A stream over the content of the group whose Open token is `open`,
  // sharing this stream's depth counter.
  ParseStream group_content(std::uint32_t open) const;

  ParseStream fork() const { return *this; }
  void advance_to(const ParseStream& fork) { pos_ = fork.pos_; }

  // Errors at the next token (or at the group's end for an empty rest).
  [[noreturn]] void fail(std::string message) const;
  ParseError error(std::string message) const;
  // "expected {what}, found {the next token}": messages of aborts carry no
  // location, so they name what was there instead.
  [[noreturn]] void fail_expected(std::string_view what) const;
  // "unexpected token `x`".
  [[noreturn]] void fail_unexpected() const;
  // The next token as a message shows it ("`,`", "`foo`"), or
  // "end of input".
  std::string describe_next() const;
  SpanId next_span() const;

  // Depth guard shared by every nested construct of one parse.
  struct DepthGuard {
    int* depth;
    ~DepthGuard() { --*depth; }
  };
  [[nodiscard]] DepthGuard enter() const;
  int depth() const { return *depth_; }
  // Fails, at the offending Open token, when the groups inside `r` nest
  // deeper than the limit allows on top of the current depth. For token
  // trees the parser moves past without parsing them.
  void check_nesting(Range r) const;

 private:
  const TokenStream* tokens_;
  std::uint32_t pos_;
  std::uint32_t end_;
  int* depth_;
  int own_depth_ = 0;  // used when no counter was passed in
};

// Collects what was tested at one position to build
// "expected one of: `a`, `b`, identifier" messages.
class Lookahead {
 public:
  explicit Lookahead(const ParseStream& s) : s_(s) {}
  bool peek_ident();
  bool peek_keyword(std::string_view kw);
  bool peek_punct(char c);
  bool peek_op(std::string_view op);
  bool peek_lifetime();
  bool peek_literal();
  bool peek_group(Delimiter d);
  ParseError error() const;

 private:
  // What was tested is kept in place and named only by error(): most
  // lookaheads end in a successful parse, which then builds no strings.
  enum class What : std::uint8_t { Ident, Quoted, Lifetime, Literal, Group };
  struct Tested {
    What what;
    Delimiter delimiter;
    std::uint8_t len;
    char text[13];  // Quoted: the keyword or punctuation
  };
  static constexpr std::size_t kInline = 8;
  void note(What what, std::string_view text = {},
            Delimiter d = Delimiter::None);
  static std::string name(const Tested& t);

  const ParseStream& s_;
  std::uint8_t count_ = 0;
  Tested tested_[kInline];
  // Names past the inline ones, in order, once a text is too long or the
  // inline entries are used up.
  std::vector<std::string> more_;
};

//G derive-input: outer-attr* vis ( struct | enum | union ) ident generics ...
DeriveInput parse_derive_input(const TokenStream& tokens);

// Every parse_* below reads from `s` and advances it; all throw ParseError.

//G outer-attr: '#' '[' ( 'unsafe' '(' attr-body ')' | attr-body ) ']'
std::vector<Attribute> parse_outer_attributes(ParseStream& s);
//G vis: ( 'pub' ( '(' ( 'crate' | 'self' | 'super' | 'in' path ) ')' )? )?
Range parse_visibility(ParseStream& s);
//G generics: ( '<' generic-param ( ',' generic-param )* ','? '>' )?
// Only the parameter list; the where clause is read separately because it
// stands in different places for the different item kinds.
Generics parse_generics(ParseStream& s);
//G where-clause: 'where' ( where-predicate ( ',' where-predicate )* ','? )?
std::optional<WhereClause> parse_where_clause_opt(ParseStream& s);
//G type: the whole stable type grammar
Type parse_type(ParseStream& s);
//G type-path: '::'? path-segment ( '::' path-segment )*  (generic args allowed)
Range parse_type_path(ParseStream& s);
//G expr: any single Rust expression
Range parse_expr(ParseStream& s);

// Parses the whole content of `range` as exactly one expression.
Range parse_expr_exact(const TokenStream& tokens, Range range);

// The value of an integer literal token (any base, '_' separators, suffix
// ignored) as an unsigned 16-bit number; errors name the literal.
std::uint16_t parse_lit_u16(ParseStream& s);

// The argument tokens of an attribute in list form, or an error at the
// attribute saying that a parenthesized argument list was expected.
Range attribute_list_args(const TokenStream& tokens, const Attribute& attr);

// Types and generics as token text (the printer's form).
std::string type_text(const TokenStream& tokens, const Type& ty);

}  // namespace tlv
