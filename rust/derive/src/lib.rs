#![doc = include_str!("../doc/crate.md")]

// The expansion itself is done by a C++ engine compiled from this
// repository by `build.rs`. This crate only moves tokens across its C ABI:
// rustc's token trees become flat records, each carrying an index into a
// table of the input's spans, and the engine's output records are turned
// back into token trees with those spans, so compile errors in generated
// code point at the user's own tokens. The user documentation lives in
// doc/*.md, one page per derive.

extern crate proc_macro;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::iter::Peekable;
use std::os::raw::c_char;
use std::sync::Once;

macro_rules! derives {
    ($($name:ident ($($attr:ident),*) docs($($doc:literal),*);)*) => {$(
        $(#[doc = include_str!(concat!("../doc/", $doc))])*
        #[proc_macro_derive($name, attributes($($attr),*))]
        #[allow(non_snake_case)]
        pub fn $name(input: TokenStream) -> TokenStream {
            expand(stringify!($name), input)
        }
    )*};
}

// Registry order: the order in which the derives are declared to rustc.
derives! {
    BerAlias(debug_derive, default, optional, tag_explicit, tag_implicit, error, map_err, crate_path)
        docs("BerAlias.md", "decoding_attributes.md", "crate_path.md");
    DerAlias(debug_derive, default, optional, tag_explicit, tag_implicit, error, map_err, der_strict, crate_path)
        docs("DerAlias.md", "decoding_attributes.md", "crate_path.md");
    BerSequence(debug_derive, default, optional, tag_explicit, tag_implicit, error, map_err, crate_path)
        docs("BerSequence.md", "decoding_attributes.md", "crate_path.md");
    DerSequence(debug_derive, default, optional, tag_explicit, tag_implicit, error, map_err, der_strict, crate_path)
        docs("DerSequence.md", "decoding_attributes.md", "crate_path.md");
    BerSet(debug_derive, default, optional, tag_explicit, tag_implicit, error, map_err, crate_path)
        docs("BerSet.md", "decoding_attributes.md", "crate_path.md");
    DerSet(debug_derive, default, optional, tag_explicit, tag_implicit, error, map_err, der_strict, crate_path)
        docs("DerSet.md", "decoding_attributes.md", "crate_path.md");
    ToStatic(debug_derive, crate_path) docs("ToStatic.md", "crate_path.md");
    ToDerSequence(debug_derive, default, optional, tag_explicit, tag_implicit, crate_path)
        docs("ToDerSequence.md", "std_feature.md", "crate_path.md");
    BerChoice(debug_derive, tag_explicit, tag_implicit, error, optional, default, map_err, crate_path)
        docs("BerChoice.md", "choice_attributes.md", "crate_path.md");
    DerChoice(debug_derive, tag_explicit, tag_implicit, error, optional, default, map_err, der_strict, crate_path)
        docs("DerChoice.md", "choice_attributes.md", "crate_path.md");
    ToDerChoice(debug_derive, tag_explicit, tag_implicit, optional, default, map_err, crate_path)
        docs("ToDerChoice.md", "choice_attributes.md", "std_feature.md", "crate_path.md");
    Enumerated(debug_derive, crate_path) docs("Enumerated.md", "std_feature.md", "crate_path.md");
    ToDerSet(debug_derive, default, optional, tag_explicit, tag_implicit, crate_path)
        docs("ToDerSet.md", "std_feature.md", "crate_path.md");
    ToDerAlias(debug_derive, tag_explicit, tag_implicit, crate_path) docs("ToDerAlias.md", "std_feature.md", "crate_path.md");
}

// The records of host/engine_abi.h.
mod abi {
    use std::os::raw::c_char;

    pub const VERSION: u32 = 5;
    pub const FLAG_ERROR_PATHS: u32 = 1;

    /// Output span of the locals generated code introduces for itself.
    pub const SPAN_MIXED_SITE: u32 = u32::MAX;

    pub const IDENT: u8 = 0;
    pub const PUNCT: u8 = 1;
    pub const LITERAL: u8 = 2;
    pub const LIFETIME: u8 = 3;
    pub const OPEN: u8 = 4;
    pub const CLOSE: u8 = 5;

    pub const PAREN: u8 = 0;
    pub const BRACKET: u8 = 1;
    pub const BRACE: u8 = 2;
    pub const NONE: u8 = 3;

    pub const ALONE: u8 = 0;
    pub const JOINT: u8 = 1;

    pub const TOKENS: u32 = 0;
    pub const ABORT: u32 = 1;

    #[repr(C)]
    #[derive(Clone, Copy, Default)]
    pub struct Token {
        pub kind: u8,
        pub sub: u8,
        pub punct: u8,
        pub reserved: u8,
        pub text_offset: u32,
        pub text_len: u32,
        pub span: u32,
        pub partner: u32,
    }

    #[repr(C)]
    pub struct Input {
        pub abi_version: u32,
        pub derive_name: *const c_char,
        pub derive_name_len: usize,
        pub tokens: *const Token,
        pub token_count: usize,
        pub text: *const c_char,
        pub text_len: usize,
        pub flags: u32,
    }

    #[repr(C)]
    pub struct Output {
        pub status: u32,
        pub tokens: *mut Token,
        pub token_count: usize,
        pub text: *mut c_char,
        pub text_len: usize,
        pub message: *mut c_char,
        pub message_len: usize,
        pub debug_text: *mut c_char,
        pub debug_text_len: usize,
        pub runs: *mut u32,
        pub run_count: usize,
        pub runs_text: *mut c_char,
        pub runs_text_len: usize,
    }

    #[cfg(feature = "asn1")]
    #[repr(C)]
    pub struct Asn1File {
        pub name: *const c_char,
        pub name_len: usize,
        pub text: *const c_char,
        pub text_len: usize,
    }

    #[cfg(feature = "asn1")]
    pub const ASN1_BER: u32 = 1;

    #[cfg(feature = "asn1")]
    #[repr(C)]
    pub struct Asn1Output {
        pub status: u32,
        pub error_file: u32,
        pub text: *mut c_char,
        pub text_len: usize,
        pub message: *mut c_char,
        pub message_len: usize,
    }

    extern "C" {
        pub fn tlvd_abi_version() -> u32;
        pub fn tlvd_expand(input: *const Input, output: *mut Output) -> u32;
        pub fn tlvd_output_free(output: *mut Output);
    }

    #[cfg(feature = "asn1")]
    extern "C" {
        pub fn tlvd_asn1_compile(files: *const Asn1File, file_count: usize, flags: u32, output: *mut Asn1Output) -> u32;
        pub fn tlvd_asn1_output_free(output: *mut Asn1Output);
    }
}

fn internal_error(what: &str) -> ! {
    panic!("tlvderive internal error: {}", what)
}

fn check_abi_version() {
    static CHECK: Once = Once::new();
    CHECK.call_once(|| {
        // SAFETY: takes and returns plain values.
        let version = unsafe { abi::tlvd_abi_version() };
        if version != abi::VERSION {
            internal_error(&format!(
                "engine speaks ABI version {}, this crate version {}",
                version,
                abi::VERSION
            ));
        }
    });
}

/// The input as records. Span ids index `spans`; id 0 is the call site.
/// A lifetime keeps the spans of both its quote and its name.
struct Records {
    tokens: Vec<abi::Token>,
    text: String,
    spans: Vec<(Span, Span)>,
}

impl Records {
    fn span_id(&mut self, quote: Span, name: Span) -> u32 {
        let id = u32::try_from(self.spans.len()).unwrap_or_else(|_| internal_error("too many tokens"));
        self.spans.push((quote, name));
        id
    }

    fn push(&mut self, kind: u8, sub: u8, text: &str, span: u32) -> usize {
        let (text_offset, text_len) = if text.is_empty() {
            (0, 0)
        } else {
            let offset = self.text.len();
            self.text.push_str(text);
            let fits = |n: usize| u32::try_from(n).unwrap_or_else(|_| internal_error("input text too large"));
            (fits(offset), fits(text.len()))
        };
        self.tokens.push(abi::Token {
            kind,
            sub,
            text_offset,
            text_len,
            span,
            ..Default::default()
        });
        self.tokens.len() - 1
    }
}

fn delimiter_code(d: Delimiter) -> u8 {
    match d {
        Delimiter::Parenthesis => abi::PAREN,
        Delimiter::Bracket => abi::BRACKET,
        Delimiter::Brace => abi::BRACE,
        Delimiter::None => abi::NONE,
    }
}

/// The informational literal kind of the ABI, read off the text.
fn literal_kind(text: &str) -> u8 {
    let t = text.strip_prefix('-').unwrap_or(text);
    let b = t.as_bytes();
    match b {
        [b'b', b'r', ..] => 7,
        [b'b', b'"', ..] => 6,
        [b'b', b'\'', ..] => 3,
        [b'c', b'r', ..] => 9,
        [b'c', b'"', ..] => 8,
        [b'r', ..] => 5,
        [b'"', ..] => 4,
        [b'\'', ..] => 2,
        _ if is_float(t) => 1,
        _ => 0,
    }
}

fn is_float(t: &str) -> bool {
    if t.starts_with("0x") || t.starts_with("0o") || t.starts_with("0b") {
        return false;
    }
    let b = t.as_bytes();
    let mut i = 0;
    while i < b.len() && (b[i].is_ascii_digit() || b[i] == b'_') {
        i += 1;
    }
    if i < b.len() && b[i] == b'.' {
        return true;
    }
    if i < b.len() && (b[i] == b'e' || b[i] == b'E') {
        let mut j = i + 1;
        if j < b.len() && (b[j] == b'+' || b[j] == b'-') {
            j += 1;
        }
        while j < b.len() && b[j] == b'_' {
            j += 1;
        }
        if j < b.len() && b[j].is_ascii_digit() {
            return true;
        }
    }
    b.get(i) == Some(&b'f')
}

/// Token trees to records, with an explicit stack: nesting depth is the
/// user's to choose, the thread's stack is not.
fn flatten(input: TokenStream) -> Records {
    let mut r = Records {
        tokens: Vec::new(),
        text: String::new(),
        spans: vec![(Span::call_site(), Span::call_site())],
    };
    // Each level: its token iterator and the index of its OPEN record.
    let mut stack: Vec<(Peekable<proc_macro::token_stream::IntoIter>, Option<usize>)> =
        vec![(input.into_iter().peekable(), None)];
    while let Some(top) = stack.last_mut() {
        let Some(tree) = top.0.next() else {
            if let Some(open) = stack.pop().and_then(|(_, open)| open) {
                let (sub, span) = (r.tokens[open].sub, r.tokens[open].span);
                let close = r.push(abi::CLOSE, sub, "", span);
                r.tokens[close].partner = open as u32;
                r.tokens[open].partner = close as u32;
            }
            continue;
        };
        match tree {
            TokenTree::Group(g) => {
                let id = r.span_id(g.span(), g.span());
                let open = r.push(abi::OPEN, delimiter_code(g.delimiter()), "", id);
                stack.push((g.stream().into_iter().peekable(), Some(open)));
            }
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                let id = r.span_id(ident.span(), ident.span());
                match text.strip_prefix("r#") {
                    Some(name) => r.push(abi::IDENT, 1, name, id),
                    None => r.push(abi::IDENT, 0, &text, id),
                };
            }
            TokenTree::Punct(p) => {
                let joint = p.spacing() == Spacing::Joint;
                if p.as_char() == '\'' && joint {
                    let iter = &mut stack.last_mut().unwrap().0;
                    // The quote and its name make one lifetime record; a raw
                    // name ('r#a) keeps its prefix, as the engine's lexer
                    // does.
                    let name = match iter.peek() {
                        Some(TokenTree::Ident(name)) => Some(name.clone()),
                        _ => None,
                    };
                    if let Some(name) = name {
                        iter.next();
                        let id = r.span_id(p.span(), name.span());
                        r.push(abi::LIFETIME, 0, &name.to_string(), id);
                        continue;
                    }
                }
                let id = r.span_id(p.span(), p.span());
                let i = r.push(abi::PUNCT, if joint { abi::JOINT } else { abi::ALONE }, "", id);
                let c = p.as_char();
                r.tokens[i].punct = if c.is_ascii() { c as u8 } else { 0 };
            }
            TokenTree::Literal(l) => {
                let text = l.to_string();
                let id = r.span_id(l.span(), l.span());
                r.push(abi::LITERAL, literal_kind(&text), &text, id);
            }
        }
    }
    r
}

