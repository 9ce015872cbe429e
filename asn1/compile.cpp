/*
 * Turns ASN.1 module texts into one Rust source text. The inputs are parsed, the modules indexed
 * and their imports linked, and types without type parameters get a named item before bodies are
 * built. Building then translates those bodies into items that refer to each other by index into
 * one shared list. Two passes over the finished items box the loops and mark what borrows, and
 * only then is the text written, lexed and laid out. The steps share the tables of one Compiler,
 * so their order in run matters. The first error throws and ends the compile with a single
 * diagnostic.
 */
#include "asn1/compile.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "asn1/lexer.h"
#include "asn1/names.h"
#include "asn1/parser.h"
#include "asn1/syntax.h"
#include "platform/lex/layout.h"
#include "platform/lex/lexer.h"

namespace tlv::asn1 {

namespace {

// Carries nothing itself: fail puts the diagnostic into error_ before throwing, and run reads it
// from there.
struct CompileFailure {};

// A Rust type as the back end builds it: a runtime or standard type, one
// of the generated items, or a collection of either.
struct RType {
  // Decides which members below count: prim and lifetime for Prim, item for Item, elem for Vec and
  // SetOf.
  enum class K : std::uint8_t { Prim, Item, Vec, SetOf } k = K::Prim;
  std::string prim;  // with `'a` where it borrows
  // Says whether a Prim borrows. For an Item the answer is kept on the item, as it is not known
  // until find_lifetimes has run.
  bool lifetime = false;
  // An index into items_ and not a pointer, because that vector grows while types are being built.
  int item = -1;
  std::shared_ptr<RType> elem;
};

// With present false no tag attribute is written and the other members mean nothing.
struct TagAttr {
  bool present = false;
  bool explicit_tag = false;
  TagClass cls = TagClass::Context;
  std::int64_t number = 0;
};

// Also stands for an alternative of a Choice and for the single content of a Newtype or Alias,
// where the name stays empty.
struct RField {
  std::string name;
  RType type;
  TagAttr tag;
  bool optional = false;
  // Rust expression text, ready to be written. Empty means there is no DEFAULT.
  std::string default_expr;
  // Set by find_recursion, after the fields have been built.
  bool boxed = false;
};

struct Item {
  // Alias: a type alias of `tlvkit::Any`, which has no tag a newtype's
  // derives could name.
  enum class K : std::uint8_t { Sequence, Set, Choice, Enumerated, Newtype, Alias } k = K::Newtype;
  int module = 0;
  std::string name;
  std::string doc;
  TagAttr tag;
  std::vector<RField> fields;
  std::vector<std::pair<std::string, std::int64_t>> variants;
  bool extensible = false;
  // Empty unless the enumeration is extensible; emit_item goes by that and not by the flag above.
  std::string unknown_variant;
  // Associated constants: name, type, value.
  std::vector<std::array<std::string, 3>> consts;
  bool lifetime = false;
  // Items made for anonymous types inside this one. emit_item writes them right after it.
  std::vector<int> children;
  // Set when building starts, not when it ends, so ensure_built also skips an item that is still
  // being worked on.
  bool built = false;
  // A type assignment's item is built in module order, or earlier when a
  // DEFAULT value needs to look inside it.
  const Type* body = nullptr;
};

struct ValueConst {
  std::string name, type, value, doc;
};

// One parameter's actual type and the module it was written in.
struct Binding {
  // Points into the parsed modules, which the compiler owns.
  const Type* type;
  int module;
};
using Env = std::map<std::string, Binding>;

struct Mod {
  const Module* m = nullptr;
  // Index into inputs_, needed to cut source text out for the doc comments.
  std::uint32_t file = 0;
  std::string rust;
  std::map<std::string, const Assignment*> defs;
  std::map<std::string, int> imported;  // symbol -> module index, -1 unresolved
  NameScope scope;
  std::map<const Assignment*, int> items;
  // Declared types in source order, with instances of parameterized types added as they are met.
  // Anonymous types are not here but in children.
  std::vector<int> top;  // items in order
  std::vector<ValueConst> consts;
  std::set<int> uses;    // modules whose items this one names
};

struct Target {
  const Assignment* a = nullptr;
  int module = -1;
};

// Where a type is written: its module, the parameters in scope and the
// name an anonymous type inside it takes.
struct Ctx {
  int module;
  // Null where no type parameters are in scope.
  const Env* env;
};

// Makes a Rust string literal: a"b becomes "a\"b". A carriage return is dropped because Rust does
// not accept a bare one inside a literal; a line feed is kept as it is.
std::string escape_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\r') continue;
    out += c;
  }
  return out + "\"";
}

// Tells names of types and classes from names of values, which ASN.1 separates by the case of the
// first letter. Looks at ASCII letters only.
bool is_upper_name(std::string_view s) { return !s.empty() && s[0] >= 'A' && s[0] <= 'Z'; }

class Compiler {
 public:
  Compiler(const std::vector<SourceText>& inputs, const Options& options)
      : inputs_(inputs), options_(options) {}

  Compiled run() {
    Compiled out;
    try {
      parse_all();
      index_modules();
      resolve_imports();
      // Every module declares before the first one is built, so a type may refer to one further
      // down or in a later module. reference fetches the item index with at() and would throw if
      // it were not there yet.
      for (std::size_t i = 0; i < mods_.size(); ++i) declare(static_cast<int>(i));
      for (std::size_t i = 0; i < mods_.size(); ++i) build_module(static_cast<int>(i));
      // Both passes size their tables by items_, so they have to wait until building can add no
      // more items.
      find_recursion();
      find_lifetimes();
      out.rust = emit();
    } catch (const CompileFailure&) {
      out.errors.push_back(error_);
    }
    return out;
  }

 private:
  const std::vector<SourceText>& inputs_;
  Options options_;
  // Mod, Item and Binding keep pointers into these modules, so the vector must not change once
  // parse_all is done.
  std::vector<Module> modules_;
  std::vector<Mod> mods_;
  std::vector<Item> items_;
  // Keyed by the parameterized assignment and the text key that instantiate builds.
  std::map<std::pair<const Assignment*, std::string>, int> instances_;
  Diagnostic error_;
  NameScope module_names_;
  std::uint32_t depth_ = 0;

  // Recursion guard for the functions that follow values and types. A value defined as b where b
  // is defined as a would otherwise recurse until the stack ran out; here it ends in a normal
  // error. If the constructor fails, the destructor does not run, but the failure ends the whole
  // compile anyway.
  struct Nest {
    Compiler& c;
    Nest(Compiler& compiler, Loc at) : c(compiler) {
      if (++c.depth_ > 4 * kMaxNesting) c.fail(at, "types refer to each other too deeply");
    }
    ~Nest() { --c.depth_; }
  };

  // Does not return, which is why several functions can end in a call to it without a return
  // statement.
  [[noreturn]] void fail(Loc at, std::string message) {
    error_ = Diagnostic{at.file, at.offset, std::move(message)};
    throw CompileFailure{};
  }

  void parse_all() {
    for (std::size_t f = 0; f < inputs_.size(); ++f) {
      // The position in the input list becomes the file number in locations, which later leads
      // back to the right text.
      Parsed p = parse(inputs_[f].text, static_cast<std::uint32_t>(f));
      if (p.error) fail(p.error->loc, p.error->message);
      if (p.modules.empty()) fail(Loc{static_cast<std::uint32_t>(f), 0}, "no ASN.1 module in this file");
      for (Module& m : p.modules) modules_.push_back(std::move(m));
    }
  }

  // Gives -1 when no input module has that name. Usable only after index_modules has set the
  // module pointers.
  int find_module(std::string_view name) const {
    for (std::size_t i = 0; i < mods_.size(); ++i)
      if (mods_[i].m->name == name) return static_cast<int>(i);
    return -1;
  }

