/*
 * Turns the text of an ASN.1 file into a list of modules by recursive descent over a token list
 * that lex builds first. The parsing methods share one cursor, pos_, looking ahead of it and
 * moving it with bump. Types and values recurse through type and value, while constraints and some
 * other bracketed parts are kept as source text or skipped. The first syntax error that is not
 * backed out of is stored in the Parser and thrown as an empty ParseFailure, which parse turns
 * into the returned error. References are recorded by name and not resolved here.
 */
#include "asn1/parser.h"

#include <charconv>

#include "asn1/lexer.h"

namespace tlv::asn1 {

namespace {

struct ParseFailure {};

bool is_upper(std::string_view w) { return !w.empty() && w[0] >= 'A' && w[0] <= 'Z'; }
bool is_lower(std::string_view w) { return !w.empty() && w[0] >= 'a' && w[0] <= 'z'; }

constexpr std::string_view kCharStrings[] = {
    "BMPString",     "GeneralString", "GraphicString",   "IA5String",       "ISO646String",
    "NumericString", "PrintableString", "T61String",     "TeletexString",   "UniversalString",
    "UTF8String",    "VideotexString", "VisibleString",
};

// Words that cannot name an assignment, a module or a referenced value. Every entry starts with a
// capital, so take_lower has no need to look here; a lower-case entry would need a check there
// too.
constexpr std::string_view kReserved[] = {
    "ABSENT", "ABSTRACT-SYNTAX", "ALL", "ANY", "APPLICATION", "AUTOMATIC", "BEGIN", "BIT",
    "BOOLEAN", "BY", "CHARACTER", "CHOICE", "CLASS", "COMPONENT", "COMPONENTS", "CONSTRAINED",
    "CONTAINING", "DEFAULT", "DEFINED", "DEFINITIONS", "EMBEDDED", "ENCODED", "END",
    "ENUMERATED", "EXCEPT", "EXPLICIT", "EXPORTS", "EXTENSIBILITY", "EXTERNAL", "FALSE", "FROM",
    "GeneralizedTime", "IDENTIFIER", "IMPLICIT", "IMPLIED", "IMPORTS", "INCLUDES", "INSTANCE",
    "INTEGER", "INTERSECTION", "MAX", "MIN", "MINUS-INFINITY", "NULL", "OBJECT",
    "ObjectDescriptor", "OCTET", "OF", "OPTIONAL", "PATTERN", "PDV", "PLUS-INFINITY", "PRESENT",
    "PRIVATE", "REAL", "RELATIVE-OID", "SEQUENCE", "SET", "SIZE", "STRING", "SYNTAX", "TRUE",
    "TYPE-IDENTIFIER", "UNION", "UNIQUE", "UNIVERSAL", "UTCTime", "WITH",
};

bool is_char_string(std::string_view w) {
  for (std::string_view s : kCharStrings)
    if (s == w) return true;
  return false;
}

bool is_reserved(std::string_view w) {
  if (is_char_string(w)) return true;
  for (std::string_view s : kReserved)
    if (s == w) return true;
  return false;
}

// Parses one file. toks_ must end with a Tok::End token, since the loops stop on it and tok falls
// back to the last token when a lookahead runs past the end. text_ is only a view, so the source
// text has to outlive the Parser.
class Parser {
 public:
  Parser(std::string_view text, std::uint32_t file, std::vector<Token> tokens)
      : text_(text), file_(file), toks_(std::move(tokens)) {}

  std::vector<Module> modules() {
    std::vector<Module> out;
    while (kind() != Tok::End) out.push_back(module());
    return out;
  }

  Loc error_loc() const { return error_loc_; }
  const std::string& error_message() const { return error_; }

  [[noreturn]] void fail(std::string message) { fail_at(pos_, std::move(message)); }

  // Places the error at the start of token `at`, which may lie before pos_, as for an unclosed
  // bracket reported where it opened. A later failure overwrites the stored one, so a failure
  // caught in actual_parameters leaves no trace in the final report.
  [[noreturn]] void fail_at(std::size_t at, std::string message) {
    error_loc_ = Loc{file_, toks_[at].begin};
    error_ = std::move(message);
    throw ParseFailure{};
  }

 private:
  std::string_view text_;
  std::uint32_t file_;
  std::vector<Token> toks_;
  std::size_t pos_ = 0;
  std::uint32_t depth_ = 0;
  Loc error_loc_;
  std::string error_;

  // Counts the type and value calls in progress, to bound the recursion and so the stack that
  // deeply nested input can use. When the limit is hit the constructor throws, so the destructor
  // does not run and depth_ stays one too high; a caller that catches the failure must restore it.
  struct Nest {
    Parser& p;
    explicit Nest(Parser& parser) : p(parser) {
      if (++p.depth_ > kMaxNesting)
        p.fail("types or values nested too deeply (more than " + std::to_string(kMaxNesting) +
               " levels)");
    }
    ~Nest() { --p.depth_; }
  };