/// Releases the engine's output on every path, panics included.
struct OutputGuard(abi::Output);

impl Drop for OutputGuard {
    fn drop(&mut self) {
        // SAFETY: the output was filled by tlvd_expand (or is zeroed).
        unsafe { abi::tlvd_output_free(&mut self.0) }
    }
}

/// # Safety
/// `ptr` must point at `len` readable bytes, or `len` must be 0.
unsafe fn bytes<'a>(ptr: *const c_char, len: usize) -> &'a [u8] {
    if len == 0 || ptr.is_null() {
        &[]
    } else {
        std::slice::from_raw_parts(ptr.cast::<u8>(), len)
    }
}

/// Records back to token trees, again with an explicit stack. The records
/// are trusted no further than needed to avoid a panic in rustc's API.
fn rebuild(tokens: &[abi::Token], text: &str, spans: &[(Span, Span)], runs: &[u32], runs_text: &str) -> TokenStream {
    let span_of = |id: u32| {
        *spans
            .get(id as usize)
            .unwrap_or_else(|| internal_error(&format!("output span id {} unknown", id)))
    };
    let text_of = |t: &abi::Token| {
        let begin = t.text_offset as usize;
        text.get(begin..begin + t.text_len as usize)
            .unwrap_or_else(|| internal_error("output text range outside the buffer"))
    };
    // Tokens the engine made itself carry the call site. The engine hands
    // their runs (stretches of them, and whole groups made only of them) to
    // us also as one text, each run in parentheses, which rustc parses in
    // one call. Tokens from the input, and the engine's own
    // locals (mixed site), are built one by one so they keep their spans.
    // The engine decides the runs and writes their text (C++, optimised
    // whatever the user's profile; this crate's Rust runs at opt-level 0 in
    // a dev build); this side follows its boundaries.
    let n = tokens.len();
    let mut parsed = if runs_text.is_empty() {
        TokenStream::new()
    } else {
        runs_text
            .parse()
            .unwrap_or_else(|_| internal_error(&format!("engine produced the tokens `{}`", runs_text)))
    }
    .into_iter();
    // Asked once: each is a call into the bridge's state.
    let (call_site, mixed_site) = (Span::call_site(), Span::mixed_site());
    let mut stack: Vec<(Pieces, Delimiter, Span)> = Vec::new();
    let mut current = Pieces::default();
    let mut next_run = runs.chunks_exact(3);
    let mut i = 0;
    loop {
        let run = next_run.next();
        let stop = run.map_or(n, |r| r[0] as usize);
        if stop < i || stop > n {
            internal_error("output runs out of order");
        }
        for t in &tokens[i..stop] {
            let (span, name_span) = if t.span == 0 {
                (call_site, call_site)
            } else if t.span == abi::SPAN_MIXED_SITE {
                (mixed_site, mixed_site)
            } else {
                span_of(t.span)
            };
            match t.kind {
                abi::IDENT => {
                    let name = text_of(t);
                    current.trees.push(
                        if t.sub == 1 {
                            Ident::new_raw(name, span)
                        } else {
                            Ident::new(name, span)
                        }
                        .into(),
                    );
                }
                abi::PUNCT => {
                    let spacing = if t.sub == abi::JOINT {
                        Spacing::Joint
                    } else {
                        Spacing::Alone
                    };
                    let mut p = Punct::new(t.punct as char, spacing);
                    p.set_span(span);
                    current.trees.push(p.into());
                }
                abi::LITERAL => {
                    let source = text_of(t);
                    let mut l: Literal = source
                        .parse()
                        .unwrap_or_else(|_| internal_error(&format!("engine produced the literal `{}`", source)));
                    l.set_span(span);
                    current.trees.push(l.into());
                }
                abi::LIFETIME => {
                    let mut quote = Punct::new('\'', Spacing::Joint);
                    quote.set_span(span);
                    current.trees.push(quote.into());
                    let name = text_of(t);
                    let ident = match name.strip_prefix("r#") {
                        Some(raw) => Ident::new_raw(raw, name_span),
                        None => Ident::new(name, name_span),
                    };
                    current.trees.push(ident.into());
                }
                abi::OPEN => {
                    let delimiter = match t.sub {
                        abi::PAREN => Delimiter::Parenthesis,
                        abi::BRACKET => Delimiter::Bracket,
                        abi::BRACE => Delimiter::Brace,
                        _ => Delimiter::None,
                    };
                    stack.push((std::mem::take(&mut current), delimiter, span));
                }
                abi::CLOSE => {
                    let (parent, delimiter, span) = stack.pop().unwrap_or_else(|| internal_error("unbalanced output"));
                    let mut g = Group::new(delimiter, std::mem::replace(&mut current, parent).finish());
                    g.set_span(span);
                    current.trees.push(g.into());
                }
                kind => internal_error(&format!("output record of kind {}", kind)),
            }
        }
        let Some(run) = run else { break };
        let end = run[1] as usize;
        if end <= stop || end > n {
            internal_error("output runs out of order");
        }
        // A parsed run joins its group as a stream. Wrapping it in an
        // invisible group would save the bridge calls of joining streams,
        // but only because rustc's parser currently looks through invisible
        // groups made by proc-macros, which its own documentation calls a
        // bug (rust-lang/rust#67062): once fixed, a group around a fragment
        // such as `let (i,` would stop parsing. No joint punct ends a run,
        // so none glues across its edge.
        //
        // A short run is written bare: its few trees join the others of
        // their group, which costs less than a stream of its own.
        if run[2] == 0 {
            match parsed.next() {
                Some(TokenTree::Group(g)) => current.push_stream(g.stream()),
                _ => internal_error("output runs text holds fewer runs than the runs"),
            }
        } else {
            for _ in 0..run[2] {
                match parsed.next() {
                    Some(tree) => current.trees.push(tree),
                    None => internal_error("output runs text holds fewer trees than the runs"),
                }
            }
        }
        i = end;
    }
    if !stack.is_empty() {
        internal_error("unbalanced output");
    }
    if parsed.next().is_some() {
        internal_error("output runs text holds more trees than the runs");
    }
    current.finish()
}

