#include "platform/lex/layout.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/lex/printer.h"

namespace tlv {
namespace {

// A brace group with more tokens than this is a block even without
// statements; shorter lists (`use a::{B, C}`, `Self { a, b }`) stay on the
// line they start.
constexpr std::uint32_t kInlineTokens = 16;
// Indentation stops growing here, so deep nesting cannot make the text
// quadratic in the number of tokens.
constexpr std::size_t kMaxIndent = 24;

constexpr std::uint8_t kBlock = 1;       // laid out over several lines
constexpr std::uint8_t kStatements = 2;  // has a `;` of its own

bool is_none_group(const Token& t) {
  return (t.kind == TokenKind::Open || t.kind == TokenKind::Close) &&
         t.delimiter() == Delimiter::None;
}
bool is_brace(const Token& t) {
  return (t.kind == TokenKind::Open || t.kind == TokenKind::Close) &&
         t.delimiter() == Delimiter::Brace;
}
bool is_joint_punct(const Token& t, char c) {
  return is_punct(t, c) && t.spacing() == Spacing::Joint;
}

// Which brace groups are blocks, and which of those hold statements: one
// pass with an explicit stack. A group is a block when it has a `;` or a
// `=>` of its own, holds a block at any depth, or is long. Invisible groups
// are transparent, as in print().
std::vector<std::uint8_t> classify(const TokenStream& s) {
  const std::size_t n = s.size();
  std::vector<std::uint8_t> flags(n, 0);
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Frame {
    std::size_t open;
    std::size_t brace;  // this group if a brace, else the nearest enclosing one
  };
  std::vector<Frame> stack;
  for (std::size_t i = 0; i < n; ++i) {
    const Token& t = s[i];
    if (is_none_group(t)) continue;
    if (t.kind == TokenKind::Open) {
      const std::size_t outer = stack.empty() ? kNone : stack.back().brace;
      stack.push_back({i, is_brace(t) ? i : outer});
      continue;
    }
    if (t.kind == TokenKind::Close) {
      if (stack.empty()) continue;
      const Frame f = stack.back();
      stack.pop_back();
      if (!is_brace(s[f.open])) continue;
      if (i - f.open - 1 > kInlineTokens) flags[f.open] |= kBlock;
      if ((flags[f.open] & kBlock) && !stack.empty() &&
          stack.back().brace != kNone)
        flags[stack.back().brace] |= kBlock;
      continue;
    }
    if (stack.empty() || !is_brace(s[stack.back().open])) continue;
    std::uint8_t& g = flags[stack.back().open];
    if (is_punct(t, ';'))
      g |= kBlock | kStatements;
    else if (is_punct(t, '>') && i > 0 && is_joint_punct(s[i - 1], '='))
      g |= kBlock;
  }
  return flags;
}

// Whether a line break may stand between two tokens printed one after the
// other: everywhere but inside a Joint run of punctuation.
bool may_break(const Token& prev, const Token& next) {
  return !(prev.kind == TokenKind::Punct && prev.spacing() == Spacing::Joint &&
           next.kind == TokenKind::Punct);
}

// After a `}` in a block, the next item, statement or arm starts a line;
// `else`, `as`, punctuation (`;`, `,`, `.`, `?`, `=>`) and closing
// delimiters continue it. `#` (an attribute) and `::` (a path) start one.
bool starts_line_after_brace(const TokenStream& s, const Token& next,
                             const Token* after) {
  switch (next.kind) {
    case TokenKind::Close: return false;
    case TokenKind::Ident:
      return next.is_raw() || (s.text(next) != "else" && s.text(next) != "as");
    case TokenKind::Punct:
      return next.punct == '#' ||
             (is_joint_punct(next, ':') && after && is_punct(*after, ':'));
    default: return true;
  }
}

bool is_keyword(const TokenStream& s, const Token& t) {
  static constexpr std::string_view kKeywords[] = {
      "let", "match", "if", "while", "return", "in", "where", "mut", "ref",
      "move", "else", "as"};
  if (t.kind != TokenKind::Ident || t.is_raw()) return false;
  const std::string_view text = s.text(t);
  return std::find(std::begin(kKeywords), std::end(kKeywords), text) !=
         std::end(kKeywords);
}

// print()'s spacing, made closer to Rust style where that cannot change the
// tokens: between two punctuation characters print() decides alone, and a
// space is only taken away before or after punctuation whose neighbour is
// no punctuation (nor a negative literal, whose text starts with `-`).
bool space_before(const TokenStream& s, const Token* before, const Token& prev,
                  const Token& next, const Token* after) {
  const bool base = space_between(before, prev, next);
  const bool prev_punct = prev.kind == TokenKind::Punct;
  const bool next_punct = next.kind == TokenKind::Punct;
  if (prev_punct && next_punct) return base;
  // `let (i, a)`, `match (a, b)`.
  if (is_keyword(s, prev) && next.kind == TokenKind::Open &&
      next.delimiter() != Delimiter::None)
    return true;
  const bool next_negative = next.kind == TokenKind::Literal &&
                             !s.text(next).empty() && s.text(next)[0] == '-';
  // `Vec<T>`, `impl<'a>`, `<T as X>`; but `len < 127` compares.
  if (is_punct(next, '<') && prev.kind == TokenKind::Ident &&
      !is_keyword(s, prev) && !(after && after->kind == TokenKind::Literal))
    return false;
  if (is_punct(prev, '<') && !next_punct && !next_negative &&
      next.kind != TokenKind::Literal)
    return false;
  if (is_punct(next, '>') && !prev_punct) return false;
  // `x?`, `f(x)?`.
  if (is_punct(next, '?') && !prev_punct) return false;
  // `&self`, `*self`, `(&any)`, but `a & b` and `a && b`.
  if ((is_punct(prev, '&') || is_punct(prev, '*')) && !next_punct &&
      !next_negative &&
      !(before && before->kind == TokenKind::Punct &&
        before->spacing() == Spacing::Joint)) {
    const bool operand_before =
        before && !is_keyword(s, *before) &&
        (before->kind == TokenKind::Ident || before->kind == TokenKind::Literal ||
         before->kind == TokenKind::Lifetime ||
         (before->kind == TokenKind::Close &&
          before->delimiter() != Delimiter::None));
    if (!operand_before) return false;
  }
  return base;
}

// What an operand ends with: after one, `|` is an operator.
bool ends_operand(const TokenStream& s, const Token& t) {
  if (t.kind == TokenKind::Ident) return !is_keyword(s, t);
  return t.kind == TokenKind::Literal || t.kind == TokenKind::Lifetime ||
         (t.kind == TokenKind::Close && t.delimiter() != Delimiter::None);
}

}  // namespace

std::string layout(const TokenStream& s) {
  const std::size_t n = s.size();
  const std::vector<std::uint8_t> flags = classify(s);
  struct Frame {
    std::size_t open;
    bool block;
    bool list;  // a block of fields or arms: one per line, broken at `,`
    int angle;  // `<` minus `>` of its own, so `Map<K, V>,` breaks once
  };
  constexpr std::size_t kRoot = static_cast<std::size_t>(-1);
  std::vector<Frame> stack{{kRoot, true, false, 0}};
  std::string out;
  out.reserve(n * 5);
  std::size_t depth = 0;
  const Token* before = nullptr;
  const Token* prev = nullptr;
  bool pending = false;        // the next token starts a line
  bool after_block_close = false;
  bool line_start = true;
  // An outer attribute at the start of a line: `#`, maybe `!`, then its
  // bracket group, after which the line ends.
  int attr_state = 0;  // 1 after `#`, 2 after `#!`
  std::size_t attr_open = kRoot;
  // The first three visible tokens, for the shebang guard.
  const Token* firsts[3] = {nullptr, nullptr, nullptr};
  int seen = 0;

  // The stack depth inside an open `|...|` of closure parameters.
  constexpr std::size_t kNoClosure = static_cast<std::size_t>(-1);
  std::size_t closure_level = kNoClosure;
  // No space inside the bars: `|e|`, `|(a, b)|`.
  auto tight_closure_bar = [&](const Token& p, const Token& t) {
    if (closure_level != stack.size()) return false;
    if (is_punct(p, '|') && p.spacing() == Spacing::Alone &&
        t.kind != TokenKind::Punct)
      return true;
    return is_punct(t, '|') && p.kind != TokenKind::Punct;
  };

  auto newline = [&] {
    out += '\n';
    out.append(4 * std::min(depth, kMaxIndent), ' ');
    line_start = true;
  };

  for (std::size_t i = 0; i < n; ++i) {
    const Token& t = s[i];
    if (is_none_group(t)) continue;
    if (seen < 3) firsts[seen++] = &t;

    bool closes_block = false;
    Frame closed{kRoot, false, false, 0};
    if (t.kind == TokenKind::Close && stack.size() > 1) {
      closed = stack.back();
      stack.pop_back();
      closes_block = closed.block;
      if (closure_level != kNoClosure && closure_level > stack.size())
        closure_level = kNoClosure;
    }
    if (after_block_close && !closes_block) {
      const Token* after = nullptr;
      for (std::size_t k = i + 1; k < n && !after; ++k)
        if (!is_none_group(s[k])) after = &s[k];
      if (starts_line_after_brace(s, t, after)) pending = true;
    }
    after_block_close = false;

    if (closes_block) {
      if (depth > 0) --depth;
      newline();
    } else if (prev && pending && may_break(*prev, t)) {
      newline();
    } else if (prev && !tight_closure_bar(*prev, t) &&
               space_before(s, before, *prev, t,
                            i + 1 < n ? &s[i + 1] : nullptr)) {
      out += ' ';
    }
    pending = false;
    // `|err| ...`: a bar where no operand ends opens closure parameters;
    // the next bar at the same level closes them.
    if (is_punct(t, '|') && t.spacing() == Spacing::Alone) {
      if (closure_level == stack.size()) {
        closure_level = kNoClosure;
      } else if (prev && !ends_operand(s, *prev) && i + 1 < n &&
                 s[i + 1].kind != TokenKind::Punct) {
        closure_level = stack.size();
      }
    }

    append_token_text(out, s, t);
    const bool was_line_start = line_start;
    line_start = false;
    before = prev;
    prev = &t;

    Frame& ctx = stack.back();
    if (attr_state != 0 && t.kind == TokenKind::Open &&
        t.delimiter() == Delimiter::Bracket)
      attr_open = i;
    attr_state = (was_line_start && ctx.block && is_punct(t, '#'))
                     ? 1
                 : (attr_state == 1 && is_punct(t, '!')) ? 2
                                                         : 0;

    if (t.kind == TokenKind::Open) {
      const bool block = is_brace(t) && (flags[i] & kBlock);
      stack.push_back({i, block, block && !(flags[i] & kStatements), 0});
      if (block) {
        ++depth;
        pending = true;
      }
      continue;
    }
    if (t.kind == TokenKind::Close) {
      if (closed.open == attr_open && attr_open != kRoot) {
        pending = true;
        attr_open = kRoot;
      } else if (is_brace(t) && ctx.block) {
        after_block_close = true;
      }
      continue;
    }
    if (!ctx.block || t.kind != TokenKind::Punct) continue;
    if (t.punct == ';') {
      pending = true;
      ctx.angle = 0;
    } else if (t.punct == ',' && ctx.list && ctx.angle == 0) {
      pending = true;
    } else if (t.punct == '<' && ctx.list) {
      ++ctx.angle;
    } else if (t.punct == '>' && ctx.list) {
      if (before && (is_joint_punct(*before, '=') || is_joint_punct(*before, '-')))
        ctx.angle = 0;  // `=>` ends a pattern; `->` is no bracket
      else if (ctx.angle > 0)
        --ctx.angle;
    }
  }

  // Text starting with "#!" is a shebang line unless an inner attribute's
  // '[' follows; a leading space keeps the tokens, as in print().
  if (out.size() >= 2 && out[0] == '#' && out[1] == '!' &&
      !(firsts[2] && firsts[2]->kind == TokenKind::Open &&
        firsts[2]->delimiter() == Delimiter::Bracket))
    out.insert(out.begin(), ' ');
  return out;
}

}  // namespace tlv