  void index_modules() {
    mods_.resize(modules_.size());
    for (std::size_t i = 0; i < modules_.size(); ++i) {
      Mod& md = mods_[i];
      md.m = &modules_[i];
      md.file = modules_[i].loc.file;
      for (std::size_t j = 0; j < i; ++j)
        if (modules_[j].name == modules_[i].name)
          fail(modules_[i].loc, "module `" + modules_[i].name + "` is defined twice");
      // The modules end up side by side in one Rust text, so their names are claimed from one
      // shared scope.
      md.rust = module_names_.claim(escape_keyword(snake_name(md.m->name)));
      // Names the generated code itself uses must stay the prelude's.
      for (const char* r : {"Option", "Some", "None", "Vec", "Box", "Result", "Ok", "Err"})
        md.scope.reserve(r);
      // Types, values and classes go into the same table, so a name used twice is an error even if
      // the two definitions are of different kinds.
      for (const Assignment& a : md.m->assignments) {
        if (!md.defs.emplace(a.name, &a).second) fail(a.loc, "`" + a.name + "` is defined twice");
      }
    }
  }

  bool defines(int module, const std::string& name) const {
    return mods_[module].defs.count(name) != 0;
  }

  // An import from a module among the inputs names it; from one that is
  // not, the one input module that defines the symbol.
  void resolve_imports() {
    for (std::size_t i = 0; i < mods_.size(); ++i) {
      Mod& md = mods_[i];
      for (const Import& imp : md.m->imports) {
        const int from = find_module(imp.module);
        std::vector<std::string> missing;
        for (const std::string& s : imp.symbols) {
          int where = -1;
          // The symbol is not checked against the named module here. If that module lacks it,
          // lookup reports so, and only when something refers to the symbol.
          if (from >= 0) {
            where = from;
          } else {
            int count = 0;
            for (std::size_t j = 0; j < mods_.size(); ++j)
              if (j != i && defines(static_cast<int>(j), s)) {
                where = static_cast<int>(j);
                ++count;
              }
            // None and several are treated alike: with two input modules defining the symbol,
            // count is 2 and choosing one would be a guess.
            if (count != 1) {
              missing.push_back(s);
              where = -1;
            }
          }
          // A symbol imported twice keeps the later source, because the entry is overwritten.
          md.imported[s] = where;
        }
        if (!missing.empty()) {
          std::string names;
          for (const std::string& s : missing) names += (names.empty() ? "`" : ", `") + s + "`";
          fail(imp.loc, "module `" + imp.module + "` is not among the inputs, and no single input module defines " +
                            names);
        }
      }
    }
  }

  // The assignment a name stands for in `module`, following imports.
  Target lookup(int module, const std::string& name, const std::string& qualifier, Loc at) {
    // Returns a filled Target or fails, so callers need not test the pointer.
    int m = module;
    if (!qualifier.empty()) {
      m = find_module(qualifier);
      if (m < 0) fail(at, "module `" + qualifier + "` is not among the inputs");
    }
    // A definition in the module wins over an import, and an import may lead to a module that
    // itself imports the name. The bound ends circles: if two modules import a name from each
    // other, the loop makes three steps and then reports it as undefined.
    for (std::size_t hops = 0; hops <= mods_.size(); ++hops) {
      auto d = mods_[m].defs.find(name);
      if (d != mods_[m].defs.end()) return Target{d->second, m};
      auto im = mods_[m].imported.find(name);
      if (im == mods_[m].imported.end() || im->second < 0) break;
      m = im->second;
    }
    fail(at, "`" + name + "` is not defined" +
                 (m != module ? " in module `" + mods_[m].m->name + "`" : std::string()));
  }

  // The type a reference finally names, through references (not tags).
  const Type* base_type(const Type& t, Ctx c, Ctx* where = nullptr) {
    const Type* cur = &t;
    Ctx ctx = c;
    // Type names that only refer to each other would go round forever. After the last step the
    // result is still a Reference, so callers cannot count on a resolved kind.
    for (std::size_t steps = 0; steps < 4096; ++steps) {
      // Parameters are tried before module definitions, so a parameter hides a type of the same
      // name. The search goes on in the module where the actual type was written.
      if (cur->kind == Type::Kind::Reference && cur->module.empty() && ctx.env && ctx.env->count(cur->name)) {
        const Binding& b = ctx.env->at(cur->name);
        cur = b.type;
        ctx = Ctx{b.module, nullptr};
        continue;
      }
      if (cur->kind != Type::Kind::Reference) break;
      Target tg = lookup(ctx.module, cur->name, cur->module, cur->loc);
      // A name for a class or a value is not an error here; the Reference itself is handed back.
      if (tg.a->kind != Assignment::Kind::Type) break;
      cur = &tg.a->type;
      ctx = Ctx{tg.module, nullptr};
    }
    if (where) *where = ctx;
    return cur;
  }

  // Field names start with `&`, so the case test looks at the second character: `&Type` is open,
  // `&id` is not. The emptiness test has to come first, since substr(1) throws on an empty string.
  bool is_open(const Type& t) {
    return t.kind == Type::Kind::Any ||
           (t.kind == Type::Kind::ClassField && !t.field.empty() && is_upper_name(t.field.substr(1)));
  }

  // Only an unqualified name can be a parameter; Module.T goes to the module even if T is in
  // scope.
  bool is_dummy(const Type& t, Ctx c) {
    return t.kind == Type::Kind::Reference && t.module.empty() && c.env && c.env->count(t.name);
  }

  // ---- values ----

  std::int64_t int_value(const Value& v, Ctx c, const std::vector<NamedNumber>* named = nullptr) {
    Nest nest(*this, v.loc);
    if (v.kind == Value::Kind::Number) return v.number;
    if (v.kind == Value::Kind::Reference) {
      // Names from the type's own list are tried before the module's values. For INTEGER { one(1)
      // } the value one gives 1 even if the module also defines a value called one.
      if (named && v.module.empty())
        for (const NamedNumber& n : *named)
          if (n.name == v.text) return named_value(n, c);
      Target tg = lookup(c.module, v.text, v.module, v.loc);
      if (tg.a->kind == Assignment::Kind::Value) return int_value(tg.a->value, Ctx{tg.module, nullptr});
    }
    fail(v.loc, "expected an INTEGER value");
  }

  // A named number holds either a literal or the name of a value. The name is wrapped in a Value
  // so that int_value can follow it, imports included, and report errors at the right place.
  std::int64_t named_value(const NamedNumber& n, Ctx c) {
    if (n.number) return *n.number;
    Value v;
    v.kind = Value::Kind::Reference;
    v.text = n.reference;
    v.loc = n.loc;
    return int_value(v, c);
  }

