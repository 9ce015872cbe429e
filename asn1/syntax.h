// The syntax tree of ASN.1 modules, as value types. Types nest only
// through Box, and the parser bounds that nesting, so every walk over a
// tree has a known depth.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tlv::asn1 {

// A copyable owning pointer for the places where types recurse.
template <typename T>
class Box {
 public:
  Box() = default;
  explicit Box(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  explicit operator bool() const { return p_ != nullptr; }
  T& operator*() const { return *p_; }
  T* operator->() const { return p_.get(); }
  T* get() const { return p_.get(); }

 private:
  std::unique_ptr<T> p_;
};

// Where a node starts: file index and byte offset.
struct Loc {
  std::uint32_t file = 0;
  std::uint32_t offset = 0;
};

enum class TagDefault : std::uint8_t { Explicit, Implicit, Automatic };
enum class TagClass : std::uint8_t { Universal, Application, Context, Private };
enum class TagMode : std::uint8_t { Default, Explicit, Implicit };

struct Value;

// { iso(1) member-body(2) 840 } or { id-pkix 3 }: each component a name, a
// number, or both.
struct OidComponent {
  std::string name;
  std::optional<std::uint64_t> number;
};

struct Value {
  enum class Kind : std::uint8_t {
    Number,     // 12, -3
    Boolean,    // TRUE, FALSE
    Null,
    Reference,  // v1, id-ce, Module.value
    Oid,        // { iso 3 6 }
    Names,      // { digitalSignature, keyEncipherment }: named bits
    CString,
    BString,
    HString,
    Other,      // anything else, kept as text (SEQUENCE values, objects)
  };
  Kind kind = Kind::Other;
  Loc loc;
  std::int64_t number = 0;
  bool boolean = false;
  std::string text;    // reference name, string contents, or the raw text
  std::string module;  // Module.value
  std::vector<OidComponent> oid;
  std::vector<std::string> names;
};

struct NamedNumber {
  std::string name;
  Loc loc;
  // A number, or a reference to an INTEGER value (`maxInt`).
  std::optional<std::int64_t> number;
  std::string reference;
};

struct Type;

struct Component {
  enum class Kind : std::uint8_t {
    Named,         // name Type [OPTIONAL | DEFAULT value]
    ComponentsOf,  // COMPONENTS OF Type
  };
  Kind kind = Kind::Named;
  std::string name;
  Loc loc;
  Box<Type> type;
  bool optional = false;
  std::optional<Value> default_value;
  bool extension_addition = false;  // after the extension marker
  std::uint32_t version_group = 0;  // 1-based index of a [[ ]] group, else 0
};

// A parameter of a parameterized assignment: `ALGORITHM : IOSet` has a
// governor; `ToBeSigned` is a type parameter.
struct Parameter {
  std::string governor;
  std::string name;
};

struct Type {
  enum class Kind : std::uint8_t {
    Boolean,
    Integer,
    Enumerated,
    BitString,
    OctetString,
    Null,
    ObjectIdentifier,
    RelativeOid,
    Real,
    CharString,  // `name` holds which: UTF8String, IA5String, ...
    UtcTime,
    GeneralizedTime,
    Useful,      // EXTERNAL, EMBEDDED PDV, CHARACTER STRING, ObjectDescriptor...
    Sequence,
    Set,
    SequenceOf,
    SetOf,
    Choice,
    Any,         // ANY, ANY DEFINED BY `name`
    Reference,   // `name`, or `module`.`name`; `actuals` when parameterized
    ClassField,  // `name`.&`field` (an open type or a field's fixed type)
    Selection,   // `name` < `element`
    Tagged,      // `tag_*` over `element`
    InstanceOf,  // INSTANCE OF `name`
  };
  Kind kind = Kind::Null;
  Loc loc;
  std::string name;
  std::string module;
  std::string field;
  // INTEGER and ENUMERATED named numbers, BIT STRING named bits.
  std::vector<NamedNumber> named;
  // Root and extension additions of SEQUENCE, SET, CHOICE, ENUMERATED.
  std::vector<Component> components;
  bool extensible = false;  // an extension marker is present
  // SEQUENCE OF, SET OF, Tagged and Selection: the inner type.
  Box<Type> element;
  std::string element_name;  // SEQUENCE OF name Type
  TagClass tag_class = TagClass::Context;
  std::string tag_number;  // digits, or a value reference
  TagMode tag_mode = TagMode::Default;
  std::vector<Box<Type>> actuals;         // Reference{A, B}: type actuals
  std::vector<std::string> actual_texts;  // the text of every actual
  std::vector<std::string> constraints;   // text of each (...) after the type
  std::uint32_t end = 0;                  // byte offset past the type
};

// CLASS { &id OBJECT IDENTIFIER UNIQUE, &Type OPTIONAL } [WITH SYNTAX {...}]
struct ClassField {
  std::string name;  // with the &
  Box<Type> type;    // fixed-type value fields only
};

struct Assignment {
  enum class Kind : std::uint8_t {
    Type,       // Name [{params}] ::= Type
    Value,      // name Type ::= Value
    Class,      // NAME ::= CLASS {...} (or another class: TYPE-IDENTIFIER)
    Object,     // name CLASS ::= {...}
    ObjectSet,  // Name CLASS ::= {...}; also value sets
  };
  Kind kind = Kind::Type;
  std::string name;
  Loc loc;
  std::uint32_t end = 0;  // byte offset past the assignment
  std::vector<Parameter> parameters;
  Type type;  // Type: the type; Value: its governor; Class: a class reference
  Value value;
  std::string governor;  // Object, ObjectSet: the class or type named
  std::vector<ClassField> class_fields;
};

struct Import {
  std::vector<std::string> symbols;
  std::string module;
  Loc loc;
};

struct Module {
  std::string name;
  Loc loc;
  std::uint32_t header_end = 0;  // byte offset past BEGIN
  std::vector<OidComponent> oid;
  TagDefault tag_default = TagDefault::Explicit;
  bool extensibility_implied = false;
  bool exports_all = true;
  std::vector<std::string> exports;
  std::vector<Import> imports;
  std::vector<Assignment> assignments;
};

}  // namespace tlv::asn1
