/*
 * Turns template text into tokens plus a flat list of ops, and replays those ops to write
 * generated code. Template::compile lexes the text, then Compiler marks the groups that contain a
 * placeholder before it emits ops; that order matters, because unmarked groups are skipped whole.
 * expand_into binds arguments to placeholder names, counts the output and only then writes it. Bad
 * templates and bad arguments throw std::logic_error, and what binding or counting finds is thrown
 * before the output gains a token.
 */
#include "platform/codegen/builder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"

namespace tlv {

namespace template_check {

// Only reached if a compiler evaluated the consteval check at run time.
void template_has_unbalanced_delimiters() {
  throw std::logic_error("template has unbalanced delimiters");
}
void template_has_unterminated_literal_or_comment() {
  throw std::logic_error("template has an unterminated literal or comment");
}
void template_repetition_needs_star_or_separator_star() {
  throw std::logic_error("template repetition needs `*` or `sep *`");
}
void template_has_nested_repetition() {
  throw std::logic_error("template has a nested repetition");
}
void template_repetition_has_no_placeholder() {
  throw std::logic_error("template repetition has no placeholder");
}
void template_nests_too_deep() {
  throw std::logic_error("template nests too deep");
}

}  // namespace template_check

namespace {

// Grows geometrically: TokenStream::append reserves exactly what it needs,
// which would reallocate on every call of a long expansion.
// The pool too, by an estimate of the text per token: a fresh stream would
// otherwise regrow its pool from the small-string buffer several times.
void reserve_more(TokenStream& out, std::size_t n) {
  auto& v = out.tokens;
  // With 100 tokens in a capacity of 128 and 50 more to come, the 28 free slots are too few, so it
  // reserves max(150, 256) = 256.
  if (v.capacity() - v.size() < n)
    v.reserve(std::max(v.size() + n, 2 * v.capacity()));
  auto& p = out.pool;
  // Four bytes per token is only an estimate; a wrong one costs a later regrowth or some spare
  // room, since appending to the pool still grows it.
  if (p.capacity() - p.size() < 4 * n)
    p.reserve(std::max(p.size() + 4 * n, 2 * p.capacity()));
}

// A few entries on the stack, more on the heap; expansions allocate nothing
// for the usual small template.
template <class T, std::size_t N>
class SmallBuf {
 public:
  explicit SmallBuf(std::size_t n) {
    if (n > N) heap_.resize(n);
    data_ = n > N ? heap_.data() : local_;
  }
  // data_ may point at this object's own local_, so a member-wise copy would keep pointing into
  // the source.
  SmallBuf(const SmallBuf&) = delete;
  SmallBuf& operator=(const SmallBuf&) = delete;
  T& operator[](std::size_t i) { return data_[i]; }

