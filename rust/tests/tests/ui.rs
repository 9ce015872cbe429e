//! Diagnostics as users see them: every abort message and compile error of
//! the derives, in rustc's own output, under the offending tokens.
//!
//! Regenerate the expectations with `TRYBUILD=overwrite`, then read them.

use std::path::PathBuf;

/// trybuild runs a nested cargo that does not get the flags of
/// `rust/cargo.sh`; a config file in an ancestor of its project directory
/// (inside the target directory, nothing in the repository) points it at the
/// same offline registry.
fn offline_registry_for_trybuild() {
    let registry = "/usr/share/cargo/registry";
    let exe = std::env::current_exe().unwrap();
    // <target>/<profile>/deps/ui-<hash>
    let target = exe.ancestors().nth(3).map(PathBuf::from).unwrap();
    let dir = target.join("tests").join(".cargo");
    std::fs::create_dir_all(&dir).unwrap();
    let config = format!(
        "[source.crates-io]\nreplace-with = \"debian\"\n[source.debian]\ndirectory = \"{registry}\"\n[net]\noffline = true\n"
    );
    std::fs::write(dir.join("config.toml"), config).unwrap();
}

#[test]
fn ui() {
    offline_registry_for_trybuild();
    let t = trybuild::TestCases::new();
    t.compile_fail("tests/ui/*.rs");
}
