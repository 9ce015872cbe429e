#!/usr/bin/env bash
# Times our derives inside rustc against floors and a peer: rustc's
# macro_expand_crate pass (-Z time-passes, nightly) on crates of N structs,
# one crate per variant, every variant once per round, rounds interleaved so
# that the machine's noise falls on all of them alike.
#
#   bench/rustc/run.sh [--structs N] [--rounds R] [--opt-levels "0 3"]
#                      [--mode check|expanded] [--engine-opt N] [--out DIR]
#                      [--baseline TREE] [--only REGEX]
#
# Writes DIR/results.tsv (one line per compile), DIR/sizes.tsv and the
# tables in DIR/report.md (also printed). DIR defaults to build-bench/rustc.
# The sources are copied to DIR/snapshot first, so edits made to the tree
# while this runs do not change what is measured. --engine-opt sets the
# C++ optimisation level of the engine in the copy of rust/derive/build.rs.
# --baseline TREE adds v_base_<derive>: the derives of another checkout
# (say, the commit a change starts from), copied to DIR/snapshot_base and
# renamed tlvkit-derive-base, timed in the same rounds as ours. --only
# keeps the variants whose names match REGEX (grep -E), for shorter runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$repo/build-bench/rustc
structs=500
rounds=7
opt_levels="0"
mode=check
engine_opt=
baseline=
only=.
while [ $# -gt 0 ]; do
    case $1 in
        --structs) structs=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --opt-levels) opt_levels=$2; shift 2 ;;
        --mode) mode=$2; shift 2 ;;
        --engine-opt) engine_opt=$2; shift 2 ;;
        --out) out=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
        --baseline) baseline=$(cd "$2" && pwd); shift 2 ;;
        --only) only=$2; shift 2 ;;
        *) echo "usage: $0 [--structs N] [--rounds R] [--opt-levels \"0 3\"] [--mode check|expanded] [--engine-opt N] [--out DIR] [--baseline TREE] [--only REGEX]" >&2; exit 2 ;;
    esac
done
case $mode in check|expanded) ;; *) echo "run.sh: --mode is check or expanded" >&2; exit 2 ;; esac

registry=/usr/share/cargo/registry
if ! ls -d "$registry"/asn1-0.12.* "$registry"/nom-7.* >/dev/null 2>&1; then
    echo "run.sh: needs Debian's asn1 0.12 and nom 7: apt-get install librust-asn1-dev librust-nom-dev" >&2
    exit 1
fi
rustup run nightly rustc --version >/dev/null 2>&1 || {
    echo "run.sh: needs a nightly toolchain (rustup toolchain install nightly)" >&2
    exit 1
}

# The driver prints the text the floor derives return.
cmake -S "$repo" -B "$repo/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTLV_TESTS=OFF >/dev/null
cmake --build "$repo/build-bench" --target tlvderive >/dev/null

mkdir -p "$out"
snap=$out/snapshot
rm -rf "$snap"
mkdir -p "$snap/rust"
# rust/derive/engine's links point into these (host/ and asn1/ where the
# tree has them).
for d in platform src host asn1; do
    if [ -d "$repo/$d" ]; then cp -r "$repo/$d" "$snap/"; fi
done
cp -r "$repo/rust/derive" "$repo/rust/tlvkit" "$snap/rust/"
rm -rf "$snap/rust/derive/target" "$snap/rust/tlvkit/target"
# tlvkit inherits from the workspace root; the root keeps only the two crates.
sed 's/^members = .*/members = ["tlvkit", "derive"]/' "$repo/rust/Cargo.toml" >"$snap/rust/Cargo.toml"
if [ -n "$engine_opt" ]; then
    sed -i "s/^const OPT_LEVEL: &str = .*/const OPT_LEVEL: \&str = \"-O$engine_opt\";/" "$snap/rust/derive/build.rs"
fi
base_args=()
if [ -n "$baseline" ]; then
    base=$out/snapshot_base
    rm -rf "$base"
    mkdir -p "$base/rust"
    for d in platform src host asn1; do
        if [ -d "$baseline/$d" ]; then cp -r "$baseline/$d" "$base/"; fi
    done
    cp -r "$baseline/rust/derive" "$base/rust/"
    rm -rf "$base/rust/derive/target"
    # Its own name and native library, so cargo takes both trees' derives
    # into one workspace.
    sed -i -e 's/^name = "tlvkit-derive"/name = "tlvkit-derive-base"/' \
        -e 's/^name = "tlvkit_derive"/name = "tlvkit_derive_base"/' \
        -e 's/^links = "tlvengine"/links = "tlvengine_base"/' "$base/rust/derive/Cargo.toml"
    printf '[workspace]\nmembers = ["derive"]\nresolver = "2"\n' >"$base/rust/Cargo.toml"
    if [ -n "$engine_opt" ]; then
        sed -i "s/^const OPT_LEVEL: &str = .*/const OPT_LEVEL: \&str = \"-O$engine_opt\";/" "$base/rust/derive/build.rs"
    fi
    base_args=(--base-repo "$base")