  // Returns the arcs in order, with references to other identifiers replaced by their arcs.
  std::vector<std::uint64_t> oid_value(const Value& v, Ctx c) {
    Nest nest(*this, v.loc);
    std::vector<std::uint64_t> arcs;
    // Braces around a single name, as in { id-base }, may be parsed as a list of names. For an
    // identifier that is a reference, so both forms take this path.
    if (v.kind == Value::Kind::Reference || (v.kind == Value::Kind::Names && v.names.size() == 1)) {
      Value r = v;
      if (v.kind == Value::Kind::Names) r.text = v.names[0];
      Target tg = lookup(c.module, r.text, r.module, r.loc);
      if (tg.a->kind != Assignment::Kind::Value) fail(v.loc, "`" + r.text + "` is not a value");
      return oid_value(tg.a->value, Ctx{tg.module, nullptr});
    }
    if (v.kind != Value::Kind::Oid) fail(v.loc, "expected an OBJECT IDENTIFIER value");
    static const std::map<std::string, std::uint64_t> roots = {
        {"itu-t", 0}, {"ccitt", 0}, {"iso", 1}, {"joint-iso-itu-t", 2}, {"joint-iso-ccitt", 2}};
    static const std::map<std::string, std::uint64_t> under_iso = {
        {"standard", 0}, {"registration-authority", 1}, {"member-body", 2}, {"identified-organization", 3}};
    // Components may be numbers, well-known names or, in first place, another value. { iso
    // member-body 840 } gives 1, 2, 840, and { base 5 } with base as 1, 2 gives 1, 2, 5.
    for (std::size_t i = 0; i < v.oid.size(); ++i) {
      const OidComponent& oc = v.oid[i];
      // A written number wins over the name next to it, which then serves as a label.
      if (oc.number) {
        arcs.push_back(*oc.number);
        continue;
      }
      // A definition of the same name in this module takes precedence over the well-known root
      // arc.
      if (i == 0 && roots.count(oc.name) && !mods_[c.module].defs.count(oc.name)) {
        arcs.push_back(roots.at(oc.name));
      } else if (i == 1 && arcs.size() == 1 && arcs[0] == 1 && under_iso.count(oc.name)) {
        arcs.push_back(under_iso.at(oc.name));
      } else if (i == 0) {
        Value r;
        r.kind = Value::Kind::Reference;
        r.text = oc.name;
        r.loc = v.loc;
        // Replacing the whole list loses nothing, because this branch runs for the first
        // component, when arcs is still empty.
        arcs = oid_value(r, c);
      } else {
        fail(v.loc, "`" + oc.name + "` needs its number in an OBJECT IDENTIFIER value");
      }
    }
    return arcs;
  }

  // ---- declarations ----

  bool has_type_parameters(const Assignment& a) const {
    for (const Parameter& p : a.parameters)
      if (p.governor.empty() && is_upper_name(p.name)) return true;
    return false;
  }

  // Returns an index. The push_back may move the items, so a reference or pointer into items_ must
  // not be used after a call that can reach this function.
  int new_item(int module, std::string name, std::string doc) {
    Item it;
    it.module = module;
    it.name = mods_[module].scope.claim(std::move(name));
    it.doc = std::move(doc);
    items_.push_back(std::move(it));
    return static_cast<int>(items_.size() - 1);
  }

  // Cuts the half-open range from from.offset to end. An empty or impossible range gives an empty
  // string, for which doc_attr writes no comment.
  std::string text_of(int module, Loc from, std::uint32_t end) const {
    const std::string& t = inputs_[mods_[module].file].text;
    if (from.offset >= end || end > t.size()) return "";
    return t.substr(from.offset, end - from.offset);
  }

  void declare(int module) {
    Mod& md = mods_[module];
    for (const Assignment& a : md.m->assignments) {
      // Parameterized types get no item here, as there is nothing to build before the actuals are
      // known. instantiate makes their items on use.
      if (a.kind == Assignment::Kind::Type && !has_type_parameters(a)) {
        const int id = new_item(module, escape_keyword(camel_name(a.name)), text_of(module, a.loc, a.end));
        md.items[&a] = id;
        md.top.push_back(id);
        items_[id].body = &a.type;
      } else if (a.kind == Assignment::Kind::Value) {
        // Reserves the constant's name in the scope that items claim from; value_const later uses
        // the same upper_name without claiming it.
        md.scope.reserve(upper_name(a.name));
      }
    }
  }

  void build_module(int module) {
    Mod& md = mods_[module];
    for (const Assignment& a : md.m->assignments) {
      if (a.kind == Assignment::Kind::Type && !has_type_parameters(a)) {
        // May find the item built already, when a DEFAULT value in an earlier type needed it.
        ensure_built(md.items.at(&a));
      } else if (a.kind == Assignment::Kind::Value) {
        value_const(module, a);
      }
    }
  }

  // Goes by the base type, so a value of a type that is only another name for INTEGER still
  // becomes an i64 constant. Arcs 1, 2, 840 become &[1, 2, 840].
  void value_const(int module, const Assignment& a) {
    Ctx c{module, nullptr};
    // An object of an information object class makes no Rust value.
    if (!a.governor.empty()) {
      Target g = lookup(module, a.governor, "", a.type.loc);
      if (g.a->kind == Assignment::Kind::Class) return;
    }
    const Type* t = base_type(a.type, c);
    ValueConst vc;
    vc.name = upper_name(a.name);
    vc.doc = text_of(module, a.loc, a.end);
    switch (t->kind) {
      case Type::Kind::ObjectIdentifier: {
        std::vector<std::uint64_t> arcs = oid_value(a.value, c);
        vc.type = "&[u128]";
        vc.value = "&[";
        for (std::size_t i = 0; i < arcs.size(); ++i) vc.value += (i ? ", " : "") + std::to_string(arcs[i]);
        vc.value += "]";
        break;
      }
      case Type::Kind::Integer:
        vc.type = "i64";
        vc.value = std::to_string(int_value(a.value, c, &t->named));
        break;
      case Type::Kind::Boolean:
        // A value written in another form, such as a reference to another BOOLEAN, quietly gives
        // no constant. Strings below are handled the same way.
        if (a.value.kind != Value::Kind::Boolean) return;
        vc.type = "bool";
        vc.value = a.value.boolean ? "true" : "false";
        break;
      case Type::Kind::CharString:
        if (a.value.kind != Value::Kind::CString) return;
        vc.type = "&str";
        vc.value = escape_string(a.value.text);
        break;
      default:
        return;  // other values have no Rust constant (documented)
    }
    mods_[module].consts.push_back(std::move(vc));
  }

  // Items without a body are anonymous types and instances, which are built where they are
  // created. An item with a body has no type parameters, hence the null environment.
  void ensure_built(int id) {
    if (items_[id].built || !items_[id].body) return;
    build_item(id, *items_[id].body, Ctx{items_[id].module, nullptr});
  }

  TagAttr tag_of(const Type& tagged, Ctx c, bool automatic_implicit) {
    TagAttr tag;
    tag.present = true;
    tag.cls = tagged.tag_class;
    // The number is either digits or the name of an INTEGER value, and the first character tells
    // which.
    if (!tagged.tag_number.empty() && tagged.tag_number[0] >= '0' && tagged.tag_number[0] <= '9') {
      Value v;
      v.kind = Value::Kind::Number;
      v.number = 0;
      for (char ch : tagged.tag_number) {
        // Tested before multiplying, so the result cannot pass INT32_MAX. A prefix of 214748363
        // may take one more digit, which makes 2147483639 the largest literal accepted.
        if (v.number > (INT32_MAX - 9) / 10) fail(tagged.loc, "tag number too large");
        v.number = v.number * 10 + (ch - '0');
      }
      tag.number = v.number;
    } else {
      Value v;
      v.kind = Value::Kind::Reference;
      v.text = tagged.tag_number;
      v.loc = tagged.loc;
      tag.number = int_value(v, c);
      if (tag.number < 0 || tag.number > INT32_MAX) fail(tagged.loc, "tag number out of range");
    }
    const Type& inner = *tagged.element;
    const Type* base = base_type(inner, c);
    // An implicit tag replaces the tag of the type beneath it. A CHOICE or an open type has no
    // single tag to replace, and what a parameter stands for is not fixed, so these need an
    // explicit one.
    const bool must_explicit = is_dummy(inner, c) || base->kind == Type::Kind::Choice || is_open(*base);
    switch (tagged.tag_mode) {
      case TagMode::Explicit: tag.explicit_tag = true; break;
      case TagMode::Implicit:
        if (must_explicit)
          fail(tagged.loc, "an IMPLICIT tag cannot apply to a CHOICE, an open type or ANY (X.680 31.2.7)");
        tag.explicit_tag = false;
        break;
      case TagMode::Default:
        // With no mode written, the module default decides. IMPLICIT and AUTOMATIC modules both
        // give an implicit tag, except where must_explicit rules it out.
        tag.explicit_tag = must_explicit ||
                           (mods_[c.module].m->tag_default == TagDefault::Explicit && !automatic_implicit);
        break;
    }
    return tag;
  }