  const Token& tok(std::size_t ahead = 0) const {
    std::size_t i = pos_ + ahead;
    return i < toks_.size() ? toks_[i] : toks_.back();
  }
  Tok kind(std::size_t ahead = 0) const { return tok(ahead).kind; }
  std::string_view text(const Token& t) const { return text_.substr(t.begin, t.end - t.begin); }
  std::string_view word(std::size_t ahead = 0) const {
    return kind(ahead) == Tok::Word ? text(tok(ahead)) : std::string_view();
  }
  bool at_word(std::string_view w, std::size_t ahead = 0) const { return word(ahead) == w; }
  bool at_punct(char c, std::size_t ahead = 0) const {
    return kind(ahead) == Tok::Punct && tok(ahead).punct == c;
  }
  Loc loc() const { return Loc{file_, tok().begin}; }
  void bump() {
    if (kind() != Tok::End) ++pos_;
  }

  std::string describe(const Token& t) const {
    if (t.kind == Tok::End) return "the end of the file";
    return "`" + std::string(text(t)) + "`";
  }
  [[noreturn]] void expected(std::string_view what) {
    fail("expected " + std::string(what) + ", found " + describe(tok()));
  }
  void expect_word(std::string_view w) {
    if (!at_word(w)) expected("`" + std::string(w) + "`");
    bump();
  }
  void expect_punct(char c) {
    if (!at_punct(c)) expected(std::string("`") + c + "`");
    bump();
  }
  void expect(Tok k, std::string_view what) {
    if (kind() != k) expected(what);
    bump();
  }
  std::string take_word(std::string_view what) {
    if (kind() != Tok::Word || is_reserved(word())) expected(what);
    std::string w(word());
    bump();
    return w;
  }
  std::string take_upper(std::string_view what) {
    if (kind() != Tok::Word || !is_upper(word()) || is_reserved(word())) expected(what);
    std::string w(word());
    bump();
    return w;
  }
  std::string take_lower(std::string_view what) {
    if (kind() != Tok::Word || !is_lower(word())) expected(what);
    std::string w(word());
    bump();
    return w;
  }

  static bool is_open(const Token& t) {
    return t.kind == Tok::OpenVersion ||
           (t.kind == Tok::Punct && (t.punct == '{' || t.punct == '(' || t.punct == '['));
  }
  static bool is_close(const Token& t) {
    return t.kind == Tok::CloseVersion ||
           (t.kind == Tok::Punct && (t.punct == '}' || t.punct == ')' || t.punct == ']'));
  }

  // Skips a bracketed group starting at the current token and returns its
  // text (brackets included). Counted, not recursed.
  std::string skip_group() {
    const std::size_t start = pos_;
    std::int64_t depth = 0;
    do {
      const Token& t = tok();
      if (t.kind == Tok::End) fail_at(start, "unclosed " + describe(toks_[start]));
      // `[[` is one token but weighs two, so a `]]` token can also close two single brackets that
      // end together: `[ [ 1 ]]` runs through depths 1, 2 and 0.
      if (is_open(t)) depth += t.kind == Tok::OpenVersion ? 2 : 1;
      if (is_close(t)) depth -= t.kind == Tok::CloseVersion ? 2 : 1;
      bump();
    } while (depth > 0);
    return std::string(text_.substr(toks_[start].begin, toks_[pos_ - 1].end - toks_[start].begin));
  }

  // G module: modulereference definitive-identifier? DEFINITIONS tag-default?
  // G         extension-default? '::=' BEGIN exports? imports? assignment* END
  Module module() {
    Module m;
    m.loc = loc();
    m.name = take_upper("a module name");
    if (at_punct('{')) m.oid = oid_value(skip_oid_start()).oid;
    expect_word("DEFINITIONS");
    // G tag-default: (EXPLICIT | IMPLICIT | AUTOMATIC) TAGS
    if (at_word("EXPLICIT") || at_word("IMPLICIT") || at_word("AUTOMATIC")) {
      m.tag_default = at_word("EXPLICIT")   ? TagDefault::Explicit
                      : at_word("IMPLICIT") ? TagDefault::Implicit
                                            : TagDefault::Automatic;
      bump();
      expect_word("TAGS");
    }
    // G extension-default: EXTENSIBILITY IMPLIED
    if (at_word("EXTENSIBILITY")) {
      bump();
      expect_word("IMPLIED");
      m.extensibility_implied = true;
    }
    expect(Tok::Assign, "`::=`");
    expect_word("BEGIN");
    m.header_end = toks_[pos_ - 1].end;
    if (at_word("EXPORTS")) exports(m);
    if (at_word("IMPORTS")) imports(m);
    while (!at_word("END")) {
      if (kind() == Tok::End) expected("an assignment or `END`");
      m.assignments.push_back(assignment());
    }
    bump();
    return m;
  }

