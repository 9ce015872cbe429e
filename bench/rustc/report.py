#!/usr/bin/env python3
"""Tables from the results of bench/rustc/run.sh (OUT/results.tsv,
OUT/sizes.tsv, OUT/o<level>/variants.json), as markdown on stdout.

Net time is a variant's macro_expand_crate time minus that of its baseline
in the same round: the no-op derive on the same structs for a proc-macro
(what calling any derive costs: loading it, handing over the tokens), no
derive at all for rustc's built-in derives. Generated code is the growth of
rustc's own -Zunpretty=expanded text over the baseline's, so every derive's
output is counted in one format. Ratios are the median of the per-round
ratios: the variants of one round ran minutes apart, not hours.
"""

import collections
import json
import os
import statistics
import sys

def baseline_of(meta):
    if meta["kind"] in ("noop", "none"):
        return None
    if meta["kind"] == "builtin":
        return "v_none_plain"
    return {"attr": "v_noop_attr", "plain": "v_noop_plain",
            "peer": "v_noop_peer"}[meta["input"]]


def load(out):
    times = collections.defaultdict(dict)  # (level, variant) -> round -> s
    typeck = collections.defaultdict(dict)  # the same for type_check_crate
    with open(os.path.join(out, "results.tsv")) as f:
        next(f)
        for line in f:
            cols = line.rstrip("\n").split("\t")
            r, level, v, expand = cols[:4]
            times[(level, v)][int(r)] = float(expand)
            if len(cols) > 5 and cols[5]:
                typeck[(level, v)][int(r)] = float(cols[5])
    sizes = {}
    with open(os.path.join(out, "sizes.tsv")) as f:
        for line in f:
            level, v, n = line.split()
            sizes[(level, v)] = int(n)
    return times, sizes, typeck


def med(xs):
    return statistics.median(xs) if xs else float("nan")