  // The item for type assignment (or anonymous type) `t`.
  void build_item(int id, const Type& type, Ctx c) {
    Nest nest(*this, type.loc);
    // Set before the body is looked at. A DEFAULT value inside the body may lead back to this
    // item, and ensure_built then returns instead of starting over.
    items_[id].built = true;
    const Type* t = &type;
    // A selection type is the alternative's type, tag included; a name for
    // a parameterized type is that type with the actuals put in.
    for (std::size_t steps = 0; steps < 4096; ++steps) {
      if (t->kind == Type::Kind::Selection) {
        Ctx where = c;
        const Type* base = base_type(*t->element, c, &where);
        // The context moves to where the CHOICE was written, because names inside the alternative
        // belong to that module.
        t = &selected(*t, *base);
        c = where;
        continue;
      }
      if (t->kind == Type::Kind::Reference && !is_dummy(*t, c)) {
        Target tg = lookup(c.module, t->name, t->module, t->loc);
        if (tg.a->kind == Assignment::Kind::Type && has_type_parameters(*tg.a)) {
          // The item takes over the template's body under its own name: Foo ::= Bar {INTEGER}
          // makes no separate item for Bar. That is why no suffix is asked for.
          const Env* env = bind(*t, c, tg, nullptr);
          t = &tg.a->type;
          c = Ctx{tg.module, env};
          continue;
        }
      }
      break;
    }
    if (t->kind == Type::Kind::Tagged) {
      items_[id].tag = tag_of(*t, c, false);
      t = t->element.get();
      // An item can carry one tag. Foo ::= [1] [2] INTEGER becomes Foo with tag 1 around FooInner
      // with tag 2.
      if (t->kind == Type::Kind::Tagged) {
        // The inner tag needs a type of its own.
        const int inner = anonymous(id, items_[id].name + "Inner", *t, c);
        RField f;
        f.type.k = RType::K::Item;
        f.type.item = inner;
        items_[id].k = Item::K::Newtype;
        items_[id].fields.push_back(std::move(f));
        return;
      }
    }
    // Used only to set the kind before the build calls, which can add items and leave this
    // reference dangling. Code further down indexes items_ again.
    Item& it = items_[id];
    switch (t->kind) {
      case Type::Kind::Sequence:
      case Type::Kind::Set:
        it.k = t->kind == Type::Kind::Sequence ? Item::K::Sequence : Item::K::Set;
        build_fields(id, *t, c, false);
        return;
      case Type::Kind::Choice:
        it.k = Item::K::Choice;
        build_fields(id, *t, c, true);
        return;
      case Type::Kind::Enumerated:
        build_enumerated(id, *t, c);
        return;
      default:
        break;
    }
    items_[id].k = Item::K::Newtype;
    RField f;
    // Names an anonymous element type: for Names ::= SEQUENCE OF SEQUENCE {...} the element
    // becomes NamesElement, or Names followed by the element's own name if it has one.
    std::string elem_name = items_[id].name;
    if (t->kind == Type::Kind::SequenceOf || t->kind == Type::Kind::SetOf)
      elem_name += t->element_name.empty() ? std::string("Element") : camel_name(t->element_name);
    // Named numbers become constants of the type itself, as in Self(3). They live in an impl
    // block, so they claim from a scope of their own and not from the module's.
    if (t->kind == Type::Kind::Integer && !t->named.empty()) {
      f.type.prim = "i64";
      std::vector<std::array<std::string, 3>> consts;
      NameScope scope;
      for (const NamedNumber& n : t->named)
        consts.push_back({scope.claim(upper_name(n.name)), "Self", "Self(" + std::to_string(named_value(n, c)) + ")"});
      items_[id].consts = std::move(consts);
    } else if (t->kind == Type::Kind::BitString && !t->named.empty()) {
      // The constants here are bit positions of type usize, not values of the type.
      f.type.prim = "tlvkit::BitString<'a>";
      f.type.lifetime = true;
      std::vector<std::array<std::string, 3>> consts;
      NameScope scope;
      for (const NamedNumber& n : t->named)
        consts.push_back({scope.claim(upper_name(n.name)), "usize", std::to_string(named_value(n, c))});
      items_[id].consts = std::move(consts);
    } else {
      // A plain reference ends up here and is wrapped in a newtype. The alias form below is for
      // untagged content only, since an alias has nowhere to put a tag.
      f.type = map_type(*t, c, id, elem_name);
      // A CHOICE has no tag of its own either, so a name for one is an alias.
      if (!items_[id].tag.present && ((f.type.k == RType::K::Prim && f.type.prim == "tlvkit::Any<'a>") ||
                                      (f.type.k == RType::K::Item && base_type(*t, c)->kind == Type::Kind::Choice)))
        items_[id].k = Item::K::Alias;
    }
    items_[id].fields.push_back(std::move(f));
  }

  // The item goes into the parent's module, but its text is cut from the module where the type was
  // written. The two can differ for parameters and class fields.
  int anonymous(int parent, std::string name, const Type& t, Ctx c) {
    const int id = new_item(items_[parent].module, std::move(name), text_of(c.module, t.loc, t.end));
    items_[parent].children.push_back(id);
    build_item(id, t, c);
    return id;
  }

  void build_enumerated(int id, const Type& t, Ctx c) {
    Item& it = items_[id];
    it.k = Item::K::Enumerated;
    it.extensible = t.extensible || mods_[c.module].m->extensibility_implied;
    // Written values are collected before any are handed out, so an item without a number skips
    // values that appear later in the list. { a, b(0), c } gives a = 1, b = 0, c = 2.
    std::set<std::int64_t> used;
    for (const NamedNumber& n : t.named)
      if (n.number || !n.reference.empty()) used.insert(named_value(n, c));
    std::int64_t next = 0;
    NameScope scope;
    std::vector<std::pair<std::string, std::int64_t>> variants;
    for (const NamedNumber& n : t.named) {
      std::int64_t v;
      if (n.number || !n.reference.empty()) {
        v = named_value(n, c);
      } else {
        while (used.count(next)) ++next;
        v = next;
        used.insert(v);
      }
      variants.emplace_back(scope.claim(escape_keyword(camel_name(n.name))), v);
    }
    // Handed-out values avoid the used set, so a clash found here comes from two written values.
    std::set<std::int64_t> seen;
    for (const auto& [name, v] : variants)
      if (!seen.insert(v).second) fail(t.loc, "two ENUMERATED items have the value " + std::to_string(v));
    items_[id].variants = std::move(variants);
    // Claimed after the listed items, so they get first pick of the name.
    if (items_[id].extensible) items_[id].unknown_variant = scope.claim("Unknown");
  }

  // A component with the context it was written in. COMPONENTS OF can bring in components from
  // another module, whose names must be looked up there.
  struct Flat {
    const Component* comp;
    Ctx ctx;
  };

