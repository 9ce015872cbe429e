//! `debug_derive` writes the expansion to rustc's standard error, which
//! cargo and trybuild do not pass on; so rustc is run here directly, with
//! the proc-macro cargo built for this test.

use std::path::PathBuf;
use std::process::Command;

/// The newest `libtlvkit_derive-*.so` beside this test's executable.
fn derive_library() -> PathBuf {
    let exe = std::env::current_exe().unwrap();
    let deps = exe.parent().unwrap();
    std::fs::read_dir(deps)
        .unwrap()
        .filter_map(|e| e.ok().map(|e| e.path()))
        .filter(|p| {
            let name = p.file_name().unwrap().to_string_lossy();
            name.starts_with("libtlvkit_derive-") && name.ends_with(std::env::consts::DLL_SUFFIX)
        })
        .max_by_key(|p| p.metadata().and_then(|m| m.modified()).ok())
        .expect("the proc-macro library next to the test")
}

fn rustc_stderr(source: &str) -> String {
    let dir = std::env::temp_dir().join(format!("tlvderive-debug-print-{}", std::process::id()));
    std::fs::create_dir_all(&dir).unwrap();
    let file = dir.join("item.rs");
    std::fs::write(&file, source).unwrap();
    let rustc = std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
    let out = Command::new(rustc)
        .args([
            "--edition",
            "2021",
            "--crate-type",
            "lib",
            "--emit",
            "metadata",
            "--crate-name",
            "item",
        ])
        .arg("--out-dir")
        .arg(&dir)
        .arg("--extern")
        .arg(format!("tlvkit_derive={}", derive_library().display()))
        .arg(&file)
        .output()
        .expect("rustc runs");
    let _ = std::fs::remove_dir_all(&dir);
    // The expansions name `tlvkit`, which is not given: rustc fails after
    // the derives ran, which is all this needs.
    String::from_utf8(out.stderr).unwrap()
}

#[test]
fn debug_derive_prints_each_expansion_once() {
    let stderr = rustc_stderr(
        r#"
        use tlvkit_derive::{BerAlias, BerSequence, ToStatic};

        #[derive(ToStatic)]
        #[debug_derive]
        pub struct Printed<'a> { pub a: std::borrow::Cow<'a, str> }

        #[derive(BerSequence)]
        #[debug_derive(with, arguments)]
        pub struct Sequence { pub marker_field: u32 }

        #[derive(BerAlias)]
        #[debug_derive]
        pub struct Aborted { pub aborted_field: u32 }

        #[derive(ToStatic)]
        pub struct FieldOnly { #[debug_derive] pub field_only: u32 }
        "#,
    );
    // Each print is the laid-out expansion: from its first line to the
    // `};` that closes the constant block, one statement per line.
    let lines: Vec<&str> = stderr.lines().collect();
    let printed: Vec<&[&str]> = lines
        .iter()
        .enumerate()
        .filter(|(_, l)| l.starts_with("TS: const _") || l.starts_with("const _"))
        .map(|(start, _)| {
            let end = (start..lines.len())
                .find(|&k| lines[k] == "};")
                .expect("the block's end");
            &lines[start..=end]
        })
        .collect();
    assert_eq!(printed.len(), 2, "{stderr}");
    assert_eq!(printed[0][0], "TS: const _: () = {", "{stderr}");
    assert!(
        printed[0].contains(&"    impl<'a> tlvkit::ToStatic for Printed<'a> {"),
        "{stderr}"
    );
    assert_eq!(printed[1][0], "const _: () = {", "{stderr}");
    assert!(printed[1].contains(&"    extern crate tlvkit;"), "{stderr}");
    // The newest library may be built with the error-paths feature or
    // without (`cargo test -p tlvkit` builds it without): with it, each
    // field is a statement that names the field in its error; without, the
    // field is read in the struct literal.
    let field = "            let (i, marker_field) = tlvkit::FromBer::from_ber(i)";
    assert!(
        printed[1].contains(&"                marker_field: match tlvkit::derive_support::ber_next::<u32> (&mut i) {")
            || printed[1]
                .contains(&format!("{field}.map_err(tlvkit::derive_support::in_field(\"marker_field\"))?;").as_str()),
        "{stderr}"
    );
    assert!(
        !stderr.contains("aborted_field:"),
        "an aborted expansion prints nothing:\n{stderr}"
    );
    assert!(
        !stderr.contains("field_only"),
        "a field's debug_derive is not the item's:\n{stderr}"
    );
    assert!(
        stderr.contains("BER/DER alias must be used with tuple strucs"),
        "{stderr}"
    );
}