/// The content of one group being rebuilt: parsed runs as streams, and
/// the trees built one by one since the last run.
#[derive(Default)]
struct Pieces {
    streams: Vec<TokenStream>,
    trees: Vec<TokenTree>,
}

impl Pieces {
    fn push_stream(&mut self, s: TokenStream) {
        if !self.trees.is_empty() {
            self.streams.push(self.trees.drain(..).collect());
        }
        self.streams.push(s);
    }

    fn finish(mut self) -> TokenStream {
        if !self.trees.is_empty() {
            self.streams.push(self.trees.drain(..).collect());
        }
        if self.streams.len() == 1 {
            return self.streams.pop().unwrap_or_default();
        }
        self.streams.into_iter().collect()
    }
}

/// An abort as rustc shows any compile error: `::core::compile_error!
/// { "MESSAGE" }` and nothing else, every token at the call site, which in a
/// derive is the derive's name in `#[derive(...)]`, where rustc also placed
/// the report of a panicking macro.
fn abort_error(message: &str) -> TokenStream {
    let span = Span::call_site();
    let punct = |c: char, spacing: Spacing| {
        let mut p = Punct::new(c, spacing);
        p.set_span(span);
        TokenTree::from(p)
    };
    let mut text = Literal::string(message);
    text.set_span(span);
    let mut body = Group::new(Delimiter::Brace, TokenTree::from(text).into());
    body.set_span(span);
    [
        punct(':', Spacing::Joint),
        punct(':', Spacing::Alone),
        Ident::new("core", span).into(),
        punct(':', Spacing::Joint),
        punct(':', Spacing::Alone),
        Ident::new("compile_error", span).into(),
        punct('!', Spacing::Alone),
        body.into(),
    ]
    .into_iter()
    .collect()
}

