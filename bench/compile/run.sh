#!/usr/bin/env bash
# Compile cost of the generated code: the RFC 5280 certificate schema
# (7 derived types, 24 fields) in N copies, with our derives and with the
# peer's (Debian's asn1 0.12), through cargo check, cargo build and
# cargo build --release of the schema crate alone (its dependencies are
# built beforehand). rustc is timed by /usr/bin/time through a
# RUSTC_WRAPPER: wall, user+sys CPU and peak RSS. Every round compiles
# every crate once, in a fresh order.
#
#   bench/compile/run.sh [--copies "1 16"] [--rounds R] [--baseline REV]
#                        [--variants "ours_der peer_read ours_both peer_both"]
#                        [--profiles "check dev release"] [--out DIR]
#
# --baseline REV adds the derives and runtime of that commit (git archive),
# timed in the same rounds as the working tree's, as base_der/base_both.
# Writes DIR/results.tsv and prints the table (DIR/report.md); DIR defaults
# to build-bench/compile. The tree is copied first, so edits made while this
# runs do not change what is measured.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$repo/build-bench/compile
copies="1 16"
rounds=5
baseline=
variants="ours_der peer_read ours_both peer_both"
profiles="check dev release"
while [ $# -gt 0 ]; do
    case $1 in
        --copies) copies=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --baseline) baseline=$2; shift 2 ;;
        --variants) variants=$2; shift 2 ;;
        --profiles) profiles=$2; shift 2 ;;
        --out) out=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
        *) echo "usage: $0 [--copies \"1 16\"] [--rounds R] [--baseline REV] [--variants \"...\"] [--profiles \"check dev release\"] [--out DIR]" >&2; exit 2 ;;
    esac
done
registry=/usr/share/cargo/registry
if ! ls -d "$registry"/asn1-0.12.* "$registry"/nom-7.* >/dev/null 2>&1; then
    echo "run.sh: needs Debian's asn1 0.12 and nom 7: apt-get install librust-asn1-dev librust-nom-dev" >&2
    exit 1
fi

# A copy of the engine, the derive crate and the runtime, as cargo builds them.
snapshot() {
    local dst=$1
    mkdir -p "$dst/rust"
    cp -r platform src asn1 host "$dst/"
    cp -r rust/derive rust/tlvkit "$dst/rust/"
    rm -rf "$dst/rust/derive/target" "$dst/rust/tlvkit/target"
    sed 's/^members = .*/members = ["tlvkit", "derive"]/' rust/Cargo.toml >"$dst/rust/Cargo.toml"
}
mkdir -p "$out"
rm -rf "$out/snapshot" "$out/snapshot_base" "$out/ws" "$out/ws_base"
(cd "$repo" && snapshot "$out/snapshot")
python3 "$here/gen.py" --out "$out" --repo "$out/snapshot" --copies "$copies" --variants "$variants"
workspaces=("$out/ws")
if [ -n "$baseline" ]; then
    tmp=$out/base_tree
    rm -rf "$tmp"
    mkdir -p "$tmp"
    git -C "$repo" archive "$baseline" | tar -x -C "$tmp"
    (cd "$tmp" && snapshot "$out/snapshot_base")
    rm -rf "$tmp"
    ours_only=$(tr ' ' '\n' <<<"$variants" | grep '^ours' | tr '\n' ' ')
    mkdir -p "$out/base"
    python3 "$here/gen.py" --out "$out/base" --repo "$out/snapshot_base" --copies "$copies" \
        --variants "$ours_only" --label base
    mv "$out/base/ws" "$out/ws_base"
    rmdir "$out/base"
    workspaces+=("$out/ws_base")
fi

export RUSTC_WRAPPER=$here/rustc_timed.sh
# Every compile from nothing: no incremental state of the previous round.
export CARGO_INCREMENTAL=0
unset CC_TIMING_LOG
cargo_config=(--config 'source.crates-io.replace-with="debian"'
              --config "source.debian.directory=\"$registry\""
              --config net.offline=true)
profile_args() {
    case $1 in
        check) echo "check" ;;
        dev) echo "build" ;;
        release) echo "build --release" ;;
    esac
}
# Dependencies and every schema crate once per profile, untimed.
for ws in "${workspaces[@]}"; do
    for p in $profiles; do
        echo "== building $(basename "$ws") ($p) and its dependencies" >&2
        # shellcheck disable=SC2046
        (cd "$ws" && CARGO_TARGET_DIR=$ws/target cargo $(profile_args "$p") -q --workspace "${cargo_config[@]}")
    done
done

results=$out/results.tsv
printf 'round\tprofile\tcrate\twall_s\tuser_s\tsys_s\tmaxrss_kb\n' >"$results"
jobs=$(for ws in "${workspaces[@]}"; do
    for c in "$ws"/cc_*/; do
        for p in $profiles; do echo "$ws $(basename "$c") $p"; done
    done
done)
for r in $(seq 1 "$rounds"); do
    echo "== round $r of $rounds" >&2
    while read -r ws crate p; do
        touch "$ws/$crate/src/lib.rs"
        log=$out/one.log
        : >"$log"
        # shellcheck disable=SC2046
        (cd "$ws" && CC_TIMING_LOG=$log CARGO_TARGET_DIR=$ws/target \
            cargo $(profile_args "$p") -q -p "$crate" "${cargo_config[@]}")
        read -r name wall user sys rss <"$log"
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$r" "$p" "$name" "$wall" "$user" "$sys" "$rss" >>"$results"
    done < <(shuf <<<"$jobs")
done

{
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
    echo "rustc: $(rustc --version)."
    echo "Command: bench/compile/run.sh --copies \"$copies\" --rounds $rounds${baseline:+ --baseline $baseline} --variants \"$variants\" --profiles \"$profiles\""
    echo
    python3 "$here/report.py" "$results" --copies "$copies"
} | tee "$out/report.md"
