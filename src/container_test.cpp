/*
 * Checks how the shape and attributes of a struct become a Container, and which abort message
 * comes out when they are wrong. Two table tests send source text through a whole derive, looked
 * up by name, and look only at its abort message. The model tests call from_datastruct or
 * get_attribute_meta directly and read the result, comparing tokens by printed text or without
 * their spans. The last test lexes its item through a SourceMap, because it tells input names from
 * generated ones by span alone.
 */
#include "src/container.h"

#include <gtest/gtest.h>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"
#include "src/lib.h"

namespace tlv {
namespace {

// The indices in the result, such as a field's identifier, are positions in ts, so callers keep
// the stream in a named local beside the result and index it again later.
DeriveInput parse_item(const TokenStream& ts) { return parse_derive_input(ts); }

// A lexing error is a non-fatal expectation that prints the text, so a mistyped table row is
// reported by its content and the remaining rows still run.
TokenStream lex_ok(std::string_view text) {
  Lexed l = lex_text(text);
  EXPECT_TRUE(l.errors.empty()) << text;
  return std::move(l.tokens);
}

// Runs a derive and gives its abort message, or "" when it expanded.
std::string abort_of(std::string_view derive, std::string_view item) {
  TokenStream ts = lex_ok(item);
  const DeriveEntry* e = find_derive(derive);
  EXPECT_NE(e, nullptr);
  Expansion x = expand(*e, ts);
  // A status other than Abort gives "", so a row that expects "" shows only that the derive did
  // not abort; the generated tokens are not looked at.
  return x.status == Expansion::Status::Abort ? x.abort_message : "";
}

// One row of the table: the name find_derive looks up, the item's source text and the complete
// message expected from the pair.
struct AttrCase {
  const char* derive;
  const char* item;
  const char* abort;  // "" when the expansion must succeed
};

// Shape checks, field attributes and tag arguments, with the exact
// messages; the first bad thing in declaration order decides.
TEST(ContainerTest, AttributeAndShapeTable) {
  // The messages are compared letter by letter, "tuple strucs" included, so a row and the message
  // it quotes must change together. Several rows come in pairs that swap two attributes or two
  // fields to show which one decides: a bogus class on `a` before a doubled tag on `b` gives the
  // class error, and the reverse order gives "tag cannot be set twice!". A path of several
  // segments, such as `my::tag_explicit(x y z)`, is not taken for the attribute, so its odd
  // arguments do no harm.
  const AttrCase cases[] = {
      // Shape.
      {"BerSequence", "struct S;", ""},
      {"BerSequence", "struct S {}", ""},
      {"BerSequence", "struct S(u32);", "BER/DER sequence cannot be used on tuple structs"},
      {"DerSet", "struct S(u32, u8);", "BER/DER sequence cannot be used on tuple structs"},
      {"ToDerSequence", "struct S(u32);", "BER/DER sequence cannot be used on tuple structs"},
      {"BerAlias", "struct S;", "BER/DER alias must be used with tuple strucs"},
      {"DerAlias", "struct S { a: u32 }", "BER/DER alias must be used with tuple strucs"},
      {"BerAlias", "struct S(u32, u32);", "Alias: only tuple fields with one element are supported"},
      {"BerAlias", "struct S();", "Alias: only tuple fields with one element are supported"},
      {"BerAlias", "struct S(u32);", ""},
      {"BerSequence", "enum E { A }", "Unsupported type, cannot derive"},
      {"ToDerSequence", "enum E { A }", "Unsupported type, cannot derive"},
      // Shape is checked before any field attribute.
      {"BerSequence", "struct S(#[tag_explicit] u32);",
       "BER/DER sequence cannot be used on tuple structs"},
      // Field attributes.
      {"BerSequence", "struct S { #[optional] #[default(5)] a: u32 }", ""},
      {"BerSequence", "struct S { #[default(5)] #[optional] a: u32 }", ""},
      {"BerSequence", "struct S { #[optional(whatever, 1 2)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_explicit(1)] #[tag_implicit(2)] a: u32 }",
       "tag cannot be set twice!"},
      {"BerSequence", "struct S { #[tag_implicit(2)] #[tag_explicit(1)] a: u32 }",
       "tag cannot be set twice!"},
      {"BerSequence", "struct S { #[tag_explicit(1)] #[tag_explicit(1)] a: u32 }",
       "tag cannot be set twice!"},
      {"BerSequence", "struct S { #[map_err(a)] #[map_err(b)] a: u32 }", ""},
      {"BerSequence", "struct S { #[map_err(|e| e.into())] a: u32 }", ""},
      {"BerSequence", "struct S { #[default(Vec::new())] a: Vec<u8> }", ""},
      {"BerSequence", "struct S { #[my::optional] #[my::tag_explicit(x y z)] a: u32 }", ""},
      {"BerSequence", "struct S { #[::tag_explicit] a: u32 }", ""},
      {"BerSequence", "struct S { /// doc\n #[serde(rename = \"x\")] a: u32 }", ""},
      // Tag arguments.
      {"BerSequence", "struct S { #[tag_explicit(0)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_implicit(APPLICATION 3)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_explicit(private 0x10)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_explicit(Universal 16)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_implicit(65535)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_explicit(7u8)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_explicit(0b1_0)] a: u32 }", ""},
      {"BerSequence", "struct S { #[tag_explicit(CONTEXT_SPECIFIC 1)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\"Invalid tag class\")"},
      {"BerSequence", "struct S { #[tag_explicit(bogus 1)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\"Invalid tag class\")"},
      {"ToDerSequence", "struct S { #[tag_explicit(bogus 1)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\"Invalid tag class\")"},
      // The error attribute must be in list form for the decoders; the
      // encoder records it and never reads it.
      {"BerSequence", "#[error = E] struct S;",
       "Invalid error attribute format: Error(\"Invalid error attribute format\")"},
      {"DerAlias", "#[error] struct S(u32);",
       "Invalid error attribute format: Error(\"Invalid error attribute format\")"},
      {"DerSet", "#[error(E)] struct S { a: u32 }", ""},
      {"ToDerSequence", "#[error = E] struct S { a: u32 }", ""},
      {"ToDerSequence", "#[error] struct S;", ""},
      // Item attributes: a tag like a field's, field attributes refused by
      // name on every container derive, other paths and derives' ones left.
      {"BerSequence", "#[tag_implicit(APPLICATION 0)] struct S { a: u32 }", ""},
      {"ToDerAlias", "#[tag_explicit(PRIVATE 300)] struct S(u32);", ""},
      {"DerSet", "#[der_strict] #[tag_explicit(1)] struct S { a: u32 }", ""},
      {"BerSequence", "#[tag_implicit(0)] #[tag_explicit(1)] struct S { a: u32 }",
       "tag cannot be set twice!"},
      {"DerAlias", "#[tag_explicit(bogus 1)] struct S(u32);",
       "called `Result::unwrap()` on an `Err` value: Error(\"Invalid tag class\")"},
      {"BerSequence", "#[optional] struct S { a: u32 }",
       "`#[optional]` belongs on a field, not on the item"},
      {"ToDerSet", "#[default(3)] struct S { a: u32 }",
       "`#[default]` belongs on a field, not on the item"},
      {"BerAlias", "#[map_err(nothing)] struct S(u32);",
       "`#[map_err]` belongs on a field, not on the item"},
      {"DerSequence", "#[my::optional] #[serde(default)] struct S { a: u32 }", ""},
      // The shape is checked first, item attributes after the fields.
      {"BerAlias", "#[optional] struct S { a: u32 }",
       "BER/DER alias must be used with tuple strucs"},
      {"BerSequence", "#[optional] struct S { #[tag_explicit(1)] #[tag_explicit(2)] a: u8 }",
       "tag cannot be set twice!"},
      // The first bad field wins.
      {"BerSequence",
       "struct S { #[tag_explicit(bogus 1)] a: u32, #[tag_explicit(1)] #[tag_explicit(2)] b: u8 }",
       "called `Result::unwrap()` on an `Err` value: Error(\"Invalid tag class\")"},
      {"BerSequence",
       "struct S { #[tag_explicit(1)] #[tag_explicit(2)] a: u8, #[tag_explicit(bogus 1)] b: u32 }",
       "tag cannot be set twice!"},
  };
  for (const AttrCase& c : cases) {
    // This compares the contents of a std::string with a C string, not two pointers. The
    // expectation is not fatal, so one run lists all the rows that differ, with the derive and
    // item that identify them.
    EXPECT_EQ(abort_of(c.derive, c.item), c.abort)
        << c.derive << " on: " << c.item;
  }
}

// Failures whose message embeds the parser's text: the fixed prefix and the
// Error("...") form are ours; the inner text only has to name the problem.
TEST(ContainerTest, ParserErrorsAreWrapped) {
  // Here only the start of the message is fixed, up to and including the quote that opens the
  // inner text.
  struct Case {
    const char* item;
    const char* prefix;
  };
  // The rows cover a missing list, the `= value` form, and lists with too few, too many or unfit
  // tokens. The numbers 65536 and 70000 lie just past and well past 65535, which the previous
  // table accepts as a tag number. `default(1, 2)` fails because the attribute holds one
  // expression, and `default()` because it holds none.
  const Case cases[] = {
      {"struct S { #[tag_explicit(APPLICATION, 1)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_explicit(APPLICATION)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_explicit(1 2)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_explicit(70000)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_implicit(65536)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_explicit(-1)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_explicit] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_explicit = 1] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[tag_explicit(1.5)] a: u32 }",
       "called `Result::unwrap()` on an `Err` value: Error(\""},
      {"struct S { #[default] a: u32 }", "could not parse default: Error(\""},
      {"struct S { #[default = 5] a: u32 }", "could not parse default: Error(\""},
      {"struct S { #[default()] a: u32 }", "could not parse default: Error(\""},
      {"struct S { #[default(1, 2)] a: u32 }", "could not parse default: Error(\""},
      {"struct S { #[map_err] a: u32 }", "could not parse map_err: Error(\""},
      {"struct S { #[map_err(a b)] a: u32 }", "could not parse map_err: Error(\""},
  };
  for (const Case& c : cases) {
    // BerSequence stands in for the other derives here; the table varies the attribute text and
    // not the derive.
    std::string m = abort_of("BerSequence", c.item);
    EXPECT_TRUE(m.starts_with(c.prefix)) << c.item << "\n  got: " << m;
    // The closing quote and parenthesis are two characters, which is the 2 added to the prefix
    // length below: a message made of the prefix and this ending alone has exactly that size and
    // fails the strict comparison.
    EXPECT_TRUE(m.ends_with("\")")) << c.item << "\n  got: " << m;
    // Something must be said between the quotes.
    EXPECT_GT(m.size(), std::string_view(c.prefix).size() + 2) << c.item;
  }
}

// One item with the parts of its Container that the test compares.
struct ModelCase {
  const char* item;
  // Passed to from_datastruct as it stands and not worked out from the item, so a unit struct can
  // be modelled as a Set in one row and a Sequence in another.
  ContainerType type;
  const char* preds;  // printed where_predicates, joined by " | "
  // Follows the spelling of the alias's field type: `Any<'a>` and even `AnyThing` count, while
  // `tlvkit::Any<'a>`, a reference, an Option or a tuple around it do not.
  bool is_any;
  // Tells whether an `error` attribute is present, not whether it is well formed: `#[error = A]`
  // sets it, and `#[my::error(A)]` does not.
  bool has_error;
};

TEST(ContainerTest, ModelTable) {
  // The lifetimes of the item end up in one predicate on 'ber, in declaration order. For `<'a, T,
  // 'b: 'a>` that is `'ber: 'a + 'b`: the type parameter adds nothing and the bound on 'b is not
  // repeated. An item without lifetimes gets no predicate.
  const ModelCase cases[] = {
      {"struct S;", ContainerType::Sequence, "", false, false},
      {"struct S<'a, 'b> { a: &'a u8 }", ContainerType::Sequence, "'ber: 'a + 'b", false, false},
      {"struct S<'a, T, 'b: 'a> { a: T }", ContainerType::Sequence, "'ber: 'a + 'b", false, false},
      {"struct S<T> { a: T }", ContainerType::Sequence, "", false, false},
      {"struct S<'a>(Any<'a>);", ContainerType::Alias, "'ber: 'a", true, false},
      {"struct S(AnyThing);", ContainerType::Alias, "", true, false},
      {"struct S<'a>(tlvkit::Any<'a>);", ContainerType::Alias, "'ber: 'a", false, false},
      {"struct S<'a>(&'a Any<'a>);", ContainerType::Alias, "'ber: 'a", false, false},
      {"struct S<'a>(Option<Any<'a>>);", ContainerType::Alias, "'ber: 'a", false, false},
      {"struct S<'a>((Any<'a>,));", ContainerType::Alias, "'ber: 'a", false, false},
      {"#[error(A)] #[error(B)] struct S;", ContainerType::Set, "", false, true},
      {"#[error = A] struct S;", ContainerType::Sequence, "", false, true},
      {"#[my::error(A)] struct S;", ContainerType::Sequence, "", false, false},
  };
  for (const ModelCase& c : cases) {
    TokenStream ts = lex_ok(c.item);
    DeriveInput in = parse_item(ts);
    Container con = from_datastruct(in, c.type);
    // Joining with a bar keeps the count visible: a second predicate would bring a `|` token that
    // no expected text contains.
    std::string preds;
    for (const TokenStream& p : con.where_predicates) {
      if (!preds.empty()) preds += " | ";
      preds += print(p);
    }
    // Both texts are lexed again, so the printer's choice of blanks cannot fail a row. With no
    // predicates both strings are empty and two empty streams are compared.
    TokenStream want = lex_ok(c.preds);
    TokenStream got = lex_ok(preds);
    EXPECT_TRUE(equal_ignoring_spans(want, got)) << c.item << "\n  got: " << preds;
    EXPECT_EQ(con.is_any, c.is_any) << c.item;
    EXPECT_EQ(con.error.has_value(), c.has_error) << c.item;
  }
}

// Reads the fields one by one for what the tables leave out: repeated attributes, the parsed tag,
// the kept tokens and the spans.
TEST(ContainerTest, FieldInfoDetails) {
  TokenStream ts = lex_ok(
      "struct S {"
      "  #[map_err(a)] #[map_err(b)] #[tag_implicit(application 0o7)] x: u8,"
      "  #[optional] #[default(5)] y: u32,"
      "}");
  DeriveInput in = parse_item(ts);
  Container c = from_datastruct(in, ContainerType::Sequence);
  // Fatal, because the lines below index both fields.
  ASSERT_EQ(c.fields.size(), 2u);
  const FieldInfo& x = c.fields[0];
  ASSERT_TRUE(x.map_err);
  // With `map_err` given twice the later one replaces the earlier, unlike a tag, where a second
  // one aborts.
  EXPECT_EQ(print(*x.map_err), "b");
  ASSERT_TRUE(x.tag);
  EXPECT_EQ(x.tag->kind, Asn1TagKind::Implicit);
  // The class word was written in lower case, so this also shows that the match does not depend on
  // the case.
  EXPECT_EQ(x.tag->tag_class, Asn1TagClass::Application);
  // The input says `0o7`; the number is held as a value and its octal spelling is gone.
  EXPECT_EQ(x.tag->number, 7);
  EXPECT_FALSE(x.optional);
  const FieldInfo& y = c.fields[1];
  EXPECT_TRUE(y.optional);
  ASSERT_TRUE(y.default_value);
  // A default is kept as the tokens of its expression and not evaluated, which is why it is
  // compared as printed text.
  EXPECT_EQ(print(*y.default_value), "5");
  // The field's identifier keeps its input span.
  EXPECT_EQ(x.name[0].span, ts[in.fields.fields[0].ident.value()].span);

  // A tuple field has no identifier to copy, so its name becomes `_`, and code that prints a field
  // name still has a token to use.
  TokenStream tuple = lex_ok("struct T(u32);");
  DeriveInput tin = parse_item(tuple);
  Container tc = from_datastruct(tin, ContainerType::Alias);
  EXPECT_EQ(print(tc.fields[0].name), "_");
}

// Covers the two outcomes of get_attribute_meta: the tokens inside the list, or an error with its
// message and position.
TEST(ContainerTest, AttributeMeta) {
  struct Case {
    const char* attr;
    const char* tokens;  // nullptr: the error
  };
  // The list form is accepted with square brackets as well as parentheses, and the delimiters are
  // not part of the result: `#[error[E]]` gives just `E`.
  const Case cases[] = {
      {"#[error(MyError)]", "MyError"},
      {"#[error(my::Error<'a>)]", "my::Error<'a>"},
      {"#[error[E]]", "E"},
      {"#[error]", nullptr},
      {"#[error = MyError]", nullptr},
  };
  for (const Case& c : cases) {
    TokenStream attr = lex_ok(c.attr);
    AttributeMeta m = get_attribute_meta(attr);
    if (c.tokens) {
      // Fatal, since the optional is dereferenced on the next line.
      ASSERT_TRUE(m.tokens) << c.attr;
      EXPECT_TRUE(equal_ignoring_spans(*m.tokens, lex_ok(c.tokens))) << c.attr;
    } else {
      ASSERT_TRUE(m.error) << c.attr;
      EXPECT_EQ(m.error->message, "Invalid error attribute format");
      // The error points at the first token of the attribute, the `#`, and not at the word
      // `error`.
      EXPECT_EQ(m.error->span, attr[0].span);
    }
  }
}

// The locals of the generated code take the mixed site; names from the
// input keep their spans, and what is no variable (a path segment, a
// field or method) keeps the call site.
TEST(ContainerTest, GeneratedLocalsTakeTheMixedSite) {
  // Takes two decoders and one encoder, as the two kinds declare different locals: `rem` and
  // `bytes` belong to parsing, `writer` and `total_len` to writing.
  for (std::string_view derive : {"DerSequence", "ToDerSequence", "BerSet"}) {
    // Adds the derive to the failures of this round, since the messages below name only a token
    // and its index.
    SCOPED_TRACE(derive);
    SourceMap map;
    // The fields `i` and `rem` share their names with locals on the list below, so input names and
    // generated names meet in one output and only the span can separate them.
    Lexed lexed = lex(map, map.add_file("item.rs",
                                        "struct S { i: u32, rem: u32, "
                                        "#[tag_explicit(0)] #[default(1)] "
                                        "empty: u32 }"));
    ASSERT_TRUE(lexed.errors.empty());
    Expansion x = expand(*find_derive(derive), lexed.tokens);
    ASSERT_EQ(x.status, Expansion::Status::Tokens);
    const TokenStream& out = x.tokens;
    int mixed = 0;
    for (std::size_t k = 0; k < out.size(); ++k) {
      const Token& t = out[k];
      if (t.kind != TokenKind::Ident) continue;
      const std::string_view name = out.text(k);
      // A name after `::` or `.` is a path segment, a field or a method. Looking at the one token
      // before it is enough; a single colon, as in `let t: T`, also matches, so type names after
      // it are exempt too. The k > 0 test keeps the first token from looking behind the stream.
      const bool after_path =
          k > 0 && out[k - 1].kind == TokenKind::Punct &&
          (out[k - 1].punct == ':' || out[k - 1].punct == '.');
      // A mixed-site name resolves where the macro is defined only for locals, so finding one
      // after a path or a dot would mean that the wrong token was marked.
      if (t.span == kMixedSite) {
        ++mixed;
        EXPECT_FALSE(after_path) << name << " at " << k;
      } else if (t.span == kCallSite && !after_path) {
        // A bare name at the call site could clash with one of the user's, so none of the names
        // used for generated locals may appear there.
        for (std::string_view local : {"i", "rem", "any", "bytes", "header", "t",
                                       "writer", "total_len", "num_bytes", "e"})
          EXPECT_NE(name, local) << "unhygienic local at " << k;
      }
    }
    // Without this, an output with no mixed-site name at all would pass the loop above.
    EXPECT_GT(mixed, 0);
    // The input's own `i`, `rem` and `empty` are still there, with their
    // spans.
    for (std::string_view field : {"i", "rem", "empty"}) {
      // One occurrence with a span that is neither of the two sites is enough; other tokens of the
      // same name may well be generated.
      bool found = false;
      for (std::size_t k = 0; k < out.size(); ++k)
        found = found || (out[k].kind == TokenKind::Ident &&
                          out.text(k) == field && out[k].span != kCallSite &&
                          out[k].span != kMixedSite);
      EXPECT_TRUE(found) << field;
    }
  }
}

}  // namespace
}  // namespace tlv