/// `::core::compile_error! { "MESSAGE" }` at `span`.
#[cfg(feature = "asn1")]
fn error_at(span: Span, message: &str) -> TokenStream {
    let mut tokens = abort_error(message);
    tokens = tokens
        .into_iter()
        .map(|mut t| {
            if let TokenTree::Group(g) = &t {
                let mut inner: TokenStream = g.stream();
                inner = inner
                    .into_iter()
                    .map(|mut i| {
                        i.set_span(span);
                        i
                    })
                    .collect();
                let mut group = Group::new(g.delimiter(), inner);
                group.set_span(span);
                t = group.into();
            } else {
                t.set_span(span);
            }
            t
        })
        .collect();
    tokens
}

/// The text of a string literal as written in a macro's input: plain or
/// raw, with the escapes a path may need.
#[cfg(feature = "asn1")]
fn string_literal(lit: &Literal) -> Option<String> {
    let text = lit.to_string();
    if let Some(raw) = text.strip_prefix('r') {
        let hashes = raw.len() - raw.trim_start_matches('#').len();
        let body = &raw[hashes..];
        return body.strip_prefix('"')?.strip_suffix(&format!("\"{}", "#".repeat(hashes))).map(str::to_owned);
    }
    let body = text.strip_prefix('"')?.strip_suffix('"')?;
    let mut out = String::new();
    let mut chars = body.chars();
    while let Some(c) = chars.next() {
        if c != '\\' {
            out.push(c);
            continue;
        }
        match chars.next()? {
            '\\' => out.push('\\'),
            '"' => out.push('"'),
            '\'' => out.push('\''),
            'n' => out.push('\n'),
            't' => out.push('\t'),
            _ => return None,
        }
    }
    Some(out)
}