  std::size_t skip_oid_start() { return pos_; }

  // G exports: EXPORTS ( ALL | symbol-list )? ';'
  void exports(Module& m) {
    bump();
    if (at_word("ALL")) {
      bump();
    } else {
      // `EXPORTS ;` gets here with no symbols, which leaves exports_all false and the list empty:
      // nothing is exported. That differs from a module without an EXPORTS clause, where
      // exports_all is not touched.
      m.exports_all = false;
      while (!at_punct(';')) {
        m.exports.push_back(symbol());
        if (!at_punct(',')) break;
        bump();
      }
    }
    expect_punct(';');
  }

  // G symbol: reference ( '{' '}' )?
  std::string symbol() {
    if (kind() != Tok::Word) expected("a symbol");
    std::string name(word());
    bump();
    // Empty braces mark a parameterized symbol and are dropped, so `Name{}` and `Name` give the
    // same string. Both braces are checked before either is consumed.
    if (at_punct('{') && at_punct('}', 1)) {
      bump();
      bump();
    }
    return name;
  }

  // G imports: IMPORTS ( symbol ( ',' symbol )* FROM modulereference assigned-identifier? )* ';'
  // G assigned-identifier: oid-value | valuereference
  void imports(Module& m) {
    bump();
    while (!at_punct(';')) {
      Import imp;
      imp.loc = loc();
      for (;;) {
        imp.symbols.push_back(symbol());
        if (!at_punct(',')) break;
        bump();
      }
      expect_word("FROM");
      imp.module = take_upper("a module name");
      // An object identifier after the module name is skipped. A lower-case word is either a value
      // that identifies the module or the first symbol of the next import, and the tokens after it
      // tell which. In `FROM A id-a B FROM C` id-a is followed by B and is consumed; in `FROM A x,
      // y FROM C` x is followed by a comma and is left for the next round.
      if (at_punct('{')) {
        skip_group();
      } else if (kind() == Tok::Word && is_lower(word()) && !at_punct(',', 1) &&
                 !at_word("FROM", 1) && !(at_punct('{', 1) && at_punct('}', 2))) {
        bump();  // a value naming the module
      }
      m.imports.push_back(std::move(imp));
      if (kind() == Tok::End) expected("`;`");
    }
    bump();
  }

  // G assignment: type-assignment | value-assignment | class-assignment
  // G           | object-assignment | object-set-assignment
  Assignment assignment() {
    Assignment a;
    a.loc = loc();
    if (kind() != Tok::Word || is_reserved(word())) expected("an assignment");
    a.name = std::string(word());
    bump();
    if (at_punct('{')) a.parameters = parameters();
    // The case of the first letter splits the forms: a capital gives a type, class or object set,
    // anything else a value or object. For a capital, `::=` straight after the name and its
    // parameters rules out an object set, which has its governor first.
    if (is_upper(a.name)) {
      if (kind() == Tok::Assign) {
        bump();
        // G class-assignment: objectclassreference '::=' ( CLASS class-body | class-reference )
        if (at_word("CLASS")) {
          a.kind = Assignment::Kind::Class;
          bump();
          class_body(a);
        } else if ((at_word("TYPE-IDENTIFIER") || at_word("ABSTRACT-SYNTAX")) && !at_punct('.', 1)) {
          // `TYPE-IDENTIFIER` alone names a class, but `TYPE-IDENTIFIER.&Type` is a type taken
          // from one, so a following dot sends the assignment to type() below.
          a.kind = Assignment::Kind::Class;
          a.governor = std::string(word());
          bump();
        } else {
          // `A ::= B` is recorded as a type reference even when B names a class, since the two
          // read the same at this point.
          a.kind = Assignment::Kind::Type;
          a.type = type();
        }
      } else {
        // G object-set-assignment: objectsetreference class-or-type '::=' '{' ... '}'
        a.kind = Assignment::Kind::ObjectSet;
        Type governor = type();
        a.governor = governor.name;
        expect(Tok::Assign, "`::=`");
        if (!at_punct('{')) expected("`{`");
        a.value.kind = Value::Kind::Other;
        a.value.text = skip_group();
      }
    } else {
      // G value-assignment: valuereference type '::=' value
      a.type = type();
      expect(Tok::Assign, "`::=`");
      a.kind = Assignment::Kind::Value;
      a.value = value();
      if (a.type.kind == Type::Kind::Reference && a.type.module.empty() && is_upper(a.type.name))
        a.governor = a.type.name;  // maybe an object; the checker decides
    }
    a.end = toks_[pos_ - 1].end;
    return a;
  }

