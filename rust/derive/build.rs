//! Builds the expansion engine from its C++ sources and links it into the
//! proc-macro. No build-dependency: the compiler is invoked directly.
//!
//! The sources are `engine/` beside this file: in the repository its
//! folders are links to the engine's own folders, in the published archive
//! they hold the files themselves (only what is compiled here). Should the
//! links not survive a checkout, the repository's folders are used.
//!
//! The build follows cargo's conventions: `CXX` and `AR` name the tools and
//! may carry arguments, `CXXFLAGS` are split as a shell would, and as many
//! compilers run at once as cargo's jobserver hands out tokens (`-j N`).
//! Flags that cannot work in an object linked into a proc-macro (LTO
//! without fat objects, sanitizers) are left out with a warning, so a build
//! that succeeds gives a macro that rustc can load.
//!
//! The sources are compiled as a few unity files: each C++20 translation
//! unit pays a fixed cost for the standard headers, which dominated a cold
//! build.
//!
//! This script is compiled on every cold build before anything else of the
//! crate, so it is written for its own compile time: child processes polled
//! from one thread instead of worker threads, loops instead of iterator
//! chains and closures, and no sort (each generic instance is code that
//! rustc generates and links at opt-level 0).

use std::env;
use std::ffi::OsString;
use std::fs::{self, File};
use std::io::{Read, Write};
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Stdio};

const ENGINE_DIRS: [&str; 6] = ["platform/lex", "platform/parse", "platform/codegen", "src", "asn1", "host"];
// Tests, benchmarks, fuzzers and the command-line driver are not part of
// what rustc calls; Cargo.toml's `exclude` keeps them out of the archive.
const SKIPPED_SUFFIXES: [&str; 4] = ["_test.cpp", "_benchmark.cpp", "_fuzzer.cpp", "_main.cpp"];
const SKIPPED_FILE: &str = "driver.cpp";
// The compile is paid on every cold build, the expansion on every compile
// of the user's crate. With g++, -Og compiles the engine in two thirds of
// -O1's time (and faster than -O0, which emits far more code) and expands
// a typical DerSequence in about 40 µs, against 27 at -O1 and 300 at -O0
// (bench/README.md, section 3).
const OPT_LEVEL: &str = "-Og";
// Each unit pays for the standard headers again (about 0.6 s), so one per
// job; beyond four, headers cost what parallelism wins back.
const MAX_UNITS: usize = 4;
// The assembler reads the compiler's output as it comes instead of from a
// file once the compiler is done (0.15 s for the engine in one unit).
// -fno-rtti and hidden visibility were measured too: within 0.2% of the
// instructions, not worth a flag (bench/README.md, section 3).
const PIPE: &str = "-pipe";

const INSTALL_CXX: &str = "install g++ 12 or clang 14 or newer (Debian and Ubuntu: apt-get install g++), \
                           or set CXX to a C++20 compiler";
const INSTALL_AR: &str = "install binutils (Debian and Ubuntu: apt-get install binutils), or set AR to an archiver";

fn main() {
    match build() {
        Ok(directives) => {
            // Printed only now: cargo shows a failed script's output, and
            // these lines would bury the message.
            let mut text = String::new();
            for line in directives {
                text.push_str("cargo:");
                text.push_str(&line);
                text.push('\n');
            }
            print!("{}", text);
        }
        Err(message) => {
            eprintln!("error: tlvkit-derive: {}", message);
            std::process::exit(1);
        }
    }
}

