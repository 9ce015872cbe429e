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

use std::env;
use std::ffi::OsString;
use std::fs::{self, File, OpenOptions};
use std::io::{ErrorKind, Read, Write};
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::sync::Mutex;
use std::thread;
use std::time::Duration;

const ENGINE_DIRS: [&str; 5] = ["platform/lex", "platform/parse", "platform/codegen", "platform/host", "src"];
// Tests, benchmarks, fuzzers and the command-line driver are not part of
// what rustc calls; Cargo.toml's `exclude` keeps them out of the archive.
const SKIPPED_SUFFIXES: [&str; 4] = ["_test.cpp", "_benchmark.cpp", "_fuzzer.cpp", "_main.cpp"];
const SKIPPED_FILES: [&str; 1] = ["driver.cpp"];
// The compile is paid on every cold build, the expansion on every compile
// of the user's crate. With g++, -Og compiles the engine in two thirds of
// -O1's time (and faster than -O0, which emits far more code) and expands
// a typical DerSequence in about 40 µs, against 27 at -O1 and 300 at -O0
// (bench/README.md, section 3).
const OPT_LEVEL: &str = "-Og";
// Each unit pays for the standard headers again (about 0.6 s), so one per
// job; beyond four, headers cost what parallelism wins back.
const MAX_UNITS: usize = 4;

const INSTALL_CXX: &str = "install g++ 12 or clang 14 or newer (Debian and Ubuntu: apt-get install g++), \
                           or set CXX to a C++20 compiler";

fn main() {
    match build() {
        Ok(directives) => {
            // Printed only now: cargo shows a failed script's output, and
            // these lines would bury the message.
            for line in directives {
                println!("cargo:{}", line);
            }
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

    let root = ["engine", "../.."]
        .iter()
        .map(|dir| manifest.join(dir))
        .find(|root| ENGINE_DIRS.iter().all(|dir| root.join(dir).is_dir()))
        .ok_or_else(|| format!("the engine's sources are missing from {}", manifest.join("engine").display()))?;

    let mut sources = Vec::new();
    for dir in ENGINE_DIRS {
        let path = root.join(dir);
        // A directory is scanned whole by cargo; its real path, so the
        // scan does not depend on following links.
        let real = fs::canonicalize(&path).unwrap_or_else(|_| path.clone());
        directives.push(format!("rerun-if-changed={}", real.display()));
        let entries = fs::read_dir(&path).map_err(|e| format!("cannot read {}: {}", path.display(), e))?;
        for entry in entries {
            let entry = entry.map_err(|e| format!("cannot read {}: {}", path.display(), e))?;
            let name = entry.file_name().to_string_lossy().into_owned();
            let compiled = name.ends_with(".cpp")
                && !SKIPPED_SUFFIXES.iter().any(|s| name.ends_with(s))
                && !SKIPPED_FILES.contains(&name.as_str());
            if compiled {
                let size = entry.metadata().map(|m| m.len()).unwrap_or(0);
                sources.push((size, format!("{}/{}", dir, name)));
            }
        }
    }

    let (cxx, cxx_args) = tool("CXX", "c++", INSTALL_CXX)?;
    let (ar, ar_args) = tool(
        "AR",
        "ar",
        "install binutils (Debian and Ubuntu: apt-get install binutils), or set AR to an archiver",
    )?;
    let (flags, warnings) = proc_macro_flags(env_words("CXXFLAGS")?);
    directives.extend(warnings.into_iter().map(|w| format!("warning={}", w)));

    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|j| j.parse::<usize>().ok())
        .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
        .unwrap_or(1)
        .max(1);
    let units = write_unity_files(&out_dir, sources, jobs.min(MAX_UNITS))?;

    let compile = |source: &Path, object: &Path| -> std::io::Result<Output> {
        Command::new(&cxx)
            .args(&cxx_args)
            .args(["-std=c++20", OPT_LEVEL, "-fPIC"])
            .args(&flags)
            .arg("-I")
            .arg(&root)
            .arg("-c")
            .arg(source)
            .arg("-o")
            .arg(object)
            .output()
    };
    let results = run_parallel(&units, jobs, compile);

    let mut messages = String::new();
    let mut failures = Vec::new();
    for ((source, _), result) in units.iter().zip(results) {
        match result {
            // Warnings of a compile that worked are not the user's to act on.
            Ok(output) if output.status.success() => {}
            Ok(output) => {
                messages.push_str(&String::from_utf8_lossy(&output.stderr));
                failures.push(format!("{} ({})", source.display(), output.status));
            }
            Err(e) => return Err(format!("cannot run {}: {}; {}", cxx.to_string_lossy(), e, INSTALL_CXX)),
        }
    }
    if !failures.is_empty() {
        if let Some(reason) = not_cxx20(&cxx, &cxx_args, &out_dir) {
            return Err(format!("{} is not a usable C++20 compiler ({}); {}", cxx.to_string_lossy(), reason, INSTALL_CXX));
        }
        // Enough to see the first errors; a wrong -std alone gives thousands.
        const SHOWN: usize = 60;
        let lines: Vec<&str> = messages.lines().collect();
        for line in lines.iter().take(SHOWN) {
            eprintln!("{}", line);
        }
        if lines.len() > SHOWN {
            eprintln!("... {} more lines", lines.len() - SHOWN);
        }
        eprintln!("failed: {}", failures.join(", "));
        return Err(format!(
            "the C++ engine did not compile with {} (messages above); CXX and CXXFLAGS choose the compiler and its flags",
            cxx.to_string_lossy()
        ));
    }

    let archive = out_dir.join("libtlvengine.a");
    // ar adds to an existing archive; start afresh so removed sources go.
    let _ = fs::remove_file(&archive);
    let output = Command::new(&ar)
        .args(&ar_args)
        .arg("crs")
        .arg(&archive)
        .args(units.iter().map(|(_, object)| object))
        .output()
        .map_err(|e| format!("cannot run {}: {}", ar.to_string_lossy(), e))?;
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

/// The program and leading arguments of a tool variable (`CXX="ccache g++"`),
/// found on PATH before anything runs, so a missing tool is reported at once.
fn tool(var: &str, default: &str, install: &str) -> Result<(OsString, Vec<String>), String> {
    let mut words = env_words(var)?;
    if words.is_empty() {
        words.push(default.to_owned());
    }
    let program = words.remove(0);
    let found = if program.contains('/') {
        Path::new(&program).is_file()
    } else {
        env::var_os("PATH").map_or(false, |path| env::split_paths(&path).any(|dir| dir.join(&program).is_file()))
    };
    if !found {
        let origin = if env::var_os(var).is_some() { format!("from {}", var) } else { format!("{} is not set", var) };
        return Err(format!("`{}` was not found ({}); {}", program, origin, install));
    }
    Ok((OsString::from(program), words))
}

fn env_words(var: &str) -> Result<Vec<String>, String> {
    match env::var_os(var) {
        None => Ok(Vec::new()),
        Some(value) => {
            let value = value.to_str().ok_or_else(|| format!("{} is not valid UTF-8", var))?;
            shell_words(value).map_err(|e| format!("{}: {}", var, e))
        }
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
            lto.join(" ")
        ));
    }
    if !sanitizers.is_empty() {
        warnings.push(format!(
            "left out `{}` from CXXFLAGS: a proc-macro runs inside rustc, which has no sanitizer runtime to call",
            sanitizers.join(" ")
        ));
    }
    (kept, warnings)
}

