#!/usr/bin/env python3
"""Prints bench/compile/run.sh's tables from its results.tsv: the marginal
cost per derived type, (median at the most copies - median at the fewest)
/ (difference in copies * 7), in CPU (user+sys) and wall ms, and the peak
rustc memory at the most copies, each with its ratio to the peer."""

import argparse
import collections
import statistics

TYPES = 7
PEER = {"ours_der": "peer_read", "base_der": "peer_read",
        "ours_both": "peer_both", "base_both": "peer_both"}
ORDER = ["base_der", "ours_der", "peer_read", "base_both", "ours_both", "peer_both"]
PROFILES = ["check", "dev", "release"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("results")
    ap.add_argument("--copies", default="1 16")
    args = ap.parse_args()
    counts = sorted(map(int, args.copies.split()))
    lo, hi = counts[0], counts[-1]
    samples = collections.defaultdict(list)  # (variant, copies, profile) -> rows
    with open(args.results) as f:
        next(f)
        for line in f:
            _, profile, crate, wall, user, sys, rss = line.split("\t")
            variant, copies = crate[len("cc_"):].rsplit("_", 1)
            samples[(variant, int(copies), profile)].append(
                (float(wall), float(user) + float(sys), int(rss)))
    variants = [v for v in ORDER if any(k[0] == v for k in samples)]
    profiles = [p for p in PROFILES if any(k[2] == p for k in samples)]

    def med(v, n, p, i):
        return statistics.median(s[i] for s in samples[(v, n, p)])

    def marginal(v, p, i):
        return (med(v, hi, p, i) - med(v, lo, p, i)) * 1000 / ((hi - lo) * TYPES)

    def ratio(v, value_of):
        peer = PEER.get(v)
        if peer is None or peer not in variants:
            return ""
        return f" ({value_of(v) / value_of(peer):.2f}x)"

    rounds = min(len(s) for s in samples.values())
    print(f"Marginal cost per derived type, {lo} and {hi} copies, median of {rounds} rounds;"
          " ratio to the peer in parentheses.")
    print()
    print("| variant | " + " | ".join(f"{p} CPU ms" for p in profiles)
          + " | " + " | ".join(f"{p} wall ms" for p in profiles)
          + f" | peak RSS, {hi} copies, " + " / ".join(profiles) + " (MB) |")
    print("|---" * (2 * len(profiles) + 2) + "|")
    for v in variants:
        cells = [f"{marginal(v, p, 1):.1f}" + ratio(v, lambda x, p=p: marginal(x, p, 1))
                 for p in profiles]
        cells += [f"{marginal(v, p, 0):.1f}" + ratio(v, lambda x, p=p: marginal(x, p, 0))
                  for p in profiles]
        rss = " / ".join(f"{med(v, hi, p, 2) / 1024:.0f}" for p in profiles)
        last = profiles[-1]
        rss += ratio(v, lambda x: med(x, hi, last, 2))
        print(f"| {v} | " + " | ".join(cells) + f" | {rss} |")
    print()
    print(f"Whole crate at {hi} copies, CPU s (median): " + "; ".join(
        f"{v} " + " / ".join(f"{med(v, hi, p, 1):.2f}" for p in profiles) for v in variants))


if __name__ == "__main__":
    main()
