#!/usr/bin/env bash
# Cold build of our derive crate against the peer's derive with its syn,
# quote and proc-macro2 chain, each from an empty target directory, with
# -j 2 and -j 1, measured side by side by hyperfine.
#
#   bench/rustc/cold.sh [--runs N | --rounds R] [--out DIR] [--jobs "2 1"]
#                       [--against REV] [--from "workspace package"]
#                       [--opt-levels "0 1 2" --units "1 2 3 4"]
#
# Ours, two ways: `cargo build -p tlvkit-derive` in our workspace (a path
# package, so cargo compiles it incrementally), and the same from its
# packaged archive (`cargo package`) through a directory source, as a
# registry delivers it and as the peer comes: not incremental, lints capped.
# Also a user crate on the two packages, what a user pays. Peer: `cargo
# build -p asn1_derive` in a throwaway crate that depends on Debian's asn1
# with its derive; the whole throwaway crate (asn1 and chrono as well) is
# timed too, to set against our user crate. Stable toolchain, dev profile.
# Writes DIR/cold-j2.md and DIR/cold-j1.md; DIR defaults to
# build-bench/cold.
#
# --against REV times the same rows for the sources of git revision REV as
# well, in the same hyperfine run (before and after a change). --from keeps
# only the workspace or only the package rows of ours.
#
# --rounds R times every command once per round instead of N times in a
# row, in a new random order each round, so that load which comes and goes
# falls on all rows alike; DIR/rounds-jJ.tsv holds the times, and the
# summary gives each row's median and range and its ratio to the peer's
# chain (the median of the per-round ratios).
#
# With --opt-levels and --units, ours is built once per pair of the engine's
# C++ optimisation level and number of unity files (set in copies of the
# build script) instead of with the build script's own choice.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$repo/build-bench/cold
runs=5
rounds=
jobs="2 1"
opt_levels=
units=
against=
from="workspace package"
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --out) out=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --opt-levels) opt_levels=$2; shift 2 ;;
        --units) units=$2; shift 2 ;;
        --against) against=$2; shift 2 ;;
        --from) from=$2; shift 2 ;;
        *) echo "usage: $0 [--runs N | --rounds R] [--out DIR] [--jobs \"2 1\"] [--against REV] [--from \"workspace package\"] [--opt-levels \"0 1 2\" --units \"1 2 3 4\"]" >&2; exit 2 ;;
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
if [ -n "$against" ]; then
    against_rev=$(git -C "$repo" rev-parse --short "$against^{commit}") || {
        echo "cold.sh: $against is not a revision of $repo" >&2
        exit 1
    }
fi

# Shell words: hyperfine runs each command through a shell.
offline() {
    echo "--config 'source.crates-io.replace-with=\"debian\"' --config 'source.debian.directory=\"$1\"' --config net.offline=true"
}
config=$(offline "$registry")

# A copy of the sources, so edits to the tree while this runs change
# nothing; its workspace holds only the runtime and the derive.
# rust/derive/engine links into the copy's own engine folders (those the
# revision has: host/ and asn1/ came later).
rm -rf "$out"/snapshot* "$out/peer" "$out"/target-*
mkdir -p "$out"
snapshot() { # DIR [REV]
    local dir=$1 rev=${2:-}
    mkdir -p "$dir/rust"
    if [ -n "$rev" ]; then
        local parts=(platform src)
        for part in host asn1; do
            if git -C "$repo" cat-file -e "$rev:$part" 2>/dev/null; then parts+=("$part"); fi
        done
        git -C "$repo" archive "$rev" "${parts[@]}" rust/derive rust/tlvkit rust/Cargo.toml | tar -x -C "$dir"
        mv "$dir/rust/Cargo.toml" "$dir/rust/Cargo.toml.orig"
    else
        cp -r "$repo/platform" "$repo/src" "$repo/host" "$repo/asn1" "$dir/"
        cp -r "$repo/rust/derive" "$repo/rust/tlvkit" "$dir/rust/"
        cp "$repo/rust/Cargo.toml" "$dir/rust/Cargo.toml.orig"
        rm -rf "$dir/rust/derive/target" "$dir/rust/tlvkit/target"
    fi
    sed 's/^members = .*/members = ["tlvkit", "derive"]/' "$dir/rust/Cargo.toml.orig" >"$dir/rust/Cargo.toml"
    rm "$dir/rust/Cargo.toml.orig"
}

