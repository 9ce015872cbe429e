#!/usr/bin/env bash
# The main job on the shipped example: the X.509 skeleton of
# rust/tests/src/x509.rs, defined with the derives, decodes every
# certificate of the machine's CA bundle and prints subject, serial number
# and validity of each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd rust
./cargo.sh run --quiet -p tlvderive-tests --bin x509_dump "$@"
