#!/usr/bin/env bash
# Run-time decoding benchmark: the CA bundle through a full Certificate
# schema, our DerSequence and BerSequence against pyca's asn1 0.12 derive.
#
#   bench/decode/run.sh [--error-paths] [--rounds N] [--ms MS] [--bundle FILE]
#
# --error-paths builds the derives and the runtime with that feature.
#
# Builds in release mode offline against Debian's crates (target directory
# build-bench/decode-plain, or decode-error-paths) and prints the table.
# Installs Debian's asn1 0.12 when it is missing and this runs as root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
registry=/usr/share/cargo/registry
need=()
ls -d "$registry"/asn1-0.12.* >/dev/null 2>&1 || need+=(librust-asn1-dev)
ls -d "$registry"/nom-7.* >/dev/null 2>&1 || need+=(librust-nom-dev)
ls -d "$registry"/chrono-0.4.* >/dev/null 2>&1 || need+=(librust-chrono-dev)
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}" >&2
    else
        echo "run.sh: missing Debian crates: apt-get install ${need[*]}" >&2
        exit 1
    fi
fi
features=()
variant=plain
if [ "${1:-}" = --error-paths ]; then
    features=(--features error-paths)
    variant=error-paths
    shift
fi
# One target directory per variant: both binaries stay, to run alternately.
export CARGO_TARGET_DIR=$repo/build-bench/decode-$variant
cd "$here"
cargo build --release -q "${features[@]}" \
    --config 'source.crates-io.replace-with="debian"' \
    --config "source.debian.directory=\"$registry\"" \
    --config net.offline=true
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) CPUs; uptime: $(uptime)"
echo "rustc: $(rustc --version)"
echo "Command: bench/decode/run.sh${features:+ --error-paths} $*"
"$CARGO_TARGET_DIR/release/tlvderive-decode-bench" "$@"