# The two packages of a snapshot as a registry holds them: a directory
# source with Debian's crates beside them, and a crate that depends on both.
package() { # SNAPSHOT
    local dir=$1 crate
    mkdir -p "$dir/registry" "$dir/user/src"
    for crate in "$registry"/*/; do
        ln -s "${crate%/}" "$dir/registry/"
    done
    # One at a time: tlvkit depends on the derive, which cargo resolves in
    # the registry, where the derive's archive has to be first.
    for p in tlvkit-derive tlvkit; do
        (cd "$dir/rust" && eval cargo package "$(offline "$dir/registry")" -q --no-verify --allow-dirty \
            -p "$p" --target-dir "$dir/package-target")
        crate=$dir/package-target/package/$p-0.1.0.crate
        tar -xzf "$crate" -C "$dir/registry"
        echo "{\"package\":\"$(sha256sum "$crate" | cut -d' ' -f1)\",\"files\":{}}" \
            >"$dir/registry/$(basename "$crate" .crate)/.cargo-checksum.json"
    done
    cat >"$dir/user/Cargo.toml" <<'EOF'
[package]
name = "user_cold"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
tlvkit = "0.1"
tlvkit-derive = "0.1"

[workspace]
EOF
    echo "pub use tlvkit; pub use tlvkit_derive;" >"$dir/user/src/lib.rs"
    (cd "$dir/user" && eval cargo generate-lockfile "$(offline "$dir/registry")")
}

# Settings: name and snapshot. The tree's sources, the revision's if asked,
# or one per pair of level and units.
names=()
snaps=()
snapshot "$out/snapshot"
if [ -n "$opt_levels$units" ]; then
    for o in ${opt_levels:-g}; do
        for u in ${units:-2}; do
            s=$out/snapshot-O$o-u$u
            cp -r "$out/snapshot" "$s"
            sed -i -e "s/^const OPT_LEVEL: &str = .*/const OPT_LEVEL: \&str = \"-O$o\";/" \
                -e "s/jobs\.min(MAX_UNITS)/$u/" "$s/rust/derive/build.rs"
            grep -q "OPT_LEVEL: &str = \"-O$o\"" "$s/rust/derive/build.rs" &&
                grep -q "sources, $u)" "$s/rust/derive/build.rs" || {
                echo "cold.sh: cannot set the level and the units in rust/derive/build.rs" >&2
                exit 1
            }
            names+=("O$o-u$u")
            snaps+=("$s")
        done
    done
else
    names+=("$(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo tree)$(git -C "$repo" diff --quiet HEAD -- platform src rust 2>/dev/null || echo +edits)")
    snaps+=("$out/snapshot")
fi
if [ -n "$against" ]; then
    snapshot "$out/snapshot-$against_rev" "$against_rev"
    names+=("$against_rev")
    snaps+=("$out/snapshot-$against_rev")
fi
for k in "${!snaps[@]}"; do
    # Resolve once, outside the timing.
    (cd "${snaps[$k]}/rust" && eval cargo generate-lockfile "$config")
    case " $from " in *" package "*) package "${snaps[$k]}" ;; esac
done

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
(cd "$peer" && eval cargo generate-lockfile "$config")

for j in $jobs; do
    ours=()
    for k in "${!snaps[@]}"; do
        s=${snaps[$k]}
        n=${names[$k]}
        case " $from " in *" workspace "*)
            ours+=(-n "ours $n: tlvkit-derive in the workspace -j $j"
                   "cd $s/rust && cargo build $config -q -j $j -p tlvkit-derive --target-dir $out/target-ours") ;;
        esac
        case " $from " in *" package "*)
            ours+=(-n "ours $n: tlvkit-derive from its package -j $j"
                   "cd $s/user && cargo build $(offline "$s/registry") -q -j $j -p tlvkit-derive --target-dir $out/target-ours")
            if [ -z "$opt_levels$units" ]; then
                ours+=(-n "ours $n: user crate on both packages (+nom) -j $j"
                       "cd $s/user && cargo build $(offline "$s/registry") -q -j $j --target-dir $out/target-ours")
            fi ;;
        esac
    done
    all=("${ours[@]}"
         -n "peer: asn1_derive+syn+quote+proc-macro2 -j $j"
         "cd $peer && cargo build $config -q -j $j -p asn1_derive --target-dir $out/target-peer"
         -n "peer: whole crate on asn1 (+asn1, chrono) -j $j"
         "cd $peer && cargo build $config -q -j $j --target-dir $out/target-peer")
    if [ -z "$rounds" ]; then
        hyperfine --warmup 1 --runs "$runs" --export-markdown "$out/cold-j$j.md" \
            --prepare "rm -rf $out/target-ours $out/target-peer" "${all[@]}"
        continue
    fi
    printf 'round\tcommand\tseconds\n' >"$out/rounds-j$j.tsv"
    for r in $(seq 0 "$rounds"); do
        # Round 0 warms the caches and is not kept.
        order=()
        for k in $(seq 0 3 $((${#all[@]} - 1)) | shuf); do
            order+=("${all[@]:$k:3}")
        done
        hyperfine --runs 1 --export-json "$out/round.json" \
            --prepare "rm -rf $out/target-ours $out/target-peer" "${order[@]}" >/dev/null
        [ "$r" = 0 ] && continue
        python3 -c 'import json,sys
for x in json.load(open(sys.argv[1]))["results"]:
    print("%s\t%s\t%.3f" % (sys.argv[2], x["command"], x["mean"]))' "$out/round.json" "$r" >>"$out/rounds-j$j.tsv"
    done
    python3 - "$out/rounds-j$j.tsv" "peer: asn1_derive+syn+quote+proc-macro2 -j $j" >"$out/cold-j$j.md" <<'PY'
import collections, statistics, sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1])][1:]
by = collections.defaultdict(dict)
for r, cmd, t in rows:
    by[cmd][r] = float(t)
peer = by[sys.argv[2]]
print("| Command | median [s] | min-max [s] | ratio to the peer's chain (median of rounds) |")
print("|:---|---:|---:|---:|")
for cmd, times in by.items():
    ratios = [times[r] / peer[r] for r in times if r in peer]
    v = list(times.values())
    print("| `%s` | %.2f | %.2f-%.2f | %.2f |" % (cmd, statistics.median(v), min(v), max(v), statistics.median(ratios)))
PY
done
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; $(cargo --version); $(${CXX:-c++} --version | head -1)."
for j in $jobs; do
    echo
    cat "$out/cold-j$j.md"
done