def main():
    out = sys.argv[1]
    times, sizes, typeck = load(out)
    levels = sorted({lvl for lvl, _ in times}, key=int)
    for level in levels:
        meta_all = json.load(open(os.path.join(out, f"o{level}", "variants.json")))
        n = meta_all["structs"]
        # Only the variants this run timed (run.sh --only).
        meta = {v: m for v, m in meta_all["variants"].items() if times.get((level, v))}
        rounds = sorted({r for (lvl, _), rs in times.items() if lvl == level for r in rs})

        def t(v, r):
            return times[(level, v)].get(r)

        def net(v, r):
            b = baseline_of(meta[v])
            x = t(v, r)
            if b is None or x is None or t(b, r) is None:
                return x
            return x - t(b, r)

        def gen_kb(v):
            b = baseline_of(meta[v])
            if b is None:
                return 0.0
            return (sizes[(level, v)] - sizes[(level, b)]) / 1024

        def row_stats(v):
            raw = [t(v, r) for r in rounds if t(v, r) is not None]
            nets = [net(v, r) for r in rounds if net(v, r) is not None]
            return med(raw) * 1e3, min(raw) * 1e3, max(raw) * 1e3, med(nets) * 1e3

        print(f"## Proc-macros and build scripts at opt-level {level}, "
              f"{n} structs per crate, {len(rounds)} rounds\n")
        print("| variant | derive | macro_expand_crate ms (median, min-max) | "
              "net ms | µs/struct | generated KB | µs/KB |")
        print("|---|---|---|---|---|---|---|")
        order = sorted(meta, key=lambda v: (
            ["none", "noop", "ours", "base", "floor", "builtin", "peer"].index(meta[v]["kind"]),
            meta[v].get("derive", ""), v))
        for v in order:
            m, lo, hi, nt = row_stats(v)
            kb = gen_kb(v)
            base = baseline_of(meta[v])
            per_struct = f"{nt * 1e3 / n:.0f}" if base else ""
            per_kb = f"{nt * 1e3 / kb:.1f}" if base and kb > 0 else ""
            net_ms = f"{nt:.0f}" if base else "(baseline)"
            kb_text = f"{kb:.0f}" if base else ""
            print(f"| {v} | {meta[v].get('derive', '')} | {m:.0f} ({lo:.0f}-{hi:.0f}) | "
                  f"{net_ms} | {per_struct} | {kb_text} | {per_kb} |")

        def paired(a, b, f):
            xs = []
            for r in rounds:
                x, y = f(a, r), f(b, r)
                if x is not None and y is not None and y > 0:
                    xs.append(x / y)
            return med(xs)

        print("\n| ours against | derive | raw ratio | net ratio | goal |")
        print("|---|---|---|---|---|")
        for derive in ["DerSequence", "BerSequence", "ToDerSequence", "ToStatic"]:
            ours, floor = f"v_ours_{derive.lower()}", f"v_floor_{derive.lower()}"
            if ours not in meta:
                continue
            raw = paired(ours, floor, t)
            nt = paired(ours, floor, net)
            verdict = "met" if nt <= 1.5 else "missed"
            print(f"| text floor (b), same output | {derive} | {raw:.2f}x | {nt:.2f}x | "
                  f"net <= 1.5x: {verdict} |")

        # The same derives from the baseline tree (run.sh --baseline), in the
        # same rounds: the change's own effect, then the baseline to the floor.
        if any(meta[v]["kind"] == "base" for v in meta):
            print("\n| derive | ours net ÷ baseline tree's net | baseline's net ratio to the floor |")
            print("|---|---|---|")
            for derive in ["DerSequence", "BerSequence", "ToDerSequence", "ToStatic"]:
                ours, base = f"v_ours_{derive.lower()}", f"v_base_{derive.lower()}"
                floor = f"v_floor_{derive.lower()}"
                if ours in meta and base in meta and floor in meta:
                    print(f"| {derive} | {paired(ours, base, net):.2f} | "
                          f"{paired(base, floor, net):.2f}x |")

        # Cost per KB of generated code, ours against the peer: higher is
        # better for us; the goal is at least 2.
        def per_kb(v, r):
            x = net(v, r)
            kb = gen_kb(v)
            return None if x is None or kb <= 0 else x / kb

        print()
        print("| per KB of generated code | peer µs/KB ÷ ours µs/KB | goal |")
        print("|---|---|---|")
        for ours, peer in [("v_ours_dersequence", "v_peer_read"),
                           ("v_ours_todersequence", "v_peer_write"),
                           ("v_ours_both", "v_peer_both")]:
            if ours in meta and peer in meta:
                ratio = paired(peer, ours, per_kb)
                verdict = "met" if ratio >= 2 else "missed"
                print(f"| {meta[ours]['derive']} against {meta[peer]['derive']} | "
                      f"{ratio:.2f} | >= 2: {verdict} |")
        for ours in ["v_ours_dersequence", "v_ours_tostatic"]:
            if ours in meta and "v_builtin" in meta:
                ratio = paired("v_builtin", ours, per_kb)
                print(f"| {meta[ours]['derive']} against rustc's Clone+Debug+PartialEq | "
                      f"{ratio:.2f} | (no goal) |")
        print()

        # Type checking of the generated code: type_check_crate above the
        # baseline's, per KB of generated code (the goal: ours no dearer per
        # KB than the peer's).
        def tc(v, r):
            return typeck[(level, v)].get(r)

        def tc_net(v, r):
            b = baseline_of(meta[v])
            x = tc(v, r)
            if b is None or x is None or tc(b, r) is None:
                return x
            return x - tc(b, r)

        def tc_per_kb(v, r):
            x = tc_net(v, r)
            kb = gen_kb(v)
            return None if x is None or kb <= 0 else x / kb

        if any(typeck[(level, v)] for v in meta):
            print("| variant | derive | type_check_crate ms (median, min-max) | net ms | "
                  "generated KB | ms/KB |")
            print("|---|---|---|---|---|---|")
            for v in order:
                xs = [tc(v, r) for r in rounds if tc(v, r) is not None]
                if not xs:
                    continue
                base = baseline_of(meta[v])
                nets = [tc_net(v, r) for r in rounds if tc_net(v, r) is not None]
                kb = gen_kb(v)
                nt = med(nets) * 1e3
                net_ms = f"{nt:.0f}" if base else "(baseline)"
                kb_text = f"{kb:.0f}" if base else ""
                per = f"{nt / kb:.2f}" if base and kb > 0 else ""
                print(f"| {v} | {meta[v].get('derive', '')} | {med(xs) * 1e3:.0f} "
                      f"({min(xs) * 1e3:.0f}-{max(xs) * 1e3:.0f}) | {net_ms} | {kb_text} | {per} |")
            print()
            print("| type check per KB | ours ms/KB ÷ peer ms/KB | goal |")
            print("|---|---|---|")
            for ours, peer in [("v_ours_dersequence", "v_peer_read"),
                               ("v_ours_todersequence", "v_peer_write"),
                               ("v_ours_both", "v_peer_both")]:
                if ours in meta and peer in meta:
                    ratio = paired(ours, peer, tc_per_kb)
                    verdict = "met" if ratio <= 1 else "missed"
                    print(f"| {meta[ours]['derive']} against {meta[peer]['derive']} | "
                          f"{ratio:.2f}x | <= 1x: {verdict} |")
            print()


if __name__ == "__main__":
    main()
