// The impl wrapper: turns a stream of impl requests written by the
// generators into finished trait implementations for the item, all inside
// one anonymous constant block.
//
// A request reads
//   prefix... gen [unsafe] impl <extra generics>? Trait for @Self
//       (where predicates...)? { body }
// and any number of requests may follow each other. The wrapper supplies
// what no generator knows: the item's name and generics, its where clause
// and trait bounds for the field types that mention type parameters.
//
// A generator that knows its requests when it writes them can instead hand
// each header over as records to an ImplWriter and write the bodies in
// place: the output is then the stream the generators write into, with no
// request text parsed back and no body copied.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/codegen/builder.h"
#include "platform/codegen/walker.h"
#include "platform/lex/tokens.h"

namespace tlv {

// Every derive opens its block with `extern crate tlvkit;` and then names
// the runtime `tlvkit::...`. `#[crate_path(PATH)]` on the item replaces
// that opening with `use PATH as tlvkit;`, so a renamed or re-exported
// runtime takes one declaration, and a user's item named `tlvkit` stays
// shadowed either way. Both renderers below apply it.
//
// Renders every request of `requests` for the item of `s` and wraps the
// result in "const _: () = { ... };". Aborts with "Failed to parse
// gen_impl: Error(...)" when the first request is malformed. A generic
// parameter of the item that clashes with an extra parameter of a request is
// a compile error instead: the output then ends with the compile-error
// invocation (and is only that when the first request clashes).
TokenStream render_impls(const Structure& s, const TokenStream& requests);

// The extra generic parameters of an impl ("<'ber>"), lexed and parsed
// once. `text` must be a generic parameter list; a malformed one is a
// programming error and throws std::logic_error.
struct ExtraGenerics {
  TokenStream tokens;
  Generics generics;
};
ExtraGenerics parse_extra_generics(std::string_view text);

// What a request says between `gen` and its body, as records: the header
// of `unsafe? impl <extra> Trait for @Self where predicates`.
struct ImplHeader {
  bool is_unsafe = false;
  // False for a trait whose impl needs nothing of the field types (a
  // choice's own Tagged): no bounds for them are added.
  bool field_bounds = true;
  const ExtraGenerics* extra = nullptr;  // none when null
  Frag trait;
  // The trait the field types are bounded by, when not `trait` (a helper
  // trait whose methods encode the fields through theirs).
  Frag bound{};
  std::span<const Frag> predicates;
  // The impl is for the item in a box (`Box<Self>`): a box of a type
  // reaches the runtime's blanket impls only through an impl written in the
  // crate that defines the type.
  bool boxed = false;
};

// Renders impls as render_impls does, but the generators write the output
// themselves: everything a request has before `gen` goes to out() as it
// is, header() writes the header of the impl whose body `{ ... }` the
// caller writes next, and finish() closes the block. The output equals
// render_impls on the same requests, compile errors included; generated
// locals are marked on out() (before or in finish's last pass) as they
// were on the requests.
class ImplWriter {
 public:
  explicit ImplWriter(const Structure& s, std::size_t reserve_tokens = 0);
  TokenStream& out() { return out_; }
  void header(const ImplHeader& h);
  // `last_pass` runs over the output once it is complete; it must include
  // what settle_spacing does.
  TokenStream finish(void (*last_pass)(TokenStream&) = settle_spacing);

 private:
  const Structure& s_;
  TokenStream out_;
  TokenStream ty_generics_;
  std::vector<Range> bounds_;
  std::uint32_t block_ = 0;
  // The path of #[crate_path(...)] in the input, when given.
  std::optional<Range> crate_path_;
  // First token of the latest header's body (its '{'), once there is one.
  std::uint32_t body_ = 0;
  bool has_body_ = false;
  // Where the output is cut at the first clash (the clashing request's
  // first token), and the error put in its place.
  bool failed_ = false;
  std::uint32_t cut_ = 0;
  TokenStream error_;
};

// While alive, collects on this thread the compile errors that
// render_impls puts into its output, so the entry sequence can hand them to
// drivers without scanning tokens. Sinks nest; the innermost one collects.
class CompileErrorSink {
 public:
  explicit CompileErrorSink(std::vector<Diagnostic>& into);
  ~CompileErrorSink();
  CompileErrorSink(const CompileErrorSink&) = delete;
  CompileErrorSink& operator=(const CompileErrorSink&) = delete;

 private:
  std::vector<Diagnostic>* previous_;
};

}  // namespace tlv