 private:
  T local_[N] = {};
  std::vector<T> heap_;
  T* data_;
};

// None also covers a '#' that is ordinary output, such as the start of an attribute, so the passes
// treat it like any other token.
enum class Place : std::uint8_t { None, Hole, Escape, Repeat };

struct Placeholder {
  Place place = Place::None;
  // For Repeat this lies past the star, not at the body; both passes enter the body themselves at
  // i + 2.
  std::uint32_t next = 0;  // first token after the placeholder
  // The + 1 keeps 0 free to mean "no separator".
  std::uint32_t sep = 0;   // Repeat: separator token + 1, or 0
};

[[noreturn]] void bad_template(const TokenStream& ts, std::string what) {
  throw std::logic_error("malformed template: " + what + " in `" + print(ts) +
                         "`");
}

// What starts at token i. Deterministic, so the marking pass and the
// emitting pass see the same placeholders.
Placeholder placeholder_at(const TokenStream& ts, std::uint32_t i) {
  // In `#(#a),*` the tokens are # ( # a ) , * at 0 to 6. The paren at 1 has its partner at 4, so
  // `after` is 5; token 5 is a comma and 6 is the star, which gives next = 7 and sep = 6.
  const auto n = static_cast<std::uint32_t>(ts.size());
  if (!is_punct(ts[i], '#') || i + 1 >= n) return {};
  const Token& next = ts[i + 1];
  if (next.kind == TokenKind::Ident) return {Place::Hole, i + 2};
  if (is_punct(next, '#')) return {Place::Escape, i + 2};
  if (next.kind != TokenKind::Open || next.delimiter() != Delimiter::Paren)
    return {};
  const std::uint32_t after = next.partner + 1;
  // Tested before the separator form, so in `#( ... )**` the first star ends the repetition and
  // the second is plain output.
  if (after < n && is_punct(ts[after], '*')) return {Place::Repeat, after + 1};
  if (after + 1 < n && ts[after].kind == TokenKind::Punct &&
      is_punct(ts[after + 1], '*'))
    return {Place::Repeat, after + 2, after + 1};
  bad_template(ts, "`#( ... )` must be followed by `*` or a separator and `*`");
}

class Compiler {
 public:
  // The tokens must already be in the template, because their count is fixed here.
  explicit Compiler(Template& t)
      : t_(t), ts_(t.tokens), n_(static_cast<std::uint32_t>(ts_.size())) {}

  void run() {
    mark_dirty_groups();
    emit_ops();
  }

 private:
  // A group must be opened and closed op by op when a placeholder stands
  // anywhere inside it; every other group is copied whole.
  void mark_dirty_groups() {
    // Indexed by template token, though only the entries of opening tokens are ever set. In `( [x]
    // #a )` the paren becomes dirty and the bracket stays clean.
    dirty_.assign(n_, false);
    std::vector<std::uint32_t> open;
    for (std::uint32_t i = 0; i < n_;) {
      const Placeholder p = placeholder_at(ts_, i);
      if (p.place != Place::None) {
        // Ancestors of a dirty group are dirty already: stop at the first.
        for (auto it = open.rbegin(); it != open.rend() && !dirty_[*it]; ++it)
          dirty_[*it] = true;
        if (p.place == Place::Repeat) {
          // The walk steps over this paren and into the body, so it has to be pushed by hand: its
          // Close will pop an entry like that of any other group.
          dirty_[i + 1] = true;
          open.push_back(i + 1);
          i += 2;
        } else {
          i = p.next;
        }
        continue;
      }
      if (ts_[i].kind == TokenKind::Open) open.push_back(i);
      if (ts_[i].kind == TokenKind::Close) open.pop_back();
      ++i;
    }
  }

  // Ordinary groups and repetitions share one stack because both end at a Close token, and
  // `repeat` tells which kind ended.
  struct Frame {
    std::uint32_t open;  // template token of the Open
    bool repeat;
    std::uint32_t op;     // Repeat: its op
    std::uint32_t after;  // Repeat: first token after `sep? *`
  };

