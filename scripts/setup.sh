#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's archive.
# As root it installs missing packages itself; otherwise it names them.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libbenchmark-dev
  openssl ca-certificates
  # Rust crates the test crates build against (cargo reads them offline
  # from /usr/share/cargo/registry).
  librust-nom-dev librust-trybuild-dev
  # Real code nobody here wrote: the corpus the lexer and parser tests read.
  librust-syn-dev librust-serde-dev librust-regex-syntax-dev librust-memchr-dev
  librust-itertools-dev librust-rayon-dev librust-tokio-dev librust-hashbrown-dev
  librust-chrono-dev librust-regex-dev librust-serde-json-dev librust-bitflags-dev
  librust-smallvec-dev librust-libc-dev
  # The peer the benchmarks measure against (bench/rustc, bench/decode).
  librust-asn1-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v cargo >/dev/null 2>&1; then missing+=(cargo rustc); fi

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# tlvkit's rust-version. Debian 12's own rustc (1.63) is older: a machine
# without a newer toolchain (rustup's) cannot build the crates.
rust_needed=1.87
if command -v rustc >/dev/null 2>&1; then
  have=$(rustc --version | awk '{ print $2 }')
  if [ "$(printf '%s\n%s\n' "$rust_needed" "${have%%-*}" | sort -V | head -n 1)" != "$rust_needed" ]; then
    echo "setup: rustc $have is older than $rust_needed, which the crates need; install a newer toolchain (https://rustup.rs)" >&2
    exit 1
  fi
fi
