//! Builds the expansion engine from the repository's own C++ sources and
//! links it into the proc-macro. No build-dependency: the compiler is
//! invoked directly, one child per source, as many at once as cargo allows.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::sync::Mutex;
use std::thread;

const SKIPPED_SUFFIXES: [&str; 4] = ["_test.cpp", "_benchmark.cpp", "_fuzzer.cpp", "_main.cpp"];
// The command-line driver's commands: not part of what rustc calls.
const SKIPPED_FILES: [&str; 1] = ["driver.cpp"];

fn main() {
    let manifest = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let root = manifest.join("../..");
    let root = fs::canonicalize(&root).unwrap_or(root);
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let obj_dir = out_dir.join("obj");
    fs::create_dir_all(&obj_dir).expect("cannot create the object directory");

    let mut sources = Vec::new();
    for dir in ["platform", "src"] {
        let dir_path = root.join(dir);
        println!("cargo:rerun-if-changed={}", dir_path.display());
        let mut entries: Vec<PathBuf> = fs::read_dir(&dir_path)
            .unwrap_or_else(|e| panic!("cannot read {}: {}", dir_path.display(), e))
            .map(|e| e.expect("directory entry").path())
            .collect();
        entries.sort();
        for path in entries {
            let name = path.file_name().unwrap().to_string_lossy().into_owned();
            let is_header = name.ends_with(".h") || name.ends_with(".def");
            let is_source = name.ends_with(".cpp")
                && !SKIPPED_SUFFIXES.iter().any(|s| name.ends_with(s))
                && !SKIPPED_FILES.contains(&name.as_str());
            if is_header || is_source {
                println!("cargo:rerun-if-changed={}", path.display());
            }
            if is_source {
                let object = obj_dir.join(format!("{}_{}.o", dir, name.trim_end_matches(".cpp")));
                sources.push((path, object));
            }
        }
    }
    for var in ["CXX", "CXXFLAGS", "AR"] {
        println!("cargo:rerun-if-env-changed={}", var);
    }

    let cxx = env::var_os("CXX").unwrap_or_else(|| OsString::from("c++"));
    let extra_flags: Vec<String> = env::var("CXXFLAGS")
        .map(|f| f.split_whitespace().map(str::to_owned).collect())
        .unwrap_or_default();
    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|j| j.parse::<usize>().ok())
        .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
        .unwrap_or(1)
        .clamp(1, sources.len().max(1));

    let compile = |source: &Path, object: &Path| -> std::io::Result<Output> {
        Command::new(&cxx)
            .args(["-std=c++20", "-O2", "-fPIC"])
            .args(&extra_flags)
            .arg("-I")
            .arg(&root)
            .arg("-c")
            .arg(source)
            .arg("-o")
            .arg(object)
            .output()
    };

    // A shared queue drained by `jobs` threads, each running one compiler
    // at a time; outputs are collected so messages never interleave.
    let queue = Mutex::new(sources.iter().collect::<Vec<_>>());
    let results = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..jobs {
            scope.spawn(|| loop {
                let Some((source, object)) = queue.lock().unwrap().pop() else {
                    break;
                };
                let result = compile(source, object);
                results.lock().unwrap().push((source.clone(), result));
            });
        }
    });

    let mut results = results.into_inner().unwrap();
    results.sort_by(|a, b| a.0.cmp(&b.0));
    let mut failed = Vec::new();
    for (source, result) in &results {
        match result {
            Ok(output) => {
                let stderr = String::from_utf8_lossy(&output.stderr);
                if output.status.success() {
                    for line in stderr.lines() {
                        println!("cargo:warning={}", line);
                    }
                } else {
                    // Shown by cargo when the build script fails.
                    eprint!("{}", stderr);
                    failed.push(format!("{} ({})", source.display(), output.status));
                }
            }
            Err(e) => failed.push(format!("{}: cannot run {:?}: {}", source.display(), cxx, e)),
        }
    }
    if !failed.is_empty() {
        // The compiler's messages are above; a panic would only add a
        // backtrace of this script.
        eprintln!("error: the C++ engine did not compile:\n  {}", failed.join("\n  "));
        std::process::exit(1);
    }

    let archive = out_dir.join("libtlvengine.a");
    // ar adds to an existing archive; start afresh so removed sources go.
    let _ = fs::remove_file(&archive);
    let ar = env::var_os("AR").unwrap_or_else(|| OsString::from("ar"));
    let status = Command::new(&ar)
        .arg("crs")
        .arg(&archive)
        .args(sources.iter().map(|(_, object)| object))
        .status()
        .unwrap_or_else(|e| panic!("cannot run {:?}: {}", ar, e));
    if !status.success() {
        panic!("{:?} crs {} failed: {}", ar, archive.display(), status);
    }

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=tlvengine");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}
