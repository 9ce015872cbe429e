#!/usr/bin/env bash
# Builds the fuzz preset's fuzz targets (clang, libFuzzer, ASan and UBSan)
# and runs them for a bounded time, all at once; fails if any finds a crash,
# a leak, a hang or a broken invariant. Prints a line per target as it
# ends, and every 30 s how far each has got.
#
#   scripts/fuzz.sh [SECONDS]   seconds per target, default 60
#
# Seeds are the input parts of the golden files, extracted into a
# temporary directory on each run. Environment:
#   TLV_FUZZ_CORPUS=DIR   keep the grown corpora in DIR/<target> across runs
#   TLV_FUZZ_TARGETS="a b"  run only these targets
#   TLV_FUZZ_JOBS=N       processes per target (default 1)
#   TLV_FUZZ_RUNS=N       run N inputs per target with a fixed seed
#                         (TLV_FUZZ_SEED, default 1) instead of for a time:
#                         the same binaries then explore the same inputs, so
#                         a gate that passed once passes again
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}

targets=${TLV_FUZZ_TARGETS:-"lexer_fuzzer parser_fuzzer engine_abi_text_fuzzer engine_abi_records_fuzzer asn1_fuzzer"}

# The preset builds the CTest suites too; fuzzing needs only its targets.
cmake --preset fuzz >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$(nproc)" --target $targets

jobs=${TLV_FUZZ_JOBS:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/tlv-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Registry index of a golden folder's derive, as the first input byte of
# the targets that pick a derive.
derive_index() {
  case $1 in
    BerAlias | beralias) echo 0 ;;
    DerAlias | deralias) echo 1 ;;
    BerSequence | bersequence) echo 2 ;;
    DerSequence | dersequence) echo 3 ;;
    BerSet | berset) echo 4 ;;
    DerSet | derset) echo 5 ;;
    ToStatic | tostatic) echo 6 ;;
    ToDerSequence | todersequence) echo 7 ;;
    BerChoice | berchoice) echo 8 ;;
    DerChoice | derchoice) echo 9 ;;
    ToDerChoice | toderchoice) echo 10 ;;
    Enumerated | enumerated) echo 11 ;;
    ToDerSet | toderset) echo 12 ;;
    ToDerAlias | toderalias) echo 13 ;;
    *) echo 3 ;;
  esac
}

# Writes the seeds: plain items for the lexer and the parser, the derive
# byte in front for the text target, and derive byte plus an empty edit
# program for the records target.
mkdir -p "$work/seeds/plain" "$work/seeds/text" "$work/seeds/records"
n=0
for f in tests/golden/*/*.rs; do
  n=$((n + 1))
  item="$work/seeds/plain/$n.rs"
  awk '/^\/\/ ---- expected ----$/ { exit } { print }' "$f" >"$item"
  derive=$(sed -n '1s|^// derive: ||p' "$f")
  index=$(derive_index "${derive:-$(basename "$(dirname "$f")")}")
  { printf "\\x$(printf %02x "$index")"; cat "$item"; } >"$work/seeds/text/$n"
  { printf "\\x$(printf %02x "$index")\\x00"; cat "$item"; } >"$work/seeds/records/$n"
done
# The ASN.1 compiler starts from the modules of its test data.
mkdir -p "$work/seeds/asn1"
cp asn1/testdata/*.asn "$work/seeds/asn1/"
for f in asn1/testdata/golden/*.asn; do
  awk '/^-- ---- expected ----$/ { exit } { print }' "$f" >"$work/seeds/asn1/golden-$(basename "$f")"
done
if [ -n "${TLV_FUZZ_RUNS:-}" ]; then
  echo "fuzz: $n seeds from tests/golden, $TLV_FUZZ_RUNS inputs per target (asn1_fuzzer a quarter), seed ${TLV_FUZZ_SEED:-1}"
else
  echo "fuzz: $n seeds from tests/golden, ${seconds}s per target"
fi

seeds_for() {
  case $1 in
    engine_abi_text_fuzzer) echo "$work/seeds/text" ;;
    engine_abi_records_fuzzer) echo "$work/seeds/records" ;;
    asn1_fuzzer) echo "$work/seeds/asn1" ;;
    *) echo "$work/seeds/plain" ;;
  esac
}

mkdir -p "$work/artifacts"
declare -A target_of
for t in $targets; do
  corpus=${TLV_FUZZ_CORPUS:+$TLV_FUZZ_CORPUS/$t}
  corpus=${corpus:-$work/corpus/$t}
  mkdir -p "$corpus"
  if [ -n "${TLV_FUZZ_RUNS:-}" ]; then
    runs=$TLV_FUZZ_RUNS
    # An ASN.1 input goes through the whole compiler and the Rust layout,
    # about five times the work of the others' inputs: a quarter of the runs
    # keeps its share of the machine near theirs.
    if [ "$t" = asn1_fuzzer ]; then runs=$(( (runs + 3) / 4 )); fi
    # A time cap stays as a guard against a machine far slower than usual.
    bound=(-runs="$runs" -seed="${TLV_FUZZ_SEED:-1}" -max_total_time=900)
  else
    bound=(-max_total_time="$seconds")
  fi
  flags=("${bound[@]}" -timeout=10 -rss_limit_mb=4096
         -max_len=16384 -dict="$root/platform/testing/rust.dict" -print_final_stats=1
         -artifact_prefix="$work/artifacts/$t-")
  if [ "$jobs" -gt 1 ]; then flags+=(-fork="$jobs"); fi
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
    "build-fuzz/$t" "${flags[@]}" "$corpus" "$(seeds_for "$t")" >"$work/$t.log" 2>&1 &
  target_of[$!]=$t
done
start=$SECONDS

# While they run, every 30 s the inputs each target has run so far (the
# last count libFuzzer logged: it logs new coverage and powers of two).
(
  while sleep 30 </dev/null >/dev/null 2>&1; do
    line="fuzz: $((SECONDS - start)) s:"
    for t in $targets; do
      n=$(grep -ao '^#[0-9]\+' "$work/$t.log" | tail -n 1 || true)
      line+=" $t ${n:-#0}"
    done
    echo "$line"
  done
) &
ticker=$!
trap 'kill "$ticker" 2>/dev/null || true; rm -rf "$work"' EXIT

# A line per target as it finishes.
status=0
while [ ${#target_of[@]} -gt 0 ]; do
  code=0
  wait -n -p pid "${!target_of[@]}" || code=$?
  t=${target_of[$pid]}
  unset "target_of[$pid]"
  if [ "$code" = 0 ]; then
    line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$t.log" | tail -n 1 || true)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
    echo "fuzz: $t ok after $((SECONDS - start)) s: $execs runs; ${line:-no final line}" | tr -s "\t " " "
  else
    status=1
    echo "fuzz: $t FAILED after $((SECONDS - start)) s; log tail:"
    tail -n 60 "$work/$t.log"
  fi
done

# Crashes, leaks, timeouts and out-of-memory inputs fail the run; a slow
# unit (one input over 10 s, usually a loaded machine) is only kept.
if [ -n "$(ls -A "$work/artifacts")" ]; then
  mkdir -p build-fuzz/findings
  cp "$work/artifacts/"* build-fuzz/findings/
  echo "fuzz: inputs kept in build-fuzz/findings/:"
  ls "$work/artifacts"
  if ls "$work/artifacts" | grep -qv -- '-slow-unit-'; then status=1; fi
fi
exit $status