  // G parameters: '{' parameter ( ',' parameter )* '}'
  // G parameter: ( governor ':' )? reference
  std::vector<Parameter> parameters() {
    std::vector<Parameter> out;
    bump();
    for (;;) {
      Parameter p;
      if (kind() != Tok::Word) expected("a parameter");
      p.name = std::string(word());
      bump();
      // In `INTEGER:max` the first word looks like the parameter until the colon shows it to be
      // the governor, so it is moved over. Reserved words pass the word check, as governors such
      // as INTEGER need.
      if (at_punct(':')) {
        bump();
        p.governor = p.name;
        if (kind() != Tok::Word) expected("a parameter");
        p.name = std::string(word());
        bump();
      }
      out.push_back(std::move(p));
      if (at_punct(',')) {
        bump();
        continue;
      }
      expect_punct('}');
      return out;
    }
  }

  // G class-body: '{' field-spec ( ',' field-spec )* '}' ( WITH SYNTAX '{' ... '}' )?
  // G field-spec: '&'name ( type | '&'Type | class )? UNIQUE? ( OPTIONAL | DEFAULT value )?
  void class_body(Assignment& a) {
    expect_punct('{');
    while (!at_punct('}')) {
      if (kind() != Tok::Field) expected("a field of the class (`&name`)");
      ClassField f;
      f.name = std::string(text(tok()));
      bump();
      // `&value &Type` takes its type from another field, so no type is stored. The next test
      // lists the tokens that can follow a field without a type; without it type() would fail on a
      // bare `&Type`.
      if (kind() == Tok::Field) {
        bump();  // a variable-type value field
      } else if (!at_punct(',') && !at_punct('}') && !at_word("OPTIONAL") && !at_word("DEFAULT") &&
                 !at_word("UNIQUE")) {
        f.type = Box<Type>(type());
      }
      if (at_word("UNIQUE")) bump();
      if (at_word("OPTIONAL")) {
        bump();
      } else if (at_word("DEFAULT")) {
        bump();
        if (at_punct('{')) skip_group(); else value();
      }
      a.class_fields.push_back(std::move(f));
      if (!at_punct(',')) break;
      bump();
    }
    expect_punct('}');
    if (at_word("WITH")) {
      bump();
      expect_word("SYNTAX");
      if (!at_punct('{')) expected("`{`");
      skip_group();
    }
  }

  // G type: tag-prefix? untagged-type constraint*
  // G tag-prefix: '[' (UNIVERSAL | APPLICATION | PRIVATE)? (number | valuereference) ']'
  // G             (IMPLICIT | EXPLICIT)?
  Type type() {
    Nest nest(*this);
    Type t;
    t.loc = loc();
    if (at_punct('[')) {
      bump();
      t.kind = Type::Kind::Tagged;
      if (at_word("UNIVERSAL")) t.tag_class = TagClass::Universal;
      if (at_word("APPLICATION")) t.tag_class = TagClass::Application;
      if (at_word("PRIVATE")) t.tag_class = TagClass::Private;
      // The three tests above look at the same token and do not move, so a class other than
      // Context means that a keyword was seen and has still to be consumed. tag_mode works the
      // same way below.
      if (t.tag_class != TagClass::Context) bump();
      if (kind() == Tok::Number || (kind() == Tok::Word && is_lower(word()))) {
        t.tag_number = std::string(text(tok()));
        bump();
      } else {
        expected("a tag number");
      }
      expect_punct(']');
      if (at_word("IMPLICIT")) t.tag_mode = TagMode::Implicit;
      if (at_word("EXPLICIT")) t.tag_mode = TagMode::Explicit;
      if (t.tag_mode != TagMode::Default) bump();
      // Tags nest: `[0] IMPLICIT [1] INTEGER (0..9)` gives Tagged, Tagged, Integer, and the
      // constraint goes to the innermost type, since this branch returns without reading one.
      t.element = Box<Type>(type());
      t.end = t.element->end;
      return t;
    }
    untagged(t);
    while (at_punct('(')) t.constraints.push_back(skip_group());
    t.end = toks_[pos_ - 1].end;
    return t;
  }

  void simple(Type& t, Type::Kind k) {
    t.kind = k;
    bump();
  }