fn build() -> Result<Vec<String>, String> {
    let manifest = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let mut directives = Vec::new();
    for var in ["CXX", "CXXFLAGS", "AR"] {
        directives.push(format!("rerun-if-env-changed={}", var));
    }

    let root = engine_root(&manifest)?;
    let mut sources = Vec::new();
    for dir in ENGINE_DIRS {
        let path = root.join(dir);
        // A directory is scanned whole by cargo; its real path, so the
        // scan does not depend on following links.
        let real = match fs::canonicalize(&path) {
            Ok(real) => real,
            Err(_) => path.clone(),
        };
        directives.push(format!("rerun-if-changed={}", real.display()));
        let entries = match fs::read_dir(&path) {
            Ok(entries) => entries,
            Err(e) => return Err(cannot("read", &path, e)),
        };
        for entry in entries {
            let entry = match entry {
                Ok(entry) => entry,
                Err(e) => return Err(cannot("read", &path, e)),
            };
            let name = entry.file_name().to_string_lossy().into_owned();
            if is_compiled(&name) {
                let size = match entry.metadata() {
                    Ok(m) => m.len(),
                    Err(_) => 0,
                };
                sources.push(Source { size, path: format!("{}/{}", dir, name) });
            }
        }
    }

    let (cxx, cxx_args) = tool("CXX", "c++", INSTALL_CXX)?;
    let (ar, ar_args) = tool("AR", "ar", INSTALL_AR)?;
    let (flags, warnings) = proc_macro_flags(env_words("CXXFLAGS")?);
    for warning in warnings {
        directives.push(format!("warning={}", warning));
    }

    let mut jobs = 0;
    if let Ok(text) = env::var("NUM_JOBS") {
        jobs = parse_number(&text).unwrap_or(0) as usize;
    }
    if jobs == 0 {
        jobs = match std::thread::available_parallelism() {
            Ok(n) => n.get(),
            Err(_) => 1,
        };
    }
    let units = write_unity_files(&out_dir, sources, jobs.min(MAX_UNITS))?;

    let mut compiles = Vec::new();
    for unit in &units {
        let mut command = Command::new(&cxx);
        command.args(&cxx_args).args(["-std=c++20", OPT_LEVEL, "-fPIC", PIPE]).args(&flags);
        command.arg("-I").arg(&root).arg("-c").arg(&unit.source).arg("-o").arg(&unit.object);
        compiles.push(command);
    }
    let statuses = match run_limited(compiles, &units, jobs) {
        Ok(statuses) => statuses,
        Err(e) => return Err(format!("cannot run {}: {}; {}", cxx.to_string_lossy(), e, INSTALL_CXX)),
    };

    let mut messages = String::new();
    let mut failures = Vec::new();
    for (unit, status) in units.iter().zip(statuses) {
        // Warnings of a compile that worked are not the user's to act on.
        if !status.success() {
            if let Ok(text) = fs::read(&unit.log) {
                messages.push_str(&String::from_utf8_lossy(&text));
            }
            failures.push(format!("{} ({})", unit.source.display(), status));
        }
    }
    if !failures.is_empty() {
        if let Some(reason) = not_cxx20(&cxx, &cxx_args, &out_dir) {
            return Err(format!("{} is not a usable C++20 compiler ({}); {}", cxx.to_string_lossy(), reason, INSTALL_CXX));
        }
        // Enough to see the first errors; a wrong -std alone gives thousands.
        const SHOWN: usize = 60;
        let mut shown = String::new();
        let mut count = 0;
        for line in messages.lines() {
            if count < SHOWN {
                shown.push_str(line);
                shown.push('\n');
            }
            count += 1;
        }
        if count > SHOWN {
            shown.push_str(&format!("... {} more lines\n", count - SHOWN));
        }
        shown.push_str("failed:");
        for (k, failure) in failures.iter().enumerate() {
            shown.push_str(if k == 0 { " " } else { ", " });
            shown.push_str(failure);
        }
        eprintln!("{}", shown);
        return Err(format!(
            "the C++ engine did not compile with {} (messages above); CXX and CXXFLAGS choose the compiler and its flags",
            cxx.to_string_lossy()
        ));
    }

    let archive = out_dir.join("libtlvengine.a");
    // ar adds to an existing archive; start afresh so removed sources go.
    let _ = fs::remove_file(&archive);
    let mut command = Command::new(&ar);
    command.args(&ar_args).arg("crs").arg(&archive);
    for unit in &units {
        command.arg(&unit.object);
    }
    let output = match command.output() {
        Ok(output) => output,
        Err(e) => return Err(format!("cannot run {}: {}", ar.to_string_lossy(), e)),
    };
    if !output.status.success() {
        return Err(format!(
            "{} crs failed ({}): {}",
            ar.to_string_lossy(),
            output.status,
            String::from_utf8_lossy(&output.stderr).trim()
        ));
    }

    directives.push(format!("rustc-link-search=native={}", out_dir.display()));
    directives.push("rustc-link-lib=static=tlvengine".to_owned());
    directives.push("rustc-link-lib=dylib=stdc++".to_owned());
    Ok(directives)
}