  // The components after COMPONENTS OF is replaced by the root components
  // of the type it names (X.680 25.5).
  void flatten(const Type& t, Ctx c, bool choice, std::vector<Flat>& out, std::uint32_t depth) {
    // Stops a type that includes its own components through COMPONENTS OF, directly or by way of
    // others.
    if (depth > kMaxNesting) fail(t.loc, "COMPONENTS OF nested too deeply");
    for (const Component& comp : t.components) {
      if (comp.kind == Component::Kind::Named) {
        out.push_back(Flat{&comp, c});
        continue;
      }
      if (choice) fail(comp.loc, "COMPONENTS OF in a CHOICE");
      Ctx where = c;
      const Type* base = base_type(*comp.type, c, &where);
      // The kinds must match: a SEQUENCE can only take components from a SEQUENCE, and a SET from
      // a SET.
      if (base->kind != t.kind)
        fail(comp.loc, std::string("COMPONENTS OF needs a ") + (t.kind == Type::Kind::Set ? "SET" : "SEQUENCE") +
                           " type");
      std::vector<Flat> inner;
      flatten(*base, where, false, inner, depth + 1);
      for (const Flat& f : inner)
        if (!f.comp->extension_addition) out.push_back(f);
    }
  }

  void build_fields(int id, const Type& t, Ctx c, bool choice) {
    std::vector<Flat> flat;
    flatten(t, c, choice, flat, 0);
    // AUTOMATIC TAGS tags every component when none of the root ones
    // carries a tag as written (X.680 25.3); roots first, then additions.
    bool automatic = mods_[c.module].m->tag_default == TagDefault::Automatic;
    // Looks at the components as written and not at the flattened list, so a tag brought in by
    // COMPONENTS OF does not switch automatic tagging off.
    for (const Component& comp : t.components)
      if (comp.kind == Component::Kind::Named && !comp.extension_addition && comp.type->kind == Type::Kind::Tagged)
        automatic = false;
    std::map<const Component*, std::int64_t> auto_tags;
    // Numbers follow root components first, whatever the written order: in { a, ..., b, ..., c } a
    // gets 0, c gets 1 and the addition b gets 2.
    if (automatic) {
      std::int64_t n = 0;
      for (const Flat& f : flat)
        if (!f.comp->extension_addition) auto_tags[f.comp] = n++;
      for (const Flat& f : flat)
        if (f.comp->extension_addition) auto_tags[f.comp] = n++;
    }
    NameScope scope;
    const bool extensible = t.extensible || mods_[c.module].m->extensibility_implied;
    (void)extensible;
    for (const Flat& f : flat) {
      const Component& comp = *f.comp;
      RField field;
      field.name = choice ? scope.claim(escape_keyword(camel_name(comp.name)))
                          : scope.claim(escape_keyword(snake_name(comp.name)));
      const std::string anon = items_[id].name + camel_name(comp.name);
      const Type* ct = comp.type.get();
      // The outer tag goes on the field itself. If another tag follows beneath it, map_type makes
      // a separate item for that one.
      if (ct->kind == Type::Kind::Tagged) {
        field.tag = tag_of(*ct, f.ctx, false);
        ct = ct->element.get();
      } else if (automatic) {
        Type fake;
        fake.kind = Type::Kind::Tagged;
        fake.loc = comp.loc;
        fake.tag_number = std::to_string(auto_tags.at(&comp));
        field.tag = TagAttr{};
        field.tag.present = true;
        field.tag.number = auto_tags.at(&comp);
        const Type* base = base_type(*ct, f.ctx);
        // Automatic tags are implicit except over types that have no single tag to replace, by the
        // same test as in tag_of.
        field.tag.explicit_tag = is_dummy(*ct, f.ctx) || base->kind == Type::Kind::Choice || is_open(*base);
      }
      field.type = map_type(*ct, f.ctx, id, anon);
      // A sender that knows only the root version leaves extension additions out, so they are
      // optional even when not marked so.
      field.optional = !choice && (comp.optional || comp.extension_addition);
      if (comp.default_value) {
        field.default_expr = default_expr(field.type, *comp.default_value, *ct, f.ctx);
        // A field with a DEFAULT keeps its plain type: the value fills in when the field is
        // missing, so no Option is needed.
        field.optional = false;
      }
      // Indexed anew, because map_type and default_expr may have added items since the loop began.
      items_[id].fields.push_back(std::move(field));
    }
  }

  // ---- types ----

  RType prim(std::string text, bool lifetime) {
    RType r;
    r.prim = std::move(text);
    r.lifetime = lifetime;
    return r;
  }

  RType item_type(int item) {
    RType r;
    r.k = RType::K::Item;
    r.item = item;
    return r;
  }

  RType any() { return prim("tlvkit::Any<'a>", true); }

  // Two pairs of names are synonyms and share a runtime type: T61String with TeletexString, and
  // ISO646String with VisibleString.
  RType char_string(const std::string& name) {
    if (name == "UTF8String") return prim("std::borrow::Cow<'a, str>", true);
    static const std::map<std::string, std::string> runtime = {
        {"NumericString", "NumericString"},     {"PrintableString", "PrintableString"},
        {"TeletexString", "TeletexString"},     {"T61String", "TeletexString"},
        {"IA5String", "Ia5String"},             {"VisibleString", "VisibleString"},
        {"ISO646String", "VisibleString"},      {"UniversalString", "UniversalString"},
        {"BMPString", "BmpString"},
    };
    auto r = runtime.find(name);
    if (r == runtime.end()) return any();  // GeneralString, GraphicString, VideotexString
    return prim("tlvkit::" + r->second + "<'a>", true);
  }

  // Translates a type at the place where it is used. Types that need a declaration of their own
  // become items under parent with the name anon; the rest are written in place.
  RType map_type(const Type& t, Ctx c, int parent, const std::string& anon) {
    Nest nest(*this, t.loc);
    switch (t.kind) {
      case Type::Kind::Boolean: return prim("bool", false);
      case Type::Kind::Null: return prim("()", false);
      case Type::Kind::Integer:
        // Named numbers need a type that can hold their constants, so this INTEGER gets an item
        // while a plain one does not.
        if (!t.named.empty()) return item_type(anonymous(parent, anon, t, c));
        return prim("tlvkit::Integer<'a>", true);
      case Type::Kind::BitString:
        if (!t.named.empty()) return item_type(anonymous(parent, anon, t, c));
        return prim("tlvkit::BitString<'a>", true);
      case Type::Kind::OctetString: return prim("std::borrow::Cow<'a, [u8]>", true);
      case Type::Kind::ObjectIdentifier: return prim("tlvkit::Oid<'a>", true);
      case Type::Kind::UtcTime: return prim("tlvkit::UtcTime", false);
      case Type::Kind::GeneralizedTime: return prim("tlvkit::GeneralizedTime", false);
      case Type::Kind::CharString: return char_string(t.name);
      case Type::Kind::RelativeOid:
      case Type::Kind::Real:
      case Type::Kind::Useful:
      case Type::Kind::InstanceOf:
      case Type::Kind::Any: return any();
      case Type::Kind::Enumerated:
      case Type::Kind::Sequence:
      case Type::Kind::Set:
      case Type::Kind::Choice:
      // A tag reaching this point could not be put on a field, for example on the element of a
      // SEQUENCE OF, so it gets an item to carry it.
      case Type::Kind::Tagged: return item_type(anonymous(parent, anon, t, c));
      case Type::Kind::SequenceOf:
      case Type::Kind::SetOf: {
        RType r;
        r.k = t.kind == Type::Kind::SequenceOf ? RType::K::Vec : RType::K::SetOf;
        // The element passes on the same parent and name, so an anonymous type inside nested lists
        // still belongs to the enclosing item.
        r.elem = std::make_shared<RType>(map_type(*t.element, c, parent, anon));
        return r;
      }
      case Type::Kind::Selection: {
        Ctx where = c;
        const Type* base = base_type(*t.element, c, &where);
        // Names resolve where the CHOICE was written, while any new item still belongs to the type
        // that uses the selection.
        return map_type(selected(t, *base), where, parent, anon);
      }
      case Type::Kind::ClassField: return class_field(t, c, parent, anon);
      case Type::Kind::Reference: return reference(t, c, parent, anon);
    }
    return any();
  }

