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

/// Every kind of abort reaches the user as an ordinary compile error whose
/// text is the abort's message, never as a crash of the macro. Guards the
/// expectations above against being regenerated from a panicking build.
#[test]
fn aborts_read_as_compile_errors() {
    // Each expectation starts on a line of its own.
    let mut stderr = String::new();
    for entry in std::fs::read_dir("tests/ui").unwrap() {
        let path = entry.unwrap().path();
        if path.extension().is_some_and(|e| e == "stderr") {
            stderr += "\n";
            stderr += &std::fs::read_to_string(&path).unwrap();
        }
    }
    let aborts = [
        "Unsupported type, cannot derive",
        "BER/DER sequence cannot be used on tuple structs",
        "BER/DER alias must be used with tuple strucs",
        "Alias: only tuple fields with one element are supported",
        "tag cannot be set twice!",
        "could not parse map_err: Error(",
        "could not parse default: Error(",
        "called `Result::unwrap()` on an `Err` value: Error(\"Invalid tag class\")",
        "Invalid error attribute format: Error(",
        "BER/DER choice must be used on enums",
        "Choice: alternative `B` must be a tuple variant with exactly one field",
        "Choice: alternative `B` has the same tag as `A`",
        "Choice: untagged Any alternative `Other` must be the last one",
        "Enumerated must be used on enums",
        "Enumerated: variant `B` must not have fields",
        "Enumerated: variant `B` needs an explicit discriminant",
        "Choice: an IMPLICIT tag cannot be put on a CHOICE (X.680 31.2.7): use tag_explicit",
        "`#[optional]` belongs on a field, not on the item",
        "Choice: `#[default]` cannot be put on alternative `A`: an alternative takes only tag_explicit or tag_implicit",
        "Enumerated: variant `More` takes the values not listed, as `Rest` does already: only one variant may",
        "Enumerated: variant `Rest` must be a unit variant with a discriminant, or the one tuple variant",
        "Enumerated: the enum needs #[repr(...)] of an integer type: Rust allows discriminants beside the tuple variant `Rest` only then",
    ];
    for message in aborts {
        assert!(
            stderr.contains(&format!("\nerror: {message}")),
            "no case shows the abort `{message}`"
        );
    }
    assert!(!stderr.contains("panicked"), "an abort reads as a panic:\n{stderr}");
}