  // G untagged-type: BOOLEAN | NULL | REAL | UTCTime | GeneralizedTime | character-string
  // G   | INTEGER named-numbers? | ENUMERATED enumeration | BIT STRING named-numbers?
  // G   | OCTET STRING | OBJECT IDENTIFIER | RELATIVE-OID | EXTERNAL | EMBEDDED PDV
  // G   | CHARACTER STRING | ObjectDescriptor | ANY (DEFINED BY identifier)?
  // G   | (SEQUENCE | SET) component-list | (SEQUENCE | SET) size? OF (identifier)? type
  // G   | CHOICE component-list | INSTANCE OF class-reference | selection | reference
  void untagged(Type& t) {
    // w views the source text and not the token, so it stays readable after bump moves on, as the
    // EMBEDDED and CHARACTER branch needs.
    const std::string_view w = word();
    if (kind() != Tok::Word) expected("a type");
    if (w == "BOOLEAN") return simple(t, Type::Kind::Boolean);
    if (w == "NULL") return simple(t, Type::Kind::Null);
    if (w == "REAL") return simple(t, Type::Kind::Real);
    if (w == "UTCTime") return simple(t, Type::Kind::UtcTime);
    if (w == "GeneralizedTime") return simple(t, Type::Kind::GeneralizedTime);
    if (w == "RELATIVE-OID") return simple(t, Type::Kind::RelativeOid);
    if (is_char_string(w)) {
      t.name = std::string(w);
      return simple(t, Type::Kind::CharString);
    }
    if (w == "EXTERNAL" || w == "ObjectDescriptor") {
      t.name = std::string(w);
      return simple(t, Type::Kind::Useful);
    }
    if (w == "EMBEDDED" || w == "CHARACTER") {
      t.name = w == "EMBEDDED" ? "EMBEDDED PDV" : "CHARACTER STRING";
      bump();
      expect_word(w == "EMBEDDED" ? "PDV" : "STRING");
      t.kind = Type::Kind::Useful;
      return;
    }
    if (w == "INTEGER") {
      simple(t, Type::Kind::Integer);
      if (at_punct('{')) t.named = named_numbers(false);
      return;
    }
    if (w == "ENUMERATED") {
      simple(t, Type::Kind::Enumerated);
      enumeration(t);
      return;
    }
    if (w == "BIT") {
      bump();
      expect_word("STRING");
      t.kind = Type::Kind::BitString;
      if (at_punct('{')) t.named = named_numbers(false);
      return;
    }
    if (w == "OCTET") {
      bump();
      expect_word("STRING");
      t.kind = Type::Kind::OctetString;
      return;
    }
    if (w == "OBJECT") {
      bump();
      expect_word("IDENTIFIER");
      t.kind = Type::Kind::ObjectIdentifier;
      return;
    }
    if (w == "ANY") {
      simple(t, Type::Kind::Any);
      if (at_word("DEFINED")) {
        bump();
        expect_word("BY");
        t.name = take_lower("the component that defines the type");
      }
      return;
    }
    if (w == "SEQUENCE" || w == "SET") {
      const bool seq = w == "SEQUENCE";
      bump();
      if (at_punct('{')) {
        t.kind = seq ? Type::Kind::Sequence : Type::Kind::Set;
        component_list(t, false);
        return;
      }
      // G size: '(' SIZE ... ')' | SIZE '(' ... ')'
      if (at_punct('(')) t.constraints.push_back(skip_group());
      // `SIZE (1..4)` without outer parentheses gets its word put back in front of the group, so
      // the stored text is `SIZE (1..4)`; the parenthesized form is stored as `(SIZE (1..4))`.
      if (at_word("SIZE")) {
        bump();
        if (!at_punct('(')) expected("`(`");
        t.constraints.push_back("SIZE " + skip_group());
      }
      expect_word("OF");
      t.kind = seq ? Type::Kind::SequenceOf : Type::Kind::SetOf;
      // In `SEQUENCE OF item Foo` the lower-case word names the element, but in `SEQUENCE OF alt <
      // Foo` it starts a selection type, so the `<` is looked for before the word is consumed. A
      // constraint at the end is taken by the type() call for the element and belongs to it.
      if (kind() == Tok::Word && is_lower(word()) && !at_punct('<', 1)) {
        t.element_name = std::string(word());
        bump();
      }
      t.element = Box<Type>(type());
      return;
    }
    if (w == "CHOICE") {
      simple(t, Type::Kind::Choice);
      component_list(t, true);
      return;
    }
    if (w == "INSTANCE") {
      bump();
      expect_word("OF");
      t.kind = Type::Kind::InstanceOf;
      if (kind() != Tok::Word || !is_upper(word())) expected("a class");
      t.name = std::string(word());
      bump();
      return;
    }
    if (w == "TYPE-IDENTIFIER" || w == "ABSTRACT-SYNTAX") {
      t.kind = Type::Kind::Reference;
      t.name = std::string(w);
      bump();
      // field_refs sets the kind to ClassField once it reads a field, so an unchanged kind means
      // that none followed. pos_ - 1 is then still the class word, and the error points there.
      field_refs(t);
      if (t.kind != Type::Kind::ClassField) fail_at(pos_ - 1, "expected `.&field` after a class");
      return;
    }
    if (is_reserved(w)) fail("expected a type, found keyword `" + std::string(w) + "`");
    // G selection: identifier '<' type
    if (is_lower(w)) {
      if (!at_punct('<', 1)) expected("a type");
      t.kind = Type::Kind::Selection;
      t.name = std::string(w);
      bump();
      bump();
      t.element = Box<Type>(type());
      return;
    }
    // G reference: (modulereference '.')? typereference field-refs? actual-parameters?
    t.kind = Type::Kind::Reference;
    t.name = std::string(w);
    bump();
    if (at_punct('.') && kind(1) == Tok::Word && is_upper(word(1))) {
      bump();
      t.module = t.name;
      t.name = std::string(word());
      bump();
    }
    field_refs(t);
    if (at_punct('{')) actual_parameters(t);
  }