fn engine_root(manifest: &Path) -> Result<PathBuf, String> {
    for dir in ["engine", "../.."] {
        let root = manifest.join(dir);
        let mut complete = true;
        for sub in ENGINE_DIRS {
            complete = complete && root.join(sub).is_dir();
        }
        if complete {
            return Ok(root);
        }
    }
    Err(format!("the engine's sources are missing from {}", manifest.join("engine").display()))
}

fn is_compiled(name: &str) -> bool {
    if !name.ends_with(".cpp") || name == SKIPPED_FILE {
        return false;
    }
    for suffix in SKIPPED_SUFFIXES {
        if name.ends_with(suffix) {
            return false;
        }
    }
    true
}

/// A decimal number, by hand for the same reason as the marker search in
/// `not_cxx20`.
fn parse_number(text: &str) -> Option<u32> {
    if text.is_empty() {
        return None;
    }
    let mut value: u32 = 0;
    for b in text.bytes() {
        if !b.is_ascii_digit() {
            return None;
        }
        value = value.checked_mul(10)?.checked_add(u32::from(b - b'0'))?;
    }
    Some(value)
}

fn cannot(what: &str, path: &Path, e: std::io::Error) -> String {
    format!("cannot {} {}: {}", what, path.display(), e)
}

/// The program and leading arguments of a tool variable (`CXX="ccache g++"`),
/// found on PATH before anything runs, so a missing tool is reported at once.
fn tool(var: &str, default: &str, install: &str) -> Result<(OsString, Vec<String>), String> {
    let mut words = env_words(var)?;
    if words.is_empty() {
        words.push(default.to_owned());
    }
    let program = words.remove(0);
    let mut found = false;
    if program.as_bytes().contains(&b'/') {
        found = Path::new(&program).is_file();
    } else if let Some(path) = env::var_os("PATH") {
        for dir in env::split_paths(&path) {
            if dir.join(&program).is_file() {
                found = true;
                break;
            }
        }
    }
    if !found {
        let origin = if env::var_os(var).is_some() { format!("from {}", var) } else { format!("{} is not set", var) };
        return Err(format!("`{}` was not found ({}); {}", program, origin, install));
    }
    Ok((OsString::from(program), words))
}

fn env_words(var: &str) -> Result<Vec<String>, String> {
    let value = match env::var_os(var) {
        None => return Ok(Vec::new()),
        Some(value) => value,
    };
    match value.to_str() {
        None => Err(format!("{} is not valid UTF-8", var)),
        Some(text) => match shell_words(text) {
            Ok(words) => Ok(words),
            Err(e) => Err(format!("{}: {}", var, e)),
        },
    }
}