  // `run` is the first token that no op covers yet. For `a [b] ( #x )`, tokens 0 to 7, the ops are
  // Copy [0, 4), Open 4, Hole 0, Close 7: the clean bracket group stays inside the first run.
  void emit_ops() {
    std::vector<Frame> frames;
    std::uint32_t depth = 0;
    std::uint32_t run = 0;
    // Leaves `run` where it is, so each caller must move it past the token it handles next.
    auto flush = [&](std::uint32_t end) {
      if (run < end) t_.ops.push_back({Template::OpKind::Copy, run, end});
    };
    bool in_repeat = false;
    bool repeat_has_hole = false;
    std::uint32_t i = 0;
    while (i < n_) {
      const Placeholder p = placeholder_at(ts_, i);
      if (p.place != Place::None) {
        flush(i);
        if (p.place == Place::Escape) {
          // Copies only the second '#'. The mark before it keeps its spacing, since a '#' really
          // does follow it in the output.
          t_.ops.push_back({Template::OpKind::Copy, i + 1, i + 2});
          i = p.next;
        } else {
          // The spacing of a mark before '#' was about the '#'.
          if (i > 0 && ts_.tokens[i - 1].kind == TokenKind::Punct)
            ts_.tokens[i - 1].sub = static_cast<std::uint8_t>(Spacing::Alone);
          if (p.place == Place::Hole) {
            t_.ops.push_back({Template::OpKind::Hole, name_id(i + 1)});
            if (in_repeat) repeat_has_hole = true;
            i = p.next;
          } else {
            if (in_repeat) bad_template(ts_, "nested repetition");
            in_repeat = true;
            repeat_has_hole = false;
            // The op index is taken before the Repeat op is pushed, so it is the index that op is
            // about to get.
            frames.push_back({i + 1, true,
                              static_cast<std::uint32_t>(t_.ops.size()),
                              p.next});
            // The end of the body is not known yet; the 0 is replaced when the closing paren is
            // reached.
            t_.ops.push_back({Template::OpKind::Repeat, 0, p.sep});
            i += 2;
          }
        }
        run = i;
        continue;
      }
      const Token& tok = ts_[i];
      if (tok.kind == TokenKind::Open) {
        // Jumps past the whole group without flushing, which makes it part of the current run.
        if (!dirty_[i]) {
          i = tok.partner + 1;
          continue;
        }
        flush(i);
        t_.ops.push_back({Template::OpKind::Open, i});
        frames.push_back({i, false, 0, 0});
        // Repetition parens are not counted, since they never reach the output; this depth sizes
        // the expander's stack of open groups.
        t_.max_depth = std::max(t_.max_depth, ++depth);
        run = ++i;
        continue;
      }
      if (tok.kind == TokenKind::Close) {
        // Clean groups were skipped whole, so this closes a frame.
        flush(i);
        const Frame f = frames.back();
        frames.pop_back();
        if (f.repeat) {
          if (!repeat_has_hole)
            bad_template(ts_, "repetition without placeholder");
          // One past the last op of the body. No Open or Close op is made for the repetition's own
          // parens.
          t_.ops[f.op].a = static_cast<std::uint32_t>(t_.ops.size());
          in_repeat = false;
          i = f.after;
        } else {
          t_.ops.push_back({Template::OpKind::Close, i});
          --depth;
          ++i;
        }
        run = i;
        continue;
      }
      ++i;
    }
    flush(n_);
    for (Template::Op& op : t_.ops)
      if (op.kind == Template::OpKind::Copy) describe_run(op);
  }

  void describe_run(Template::Op& op) const {
    bool any_text = false;
    // Tokens with len 0 own no text and are passed over. Texts lie in order, so the first one
    // gives the start and the last one the end; a run without text keeps 0 and 0, and nothing is
    // appended for it.
    for (std::uint32_t i = op.a; i < op.b; ++i) {
      const Token& tok = ts_[i];
      if (tok.kind == TokenKind::Open || tok.kind == TokenKind::Close)
        op.has_groups = true;
      if (tok.len == 0) continue;
      if (!any_text) op.text_begin = tok.text;
      any_text = true;
      op.text_end = tok.text + tok.len;
    }
  }

  // Gives equal names one id, so `#a #b #a` yields 0, 1, 0 and each argument is looked up once per
  // expansion.
  std::uint32_t name_id(std::uint32_t tok) {
    const std::string_view name = ts_.text(tok);
    for (std::size_t k = 0; k < t_.names.size(); ++k)
      if (ts_.text(t_.names[k]) == name) return static_cast<std::uint32_t>(k);
    t_.names.push_back(tok);
    return static_cast<std::uint32_t>(t_.names.size() - 1);
  }