#[doc = include_str!("../doc/asn1_module.md")]
#[cfg(feature = "asn1")]
#[proc_macro]
pub fn asn1_module(input: TokenStream) -> TokenStream {
    check_abi_version();
    const USAGE: &str = "asn1_module! takes `ber,` (optional) and the paths of ASN.1 module files as string literals, separated by commas";
    let mut ber = false;
    let mut paths: Vec<(String, Span)> = Vec::new();
    let mut expect_item = true;
    for (i, tree) in input.into_iter().enumerate() {
        match tree {
            TokenTree::Punct(p) if p.as_char() == ',' && !expect_item => expect_item = true,
            TokenTree::Ident(id) if i == 0 && id.to_string() == "ber" => {
                ber = true;
                expect_item = false;
            }
            TokenTree::Literal(lit) if expect_item => match string_literal(&lit) {
                Some(path) => {
                    paths.push((path, lit.span()));
                    expect_item = false;
                }
                None => return error_at(lit.span(), USAGE),
            },
            other => return error_at(other.span(), USAGE),
        }
    }
    if paths.is_empty() {
        return error_at(Span::call_site(), USAGE);
    }
    let root = std::path::PathBuf::from(std::env::var_os("CARGO_MANIFEST_DIR").unwrap_or_default());
    let mut texts = Vec::new();
    let mut absolute = Vec::new();
    for (path, span) in &paths {
        let full = root.join(path);
        match std::fs::read(&full) {
            Ok(text) => texts.push(text),
            Err(e) => return error_at(*span, &format!("{}: error: cannot read the file: {}", path, e)),
        }
        absolute.push(std::fs::canonicalize(&full).unwrap_or(full));
    }
    let files: Vec<abi::Asn1File> = paths
        .iter()
        .zip(&texts)
        .map(|((name, _), text)| abi::Asn1File {
            name: name.as_ptr().cast(),
            name_len: name.len(),
            text: text.as_ptr().cast(),
            text_len: text.len(),
        })
        .collect();
    let mut out = abi::Asn1Output {
        status: 0,
        error_file: 0,
        text: std::ptr::null_mut(),
        text_len: 0,
        message: std::ptr::null_mut(),
        message_len: 0,
    };
    // SAFETY: `files` points into `paths` and `texts`, alive for the call;
    // the engine fills `out`, released below.
    let status = unsafe {
        abi::tlvd_asn1_compile(files.as_ptr(), files.len(), if ber { abi::ASN1_BER } else { 0 }, &mut out)
    };
    // SAFETY: the engine's buffers hold the lengths it reports.
    let (text, message) = unsafe {
        (
            String::from_utf8_lossy(bytes(out.text, out.text_len)).into_owned(),
            String::from_utf8_lossy(bytes(out.message, out.message_len)).into_owned(),
        )
    };
    let error_file = out.error_file as usize;
    // SAFETY: `out` was filled by tlvd_asn1_compile and is released once.
    unsafe { abi::tlvd_asn1_output_free(&mut out) };
    match status {
        abi::TOKENS => {}
        abi::ABORT => {
            let span = paths.get(error_file).map_or_else(Span::call_site, |p| p.1);
            return error_at(span, &message);
        }
        _ => internal_error(&message),
    }
    let mut expansion: TokenStream = match text.parse() {
        Ok(tokens) => tokens,
        Err(e) => internal_error(&format!("the generated Rust does not parse: {}", e)),
    };
    // rustc then rebuilds the crate when a module file changes.
    for path in &absolute {
        let item: TokenStream = format!("const _: &[u8] = include_bytes!({:?});", path.display().to_string())
            .parse()
            .unwrap_or_else(|_| internal_error("include_bytes! of a module path"));
        expansion.extend(item);
    }
    expansion
}

