//! The child process of the hostile nesting test (`tests/hostile.rs`): one
//! recursive schema, input nested far past any stack, and every operation
//! on it, each printed with its outcome. A stack overflow kills the process
//! with a signal, which is what the parent looks for.
//!
//!     hostile KIND THREAD LEVELS
//!
//! KIND: `alias` (`DerAlias` over `Vec<Self>`), `sequence` (`DerSequence`
//! with `children: Vec<Node>`) or `choice` (`DerChoice` with `[0] EXPLICIT`
//! and `[1] IMPLICIT` alternatives of `Vec<Self>`); THREAD: `main`, or
//! `small` for a thread of 64 KiB. Exits 0 when every operation gave a value
//! or a clean error, 1 (after printing `FAIL` lines) when one gave another
//! outcome.

use std::panic::{catch_unwind, AssertUnwindSafe};
use std::process::ExitCode;

use tlvkit::{Any, CheckDerConstraints, Error, FromBer, FromDer, SerializeError, ToDer, ToStatic};
use tlvkit_derive::{DerAlias, DerChoice, DerSequence, ToDerAlias, ToDerChoice, ToDerSequence, ToStatic};

/// `Tree ::= SEQUENCE OF Tree`
#[derive(DerAlias, ToDerAlias, ToStatic, Debug)]
struct Tree(Vec<Tree>);

/// `Node ::= SEQUENCE { children SEQUENCE OF Node }`
#[derive(DerSequence, ToDerSequence, ToStatic, Debug)]
struct Node {
    children: Vec<Node>,
}

/// `Filter ::= CHOICE { nest [0] EXPLICIT SEQUENCE OF Filter,
///     deep [1] IMPLICIT SEQUENCE OF Filter }`
#[derive(DerChoice, ToDerChoice, ToStatic, Debug)]
enum Filter {
    #[tag_explicit(0)]
    Nest(Vec<Filter>),
    #[tag_implicit(1)]
    Deep(Vec<Filter>),
}

/// `levels` nested elements with identifiers from `ids` in turn, from the
/// outside in, the innermost empty; `id 80 ... 00 00` when `indefinite`.
fn nested(ids: &[u8], levels: usize, indefinite: bool) -> Vec<u8> {
    let id = |k: usize| ids[k % ids.len()];
    if indefinite {
        let mut out: Vec<u8> = (0..levels).flat_map(|k| [id(k), 0x80]).collect();
        out.resize(4 * levels, 0);
        return out;
    }
    // Headers from the inside out, each with the length it covers.
    let mut headers = Vec::with_capacity(levels);
    let mut inner = 0usize;
    for k in (0..levels).rev() {
        let mut h = vec![id(k)];
        if inner < 0x80 {
            h.push(inner as u8);
        } else {
            let bytes = inner.to_be_bytes();
            let skip = bytes.iter().take_while(|&&b| b == 0).count();
            h.push(0x80 | (bytes.len() - skip) as u8);
            h.extend_from_slice(&bytes[skip..]);
        }
        inner += h.len();
        headers.push(h);
    }
    headers.into_iter().rev().flatten().collect()
}

/// What an operation gave.
#[derive(Debug, PartialEq)]
enum Outcome {
    Value,
    DepthLimit,
    /// Another error; DER refusing an indefinite length is one.
    Refused(String),
    /// `to_static` past the limit panics with the nesting module's message.
    NestingPanic,
}

fn outcome<T, E: Into<Error>>(r: Result<T, E>) -> Outcome {
    match r.map_err(Into::into) {
        Ok(_) => Outcome::Value,
        Err(Error::DepthLimit) => Outcome::DepthLimit,
        Err(e) => Outcome::Refused(e.to_string()),
    }
}

fn encoded<T>(r: Result<T, SerializeError>) -> Outcome {
    match r {
        Ok(_) => Outcome::Value,
        Err(SerializeError::Encoding(e)) => outcome::<(), _>(Err(e)),
        Err(e) => Outcome::Refused(e.to_string()),
    }
}

fn copied<T: ToStatic>(value: &T) -> Outcome {
    // The expected panic is an outcome, not news: keep it off stderr.
    let hook = std::panic::take_hook();
    std::panic::set_hook(Box::new(|_| {}));
    let result = catch_unwind(AssertUnwindSafe(|| value.to_static()));
    std::panic::set_hook(hook);
    match result {
        Ok(_) => Outcome::Value,
        Err(panic) => match panic.downcast_ref::<&str>().map(|s| s.to_string()).or_else(|| panic.downcast_ref::<String>().cloned()) {
            Some(m) if m.contains("nesting limit") => Outcome::NestingPanic,
            m => Outcome::Refused(format!("panic: {m:?}")),
        },
    }
}

struct Report {
    failed: bool,
}

