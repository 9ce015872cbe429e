#!/usr/bin/env bash
# The main job on the shipped example: expand every derive of
# examples/x509.rs with the command-line driver.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build -j "$(nproc)" --target tlvderive
build/tlvderive expand examples/x509.rs