  // Hands back the alternative's type in the parsed tree, with its tag if it has one.
  const Type& selected(const Type& selection, const Type& base) {
    if (base.kind != Type::Kind::Choice) fail(selection.loc, "a selection type needs a CHOICE type after `<`");
    for (const Component& comp : base.components)
      if (comp.name == selection.name) return *comp.type;
    fail(selection.loc, "the CHOICE has no alternative `" + selection.name + "`");
  }

  // Used only to build names for instances, so it need not be exact. Two different actuals may
  // both give Type; what tells instances apart is the key in instantiate.
  static std::string actual_name(const Type& a) {
    switch (a.kind) {
      case Type::Kind::Reference: return camel_name(a.name);
      case Type::Kind::CharString: return a.name;
      case Type::Kind::Boolean: return "Boolean";
      case Type::Kind::Integer: return "Integer";
      case Type::Kind::OctetString: return "OctetString";
      case Type::Kind::BitString: return "BitString";
      case Type::Kind::ObjectIdentifier: return "ObjectIdentifier";
      case Type::Kind::Null: return "Null";
      case Type::Kind::Any: return "Any";
      case Type::Kind::UtcTime: return "UTCTime";
      case Type::Kind::GeneralizedTime: return "GeneralizedTime";
      default: return "Type";
    }
  }

  // The parameters of `tg` bound to the actuals of reference `t`; the
  // name of the instance's item goes to `suffix`.
  const Env* bind(const Type& t, Ctx c, Target tg, std::string* suffix) {
    const auto& params = tg.a->parameters;
    if (t.actuals.size() != params.size())
      fail(t.loc, "`" + t.name + "` takes " + std::to_string(params.size()) + " parameters, given " +
                      std::to_string(t.actuals.size()));
    auto env = std::make_unique<Env>();
    for (std::size_t i = 0; i < params.size(); ++i) {
      // Other parameters count towards the number of actuals but are not bound, since only types
      // affect the Rust result.
      if (!(params[i].governor.empty() && is_upper_name(params[i].name))) continue;
      if (!t.actuals[i]) fail(t.loc, "parameter `" + params[i].name + "` of `" + t.name + "` needs a type");
      // Remembers the module of the reference, because the actual's names have their meaning there
      // and not in the template's module.
      env->emplace(params[i].name, Binding{t.actuals[i].get(), c.module});
      if (suffix) *suffix += actual_name(*t.actuals[i]);
    }
    envs_.push_back(std::move(env));
    return envs_.back().get();
  }

  RType class_field(const Type& t, Ctx c, int parent, const std::string& anon) {
    if (is_upper_name(t.field.substr(1))) return any();  // an open type
    if (t.name == "TYPE-IDENTIFIER" || t.name == "ABSTRACT-SYNTAX") {
      if (t.field == "&id") return prim("tlvkit::Oid<'a>", true);
      fail(t.loc, t.name + " has no field `" + t.field + "`");
    }
    if (c.env && c.env->count(t.name)) return any();
    int module = c.module;
    std::string name = t.name;
    // Follows a class defined as another name for a class. The written module qualifier applies to
    // the first name only, and the bound turns a circle of classes into an error.
    for (std::size_t steps = 0; steps <= mods_.size() + 8; ++steps) {
      Target tg = lookup(module, name, steps == 0 ? t.module : std::string(), t.loc);
      if (tg.a->kind != Assignment::Kind::Class) fail(t.loc, "`" + name + "` is not an information object class");
      if (!tg.a->governor.empty()) {
        if (tg.a->governor == "TYPE-IDENTIFIER" || tg.a->governor == "ABSTRACT-SYNTAX") {
          if (t.field == "&id") return prim("tlvkit::Oid<'a>", true);
          fail(t.loc, tg.a->governor + " has no field `" + t.field + "`");
        }
        name = tg.a->governor;
        module = tg.module;
        continue;
      }
      for (const ClassField& f : tg.a->class_fields) {
        if (f.name != t.field) continue;
        // A field declared without a type can hold anything, so it is kept undecoded.
        if (!f.type) return any();
        return map_type(*f.type, Ctx{tg.module, nullptr}, parent, anon);
      }
      fail(t.loc, "class `" + name + "` has no field `" + t.field + "`");
    }
    fail(t.loc, "classes refer to each other in a loop");
  }

  RType reference(const Type& t, Ctx c, int parent, const std::string& anon) {
    // Parameters come before module definitions, in the same order as in base_type, so both see
    // the same type for a name.
    if (t.module.empty() && c.env && c.env->count(t.name)) {
      const Binding& b = c.env->at(t.name);
      return map_type(*b.type, Ctx{b.module, nullptr}, parent, anon);
    }
    Target tg = lookup(c.module, t.name, t.module, t.loc);
    switch (tg.a->kind) {
      case Assignment::Kind::Type: break;
      case Assignment::Kind::Class: fail(t.loc, "`" + t.name + "` is an information object class, not a type");
      default: fail(t.loc, "`" + t.name + "` is not a type");
    }
    // Recorded so that emit can write a use line for the other module.
    if (tg.module != c.module) mods_[c.module].uses.insert(tg.module);
    if (!has_type_parameters(*tg.a)) return item_type(mods_[tg.module].items.at(tg.a));
    return item_type(instantiate(t, c, tg));
  }

  // One item per parameterized type and list of actuals written in one
  // module.
  int instantiate(const Type& t, Ctx c, Target tg) {
    // The same actual text can mean different types in different modules, so the module is part of
    // the key: Bar {Foo} used in module 0 has the key 0|Foo.
    std::string key = std::to_string(c.module);
    for (const std::string& a : t.actual_texts) key += "|" + a;
    auto found = instances_.find({tg.a, key});
    if (found != instances_.end()) return found->second;
    std::string suffix;
    const Env* env = bind(t, c, tg, &suffix);
    const int id = new_item(tg.module, camel_name(tg.a->name) + suffix, text_of(tg.module, tg.a->loc, tg.a->end));
    // Entered before the body is built. A template that refers to itself with the same actuals
    // then finds this item instead of making new ones without end.
    instances_[{tg.a, key}] = id;
    mods_[tg.module].top.push_back(id);
    // The body reads the actuals from where they were written.
    build_item(id, tg.a->type, Ctx{tg.module, env});
    return id;
  }
  // Owns the environments that Ctx points to. Each sits behind a pointer so that its address stays
  // the same when the vector grows.
  std::vector<std::unique_ptr<Env>> envs_;

  // Writes the DEFAULT value as a Rust expression for the mapped type r; written is the ASN.1 type
  // it came from, needed for its lists of names. An INTEGER with DEFAULT 5 gives
  // tlvkit::Integer::from(5i64).
  std::string default_expr(const RType& r, const Value& v, const Type& written, Ctx c) {
    Nest nest(*this, v.loc);
    if (r.k == RType::K::Prim) {
      if (r.prim == "bool" && v.kind == Value::Kind::Boolean) return v.boolean ? "true" : "false";
      if (r.prim == "tlvkit::Integer<'a>" || r.prim == "i64") {
        const Type* base = base_type(written, c);
        const std::int64_t n = int_value(v, c, &base->named);
        return r.prim == "i64" ? std::to_string(n) : "tlvkit::Integer::from(" + std::to_string(n) + "i64)";
      }
      if (r.prim == "tlvkit::BitString<'a>") {
        const Type* base = base_type(written, c);
        return bit_string_expr(v, base->named, c);
      }
      fail(v.loc, "a DEFAULT value for this type is not supported");
    }
    if (r.k != RType::K::Item) fail(v.loc, "a DEFAULT value for this type is not supported");
    // The field's type may come later in module order, and its kind and variants are needed now.
    ensure_built(r.item);
    const Item it = items_[r.item];  // a copy: the nested call may add items
    if (it.k == Item::K::Enumerated) {
      if (v.kind != Value::Kind::Reference) fail(v.loc, "expected an ENUMERATED item");
      const Type* base = base_type(written, c);
      // Variants were added in the order of the named list, so the same index gives the Rust name
      // for an ASN.1 item.
      for (std::size_t i = 0; i < base->named.size() && i < it.variants.size(); ++i)
        if (base->named[i].name == v.text) return it.name + "::" + it.variants[i].first;
      fail(v.loc, "no ENUMERATED item `" + v.text + "`");
    }
    if (it.k == Item::K::Newtype && it.fields.size() == 1 && !it.tag.present) {
      const Type* base = base_type(written, c);
      if (v.kind == Value::Kind::Reference && v.module.empty())
        for (std::size_t i = 0; i < base->named.size(); ++i)
          if (base->named[i].name == v.text && base->kind == Type::Kind::Integer)
            return it.name + "::" + it.consts[i][0];
      // Wraps one layer per newtype and goes on with the content: an INTEGER type Version with
      // named numbers and DEFAULT 2 gives Version(2).
      return it.name + "(" + default_expr(it.fields[0].type, v, *base, c) + ")";
    }
    fail(v.loc, "a DEFAULT value for this type is not supported");
  }