impl Report {
    fn line(&mut self, case: &str, got: Outcome, allowed: &[&Outcome]) {
        let ok = allowed.contains(&&got);
        println!("{}{case}: {got:?}", if ok { "" } else { "FAIL " });
        self.failed |= !ok;
    }
}

const VALUE: Outcome = Outcome::Value;
const LIMIT: Outcome = Outcome::DepthLimit;
const PANIC: Outcome = Outcome::NestingPanic;

fn run<T>(ids: &[u8], levels: usize, report: &mut Report)
where
    T: for<'a> FromDer<'a, Error> + for<'a> FromBer<'a, Error> + CheckDerConstraints + ToStatic + ToDer,
{
    // Depths that end on an element that may be empty.
    let round = |d: usize| (d / ids.len()).max(1) * ids.len();
    let levels = round(levels);
    let definite = nested(ids, levels, false);
    let indefinite = nested(ids, levels, true);
    let indefinite_refused = Outcome::Refused("not DER: indefinite length".into());
    for limit in [tlvkit::nesting::DEFAULT_LIMIT, u32::MAX] {
        tlvkit::nesting::set_limit(limit);
        // With the count lifted only the stack check stands between the
        // decoders and the end of the stack.
        let l = if limit == u32::MAX { "no count" } else { "limit" };
        for (name, input) in [("definite", &definite), ("indefinite", &indefinite)] {
            let der_allowed: &[&Outcome] = if name == "definite" { &[&LIMIT] } else { &[&indefinite_refused] };
            report.line(&format!("{l} from_der {name}"), outcome(T::from_der(input)), der_allowed);
            report.line(&format!("{l} from_ber {name}"), outcome(T::from_ber(input)), &[&LIMIT]);
            let (_, any) = Any::from_ber(input).expect("the element splits off");
            let check_allowed: &[&Outcome] = if name == "definite" { &[&LIMIT] } else { &[&indefinite_refused] };
            report.line(&format!("{l} check_constraints {name}"), outcome(T::check_constraints(&any)), check_allowed);
        }
    }
    // The deepest value decoding gives with the count lifted: halve the
    // depth until it decodes.
    tlvkit::nesting::set_limit(u32::MAX);
    let mut depth = levels;
    let (value, depth) = loop {
        let input = nested(ids, depth, false);
        match T::from_der(&input) {
            Ok((_, value)) => break (value, depth),
            Err(e) if Error::from(e.clone()) == Error::DepthLimit && depth > ids.len() => depth = round(depth / 2),
            Err(e) => panic!("{depth} levels: {e:?}"),
        }
    };
    println!("deepest decoded value: {depth} levels");
    for limit in [tlvkit::nesting::DEFAULT_LIMIT, u32::MAX] {
        tlvkit::nesting::set_limit(limit);
        let l = if limit == u32::MAX { "no count" } else { "limit" };
        let past = limit != u32::MAX && depth > limit as usize;
        let (allowed, copy_allowed): (&[&Outcome], &[&Outcome]) =
            if past { (&[&LIMIT], &[&PANIC]) } else { (&[&VALUE, &LIMIT], &[&VALUE, &PANIC]) };
        report.line(&format!("{l} to_der_len"), outcome(value.to_der_len()), allowed);
        report.line(&format!("{l} write_der"), encoded(value.write_der(&mut std::io::sink())), allowed);
        report.line(&format!("{l} to_der_vec"), encoded(value.to_der_vec()), allowed);
        report.line(&format!("{l} to_static"), copied(&value), copy_allowed);
    }
    tlvkit::nesting::set_limit(tlvkit::nesting::DEFAULT_LIMIT);
    // The value was decoded on this stack, so it can be dropped on it.
    drop(value);
}

fn main() -> ExitCode {
    let args: Vec<String> = std::env::args().skip(1).collect();
    let [kind, thread, levels] = &args[..] else {
        eprintln!("usage: hostile alias|sequence|choice main|small LEVELS");
        return ExitCode::from(2);
    };
    let levels: usize = levels.parse().expect("LEVELS");
    let kind = kind.clone();
    let work = move || {
        let mut report = Report { failed: false };
        match kind.as_str() {
            "alias" => run::<Tree>(&[0x30], levels, &mut report),
            // A Node's SEQUENCE, then its children's.
            "sequence" => run::<Node>(&[0x30, 0x30], levels, &mut report),
            "choice" => run::<Filter>(&[0xa0, 0x30, 0xa1], levels, &mut report),
            other => panic!("no schema {other}"),
        }
        report.failed
    };
    // A panic outside the cases (say, a depth whose value does not decode)
    // is a failure too, with its message on stderr.
    let failed = match thread.as_str() {
        "main" => work(),
        "small" => std::thread::Builder::new().stack_size(64 * 1024).spawn(work).unwrap().join().unwrap_or(true),
        other => panic!("no thread {other}"),
    };
    println!("done");
    if failed {
        ExitCode::FAILURE
    } else {
        ExitCode::SUCCESS
    }
}