  // G field-refs: ( '.' '&'field )*
  void field_refs(Type& t) {
    while (at_punct('.') && kind(1) == Tok::Field) {
      bump();
      t.kind = Type::Kind::ClassField;
      // A chain such as CLASS.&obj.&Type keeps the last field.
      t.field = std::string(text(tok()));
      bump();
    }
  }

  // G actual-parameters: '{' actual ( ',' actual )* '}'
  // G actual: type | value | '{' object-set '}'
  void actual_parameters(Type& t) {
    bump();
    for (;;) {
      const std::size_t start = pos_;
      Box<Type> parsed;
      if (at_punct('{')) {
        skip_group();
      } else {
        // A type where one parses up to the next ',' or '}', else a value.
        const std::uint32_t saved_depth = depth_;
        try {
          Type a = type();
          // The token after the type decides. `Mod.val` parses as the type `Mod` and stops at the
          // dot, so it is rewound and skipped as a value; a plain lower-case `val` makes type()
          // throw and ends up the same way.
          if (at_punct(',') || at_punct('}')) parsed = Box<Type>(std::move(a));
          else pos_ = start;
        } catch (const ParseFailure&) {
          pos_ = start;
          depth_ = saved_depth;
        }
        if (!parsed) skip_actual_value();
      }
      // Nothing was consumed, as for `{}` or a doubled comma. Without this check pos_ - 1 would
      // lie before start, and the length computed below could wrap around.
      if (pos_ == start) expected("a parameter");
      // actual_texts and actuals grow together, one entry each per argument; the entry in actuals
      // is empty for a value or a braced set.
      t.actual_texts.emplace_back(text_.substr(toks_[start].begin, toks_[pos_ - 1].end - toks_[start].begin));
      t.actuals.push_back(std::move(parsed));
      if (at_punct(',')) {
        bump();
        continue;
      }
      expect_punct('}');
      return;
    }
  }

  void skip_actual_value() {
    while (!at_punct(',') && !at_punct('}') && kind() != Tok::End) {
      if (is_open(tok())) skip_group();
      else if (is_close(tok())) expected("`,` or `}`");
      else bump();
    }
  }

  // G named-numbers: '{' named-number ( ',' named-number )* ( ',' '...' )? '}'
  // G named-number: identifier '(' ( '-'? number | valuereference ) ')'
  std::vector<NamedNumber> named_numbers(bool allow_plain, Type* enumerated = nullptr) {
    std::vector<NamedNumber> out;
    bump();
    bool extension = false;
    while (!at_punct('}')) {
      if (kind() == Tok::Ellipsis) {
        if (!enumerated) expected("a named number");
        if (extension) fail("a second extension marker");
        enumerated->extensible = true;
        extension = true;
        bump();
        if (at_punct('!')) skip_exception();
      } else {
        NamedNumber n;
        n.loc = loc();
        n.name = take_lower("a named number");
        if (at_punct('(')) {
          bump();
          bool negative = false;
          if (at_punct('-')) {
            negative = true;
            bump();
          }
          if (kind() == Tok::Number) {
            n.number = parse_number(negative);
          } else if (!negative && kind() == Tok::Word && is_lower(word())) {
            n.reference = std::string(word());
            bump();
          } else {
            expected("a number");
          }
          expect_punct(')');
        } else if (!allow_plain) {
          expected("`(` and a number");
        }
        out.push_back(std::move(n));
      }
      if (!at_punct(',')) break;
      bump();
    }
    expect_punct('}');
    return out;
  }

  // G enumeration: '{' item ( ',' item )* ( ',' '...' exception? ( ',' item )* )? '}'
  // G item: identifier ( '(' number ')' )?
  void enumeration(Type& t) {
    if (!at_punct('{')) expected("`{`");
    t.named = named_numbers(true, &t);
  }

  // Limits the value to INT64_MAX before the cast, so negating it cannot overflow;
  // 9223372036854775808 fits v but is refused, also with a minus sign. The range check comes
  // before bump so that the error points at the number.
  std::int64_t parse_number(bool negative) {
    std::string_view digits = text(tok());
    std::uint64_t v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec != std::errc() || v > static_cast<std::uint64_t>(INT64_MAX))
      fail("number out of range (at most 2^63-1)");
    bump();
    return negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  }

