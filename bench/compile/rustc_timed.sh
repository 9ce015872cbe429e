#!/usr/bin/env bash
# RUSTC_WRAPPER for bench/compile/run.sh: times rustc on the schema crates
# (crate names cc_*) into $CC_TIMING_LOG, runs every other crate untimed.
rustc=$1
shift
crate=
prev=
for a in "$@"; do
    [ "$prev" = --crate-name ] && crate=$a
    prev=$a
done
case $crate in
    cc_*)
        if [ -n "${CC_TIMING_LOG:-}" ]; then
            exec /usr/bin/time -a -o "$CC_TIMING_LOG" -f "$crate %e %U %S %M" "$rustc" "$@"
        fi
        ;;
esac
exec "$rustc" "$@"