fi
engine_level=$(sed -n 's/^const OPT_LEVEL: &str = "\(.*\)";/\1/p' "$snap/rust/derive/build.rs")

# Debian's proc-macro2 1.0.47 turns on a nightly feature that today's
# nightly no longer has when it sees a nightly compiler, unless the feature
# is not allowed. The flag applies to every crate of every variant alike.
export RUSTFLAGS="-Zallow-features=proc_macro_span"
# Incremental state of the previous compile of the same crate is loaded
# while expansion runs and slows it down by a varying amount; every compile
# starts from nothing instead.
export CARGO_INCREMENTAL=0
cargo_config=(--config 'source.crates-io.replace-with="debian"'
              --config "source.debian.directory=\"$registry\""
              --config net.offline=true)

# One compile of variant $2 in workspace $1; prints rustc's -Z time-passes.
compile() {
    local ws=$1 v=$2
    shift 2
    touch "$ws/$v/src/lib.rs"
    (cd "$ws" && CARGO_TARGET_DIR=$ws/../target cargo +nightly rustc \
        "${cargo_config[@]}" -p "$v" --profile check -q -- "$@")
}

: >"$out/sizes.tsv"
for level in $opt_levels; do
    dir=$out/o$level
    echo "== generating $structs structs per variant, proc-macro opt-level $level" >&2
    python3 "$here/gen.py" --out "$dir" --driver "$repo/build-bench/tlvderive" \
        --repo "$snap" --structs "$structs" --opt-level "$level" "${base_args[@]}"
    variants=$(python3 -c 'import json,sys; print(" ".join(sorted(json.load(open(sys.argv[1]))["variants"])))' "$dir/variants.json" \
        | tr ' ' '\n' | grep -E -- "$only" | tr '\n' ' ')
    # Builds the dependencies once and measures the generated code.
    for v in $variants; do
        echo "   build and expand $v" >&2
        compile "$dir/ws" "$v" -Zunpretty=expanded >"$dir/$v.expanded.rs"
        printf '%s\t%s\t%s\n' "$level" "$v" "$(wc -c <"$dir/$v.expanded.rs")" >>"$out/sizes.tsv"
    done
done

extra=()
[ "$mode" = expanded ] && extra=(-Zunpretty=expanded)
printf 'round\topt_level\tvariant\tmacro_expand_crate_s\ttotal_s\ttype_check_crate_s\n' >"$out/results.tsv"
for r in $(seq 1 "$rounds"); do
    echo "== round $r of $rounds" >&2
    # A fresh order each round: no variant always follows the same one.
    jobs=$(for level in $opt_levels; do
        for v in $(python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))["variants"]))' "$out/o$level/variants.json"); do
            echo "$level $v"
        done
    done | grep -E -- " ($only)" | shuf)
    while read -r level v; do
        passes=$(compile "$out/o$level/ws" "$v" -Ztime-passes "${extra[@]}" 2>&1 >/dev/null)
        expand=$(awk '/macro_expand_crate$/ {sub(";", "", $2); print $2; exit}' <<<"$passes")
        total=$(awk '/\ttotal$/ || / total$/ {sub(";", "", $2); t=$2} END {print t}' <<<"$passes")
        # Absent in --mode expanded, which stops before type checking.
        typeck=$(awk '/type_check_crate$/ {sub(";", "", $2); print $2; exit}' <<<"$passes")
        if [ -z "$expand" ]; then
            echo "run.sh: no macro_expand_crate time for $v:" >&2
            echo "$passes" >&2
            exit 1
        fi
        printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$r" "$level" "$v" "$expand" "$total" "${typeck:-}" >>"$out/results.tsv"
    done <<<"$jobs"
done

{
    echo "Measured $(date -u +%Y-%m-%d) on $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
    echo "rustc: $(rustup run nightly rustc --version); C++ engine: $(${CXX:-c++} --version | head -1), $engine_level (rust/derive/build.rs)."
    echo "Command: bench/rustc/run.sh --structs $structs --rounds $rounds --opt-levels \"$opt_levels\" --mode $mode${engine_opt:+ --engine-opt $engine_opt}${baseline:+ --baseline $baseline}$([ "$only" = . ] || echo " --only '$only'")"
    echo
    python3 "$here/report.py" "$out"
} | tee "$out/report.md"