  Template& t_;
  TokenStream& ts_;
  std::uint32_t n_;
  std::vector<bool> dirty_;
};

[[noreturn]] void bad_expansion(const Template& t, std::string what) {
  throw std::logic_error("template expansion: " + what + " in `" +
                         print(t.tokens) + "`");
}

std::size_t checked_size(const Template& t, const Frag& f) {
  // Tested before the null check, so a default Frag is valid and expands to nothing. Emit
  // arguments rely on this too, as their `one` is empty.
  if (f.begin == f.end) return 0;
  if (f.ts == nullptr || f.begin > f.end || f.end > f.ts->size())
    bad_expansion(t, "fragment out of range");
  return f.end - f.begin;
}

// Keeps pointers to the caller's Arg objects, so it must not outlive the initializer list;
// expand_into builds and runs it in one expression.
class Expander {
 public:
  Expander(const Template& t, TokenStream& out, std::initializer_list<Arg> args)
      : t_(t), out_(out), args_(t.names.size()), stack_(t.max_depth) {
    for (std::size_t k = 0; k < t.names.size(); ++k) {
      const Token& tok = t.tokens[t.names[k]];
      const char* name = t.tokens.pool.data() + tok.text;
      // The last argument of the name counts: searched from the end, by
      // length first (the -Og build calls every comparison helper).
      const Arg* found = nullptr;
      for (const Arg* a = args.end(); a != args.begin();) {
        --a;
        if (a->name.size() == tok.len &&
            std::char_traits<char>::compare(a->name.data(), name, tok.len) ==
                0) {
          found = a;
          break;
        }
      }
      // Each name in the template needs an argument, while arguments that the template does not
      // mention are ignored.
      if (found == nullptr)
        bad_expansion(t, "missing argument `" +
                             std::string(t.tokens.text(tok)) + "`");
      args_[k] = found;
    }
  }

  void run() {
    reserve_more(out_, count(0, static_cast<std::uint32_t>(t_.ops.size())));
    emit(0, static_cast<std::uint32_t>(t_.ops.size()), kNoRep);
  }

 private:
  // Stands for "outside a repetition" in emit and "no list seen yet" in repetitions. It is never
  // used as a list index, because count rejects a list placeholder outside a repetition.
  static constexpr std::size_t kNoRep = static_cast<std::size_t>(-1);

  // Only list arguments set the count; single fragments and Emit arguments repeat along with them.
  // Two lists of 3 give 3, lists of 3 and 2 throw, and empty lists drop the body.
  std::size_t repetitions(std::uint32_t rep) {
    std::size_t n = kNoRep;
    for (std::uint32_t o = rep + 1; o < t_.ops[rep].a; ++o) {
      if (t_.ops[o].kind != Template::OpKind::Hole) continue;
      const Arg& a = *args_[t_.ops[o].a];
      if (!a.is_list) continue;
      if (n != kNoRep && n != a.list.size())
        bad_expansion(t_, "lists of different lengths in one repetition");
      n = a.list.size();
    }
    if (n == kNoRep) bad_expansion(t_, "repetition without a list argument");
    return n;
  }

  // Validates every argument and counts the output tokens, so the output
  // grows once.
  std::size_t count(std::uint32_t begin, std::uint32_t end) {
    std::size_t total = 0;
    for (std::uint32_t o = begin; o < end; ++o) {
      const Template::Op& op = t_.ops[o];
      switch (op.kind) {
        case Template::OpKind::Copy: total += op.b - op.a; break;
        case Template::OpKind::Open:
        case Template::OpKind::Close: total += 1; break;
        case Template::OpKind::Hole: {
          const Arg& a = *args_[op.a];
          if (a.is_list)
            bad_expansion(t_, "list argument `" + std::string(a.name) +
                                  "` outside a repetition");
          // An Emit argument adds 0 here, since its length is unknown until it runs; the total is
          // then a lower bound.
          total += checked_size(t_, a.one);
          break;
        }
        case Template::OpKind::Repeat: {
          const std::size_t n = repetitions(o);
          // Three repetitions need two separators; the n > 0 test keeps n - 1 from wrapping for
          // empty lists.
          if (n > 0 && op.b != 0) total += n - 1;
          for (std::uint32_t b = o + 1; b < op.a; ++b) {
            const Template::Op& body = t_.ops[b];
            if (body.kind != Template::OpKind::Hole) {
              // A body run of 2 tokens repeated 3 times adds 6; an Open or Close op adds 1 per
              // repetition.
              total +=
                  n *
                  (body.kind == Template::OpKind::Copy ? body.b - body.a : 1);
              continue;
            }
            const Arg& a = *args_[body.a];
            if (!a.is_list) {
              total += n * checked_size(t_, a.one);
              continue;
            }
            // Each element is written once and elements may differ in length, so sizes are summed,
            // not multiplied.
            for (const Frag& f : a.list) total += checked_size(t_, f);
          }
          // The body is already counted; the loop's ++o then lands on the op after it.
          o = op.a - 1;
          break;
        }
      }
    }
    return total;
  }

