#!/usr/bin/env bash
# Runs every test of the repository, stage by stage: the engine's CTest
# suites (a release build, and the fuzz preset's clang build with ASan and
# UBSan, whose engine serves the fuzzers too), a bounded fuzzing run, the
# concurrency test under ThreadSanitizer, the Rust crates' cargo tests, a
# check of the runtime's built docs, a #![no_std] program, and a user crate
# built on the crates' packaged archives. Each stage is announced by name
# and ends with its time; a summary of the stages comes last.
#
# Environment:
#   TLV_SKIP_ASAN=1, TLV_SKIP_FUZZ=1, TLV_SKIP_TSAN=1   leave those stages out
#   TLV_FUZZ_RUNS=N      inputs per fuzz target (default 250000, fixed seed)
#   TLV_FUZZ_SECONDS=S   fuzz for a time instead
#   TLV_JOBS=N           parallel jobs of the builds, CTest and cargo
#                        (default: the cores this process may use)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${TLV_JOBS:-$(nproc)}
export CARGO_BUILD_JOBS=$jobs
# Line tables keep panics' locations; full debug info of every test binary
# was a sixth of the crates' compile time and is for a debugger.
export CARGO_PROFILE_DEV_DEBUG=${CARGO_PROFILE_DEV_DEBUG:-line-tables-only}
logs=$root/build-logs
mkdir -p "$logs"

# Plain text when the output goes to a file or a pipe: cargo and the rustc it
# runs, and trybuild, whose colours only NO_COLOR turns off.
if [ ! -t 1 ]; then
  export NO_COLOR=1 CARGO_TERM_COLOR=never
fi

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

summary=()
test_start=$(now)
print_summary() {
  echo
  echo "Summary:"
  printf '%s\n' "${summary[@]}"
  echo "  total $(since "$test_start") s on $jobs cores"
}

# stage NAME COMMAND...: runs the command with errexit in force (a subshell
# outside any `||`, where bash would ignore it), times it, and stops the
# whole run at the first failure.
stage() {
  local name=$1 start status
  shift
  echo "==> $name"
  start=$(now)
  set +e
  (set -e; "$@")
  status=$?
  set -e
  local took
  took=$(since "$start")
  if [ "$status" -ne 0 ]; then
    echo "==> $name ... FAILED (exit $status) after $took s"
    summary+=("$(printf '  %-32s %8s s  FAILED' "$name" "$took")")
    print_summary
    exit 1
  fi
  echo "==> $name ... $took s"
  summary+=("$(printf '  %-32s %8s s' "$name" "$took")")
}

# The configure step prints only when it fails; the build's own lines stay
# (a line per compiled file when not on a terminal).
build() {
  local preset=$1 dir=$2
  shift 2
  cmake --preset "$preset" >"$logs/configure-$preset.log" 2>&1 || {
    cat "$logs/configure-$preset.log"
    return 1
  }
  cmake --build "$dir" -j "$jobs" "$@"
}

# CTest's full log goes to a file; the terminal gets the failed tests with
# their output, and CTest's summary.
run_ctest() {
  local dir=$1 log=$logs/ctest-$(basename "$1").log status=0
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" >"$log" 2>&1 || status=$?
  awk '
    /tests passed, [0-9]+ tests? failed out of/ { summary = 1 }
    summary { print; next }
    / Test +#[0-9]+: / { failed = ($0 !~ / Passed +[0-9.]+ sec/) }
    / Start +[0-9]+: / { failed = 0 }
    failed { print }
  ' "$log"
  echo "(full log: ${log#"$root"/})"
  return "$status"
}

tsan_test() {
  TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" build-tsan/engine_tests \
    --gtest_filter='Determinism.SameOutputFromEightThreadsAtOnce' --gtest_brief=1
}

fuzz() {
  if [ -n "${TLV_FUZZ_SECONDS:-}" ]; then
    scripts/fuzz.sh "$TLV_FUZZ_SECONDS"
  else
    # A fixed number of inputs from a fixed seed: the outcome does not
    # depend on the machine's speed.
    TLV_FUZZ_RUNS=${TLV_FUZZ_RUNS:-250000} scripts/fuzz.sh
  fi
}

# The runtime without std: a #![no_std] program outside the workspace
# decodes with the derives; it does not link if std comes in.
nostd() {
  cd rust
  ./cargo.sh build -q --manifest-path nostd/Cargo.toml --target-dir target/nostd
  target/nostd/debug/tlvkit-nostd
}

stage "setup" scripts/setup.sh
stage "build (preset release)" build release build
stage "ctest (release)" run_ctest build
# One sanitizer build for the CTest suites and the fuzzers: the engine is
# compiled once for both, with clang's ASan and UBSan.
if [ "${TLV_SKIP_ASAN:-0}" != 1 ] || [ "${TLV_SKIP_FUZZ:-0}" != 1 ]; then
  stage "build (preset fuzz)" build fuzz build-fuzz
fi
if [ "${TLV_SKIP_ASAN:-0}" != 1 ]; then
  stage "ctest (fuzz: ASan + UBSan)" run_ctest build-fuzz
fi
if [ "${TLV_SKIP_FUZZ:-0}" != 1 ]; then
  stage "fuzz" fuzz
fi
if [ "${TLV_SKIP_TSAN:-0}" != 1 ]; then
  stage "build (preset tsan)" build tsan build-tsan --target engine_tests
  stage "tsan (eight threads at once)" tsan_test
fi
stage "cargo test" bash -c 'cd rust && ./cargo.sh test -q --workspace'
# Alone, tlvkit builds without the error-paths feature the workspace turns on.
stage "cargo test without error paths" bash -c 'cd rust && ./cargo.sh test -q -p tlvkit --test located_without_paths'
stage "docs of tlvkit" scripts/doc_test.sh
stage "no_std program" nostd
# The two crates as published, built by user crates outside the tree.
stage "package test" scripts/package_test.sh
print_summary
echo "all tests passed"
