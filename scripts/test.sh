#!/usr/bin/env bash
# Runs every test of the repository: the engine's CTest suites (release and
# ASan+UBSan builds) and the Rust crates' cargo tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/setup.sh

jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${TLV_SKIP_ASAN:-0}" != 1 ]; then
  cmake --preset asan >/dev/null
  cmake --build build-asan -j "$jobs"
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi

if [ -f rust/Cargo.toml ]; then
  (cd rust && ./cargo.sh test --workspace)
fi
echo "all tests passed"