  // `k` picks the element that list placeholders write in this pass.
  void emit(std::uint32_t begin, std::uint32_t end, std::size_t k) {
    for (std::uint32_t o = begin; o < end; ++o) {
      const Template::Op& op = t_.ops[o];
      switch (op.kind) {
        case Template::OpKind::Copy: copy_run(op); break;
        case Template::OpKind::Open: {
          const Token& tok = t_.tokens[op.a];
          // Groups go through open and close, not a plain copy, because their length in the output
          // depends on what the placeholders inside them write.
          stack_[depth_++] = out_.open(tok.delimiter(), tok.span);
          break;
        }
        case Template::OpKind::Close:
          out_.close(stack_[--depth_], t_.tokens[op.a].span);
          break;
        case Template::OpKind::Hole: {
          const Arg& a = *args_[op.a];
          // Must come before the fragment case, where an Emit argument would put its empty
          // fragment and write nothing.
          if (a.emit.fn != nullptr) {
            put(a.emit);
          } else {
            put(a.is_list ? a.list[k] : a.one);
          }
          break;
        }
        case Template::OpKind::Repeat: {
          const std::size_t n = repetitions(o);
          for (std::size_t r = 0; r < n; ++r) {
            if (r > 0 && op.b != 0) {
              // Takes back the + 1 stored in `b`.
              const Token& sep = t_.tokens[op.b - 1];
              out_.push_punct(sep.punct, Spacing::Alone, sep.span);
            }
            // Recursion goes one level deep at most, since compiling rejects nested repetitions.
            emit(o + 1, op.a, r);
          }
          o = op.a - 1;
          break;
        }
      }
    }
  }

  // The run's texts are one stretch of the template's pool, known since
  // compile time: one copy of it and one pass that rebases the offsets
  // (and the partners, when the run holds a group).
  void copy_run(const Template::Op& op) {
    const std::uint32_t n = op.b - op.a;
    std::vector<Token>& v = out_.tokens;
    // Still needed after the reserve in run(), because tokens written by Emit callbacks were not
    // counted.
    if (v.capacity() - v.size() < n)
      v.reserve(std::max(v.size() + n, 2 * v.capacity()));
    const std::size_t first = v.size();
    const Token* src = t_.tokens.tokens.data() + op.a;
    v.insert(v.end(), src, src + n);
    Token* dst = v.data() + first;
    // Taken before the append changes the pool size. The difference may wrap: with a pool of 10
    // and text_begin 25 it stands for -15, and adding it to an offset of 30 still gives 15.
    const auto base =
        static_cast<std::uint32_t>(out_.pool.size() - op.text_begin);
    if (op.text_end > op.text_begin)
      out_.pool.append(t_.tokens.pool.data() + op.text_begin,
                       op.text_end - op.text_begin);
    if (!op.has_groups) {
      for (std::uint32_t k = 0; k < n; ++k)
        if (dst[k].len != 0) dst[k].text += base;
      return;
    }
    // Wraps in the same way: a run from template token 8 that lands at output index 3 shifts by
    // -5, so partner 10 becomes 5. Runs are balanced, so both ends of each group move together.
    const auto shift = static_cast<std::uint32_t>(first - op.a);
    for (std::uint32_t k = 0; k < n; ++k) {
      Token& t = dst[k];
      if (t.len != 0) t.text += base;
      if (t.kind == TokenKind::Open || t.kind == TokenKind::Close)
        t.partner += shift;
    }
  }