/// Spreads the sources over `count` unity files and returns (unity source,
/// object) pairs. Files are dealt out in turn, largest first: a file's
/// compile time follows the templates it instantiates more than its size
/// (one of the largest is a table), and this balanced two units within 10%
/// where filling the smallest unit by size left one twice the other.
fn write_unity_files(out_dir: &Path, mut sources: Vec<(u64, String)>, count: usize) -> Result<Vec<(PathBuf, PathBuf)>, String> {
    let obj_dir = out_dir.join("obj");
    fs::create_dir_all(&obj_dir).map_err(|e| format!("cannot create {}: {}", obj_dir.display(), e))?;
    sources.sort_by(|a, b| b.0.cmp(&a.0).then(a.1.cmp(&b.1)));
    let mut groups = vec![String::from("// Generated by build.rs: one unity translation unit.\n"); count.max(1)];
    for (k, (_, path)) in sources.iter().enumerate() {
        let n = groups.len();
        groups[k % n].push_str(&format!("#include \"{}\"\n", path));
    }
    let mut units = Vec::new();
    for (k, text) in groups.iter().enumerate() {
        let unit = obj_dir.join(format!("unity_{}.cpp", k));
        // Rewrite only on change, so the compiler's inputs keep their times.
        if fs::read_to_string(&unit).ok().as_deref() != Some(text.as_str()) {
            fs::write(&unit, text).map_err(|e| format!("cannot write {}: {}", unit.display(), e))?;
        }
        units.push((unit, obj_dir.join(format!("unity_{}.o", k))));
    }
    Ok(units)
}