  // G exception: '!' ( value | type ':' value )
  void skip_exception() {
    bump();
    while (!at_punct(',') && !at_punct('}') && kind() != Tok::End && kind() != Tok::CloseVersion) {
      if (is_open(tok())) skip_group();
      else if (is_close(tok())) return;
      else bump();
    }
  }

  // G component-list: '{' ( element ( ',' element )* )? '}'
  // G element: component | '...' exception? | '[[' ( number ':' )? component-list-items ']]'
  // G component: identifier type ( OPTIONAL | DEFAULT value )? | COMPONENTS OF type
  void component_list(Type& t, bool choice) {
    expect_punct('{');
    // markers counts the `...` seen so far: 0 and 2 mean root components, 1 means extension
    // additions. In `{a, ..., b, ..., c}` only b is marked as an addition.
    std::uint32_t markers = 0;
    std::uint32_t groups = 0;
    while (!at_punct('}')) {
      if (kind() == Tok::Ellipsis) {
        if (++markers > 2) fail("a third extension marker");
        t.extensible = true;
        bump();
        if (at_punct('!')) skip_exception();
      } else if (kind() == Tok::OpenVersion) {
        if (markers != 1) fail("a version group `[[` outside the extension additions");
        bump();
        ++groups;
        // A version number such as `2:` is read and not stored; groups are numbered by their order
        // in the list, from 1.
        if (kind() == Tok::Number && at_punct(':', 1)) {
          bump();
          bump();
        }
        for (;;) {
          // A group needs at least one component, since component() runs before the closing token
          // is looked for. The shared version_group number is what ties its members together.
          Component c = component(choice);
          c.extension_addition = true;
          c.version_group = groups;
          t.components.push_back(std::move(c));
          if (!at_punct(',')) break;
          bump();
        }
        expect(Tok::CloseVersion, "`]]`");
      } else {
        Component c = component(choice);
        c.extension_addition = markers == 1;
        t.components.push_back(std::move(c));
      }
      if (!at_punct(',')) break;
      bump();
    }
    expect_punct('}');
  }

  // Reads one member of a component list. With choice set, COMPONENTS OF, OPTIONAL and DEFAULT are
  // not recognised; a trailing OPTIONAL stays unread, and the caller fails on it when it wants the
  // closing bracket.
  Component component(bool choice) {
    Component c;
    c.loc = loc();
    if (!choice && at_word("COMPONENTS") && at_word("OF", 1)) {
      bump();
      bump();
      c.kind = Component::Kind::ComponentsOf;
      c.type = Box<Type>(type());
      return c;
    }
    c.name = take_lower(choice ? "an alternative" : "a component");
    c.type = Box<Type>(type());
    if (!choice && at_word("OPTIONAL")) {
      c.optional = true;
      bump();
    } else if (!choice && at_word("DEFAULT")) {
      bump();
      c.default_value = value();
    }
    return c;
  }

  // G value: '-'? number | TRUE | FALSE | NULL | cstring | bstring | hstring
  // G      | (modulereference '.')? valuereference | '{' ... '}'
  Value value() {
    Nest nest(*this);
    Value v;
    v.loc = loc();
    const Token& t = tok();
    if (kind() == Tok::Number || (at_punct('-') && kind(1) == Tok::Number)) {
      bool negative = at_punct('-');
      if (negative) bump();
      v.kind = Value::Kind::Number;
      v.number = parse_number(negative);
    } else if (at_word("TRUE") || at_word("FALSE")) {
      v.kind = Value::Kind::Boolean;
      v.boolean = at_word("TRUE");
      bump();
    } else if (at_word("NULL")) {
      v.kind = Value::Kind::Null;
      bump();
    } else if (kind() == Tok::CString || kind() == Tok::BString || kind() == Tok::HString) {
      v.kind = kind() == Tok::CString   ? Value::Kind::CString
               : kind() == Tok::BString ? Value::Kind::BString
                                        : Value::Kind::HString;
      std::string_view s = text(t);
      // Cuts the delimiters: one quote at each end for a character string, and two quotes plus the
      // final letter for the others. `'0A'H` has 5 characters, so 2 are kept from index 1: 0A.
      v.text = std::string(s.substr(1, s.size() - (kind() == Tok::CString ? 2 : 3)));
      bump();
    } else if (kind() == Tok::Word && !is_reserved(word())) {
      v.kind = Value::Kind::Reference;
      v.text = std::string(word());
      bump();
      // Only a capitalised word can be a module name, so `Mod.val` moves Mod to module, while
      // after a lower-case word the dot is left unread.
      if (at_punct('.') && kind(1) == Tok::Word && is_upper(v.text)) {
        bump();
        v.module = v.text;
        v.text = std::string(word());
        bump();
      }
    } else if (at_word("MIN") || at_word("MAX") || at_word("PLUS-INFINITY") || at_word("MINUS-INFINITY")) {
      v.kind = Value::Kind::Other;
      v.text = std::string(word());
      bump();
    } else if (at_punct('{')) {
      v = braced_value();
    } else {
      expected("a value");
    }
    return v;
  }

