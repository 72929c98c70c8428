#!/usr/bin/env python3
"""Turns the benchmark programs' JSON into one table: nanoseconds per stereo sample, per band
and channel-sample, and each row's ratio to the floor and to our hosted plug-in; then checks
the performance targets. Times are CPU time (the medians of the repetitions), which a busy
machine disturbs less than wall-clock time.

usage: make_table.py engine.json hosts.json [hosts-output.txt]"""
import json
import re
import statistics
import sys

OURS = "vst3/PondrelTX5148"

# Bands that each row runs: ours and the floor seven; the peers every bell and shelf they have
# (their high- and low-pass stages stay off).
BANDS = {"floor": 7, "model": 7, "processor": 7, OURS: 7,
         "lv2/x42-fil4": 6, "lv2/lsp-graph-eq-x16": 16, "lv2/calf-eq8": 6}

# Targets: row -> largest allowed ratio to the floor of its program.
FLOOR_TARGETS = {"model/steady": 1.3, "processor/steady": 1.5}


def bands_of(row):
    for prefix, n in BANDS.items():
        if row.startswith(prefix):
            return n
    raise SystemExit(f"unknown row {row}: add its band count to BANDS")


def per_sample_times(path):
    """(row, rate, block) -> ns per stereo sample: the median of the repetitions."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    medians = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        m = re.match(r"(.*)/(\d+)/(\d+)$", b["run_name"])
        if not m:
            continue
        key = (m.group(1), int(m.group(2)), int(m.group(3)))
        unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        ns = b["cpu_time"] * unit / key[2]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[key] = ns
        else:
            runs.setdefault(key, []).append(ns)
    # A run without repetitions has no aggregates: take its single measurement.
    for key, values in runs.items():
        medians.setdefault(key, statistics.median(values))
    return medians


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    engine = per_sample_times(sys.argv[1])
    hosts = per_sample_times(sys.argv[2])
    cases = sorted({(r, b) for (_, r, b) in list(engine) + list(hosts)})
    missed = []

    print("| row | rate | block | ns/stereo sample | ns/band/channel-sample | vs floor | vs our plug-in (per band) |")
    print("|---|---|---|---|---|---|---|")
    for rate, block in cases:
        ours = hosts.get((OURS, rate, block))
        ours_band = ours / (7 * 2) if ours else None
        # Each program measures its own floor; every row is compared with its own program's.
        for table in (engine, hosts):
            floor = table.get(("floor", rate, block))
            rows = sorted((row, ns) for (row, r, b), ns in table.items() if (r, b) == (rate, block))
            for row, ns in rows:
                if table is hosts and row == "floor":
                    continue
                per_band = ns / (bands_of(row) * 2)
                vs_floor = f"{ns / floor:.2f}x" if floor else "n/a"
                vs_ours = f"{per_band / ours_band:.2f}x" if ours_band else "n/a"
                print(f"| {row} | {rate} | {block} | {ns:.2f} | {per_band:.3f} | {vs_floor} | {vs_ours} |")

                limit = FLOOR_TARGETS.get(row)
                if limit and floor and ns / floor > limit:
                    missed.append(f"{row}/{rate}/{block}: {ns / floor:.2f}x the floor (target {limit}x)")
                if row.startswith("lv2/") and ours_band and per_band <= ours_band:
                    missed.append(f"{row}/{rate}/{block}: {per_band:.3f} ns per band, not dearer than ours ({ours_band:.3f})")

    for rate, block in cases:
        for row in FLOOR_TARGETS:
            if (row, rate, block) not in engine:
                missed.append(f"{row}/{rate}/{block}: not measured")
        for row in BANDS:
            if row.startswith(("lv2/", "vst3/")) and (row, rate, block) not in hosts:
                missed.append(f"{row}/{rate}/{block}: not measured (not installed or failed to load?)")

    print()
    if missed:
        print("Targets missed:")
        for line in missed:
            print(f"- {line}")
    else:
        print("Targets met: model steady state within 1.3x the floor, processor steady state within "
              "1.5x, our hosted plug-in cheaper per band and channel-sample than every peer, in every case.")

    if len(sys.argv) > 3:
        with open(sys.argv[3]) as f:
            for line in f:
                if line.startswith("memory:"):
                    print()
                    print(line.strip())


if __name__ == "__main__":
    main()