  // DER's form of a named-bit value: trailing zero bits left out.
  std::string bit_string_expr(const Value& v, const std::vector<NamedNumber>& named, Ctx c) {
    std::vector<bool> bits;
    if (v.kind == Value::Kind::Names) {
      for (const std::string& n : v.names) {
        const NamedNumber* found = nullptr;
        for (const NamedNumber& nn : named)
          if (nn.name == n) found = &nn;
        if (!found) fail(v.loc, "no named bit `" + n + "`");
        const std::int64_t b = named_value(*found, c);
        // The bound keeps one large bit number from asking for a huge string.
        if (b < 0 || b > 4096) fail(v.loc, "named bit out of range");
        // Grows just far enough for the highest named bit, so the last bit is set and there are no
        // trailing zeros to remove.
        if (bits.size() <= static_cast<std::size_t>(b)) bits.resize(b + 1);
        bits[b] = true;
      }
    } else if (v.kind == Value::Kind::BString) {
      for (char ch : v.text)
        if (ch == '0' || ch == '1') bits.push_back(ch == '1');
      while (!bits.empty() && !bits.back()) bits.pop_back();
    } else {
      fail(v.loc, "expected a BIT STRING value");
    }
    std::string bytes;
    // Bit 0 is the highest bit of the first byte. Bits 0 and 9 give the bytes 128 and 64, with 6
    // bits unused.
    for (std::size_t i = 0; i < bits.size(); i += 8) {
      unsigned byte = 0;
      for (std::size_t j = 0; j < 8; ++j)
        if (i + j < bits.size() && bits[i + j]) byte |= 0x80u >> j;
      bytes += (bytes.empty() ? "" : ", ") + std::to_string(byte) + "u8";
    }
    // The outer remainder matters for full bytes: with 16 bits the inner part is 8, which has to
    // become 0.
    const std::size_t unused = bits.empty() ? 0 : (8 - bits.size() % 8) % 8;
    return "tlvkit::BitString::new(" + std::to_string(unused) + ", &[" + bytes +
           "] as &[u8]).expect(\"a valid BIT STRING\")";
  }

  // ---- whole-program passes ----

  // A type that contains itself by value gets a Box on the edge that
  // closes the loop; SEQUENCE OF and SET OF already hold their elements
  // apart. Iterative, so a long chain of types costs no stack.
  void find_recursion() {
    const std::size_t n = items_.size();
    std::vector<std::uint8_t> state(n, 0);  // 0 new, 1 on the path, 2 done
    struct Frame {
      int item;
      std::size_t field;
    };
    for (std::size_t root = 0; root < n; ++root) {
      if (state[root]) continue;
      std::vector<Frame> stack{{static_cast<int>(root), 0}};
      state[root] = 1;
      while (!stack.empty()) {
        // Valid only until the push_back below, which may move the frames. The field counter is
        // therefore advanced before that, and f is not touched afterwards.
        Frame& f = stack.back();
        Item& it = items_[f.item];
        if (f.field >= it.fields.size()) {
          state[f.item] = 2;
          stack.pop_back();
          continue;
        }
        RField& field = it.fields[f.field++];
        // A list or set ends the search along this edge, as its elements are stored apart and
        // cannot make the type infinitely large.
        if (field.type.k != RType::K::Item) continue;
        const int next = field.type.item;
        // The target is still on the path, so this edge closes a loop. If A holds B and B holds A,
        // a search from A boxes the field in B and leaves the one in A plain.
        if (state[next] == 1) {
          field.boxed = true;
        } else if (state[next] == 0) {
          state[next] = 1;
          stack.push_back(Frame{next, 0});
        }
      }
    }
  }

  // An item borrows ('a) when anything it holds does; spread backwards
  // over the references, once per item.
  void find_lifetimes() {
    const std::size_t n = items_.size();
    // For each item, the items that hold it: the reverse of the field references.
    std::vector<std::vector<int>> users(n);
    std::vector<int> work;
    // Takes itself as an argument because a lambda cannot name itself, and it must go down through
    // nested lists to the type inside.
    auto visit = [&](int owner, const RType& r, auto&& self) -> void {
      if (r.k == RType::K::Prim) {
        if (r.lifetime && !items_[owner].lifetime) {
          items_[owner].lifetime = true;
          work.push_back(owner);
        }
      } else if (r.k == RType::K::Item) {
        users[r.item].push_back(owner);
      } else {
        self(owner, *r.elem, self);
      }
    };
    for (std::size_t i = 0; i < n; ++i)
      for (const RField& f : items_[i].fields) visit(static_cast<int>(i), f.type, visit);
    while (!work.empty()) {
      const int i = work.back();
      work.pop_back();
      for (int u : users[i])
        if (!items_[u].lifetime) {
          // The flag is set before the item is queued, so an item enters the list once and loops
          // between types come to an end.
          items_[u].lifetime = true;
          work.push_back(u);
        }
    }
  }

  // ---- Rust text ----

  std::string rust_type(const RType& r, int from_module) {
    switch (r.k) {
      case RType::K::Prim: return r.prim;
      case RType::K::Vec: return "Vec<" + rust_type(*r.elem, from_module) + ">";
      case RType::K::SetOf: return "tlvkit::SetOf<" + rust_type(*r.elem, from_module) + ">";
      case RType::K::Item: {
        const Item& it = items_[r.item];
        std::string s;
        if (it.module != from_module) s = mods_[it.module].rust + "::";
        s += it.name;
        if (it.lifetime) s += "<'a>";
        return s;
      }
    }
    return "";
  }

  // Context is the default class and adds no word: explicit tag 0 gives #[tag_explicit(0)],
  // implicit application tag 3 gives #[tag_implicit(APPLICATION 3)].
  static std::string tag_text(const TagAttr& t) {
    std::string s = t.explicit_tag ? "#[tag_explicit(" : "#[tag_implicit(";
    switch (t.cls) {
      case TagClass::Universal: s += "UNIVERSAL "; break;
      case TagClass::Application: s += "APPLICATION "; break;
      case TagClass::Private: s += "PRIVATE "; break;
      case TagClass::Context: break;
    }
    return s + std::to_string(t.number) + ")]";
  }