fn expand(name: &str, input: TokenStream) -> TokenStream {
    check_abi_version();
    let records = flatten(input);
    let request = abi::Input {
        abi_version: abi::VERSION,
        derive_name: name.as_ptr().cast(),
        derive_name_len: name.len(),
        tokens: records.tokens.as_ptr(),
        token_count: records.tokens.len(),
        text: records.text.as_ptr().cast(),
        text_len: records.text.len(),
        flags: if cfg!(feature = "error-paths") { abi::FLAG_ERROR_PATHS } else { 0 },
    };
    let mut guard = OutputGuard(abi::Output {
        status: 0,
        tokens: std::ptr::null_mut(),
        token_count: 0,
        text: std::ptr::null_mut(),
        text_len: 0,
        message: std::ptr::null_mut(),
        message_len: 0,
        debug_text: std::ptr::null_mut(),
        debug_text_len: 0,
        runs: std::ptr::null_mut(),
        run_count: 0,
        runs_text: std::ptr::null_mut(),
        runs_text_len: 0,
    });
    // SAFETY: `request` points into `records`, alive for the call; the
    // engine fills `guard.0`, which the guard releases.
    let status = unsafe { abi::tlvd_expand(&request, &mut guard.0) };
    let out = &guard.0;
    // SAFETY: the engine's buffers hold the lengths it reports.
    let (message, debug_text) = unsafe {
        (
            String::from_utf8_lossy(bytes(out.message, out.message_len)).into_owned(),
            bytes(out.debug_text, out.debug_text_len),
        )
    };
    match status {
        abi::TOKENS => {
            if !debug_text.is_empty() {
                eprint!("{}", String::from_utf8_lossy(debug_text));
            }
            // SAFETY: as above; the record array holds `token_count` records,
            // the runs array `3 * run_count` numbers.
            let (tokens, text, runs, runs_text) = unsafe {
                let tokens = if out.token_count == 0 || out.tokens.is_null() {
                    &[][..]
                } else {
                    std::slice::from_raw_parts(out.tokens, out.token_count)
                };
                let runs = if out.run_count == 0 || out.runs.is_null() {
                    &[][..]
                } else {
                    std::slice::from_raw_parts(out.runs, 3 * out.run_count)
                };
                (tokens, bytes(out.text, out.text_len), runs, bytes(out.runs_text, out.runs_text_len))
            };
            let text = std::str::from_utf8(text).unwrap_or_else(|_| internal_error("output text is not UTF-8"));
            let runs_text =
                std::str::from_utf8(runs_text).unwrap_or_else(|_| internal_error("output runs text is not UTF-8"));
            rebuild(tokens, text, &records.spans, runs, runs_text)
        }
        abi::ABORT => abort_error(&message),
        _ => internal_error(&message),
    }
}

#[cfg(test)]
mod tests {
    use super::literal_kind;

    #[test]
    fn literal_kinds() {
        let cases: &[(&str, u8)] = &[
            ("0", 0),
            ("65535", 0),
            ("1_000u16", 0),
            ("0x1e3", 0),
            ("0b1010_1010", 0),
            ("0o17", 0),
            ("7u8", 0),
            ("-1", 0),
            ("1.5", 1),
            ("1.", 1),
            ("1e3", 1),
            ("1E-7", 1),
            ("2f32", 1),
            ("1_f64", 1),
            ("'a'", 2),
            ("'\\''", 2),
            ("b'a'", 3),
            ("\"s\"", 4),
            ("r\"s\"", 5),
            ("r#\"s\"#", 5),
            ("b\"s\"", 6),
            ("br\"s\"", 7),
            ("br#\"s\"#", 7),
            ("c\"s\"", 8),
            ("cr\"s\"", 9),
        ];
        for &(text, kind) in cases {
            assert_eq!(literal_kind(text), kind, "{text}");
        }
    }
}