  void put(const Frag& f) {
    if (f.begin == f.end) return;
    if (f.end - f.begin == 1 && (*f.ts)[f.begin].kind != TokenKind::Open &&
        (*f.ts)[f.begin].kind != TokenKind::Close) {
      // One token (a field name, a literal): no range to rebase.
      Token t = (*f.ts)[f.begin];
      if (t.len != 0) {
        // The new offset is the pool size before the append. The text is then read through the
        // source token again, because t.text no longer points into the source pool.
        t.text = static_cast<std::uint32_t>(out_.pool.size());
        out_.pool.append(f.ts->pool.data() + (*f.ts)[f.begin].text, t.len);
      }
      if (t.kind == TokenKind::Punct)
        t.sub = static_cast<std::uint8_t>(Spacing::Alone);
      out_.tokens.push_back(t);
      return;
    }
    out_.append(*f.ts, f.begin, f.end);
    // A Joint mark at the end of a slice was joint with a token outside it.
    Token& last = out_.tokens.back();
    if (last.kind == TokenKind::Punct)
      last.sub = static_cast<std::uint8_t>(Spacing::Alone);
  }

  void put(const Emit& e) {
    const std::size_t before = out_.size();
    e.fn(e.ctx, out_);
    // If the callback wrote nothing, back() would be the token before the placeholder, or would
    // not exist in an empty output.
    if (out_.size() == before) return;
    Token& last = out_.tokens.back();
    if (last.kind == TokenKind::Punct)
      last.sub = static_cast<std::uint8_t>(Spacing::Alone);
  }

  const Template& t_;
  TokenStream& out_;
  // Indexed by name id, the value a Hole op carries in `a`.
  SmallBuf<const Arg*, 16> args_;
  // What out_.open returned for each group still open, innermost last; max_depth is its size, so
  // pushes need no bounds check.
  SmallBuf<std::uint32_t, 16> stack_;
  std::uint32_t depth_ = 0;
};

}  // namespace

Frag Frag::token(const TokenStream& s, std::uint32_t i) {
  // A Close alone is refused because the slice would be unbalanced. For an Open at 2 whose partner
  // is 4, the range is [2, 5).
  if (i >= s.size() || s[i].kind == TokenKind::Close)
    throw std::logic_error("Frag::token: no token tree at this index");
  const std::uint32_t end =
      s[i].kind == TokenKind::Open ? s[i].partner + 1 : i + 1;
  return Frag(s, Range{i, end});
}

Template Template::compile(TemplateText text) {
  Lexed lexed = lex_text(text.text(), kCallSite);
  // Must precede the Compiler, which follows partners and pops its group stacks without checking
  // for balance.
  if (!lexed.errors.empty())
    throw std::logic_error(
        "malformed template: " + lexed.errors.front().message + " in `" +
        std::string(text.text()) + "`");
  Template t;
  t.tokens = std::move(lexed.tokens);
  Compiler(t).run();
  return t;
}

void Template::expand_into(TokenStream& out,
                           std::initializer_list<Arg> args) const {
  Expander(*this, out, args).run();
}

TokenStream Template::expand(std::initializer_list<Arg> args) const {
  TokenStream out;
  expand_into(out, args);
  return out;
}

void push_ident_at(TokenStream& out, std::string_view name, SpanId span) {
  out.push_ident(name, span);
}

void push_int(TokenStream& out, std::uint64_t value, SpanId span) {
  out.push_literal(LiteralKind::Integer, std::to_string(value), span);
}

void push_str(TokenStream& out, std::string_view text, SpanId span) {
  out.push_literal(LiteralKind::Str, escape_string_literal(text), span);
}

}  // namespace tlv