/// Splits like a POSIX shell without expansions: blanks separate words,
/// single quotes keep everything, double quotes keep all but `\"`, `\\`,
/// `\$` and `` \` ``, and a backslash outside quotes keeps the next
/// character.
fn shell_words(text: &str) -> Result<Vec<String>, String> {
    let mut words = Vec::new();
    let mut word = String::new();
    let mut in_word = false;
    let mut chars = text.chars();
    while let Some(c) = chars.next() {
        match c {
            ' ' | '\t' | '\n' => {
                if in_word {
                    words.push(std::mem::take(&mut word));
                    in_word = false;
                }
            }
            '\'' => {
                in_word = true;
                loop {
                    match chars.next() {
                        Some('\'') => break,
                        Some(c) => word.push(c),
                        None => return Err("unterminated single quote".to_owned()),
                    }
                }
            }
            '"' => {
                in_word = true;
                loop {
                    match chars.next() {
                        Some('"') => break,
                        Some('\\') => match chars.next() {
                            Some(c @ ('"' | '\\' | '$' | '`')) => word.push(c),
                            Some('\n') => {}
                            Some(c) => {
                                word.push('\\');
                                word.push(c);
                            }
                            None => return Err("unterminated double quote".to_owned()),
                        },
                        Some(c) => word.push(c),
                        None => return Err("unterminated double quote".to_owned()),
                    }
                }
            }
            '\\' => {
                in_word = true;
                match chars.next() {
                    Some('\n') => {}
                    Some(c) => word.push(c),
                    None => word.push('\\'),
                }
            }
            c => {
                in_word = true;
                word.push(c);
            }
        }
    }
    if in_word {
        words.push(word);
    }
    Ok(words)
}

/// Leaves out the flags whose objects a proc-macro cannot load: rustc links
/// the macro without LTO (an object holding only LTO bytecode provides no
/// code) and without a sanitizer runtime (the instrumented code calls it).
fn proc_macro_flags(flags: Vec<String>) -> (Vec<String>, Vec<String>) {
    let mut kept = Vec::new();
    let mut lto = Vec::new();
    let mut sanitizers = Vec::new();
    for flag in flags {
        if flag.starts_with("-flto") || flag == "-ffat-lto-objects" || flag == "-fno-fat-lto-objects" {
            lto.push(flag);
        } else if flag.starts_with("-fsanitize") || flag.starts_with("-fno-sanitize") {
            sanitizers.push(flag);
        } else {
            kept.push(flag);
        }
    }
    let mut warnings = Vec::new();
    if !lto.is_empty() {
        warnings.push(format!(
            "left out `{}` from CXXFLAGS: rustc links a proc-macro without LTO, so the engine is built as ordinary objects",
            words(&lto)
        ));
    }
    if !sanitizers.is_empty() {
        warnings.push(format!(
            "left out `{}` from CXXFLAGS: a proc-macro runs inside rustc, which has no sanitizer runtime to call",
            words(&sanitizers)
        ));
    }
    (kept, warnings)
}

/// The flags as one would write them, separated by blanks (by hand: a
/// `join` is a large generic instance).
fn words(flags: &[String]) -> String {
    let mut text = String::new();
    for flag in flags {
        if !text.is_empty() {
            text.push(' ');
        }
        text.push_str(flag);
    }
    text
}

struct Source {
    size: u64,
    path: String,
}

/// A unity file, its object and where its compiler's messages go.
struct Unit {
    source: PathBuf,
    object: PathBuf,
    log: PathBuf,
}

/// Spreads the sources over `count` unity files. Files are dealt out in
/// turn, largest first: a file's compile time follows the templates it
/// instantiates more than its size (one of the largest is a table), and
/// this balanced two units within 10% where filling the smallest unit by
/// size left one twice the other. Ties go by path, so the files' text does
/// not depend on the order the directories list them in.
fn write_unity_files(out_dir: &Path, mut sources: Vec<Source>, count: usize) -> Result<Vec<Unit>, String> {
    let obj_dir = out_dir.join("obj");
    if let Err(e) = fs::create_dir_all(&obj_dir) {
        return Err(cannot("create", &obj_dir, e));
    }
    let mut groups = Vec::new();
    for _ in 0..count.max(1) {
        groups.push(String::from("// Generated by build.rs: one unity translation unit.\n"));
    }
    // Picks the largest remaining source each time: a couple of dozen
    // files, and a sort would be the script's largest generic instance.
    let mut k = 0;
    while !sources.is_empty() {
        let mut best = 0;
        for i in 1..sources.len() {
            let (a, b) = (&sources[i], &sources[best]);
            if a.size > b.size || (a.size == b.size && a.path < b.path) {
                best = i;
            }
        }
        let source = sources.swap_remove(best);
        let n = groups.len();
        let group = &mut groups[k % n];
        group.push_str("#include \"");
        group.push_str(&source.path);
        group.push_str("\"\n");
        k += 1;
    }
    let mut units = Vec::new();
    for (k, text) in groups.iter().enumerate() {
        let source = obj_dir.join(format!("unity_{}.cpp", k));
        // Rewrite only on change, so the compiler's inputs keep their times.
        let same = match fs::read(&source) {
            Ok(old) => old == text.as_bytes(),
            Err(_) => false,
        };
        if !same {
            if let Err(e) = fs::write(&source, text) {
                return Err(cannot("write", &source, e));
            }
        }
        units.push(Unit { source, object: obj_dir.join(format!("unity_{}.o", k)), log: obj_dir.join(format!("unity_{}.log", k)) });
    }
    Ok(units)
}

