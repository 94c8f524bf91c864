#!/usr/bin/env python3
"""Checks `astro-diag chart --return YEAR` against facts that do not come from the engine.

For a natal chart, the return lines must follow the natal lines unchanged; the return moment
must fall in the asked year within three days of the natal date (the Sun's return drifts by
less than that); the return Sun must stand at the natal Sun's longitude; and the return.aspect
lines must be exactly the pairs that the printed longitudes put within the 5° orb of an aspect
angle, natal point first, every ordered pair taken (a == b and a > b included), in ascending
codes. The --json form must carry the same keys and values.

Usage: diag_return_test.py --diag PATH. Exit status 0 when every check holds, 1 otherwise.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from datetime import datetime, timedelta

ANGLES = {1: 0, 2: 30, 3: 60, 4: 90, 5: 120, 6: 150, 7: 180}
ORB = 5.0
# Pairs within this much of the orb limit are left out: the printed longitudes are rounded.
MARGIN = 1e-6

NATAL = ["--utc", "1990-07-15T12:00", "--lat", "40.4168", "--lon", "-3.7038"]
YEAR = 2024


def run(diag, args, env):
    p = subprocess.run([diag, "chart"] + args, capture_output=True, text=True, env=env)
    return p.returncode, p.stdout, p.stderr


def pairs(text):
    out = []
    for line in text.splitlines():
        key, _, value = line.partition(" ")
        out.append((key, value))
    return out


def distance(a, b):
    d = abs(a - b) % 360.0
    return 360.0 - d if d > 180.0 else d


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--diag", required=True)
    opts = ap.parse_args()
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ)
        for var in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"):
            env[var] = home
        rc, natal_text, err = run(opts.diag, NATAL, env)
        if rc != 0:
            print("natal chart failed:", err)
            return 1
        rc, text, err = run(opts.diag, NATAL + ["--return", str(YEAR)], env)
        if rc != 0:
            print("return chart failed:", err)
            return 1
        rc_json, json_text, err = run(opts.diag, NATAL + ["--return", str(YEAR), "--json"], env)
        for bad in (["--return", "next"], ["--return", "0"], ["--return", "10000"]):
            rc_bad, _, _ = run(opts.diag, NATAL + bad, env)
            check(rc_bad == 2, "usage error (exit 2) for " + " ".join(bad) + f", got {rc_bad}")

    natal = pairs(natal_text)
    lines = pairs(text)
    check(lines[: len(natal)] == natal, "the natal lines come first and unchanged")
    ret = lines[len(natal):]
    keys = [k for k, _ in ret]
    values = dict(lines)

    # Order: the moment, the points, the aspects.
    check(keys and keys[0] == "return.moment.utc", "return.moment.utc first, got " + (keys[0] if keys else "nothing"))
    kinds = [k.split(".")[1] for k in keys[1:]]
    check(kinds == sorted(kinds, key=lambda x: 0 if x == "body" else 1), "return.body lines before return.aspect")

    moment = datetime.fromisoformat(values.get("return.moment.utc", "0001-01-01T00:00:00"))
    guess = datetime(YEAR, 7, 15, 12, 0)
    check(moment.year == YEAR and abs(moment - guess) < timedelta(days=3),
          f"return moment {moment} within 3 days of {guess}")

    natal_lon, asked = {}, {16, 17}
    for k, v in natal:
        parts = k.split(".")
        if len(parts) == 3 and parts[0] == "body" and parts[2] == "lon":
            asked.add(int(parts[1]))
            if values[f"body.{parts[1]}.computed"] == "1":
                natal_lon[int(parts[1])] = float(v)
    natal_lon[16] = float(values["asc"])
    natal_lon[17] = float(values["mc"])
    return_lon = {}
    for k, v in ret:
        parts = k.split(".")
        if parts[1] == "body":
            check(len(parts) == 4 and parts[3] == "lon", "return.body.<code>.lon, got " + k)
            return_lon[int(parts[2])] = float(v)
    check(set(return_lon) == asked, f"return points {sorted(return_lon)}, asked {sorted(asked)}")
    check(distance(return_lon.get(1, -1000), natal_lon[1]) < 1e-5, "the return Sun stands at the natal Sun")

    # The aspect list from the printed longitudes.
    expected, doubtful = [], set()
    for a in sorted(natal_lon):
        for b in sorted(return_lon):
            d = distance(natal_lon[a], return_lon[b])
            kind = min(ANGLES, key=lambda t: abs(ANGLES[t] - d))
            orb = abs(ANGLES[kind] - d)
            if abs(orb - ORB) < MARGIN:
                doubtful.add((a, b))
            elif orb < ORB:
                expected.append((kind, a, b, orb))
    got = []
    for n, (k, v) in enumerate((kv for kv in ret if kv[0].startswith("return.aspect.")), start=1):
        check(k == f"return.aspect.{n}", f"aspect lines numbered from 1 in order, got {k}")
        f = v.split()
        check(len(f) == 5 and f[4] in ("0", "1"), "an aspect line is 'type a b orb applying', got " + v)
        got.append((int(f[0]), int(f[1]), int(f[2]), float(f[3])))
    got_pairs = [(t, a, b) for t, a, b, _ in got if (a, b) not in doubtful]
    expected_pairs = [(t, a, b) for t, a, b, _ in expected]
    check(got_pairs == expected_pairs,
          f"return aspects: expected {expected_pairs}, got {got_pairs}")
    for (t, a, b, orb) in got:
        for (t2, a2, b2, orb2) in expected:
            if (a, b) == (a2, b2):
                check(abs(orb - orb2) < 1e-6, f"orb of {a}-{b}: {orb} against {orb2}")
    check(any(a > b for _, a, b in expected_pairs), "the chart has a pair below the diagonal to test")
    check((1, 1, 1) in expected_pairs, "the return Sun conjoins the natal Sun")

    check(rc_json == 0, "--json exits 0")
    if rc_json == 0:
        obj = json.loads(json_text)
        check(list(obj.keys()) == [k for k, _ in lines], "--json has the same keys in the same order")
        for k, v in lines:
            if k in obj:
                same = obj[k] == v if isinstance(obj[k], str) else abs(obj[k] - float(v)) < 1e-9
                check(same, f"--json {k}: {obj[k]!r} against {v!r}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(expected_pairs)} return aspects, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
