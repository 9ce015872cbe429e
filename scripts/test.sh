#!/usr/bin/env bash
# Runs every test of the repository: the engine's CTest suites (release and
# ASan+UBSan builds), a bounded fuzzing run, the concurrency test under
# ThreadSanitizer, the Rust crates' cargo tests, and a user crate built on
# the crates' packaged archives.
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

# Every fuzz target, all at once, then ThreadSanitizer on the concurrency
# test alone. The gate runs a fixed number of inputs from a fixed seed
# (about a minute per target here), so its outcome does not depend on the
# machine's speed; TLV_FUZZ_SECONDS runs for a time instead.
if [ "${TLV_SKIP_FUZZ:-0}" != 1 ]; then
  if [ -n "${TLV_FUZZ_SECONDS:-}" ]; then
    scripts/fuzz.sh "$TLV_FUZZ_SECONDS"
  else
    TLV_FUZZ_RUNS=${TLV_FUZZ_RUNS:-250000} scripts/fuzz.sh
  fi
fi
if [ "${TLV_SKIP_TSAN:-0}" != 1 ]; then
  cmake --preset tsan >/dev/null
  cmake --build build-tsan -j "$jobs" --target engine_tests
  TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" build-tsan/engine_tests \
    --gtest_filter='Determinism.SameOutputFromEightThreadsAtOnce'
fi

if [ -f rust/Cargo.toml ]; then
  (cd rust && ./cargo.sh test --workspace)
  # The runtime without std: a #![no_std] program outside the workspace
  # decodes with the derives; it does not link if std comes in.
  (cd rust && ./cargo.sh build --manifest-path nostd/Cargo.toml --target-dir target/nostd &&
    target/nostd/debug/tlvkit-nostd)
  # The two crates as published, built by a user crate outside the tree.
  scripts/package_test.sh
fi
echo "all tests passed"