  // One attribute per line, which the last step turns into `///` lines.
  std::string doc_attr(const std::string& asn1) {
    if (asn1.empty()) return "";
    std::string out = "#[doc = \" ```text\"]\n";
    std::size_t at = 0;
    while (at <= asn1.size()) {
      std::size_t nl = asn1.find('\n', at);
      if (nl == std::string::npos) nl = asn1.size();
      std::string line = asn1.substr(at, nl - at);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
      // Blank lines inside the text are kept. The empty piece after a final line feed is not,
      // which is what the comparison with the size sorts out.
      if (!line.empty() || nl < asn1.size()) out += "#[doc = " + escape_string(line.empty() ? "" : " " + line) + "]\n";
      at = nl + 1;
    }
    return out + "#[doc = \" ```\"]\n";
  }

  // Runs on the laid out text and turns each line that is just a doc attribute into a comment,
  // keeping its indent. Other lines pass unchanged.
  static std::string doc_lines(const std::string& laid_out) {
    std::string out;
    std::size_t at = 0;
    while (at < laid_out.size()) {
      std::size_t nl = laid_out.find('\n', at);
      if (nl == std::string::npos) nl = laid_out.size();
      const std::string_view line(laid_out.data() + at, nl - at);
      const std::size_t indent = line.find_first_not_of(' ');
      const std::string_view rest = indent == std::string_view::npos ? line : line.substr(indent);
      constexpr std::string_view open = "#[doc = \"", close = "\"]";
      // The length is tested first so that the opening and closing parts cannot overlap on a short
      // line.
      if (rest.size() >= open.size() + close.size() && rest.substr(0, open.size()) == open &&
          rest.substr(rest.size() - close.size()) == close) {
        out.append(line.substr(0, indent));
        out += "///";
        const std::string_view body = rest.substr(open.size(), rest.size() - open.size() - close.size());
        for (std::size_t i = 0; i < body.size(); ++i) {
          // Undoes escape_string: the backslash is skipped and the character after it taken as it
          // is, so \" becomes a plain quote again.
          if (body[i] == '\\' && i + 1 < body.size()) ++i;
          out += body[i];
        }
      } else {
        out.append(line);
      }
      out += '\n';
      at = nl + 1;
    }
    return out;
  }

  std::string derive_list(const Item& it) {
    // The option changes only which decoding derives are named; the encoding ones are the ToDer
    // derives either way.
    const char* de = options_.ber ? "Ber" : "Der";
    std::string d = "#[derive(";
    switch (it.k) {
      case Item::K::Sequence: d += std::string("tlvkit_derive::") + de + "Sequence, tlvkit_derive::ToDerSequence"; break;
      case Item::K::Set: d += std::string("tlvkit_derive::") + de + "Set, tlvkit_derive::ToDerSet"; break;
      case Item::K::Choice: d += std::string("tlvkit_derive::") + de + "Choice, tlvkit_derive::ToDerChoice"; break;
      case Item::K::Newtype: d += std::string("tlvkit_derive::") + de + "Alias, tlvkit_derive::ToDerAlias"; break;
      // Returns early, as an enumeration never borrows and has a derive list of its own.
      case Item::K::Enumerated: return "#[derive(tlvkit_derive::Enumerated, Debug, Clone, Copy, PartialEq, Eq)]\n";
      case Item::K::Alias: return "";
    }
    return d + ", tlvkit_derive::ToStatic, Debug, Clone, PartialEq)]\n";
  }

  std::string field_type(const RField& f, int module) {
    std::string t = rust_type(f.type, module);
    // Box goes inside Option, so an optional recursive field becomes Option<Box<T>>.
    if (f.boxed) t = "Box<" + t + ">";
    if (f.optional) t = "Option<" + t + ">";
    return t;
  }

  void emit_item(int id, std::string& out) {
    const Item& it = items_[id];
    const std::string lt = it.lifetime ? "<'a>" : "";
    out += doc_attr(it.doc);
    out += derive_list(it);
    if (it.tag.present) out += tag_text(it.tag) + "\n";
    switch (it.k) {
      case Item::K::Sequence:
      case Item::K::Set:
        out += "pub struct " + it.name + lt + " {\n";
        for (const RField& f : it.fields) {
          if (f.tag.present) out += tag_text(f.tag) + "\n";
          if (f.optional) out += "#[optional]\n";
          if (!f.default_expr.empty()) out += "#[default(" + f.default_expr + ")]\n";
          out += "pub " + f.name + ": " + field_type(f, it.module) + ",\n";
        }
        out += "}\n";
        break;
      case Item::K::Choice:
        out += "pub enum " + it.name + lt + " {\n";
        for (const RField& f : it.fields) {
          if (f.tag.present) out += tag_text(f.tag) + "\n";
          out += f.name + "(" + field_type(f, it.module) + "),\n";
        }
        out += "}\n";
        break;
      case Item::K::Enumerated:
        // Rust requires an explicit repr on an enum that mixes numbered variants with one that
        // holds data, as the variant for unlisted values does.
        if (!it.unknown_variant.empty()) out += "#[repr(i64)]\n";
        out += "pub enum " + it.name + " {\n";
        for (const auto& [name, v] : it.variants) out += name + " = " + std::to_string(v) + ",\n";
        if (!it.unknown_variant.empty()) out += it.unknown_variant + "(i64),\n";
        out += "}\n";
        break;
      case Item::K::Newtype:
        // The ways build_item makes a newtype or an alias add exactly one field, so at(0) finds
        // it.
        out += "pub struct " + it.name + lt + "(pub " + field_type(it.fields.at(0), it.module) + ");\n";
        break;
      case Item::K::Alias:
        out += "pub type " + it.name + lt + " = " + field_type(it.fields.at(0), it.module) + ";\n";
        break;
    }
    if (!it.consts.empty()) {
      out += "impl " + it.name + (it.lifetime ? "<'_>" : "") + " {\n";
      for (const auto& c : it.consts) out += "pub const " + c[0] + ": " + c[1] + " = " + c[2] + ";\n";
      out += "}\n";
    }
    // Nested types follow their parent in the order they were created, each with its own children
    // after it.
    for (int child : it.children) emit_item(child, out);
  }

  std::string emit() {
    std::string out;
    for (std::size_t i = 0; i < mods_.size(); ++i) {
      const Mod& md = mods_[i];
      out += doc_attr(text_of(static_cast<int>(i), md.m->loc, md.m->header_end));
      out += "pub mod " + md.rust + " {\n";
      out += "#![allow(clippy::large_enum_variant, clippy::upper_case_acronyms, clippy::enum_variant_names)]\n";
      // The generated modules are siblings, so they reach each other through super. The set keeps
      // the lines in module order and the output the same on each run.
      for (int u : md.uses) out += "use super::" + mods_[u].rust + ";\n";
      for (const ValueConst& vc : md.consts)
        out += doc_attr(vc.doc) + "pub const " + vc.name + ": " + vc.type + " = " + vc.value + ";\n";
      for (int id : md.top) emit_item(id, out);
      out += "}\n";
    }
    ::tlv::Lexed lexed = ::tlv::lex_text(out);
    // The generated text is lexed before layout can use its tokens. A failure here has no place in
    // the ASN.1 source to point to.
    if (!lexed.errors.empty()) fail(Loc{}, "internal error: the generated Rust does not lex: " + lexed.errors[0].message);
    return doc_lines(layout(lexed.tokens) + "\n");
  }
};

}  // namespace

// A new Compiler for each call, so tables, claimed names and nesting depth start afresh. It holds
// the inputs by reference only while this call runs.
Compiled compile(const std::vector<SourceText>& inputs, const Options& options) {
  Compiler c(inputs, options);
  return c.run();
}

// Gives name:line:column: error: message. A file number outside the inputs leaves out the location
// instead of indexing past the end.
std::string format_diagnostic(const std::vector<SourceText>& inputs, const Diagnostic& d) {
  if (d.file >= inputs.size()) return "error: " + d.message;
  Position p = position(inputs[d.file].text, d.offset);
  return inputs[d.file].name + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) +
         ": error: " + d.message;
}

}  // namespace tlv::asn1