/// Runs the commands, each with its messages in its unit's log, and returns
/// their exit statuses in order. The script's own job slot runs the first;
/// each further one waits for a token of cargo's jobserver (or, without
/// one, for a free slot of NUM_JOBS), and a token goes back as soon as its
/// compiler ends with nothing left to start. The children are polled:
/// waiting on them from threads would cost this script more to compile
/// than the polling ever costs to run.
fn run_limited(commands: Vec<Command>, units: &[Unit], jobs: usize) -> std::io::Result<Vec<std::process::ExitStatus>> {
    let jobserver = Jobserver::from_env();
    // Slots that need no token: the script's own, or NUM_JOBS of them.
    let free_slots = if jobserver.is_some() { 1 } else { jobs.max(1) };
    let mut used_slots = 0;
    let mut statuses = Vec::new();
    let mut running: Vec<(usize, Child, Option<u8>)> = Vec::new();
    // Tokens whose compiler ended, kept for the next unit or handed back.
    let mut spare: Vec<u8> = Vec::new();
    let mut error = None;
    let mut next = 0;
    let mut commands = commands.into_iter();
    loop {
        while error.is_none() && next < units.len() {
            let token = if used_slots < free_slots {
                used_slots += 1;
                None
            } else if let Some(token) = spare.pop() {
                Some(token)
            } else {
                match &jobserver {
                    Some(jobserver) => match jobserver.try_acquire() {
                        Some(token) => Some(token),
                        None => break,
                    },
                    None => break,
                }
            };
            let mut command = commands.next().expect("one command per unit");
            match spawn_logged(&mut command, &units[next].log) {
                Ok(child) => running.push((next, child, token)),
                Err(e) => {
                    match token {
                        Some(token) => spare.push(token),
                        None => used_slots -= 1,
                    }
                    error = Some(e);
                }
            }
            next += 1;
        }
        if error.is_some() || next == units.len() {
            release_all(&jobserver, &mut spare);
        }
        if running.is_empty() {
            break;
        }
        let mut i = 0;
        let mut ended = false;
        while i < running.len() {
            match running[i].1.try_wait() {
                Ok(None) => i += 1,
                Ok(Some(status)) => {
                    let (k, _, token) = running.swap_remove(i);
                    statuses.push((k, status));
                    match token {
                        Some(token) => spare.push(token),
                        None => used_slots -= 1,
                    }
                    if error.is_some() || next == units.len() {
                        release_all(&jobserver, &mut spare);
                    }
                    ended = true;
                }
                Err(e) => {
                    // Not ours to wait on after all; the compile counts as
                    // failed, and its slot is free.
                    let (_, _, token) = running.swap_remove(i);
                    match token {
                        Some(token) => spare.push(token),
                        None => used_slots -= 1,
                    }
                    if error.is_none() {
                        error = Some(e);
                    }
                }
            }
        }
        if !ended {
            std::thread::sleep(std::time::Duration::from_millis(10));
        }
    }
    release_all(&jobserver, &mut spare);
    if let Some(e) = error {
        return Err(e);
    }
    let mut ordered = Vec::new();
    for k in 0..units.len() {
        for (unit, status) in &statuses {
            if *unit == k {
                ordered.push(*status);
            }
        }
    }
    Ok(ordered)
}

