#!/usr/bin/env bash
# Cold build of our derive crate against the peer's derive with its syn,
# quote and proc-macro2 chain, each from an empty target directory, with
# -j 2 and -j 1, measured side by side by hyperfine.
#
#   bench/rustc/cold.sh [--runs N] [--out DIR] [--jobs "2 1"]
#                       [--opt-levels "0 1 2" --units "1 2 3 4"]
#
# Ours: `cargo build -p tlvkit-derive` (its build script compiles the C++
# engine), and a user crate on tlvkit and tlvkit-derive outside the
# workspace, what a user pays. Peer: `cargo build -p asn1_derive` in a
# throwaway crate that depends on Debian's asn1 with its derive; the whole
# throwaway crate (asn1 and chrono as well) is timed too, to set against
# our user crate. Stable toolchain, dev
# profile. Writes DIR/cold-j2.md and DIR/cold-j1.md; DIR defaults to
# build-bench/cold.
#
# With --opt-levels and --units, ours is built once per pair of the engine's
# C++ optimisation level and number of unity files (set in copies of the
# build script) instead of with the build script's own choice.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$repo/build-bench/cold
runs=5
jobs="2 1"
opt_levels=
units=
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --out) out=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --opt-levels) opt_levels=$2; shift 2 ;;
        --units) units=$2; shift 2 ;;
        *) echo "usage: $0 [--runs N] [--out DIR] [--jobs \"2 1\"] [--opt-levels \"0 1 2\" --units \"1 2 3 4\"]" >&2; exit 2 ;;
    esac
done
command -v hyperfine >/dev/null || {
    echo "cold.sh: needs hyperfine: apt-get install hyperfine" >&2
    exit 1
}
registry=/usr/share/cargo/registry
ls -d "$registry"/asn1-0.12.* >/dev/null 2>&1 || {
    echo "cold.sh: needs Debian's asn1 0.12: apt-get install librust-asn1-dev" >&2
    exit 1
}

# A copy of the sources, so edits to the tree while this runs change
# nothing; its workspace holds only the runtime and the derive.
snap=$out/snapshot
rm -rf "$snap"
mkdir -p "$snap/rust"
cp -r "$repo/platform" "$repo/src" "$snap/"
cp -r "$repo/rust/derive" "$repo/rust/tlvkit" "$snap/rust/"
rm -rf "$snap/rust/derive/target" "$snap/rust/tlvkit/target"
sed 's/^members = .*/members = ["tlvkit", "derive"]/' "$repo/rust/Cargo.toml" >"$snap/rust/Cargo.toml"

# One snapshot per setting; rust/derive/engine links into the snapshot's
# own platform/ and src/.
settings=()
if [ -n "$opt_levels$units" ]; then
    for o in ${opt_levels:-2}; do
        for u in ${units:-2}; do
            s=$out/snapshot-O$o-u$u
            rm -rf "$s"
            cp -r "$snap" "$s"
            sed -i -e "s/^const OPT_LEVEL: &str = .*/const OPT_LEVEL: \&str = \"-O$o\";/" \
                -e "s/jobs\.min(MAX_UNITS)/$u/" "$s/rust/derive/build.rs"
            grep -q "OPT_LEVEL: &str = \"-O$o\"" "$s/rust/derive/build.rs" &&
                grep -q "sources, $u)" "$s/rust/derive/build.rs" || {
                echo "cold.sh: cannot set the level and the units in rust/derive/build.rs" >&2
                exit 1
            }
            settings+=("O$o-u$u")
        done
    done
fi

peer=$out/peer
mkdir -p "$peer/src"
cat >"$peer/Cargo.toml" <<'EOF'
[package]
name = "peer_cold"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
asn1 = { version = "0.12", features = ["derive"] }

[workspace]
EOF
echo "pub use asn1;" >"$peer/src/lib.rs"

# What a user pays on our side, to set against the peer's whole crate: a
# crate on tlvkit and tlvkit-derive (and nom) outside the workspace, built
# as dependencies are (cargo's build-override profile for the proc-macro).
user=$out/user
mkdir -p "$user/src"
cat >"$user/Cargo.toml" <<EOF
[package]
name = "user_cold"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
tlvkit = { path = "$snap/rust/tlvkit" }
tlvkit-derive = { path = "$snap/rust/derive" }

[workspace]
EOF
echo "pub use tlvkit; pub use tlvkit_derive;" >"$user/src/lib.rs"

# Shell words: hyperfine runs each command through a shell.
config="--config 'source.crates-io.replace-with=\"debian\"' --config 'source.debian.directory=\"$registry\"' --config net.offline=true"
# Resolve once, outside the timing.
(cd "$snap/rust" && eval cargo generate-lockfile "$config")
for setting in "${settings[@]}"; do
    (cd "$out/snapshot-$setting/rust" && eval cargo generate-lockfile "$config")
done
(cd "$peer" && eval cargo generate-lockfile "$config")
(cd "$user" && eval cargo generate-lockfile "$config")

for j in $jobs; do
    ours=()
    if [ ${#settings[@]} -eq 0 ]; then
        ours=(-n "ours: tlvkit-derive -j $j"
              "cd $snap/rust && cargo build $config -q -j $j -p tlvkit-derive --target-dir $out/target-ours"
              -n "ours: whole crate on tlvkit-derive (+tlvkit, nom) -j $j"
              "cd $user && cargo build $config -q -j $j --target-dir $out/target-ours")
    fi
    for setting in "${settings[@]}"; do
        ours+=(-n "ours: tlvkit-derive $setting -j $j"
               "cd $out/snapshot-$setting/rust && cargo build $config -q -j $j -p tlvkit-derive --target-dir $out/target-ours")
    done
    hyperfine --warmup 1 --runs "$runs" --export-markdown "$out/cold-j$j.md" \
        --prepare "rm -rf $out/target-ours $out/target-peer" \
        "${ours[@]}" \
        -n "peer: asn1_derive+syn+quote+proc-macro2 -j $j" \
        "cd $peer && cargo build $config -q -j $j -p asn1_derive --target-dir $out/target-peer" \
        -n "peer: whole crate on asn1 (+asn1, chrono) -j $j" \
        "cd $peer && cargo build $config -q -j $j --target-dir $out/target-peer"
done
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; $(cargo --version); $(${CXX:-c++} --version | head -1)."
for j in $jobs; do
    echo
    cat "$out/cold-j$j.md"
done