  Value oid_value(std::size_t) { return braced_value(); }

  // G braced-value: '{' oid-component* '}' | '{' identifier ( ',' identifier )* '}' | '{' ... '}'
  // G oid-component: number | identifier ( '(' number ')' )? | modulereference '.' identifier
  Value braced_value() {
    Value v;
    v.loc = loc();
    const std::size_t start = pos_;
    const std::size_t close_at = find_close();
    bump();
    bool oid = true, names = true;
    std::size_t i = pos_;
    while (i < close_at) {
      const Token& t = toks_[i];
      if (t.kind == Tok::Number) {
        names = false;
        ++i;
      } else if (t.kind == Tok::Word && !is_reserved(text(t))) {
        // `name(number)` is taken as one unit of four tokens. A `(` with anything else inside is
        // left to the next round, where it rules out both forms.
        if (i + 3 < close_at + 1 && toks_[i + 1].kind == Tok::Punct && toks_[i + 1].punct == '(' &&
            toks_[i + 2].kind == Tok::Number && toks_[i + 3].kind == Tok::Punct && toks_[i + 3].punct == ')') {
          names = false;
          i += 4;
        } else {
          ++i;
        }
        if (names && i < close_at && !(toks_[i].kind == Tok::Punct && toks_[i].punct == ',')) names = false;
        if (names && i < close_at) ++i;
      } else {
        oid = names = false;
        break;
      }
    }
    // Needed because the scan steps over commas while names still holds: `{a, b 3}` passes its
    // first comma, then loses names at b and would end with oid still true. The comma sends it to
    // Other.
    bool has_comma = false;
    for (std::size_t j = pos_; j < close_at; ++j)
      if (toks_[j].kind == Tok::Punct && toks_[j].punct == ',') has_comma = true;
    if (names && (has_comma || close_at == pos_ || close_at == pos_ + 1)) {
      v.kind = Value::Kind::Names;
      for (std::size_t j = pos_; j < close_at; ++j)
        if (toks_[j].kind == Tok::Word) v.names.emplace_back(text(toks_[j]));
      pos_ = close_at + 1;
    } else if (oid && !has_comma) {
      v.kind = Value::Kind::Oid;
      // The first pass has shown that each `(` here is followed by a number and `)`, so the
      // closing bracket is stepped over without a check. A name without a number leaves c.number
      // at its initial value.
      while (pos_ < close_at) {
        OidComponent c;
        if (kind() == Tok::Number) {
          c.number = static_cast<std::uint64_t>(parse_number(false));
        } else {
          c.name = std::string(word());
          bump();
          if (at_punct('(')) {
            bump();
            c.number = static_cast<std::uint64_t>(parse_number(false));
            bump();
          }
        }
        v.oid.push_back(std::move(c));
      }
      pos_ = close_at + 1;
    } else {
      pos_ = start;
      v.kind = Value::Kind::Other;
      v.text = skip_group();
    }
    return v;
  }

  // The index of the token that closes the group opened at pos_.
  std::size_t find_close() {
    // Uses the same weights as skip_group but moves only its own index, so pos_ still stands on
    // the opening brace when fail reports it as unclosed.
    std::int64_t depth = 0;
    for (std::size_t i = pos_; i < toks_.size(); ++i) {
      const Token& t = toks_[i];
      if (t.kind == Tok::End) break;
      if (is_open(t)) depth += t.kind == Tok::OpenVersion ? 2 : 1;
      if (is_close(t)) depth -= t.kind == Tok::CloseVersion ? 2 : 1;
      if (depth == 0) return i;
    }
    fail("unclosed `{`");
  }
};

}  // namespace

Parsed parse(std::string_view text, std::uint32_t file) {
  Parsed out;
  Lexed lexed = lex(text);
  if (!lexed.errors.empty()) {
    // Only the first lexer error is reported, and the parser does not run on the tokens of a text
    // that failed to lex.
    out.error = ParseError{Loc{file, lexed.errors[0].offset}, lexed.errors[0].message};
    return out;
  }
  // Declared outside the try block because the catch below reads the error place and message from
  // it.
  Parser p(text, file, std::move(lexed.tokens));
  try {
    out.modules = p.modules();
  } catch (const ParseFailure&) {
    out.modules.clear();
    out.error = ParseError{p.error_loc(), p.error_message()};
  }
  return out;
}

}  // namespace tlv::asn1
