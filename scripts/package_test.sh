#!/usr/bin/env bash
# Packages tlvkit and tlvkit-derive as cargo would publish them, unpacks the
# archives in a temporary folder outside the repository, and builds a user
# crate on them that depends on tlvkit alone (feature `derive`) and decodes
# and re-encodes a DER value made by openssl; the same crate without its
# `std` feature block must fail with the messages the README quotes.
# Then the same crate with settings users have: CXX with an argument and
# CXXFLAGS with LTO and quoted words (must build a macro that loads), the
# build script on a jobserver with few tokens (must keep to them), and CXX
# or AR naming nothing (must fail with one short message).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
jobs=${TLV_PACKAGE_JOBS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's crates and, once packed, tlvkit-derive: the registry that
# tlvkit's archive and the user crate resolve `tlvkit-derive = "0.1.0"` in.
registry=$work/registry
mkdir "$registry"
for dir in /usr/share/cargo/registry/*/; do ln -s "${dir%/}" "$registry/"; done
offline=(--config 'source.crates-io.replace-with="debian"'
         --config "source.debian.directory=\"$registry\"" --config net.offline=true)

fail() {
  echo "package_test: $*" >&2
  exit 1
}

# Packed as the tree stands, without cargo's verification: that would build
# each archive once more, where the user crate below builds them from the
# registry, as cargo's check would, and checks that the build leaves the
# unpacked derive unchanged.
package_flags=(-q --no-verify --allow-dirty)
# One at a time: cargo resolves tlvkit's dependency on the derive in a
# registry, where the derive's archive has to be first.
mkdir "$work/crates"
pack() {
  (cd rust && cargo package "${offline[@]}" "${package_flags[@]}" -p "$1" --target-dir "$work/target")
  local crate=$work/target/package/$1-0.1.0.crate
  tar -xzf "$crate" -C "$work/crates"
  echo "package_test: $(basename "$crate"): $(stat -c %s "$crate") bytes," \
       "$(tar -tzf "$crate" | grep -vc '/$') files"
}
pack tlvkit-derive
derive=$work/crates/tlvkit-derive-0.1.0
[ -d "$derive" ] || fail "the derive's archive unpacked to $(ls "$work/crates")"
printf '{"package":"%s","files":{}}' "$(sha256sum "$work/target/package/tlvkit-derive-0.1.0.crate" | cut -d' ' -f1)" \
  >"$derive/.cargo-checksum.json"
ln -s "$derive" "$registry/tlvkit-derive-0.1.0"
pack tlvkit
[ -d "$work/crates/tlvkit-0.1.0" ] || fail "tlvkit's archive unpacked to $(ls "$work/crates")"

# The derive's archive holds the engine sources its build script compiles
# and the headers they include, nothing else of the engine's folders.
(cd "$derive" && find engine -type f | sort) >"$work/packaged"
for dir in platform/lex platform/parse platform/codegen src asn1 host; do
  (cd "$repo" && find "$dir" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.def' \)) |
    grep -vE '_(test|benchmark|fuzzer|main)\.cpp$|/driver\.(cpp|h)$' | sed 's|^|engine/|'
done | sort >"$work/expected"
diff -u "$work/expected" "$work/packaged" || fail "the derive's archive does not hold exactly the engine's compiled sources"

user=$work/user
mkdir -p "$user/src"
cat >"$user/Cargo.toml" <<'EOF'
[package]
name = "tlvkit-user"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
tlvkit = { path = "../crates/tlvkit-0.1.0", features = ["derive"] }

[features]
default = ["std"]
std = []

[workspace]
EOF
cat >"$user/src/main.rs" <<'EOF'
use tlvkit::{Any, DerSequence, Error, Oid, ToDer, ToDerSequence};

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
pub struct AlgorithmIdentifier<'a> {
    pub algorithm: Oid<'a>,
    #[optional]
    pub parameters: Option<Any<'a>>,
}

fn main() {
    let path = std::env::args().nth(1).expect("a DER file");
    let der = std::fs::read(path).expect("readable");
    let alg: AlgorithmIdentifier = tlvkit::from_der_exact(&der).expect("an AlgorithmIdentifier");
    assert_eq!(alg.to_der_vec().expect("encodable"), der);
    let mut longer = der.clone();
    longer.push(0);
    assert_eq!(tlvkit::from_der_exact::<AlgorithmIdentifier>(&longer), Err(Error::TrailingData));
    println!("{} parameters={}", alg.algorithm, alg.parameters.is_some());
}
EOF
cat >"$work/alg.cnf" <<'EOF'
asn1 = SEQUENCE:alg
[alg]
algorithm = OID:sha256WithRSAEncryption
parameters = NULL
EOF
openssl asn1parse -genconf "$work/alg.cnf" -out "$work/alg.der" -noout
(cd "$derive" && find . -type f -exec sha256sum {} + | sort) >"$work/before"

build() {
  (cd "$user" && cargo build "${offline[@]}" -j "$jobs" --target-dir "$work/user-target" "$@")
}
run_user() {
  local out
  out=$("$work/user-target/debug/tlvkit-user" "$work/alg.der")
  [ "$out" = "1.2.840.113549.1.1.11 parameters=true" ] || fail "the user crate printed: $out"
}

start=$(date +%s.%N)
build -q || fail "the user crate did not build on the unpacked archives"
echo "package_test: cold build of the user crate: $(echo "$(date +%s.%N) $start" | awk '{printf "%.1f", $1 - $2}') s at -j $jobs"
run_user
(cd "$derive" && find . -type f -exec sha256sum {} + | sort) | diff -q "$work/before" - >/dev/null ||
  fail "building changed files in the unpacked archive"

# The same crate without its `std` block: the encoders are left out, and
# rustc says so at the derive and at the call.
forgot=$work/forgot-std
mkdir -p "$forgot/src"
cp "$user/src/main.rs" "$forgot/src/"
sed -e 's/^name = "tlvkit-user"/name = "tlvkit-forgot-std"/' -e '/^\[features\]/,/^std = /d' \
  "$user/Cargo.toml" >"$forgot/Cargo.toml"
if (cd "$forgot" && cargo build "${offline[@]}" -j "$jobs" --target-dir "$work/user-target" 2>"$work/forgot.log"); then
  fail "the user crate without a std feature built, encoders and all"
fi
for expected in 'warning: unexpected `cfg` condition value: `std`' \
  "error[E0599]: no method named \`to_der_vec\` found for struct \`AlgorithmIdentifier<'a>\`"; do
  grep -qF "$expected" "$work/forgot.log" || {
    cat "$work/forgot.log" >&2
    fail "without a std feature, no message: $expected"
  }
done

# CXX with an argument (a wrapper that checks what reaches the compiler),
# CXXFLAGS with LTO and words a shell keeps together: quotes of both kinds
# and an escaped blank.
cat >"$work/cxx-wrapper" <<'WRAPPER'
#!/bin/sh
[ "$1" = c++ ] || { echo "cxx-wrapper: called with $1 first" >&2; exit 3; }
seen=0
for arg; do
  case $arg in
    '-DTLV_CHECK_A="a b"' | '-DTLV_CHECK_B=c d' | '-DTLV_CHECK_C=e f') seen=$((seen + 1)) ;;
    -flto*) echo "cxx-wrapper: got $arg" >&2; exit 3 ;;
  esac
done
[ "$seen" = 3 ] || { echo "cxx-wrapper: the quoted flags arrived split: $*" >&2; exit 3; }
exec "$@"
WRAPPER
chmod +x "$work/cxx-wrapper"
flags='-flto=auto '\''-DTLV_CHECK_A="a b"'\'' -DTLV_CHECK_B=c\ d "-DTLV_CHECK_C=e f"'
# -vv: cargo shows the warnings of a registry crate's build script only then.
if ! CXX="$work/cxx-wrapper c++" CXXFLAGS="$flags" build -vv >"$work/lto.log" 2>&1; then
  cat "$work/lto.log" >&2
  fail "the build with CXXFLAGS=-flto failed"
fi
grep -q 'left out `-flto=auto` from CXXFLAGS' "$work/lto.log" || {
  cat "$work/lto.log" >&2
  fail "no warning about the left-out -flto"
}
run_user

# The job limit: the build script run by hand on a jobserver of our own (a
# named pipe, as make 4.4 passes it) holding 0 or 1 free tokens, with a
# compiler that only notes when it runs, so no more compilers run at once
# than the script's own job slot and the tokens allow, and every token
# taken comes back.
script=$(ls "$work"/user-target/debug/build/tlvkit-derive-*/build-script-build | head -1)
cat >"$work/note-cxx" <<'NOTE'
#!/bin/sh
echo start >>"$NOTE_LOG"
sleep 0.3
echo end >>"$NOTE_LOG"
while [ $# -gt 1 ]; do [ "$1" = -o ] && : >"$2"; shift; done
NOTE
chmod +x "$work/note-cxx"
mkfifo "$work/jobserver"
exec 9<>"$work/jobserver"
most_at_once() {
  awk '/start/ { n++; if (n > m) m = n } /end/ { n-- } END { print m + 0 }' "$1"
}
for tokens in 0 1; do
  head -c "$tokens" /dev/zero | tr '\0' + >&9
  mkdir -p "$work/js-out-$tokens"
  NOTE_LOG=$work/js-$tokens.log CXX=$work/note-cxx NUM_JOBS=3 OUT_DIR=$work/js-out-$tokens \
    CARGO_MANIFEST_DIR=$derive CARGO_MAKEFLAGS="-j --jobserver-auth=fifo:$work/jobserver" \
    "$script" >/dev/null || fail "the build script failed on a jobserver with $tokens tokens"
  at_once=$(most_at_once "$work/js-$tokens.log")
  [ "$(grep -c start "$work/js-$tokens.log")" -gt 1 ] || fail "one unity file only: nothing to limit"
  [ "$at_once" -le $((tokens + 1)) ] ||
    fail "$at_once compilers at once with $tokens free tokens of the jobserver"
  back=$(timeout 2 head -c "$tokens" <&9 | wc -c) || true
  [ "$back" = "$tokens" ] || fail "$tokens tokens taken from the jobserver, $back returned"
done
exec 9>&-

# A compiler or archiver that is not there: one message, at once, naming
# the variable and what to install, and no build-script directives.
check_missing() {
  local var=$1 expected=$2
  if (export "$var=$work/no-such-tool" && build 2>"$work/missing.log"); then
    fail "the build with $var pointing nowhere succeeded"
  fi
  grep -qF "$expected" "$work/missing.log" || {
    cat "$work/missing.log" >&2
    fail "with $var pointing nowhere, no message: $expected"
  }
  ! grep -q 'cargo:\|rerun-if' "$work/missing.log" || {
    cat "$work/missing.log" >&2
    fail "with $var pointing nowhere, the message comes with the script's directives"
  }
}
check_missing CXX "error: tlvkit-derive: \`$work/no-such-tool\` was not found (from CXX); install g++ 12 or clang 14 or newer (Debian and Ubuntu: apt-get install g++), or set CXX to a C++20 compiler"
check_missing AR "error: tlvkit-derive: \`$work/no-such-tool\` was not found (from AR); install binutils"

# A compile that fails: the compiler's own first messages, then one line
# naming the compiler; and a compiler without C++20 (failing the probe as
# well), named as such rather than buried in its messages.
check_failing() {
  local what=$1 expected=$2
  shift 2
  if (export "$@" && build 2>"$work/failing.log"); then
    fail "the build with $what succeeded"
  fi
  grep -qF "$expected" "$work/failing.log" || {
    cat "$work/failing.log" >&2
    fail "with $what, no message: $expected"
  }
}
echo '#include "tlv_no_such_header.h"' >"$work/broken.h"
check_failing "a header that does not compile" "tlv_no_such_header.h" CXXFLAGS="-include $work/broken.h"
grep -qF "error: tlvkit-derive: the C++ engine did not compile with c++ (messages above)" "$work/failing.log" || {
  cat "$work/failing.log" >&2
  fail "a failed compile ends without naming the compiler"
}
cat >"$work/old-cxx" <<'OLD'
#!/bin/sh
for arg; do
  [ "$arg" = -std=c++20 ] && { echo "old-cxx: error: unrecognized command-line option '-std=c++20'" >&2; exit 1; }
done
exit 1
OLD
chmod +x "$work/old-cxx"
check_failing "a compiler without C++20" \
  "error: tlvkit-derive: $work/old-cxx is not a usable C++20 compiler (unrecognized command-line option '-std=c++20'); install g++ 12" \
  CXX="$work/old-cxx"
echo "package_test: passed"
