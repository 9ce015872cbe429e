//! Hostile nesting, run in child processes (`src/bin/hostile.rs`): input
//! nested 100,000 levels deep on the main thread and 1,000 deep on a thread
//! of 64 KiB, through an alias, a sequence and a choice that contain
//! themselves, with every operation (from_der, from_ber, check_constraints on
//! DER and BER, definite and indefinite lengths; to_der_len, write_der,
//! to_der_vec and to_static on the deepest value decoding gives). Each child
//! must end with values or clean errors; a stack overflow is a signal. The
//! same child runs built for tests and built with `--release`, whose frames
//! are smaller and whose inlining differs.

use std::os::unix::process::ExitStatusExt;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Stdio};

const CASES: [(&str, &str, &str); 6] = [
    ("alias", "main", "100000"),
    ("sequence", "main", "100000"),
    ("choice", "main", "100000"),
    ("alias", "small", "1000"),
    ("sequence", "small", "1000"),
    ("choice", "small", "1000"),
];

fn run_children(exe: &Path) {
    let children: Vec<((&str, &str, &str), Child)> = CASES
        .iter()
        .map(|&case @ (kind, thread, levels)| {
            let child = Command::new(exe)
                .args([kind, thread, levels])
                .stdout(Stdio::piped())
                .stderr(Stdio::piped())
                .spawn()
                .unwrap_or_else(|e| panic!("{}: {e}", exe.display()));
            (case, child)
        })
        .collect();
    let mut failures = Vec::new();
    for ((kind, thread, levels), child) in children {
        let out = child.wait_with_output().unwrap();
        let stdout = String::from_utf8_lossy(&out.stdout);
        let finished = stdout.lines().last() == Some("done");
        if !out.status.success() || !finished {
            let how = match out.status.signal() {
                Some(signal) => format!("killed by signal {signal}"),
                None => format!("exit status {:?}", out.status.code()),
            };
            failures.push(format!(
                "{kind} on the {thread} thread, {levels} levels ({}): {how}\n--- stdout\n{stdout}--- stderr\n{}",
                exe.display(),
                String::from_utf8_lossy(&out.stderr)
            ));
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}

#[test]
fn hostile_nesting_ends_in_values_or_errors_in_the_test_build() {
    run_children(Path::new(env!("CARGO_BIN_EXE_hostile")));
}

#[test]
fn hostile_nesting_ends_in_values_or_errors_in_a_release_build() {
    // A target directory of its own: the one running this test is locked.
    let target = PathBuf::from(env!("CARGO_TARGET_TMPDIR")).join("hostile-release");
    let cargo = concat!(env!("CARGO_MANIFEST_DIR"), "/../cargo.sh");
    let status = Command::new(cargo)
        .args(["build", "--release", "-q", "-j", "4", "-p", "tlvderive-tests", "--bin", "hostile", "--target-dir"])
        .arg(&target)
        .status()
        .expect("cargo.sh runs");
    assert!(status.success(), "the release build of the child failed");
    run_children(&target.join("release/hostile"));
}
