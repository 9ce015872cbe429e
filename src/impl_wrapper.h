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
#pragma once

#include <vector>

#include "platform/lex/tokens.h"
#include "platform/codegen/walker.h"

namespace tlv {

// Renders every request of `requests` for the item of `s` and wraps the
// result in "const _: () = { ... };". Aborts with "Failed to parse
// gen_impl: Error(...)" when the first request is malformed. A generic
// parameter of the item that clashes with an extra parameter of a request is
// a compile error instead: the output then ends with the compile-error
// invocation (and is only that when the first request clashes).
TokenStream render_impls(const Structure& s, const TokenStream& requests);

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
