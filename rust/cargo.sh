#!/usr/bin/env bash
# Runs cargo offline against Debian's packaged crates (directory source
# replacement), in this workspace with its target directory rust/target.
# Forwards every argument: ./cargo.sh test, ./cargo.sh build -p tlvkit ...
# The --config flags go right after the subcommand: cargo hands them on to
# external subcommands (clippy) only from there.
set -euo pipefail
cd "$(dirname "$0")"
registry=/usr/share/cargo/registry
if ! ls -d "$registry"/nom-7.* >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update >&2 && apt-get install -y librust-nom-dev >&2
    else
        echo "cargo.sh: Debian's nom 7 is missing: apt-get install librust-nom-dev" >&2
        exit 1
    fi
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 SUBCOMMAND [ARGS...]" >&2
    exit 2
fi
subcommand=$1
shift
# trybuild writes its project's settings to `.cargo/config`, a name cargo
# warns about on every read. Made a link to `config.toml` beforehand, the
# name takes trybuild's write into the file cargo reads without a warning.
trybuild=target/tests/trybuild/tlvderive-tests/.cargo
if [ "$subcommand" = test ] && [ ! -L "$trybuild/config" ]; then
    mkdir -p "$trybuild"
    rm -f "$trybuild/config"
    touch "$trybuild/config.toml"
    ln -s config.toml "$trybuild/config"
fi
exec cargo "$subcommand" \
    --config 'source.crates-io.replace-with="debian"' \
    --config "source.debian.directory=\"$registry\"" \
    --config net.offline=true \
    "$@"