fn release_all(jobserver: &Option<Jobserver>, tokens: &mut Vec<u8>) {
    if let Some(jobserver) = jobserver {
        for token in tokens.drain(..) {
            jobserver.release(token);
        }
    }
}

/// Starts a compiler with no input and its messages going to `log`: a file
/// cannot fill up as a pipe would while the script waits on another child.
fn spawn_logged(command: &mut Command, log: &Path) -> std::io::Result<Child> {
    let file = File::create(log)?;
    command.stdin(Stdio::null()).stdout(Stdio::null()).stderr(file).spawn()
}

/// The client side of the jobserver cargo passes in CARGO_MAKEFLAGS: a pipe
/// (`--jobserver-auth=R,W`) or a named pipe (`--jobserver-auth=fifo:PATH`).
/// The pipe is opened again through /proc, so reading it without blocking
/// does not change the descriptor cargo and its other children share.
struct Jobserver {
    read: File,
    write: File,
}

const O_NONBLOCK: i32 = 0o4000;

impl Jobserver {
    #[cfg(not(unix))]
    fn from_env() -> Option<Jobserver> {
        None
    }

    #[cfg(unix)]
    fn from_env() -> Option<Jobserver> {
        use std::os::unix::fs::OpenOptionsExt;
        let flags = env::var("CARGO_MAKEFLAGS").ok()?;
        // As with make, the last setting wins.
        let mut auth = None;
        for word in flags.split_whitespace() {
            if let Some(value) = word.strip_prefix("--jobserver-auth=") {
                auth = Some(value);
            } else if let Some(value) = word.strip_prefix("--jobserver-fds=") {
                auth = Some(value);
            }
        }
        let auth = auth?;
        let (read_path, write_path) = match auth.strip_prefix("fifo:") {
            Some(path) => (PathBuf::from(path), PathBuf::from(path)),
            None => {
                let comma = auth.find(',')?;
                let (r, w) = (parse_number(&auth[..comma])?, parse_number(&auth[comma + 1..])?);
                (PathBuf::from(format!("/proc/self/fd/{}", r)), PathBuf::from(format!("/proc/self/fd/{}", w)))
            }
        };
        let read = fs::OpenOptions::new().read(true).custom_flags(O_NONBLOCK).open(read_path).ok()?;
        let write = fs::OpenOptions::new().write(true).open(write_path).ok()?;
        Some(Jobserver { read, write })
    }

    /// A token if one is free now: the read end does not block.
    fn try_acquire(&self) -> Option<u8> {
        let mut byte = [0u8];
        match (&self.read).read(&mut byte) {
            Ok(1) => Some(byte[0]),
            _ => None,
        }
    }

    fn release(&self, token: u8) {
        let _ = (&self.write).write_all(&[token]);
    }
}

/// Why the compiler cannot build C++20 code, if that is the reason a build
/// failed: a file using only the standard's headers and version is tried.
fn not_cxx20(cxx: &OsString, cxx_args: &[String], out_dir: &Path) -> Option<String> {
    let probe = out_dir.join("cxx20_probe.cpp");
    let text = "#if __cplusplus < 202002L\n#error \"C++20 is not supported\"\n#endif\n\
                #include <concepts>\n#include <span>\n#include <string_view>\nint main() {}\n";
    fs::write(&probe, text).ok()?;
    let output = Command::new(cxx).args(cxx_args).arg("-std=c++20").arg("-fsyntax-only").arg(&probe).output().ok()?;
    if output.status.success() {
        return None;
    }
    let stderr = String::from_utf8_lossy(&output.stderr);
    const MARKER: &str = "error: ";
    for line in stderr.lines() {
        // By bytes: the marker is ASCII, and a search for a string pattern
        // would be the largest generic code in this script.
        for i in 0..line.len() {
            if line.as_bytes()[i..].starts_with(MARKER.as_bytes()) {
                return Some(line[i + MARKER.len()..].trim().to_owned());
            }
        }
    }
    Some("it rejects -std=c++20".to_owned())
}