/// Runs `work` on every unit, returning the results in the units' order.
/// The script's own job slot runs the first compiler; each further one
/// waits for a token of cargo's jobserver (or, without one, for NUM_JOBS),
/// which it hands back when the queue is empty.
fn run_parallel<W>(units: &[(PathBuf, PathBuf)], jobs: usize, work: W) -> Vec<std::io::Result<Output>>
where
    W: Fn(&Path, &Path) -> std::io::Result<Output> + Sync,
{
    let queue = Mutex::new((0..units.len()).rev().collect::<Vec<_>>());
    let results: Mutex<Vec<Option<std::io::Result<Output>>>> = Mutex::new((0..units.len()).map(|_| None).collect());
    let worker = || loop {
        let Some(k) = queue.lock().unwrap().pop() else {
            break;
        };
        let result = work(&units[k].0, &units[k].1);
        results.lock().unwrap()[k] = Some(result);
    };
    let has_work = || !queue.lock().unwrap().is_empty();
    let jobserver = Jobserver::from_env();
    thread::scope(|scope| {
        scope.spawn(worker);
        match &jobserver {
            Some(jobserver) => {
                for _ in 1..units.len() {
                    let token = loop {
                        if !has_work() {
                            break None;
                        }
                        match jobserver.try_acquire() {
                            Some(token) => break Some(token),
                            None => thread::sleep(Duration::from_millis(10)),
                        }
                    };
                    let Some(token) = token else {
                        break;
                    };
                    if !has_work() {
                        jobserver.release(token);
                        break;
                    }
                    scope.spawn(move || {
                        worker();
                        jobserver.release(token);
                    });
                }
            }
            None => {
                for _ in 1..jobs.min(units.len()) {
                    scope.spawn(worker);
                }
            }
        }
    });
    results.into_inner().unwrap().into_iter().map(|r| r.expect("every unit ran")).collect()
}

/// The client side of the jobserver cargo passes in CARGO_MAKEFLAGS: a pipe
/// (`--jobserver-auth=R,W`) or a named pipe (`--jobserver-auth=fifo:PATH`).
/// The pipe is opened again through /proc, so reading it without blocking
/// does not change the descriptor cargo and its other children share.
struct Jobserver {
    read: Mutex<File>,
    write: Mutex<File>,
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
        let auth = flags
            .split_whitespace()
            .filter_map(|w| w.strip_prefix("--jobserver-auth=").or_else(|| w.strip_prefix("--jobserver-fds=")))
            .next_back()?;
        let (read_path, write_path) = match auth.strip_prefix("fifo:") {
            Some(path) => (PathBuf::from(path), PathBuf::from(path)),
            None => {
                let (r, w) = auth.split_once(',')?;
                let (r, w) = (r.parse::<u32>().ok()?, w.parse::<u32>().ok()?);
                (PathBuf::from(format!("/proc/self/fd/{}", r)), PathBuf::from(format!("/proc/self/fd/{}", w)))
            }
        };
        let read = OpenOptions::new().read(true).custom_flags(O_NONBLOCK).open(read_path).ok()?;
        let write = OpenOptions::new().write(true).open(write_path).ok()?;
        Some(Jobserver { read: Mutex::new(read), write: Mutex::new(write) })
    }

    fn try_acquire(&self) -> Option<u8> {
        let mut byte = [0u8];
        match self.read.lock().unwrap().read(&mut byte) {
            Ok(1) => Some(byte[0]),
            Ok(_) => None,
            Err(e) if e.kind() == ErrorKind::WouldBlock || e.kind() == ErrorKind::Interrupted => None,
            Err(_) => None,
        }
    }

    fn release(&self, token: u8) {
        let _ = self.write.lock().unwrap().write_all(&[token]);
    }
}

/// Why the compiler cannot build C++20 code, if that is the reason a build
/// failed: a file using only the standard's headers and version is tried.
fn not_cxx20(cxx: &OsString, cxx_args: &[String], out_dir: &Path) -> Option<String> {
    let probe = out_dir.join("cxx20_probe.cpp");
    let text = "#if __cplusplus < 202002L\n#error \"C++20 is not supported\"\n#endif\n\
                #include <concepts>\n#include <span>\n#include <string_view>\nint main() {}\n";
    fs::write(&probe, text).ok()?;
    let output = Command::new(cxx)
        .args(cxx_args)
        .arg("-std=c++20")
        .arg("-fsyntax-only")
        .arg(&probe)
        .output()
        .ok()?;
    if output.status.success() {
        return None;
    }
    let stderr = String::from_utf8_lossy(&output.stderr);
    let reason = stderr
        .lines()
        .find_map(|l| l.split_once("error: ").map(|(_, reason)| reason.trim()))
        .unwrap_or("it rejects -std=c++20");
    Some(reason.to_owned())
}
