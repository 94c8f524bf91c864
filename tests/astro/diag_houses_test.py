#!/usr/bin/env python3
"""Checks the houses of `astro-diag chart` against facts that do not come from the engine.

Beyond the polar circles (Tromsø, 69.65N 18.96E, on 2005-06-21) the Placidus cusps cross, so the
chart prints `houses.system porphyry` and cusps that trisect each quadrant between the printed
angles; the Ascendant is the rising point (the Midheaven more than 180 degrees ahead of it).
Below the polar circles it prints `houses.system placidus` and the very cusps astro-diag printed
before the Porphyry fallback existed (recorded below, 12 digits as printed). The --json form
carries the same system as a string.

Usage: diag_houses_test.py --diag PATH. Exit status 0 when every check holds, 1 otherwise.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

# astro-diag chart --bodies 1, before the fallback (commit d3d10e2).
PLACIDUS = {
    ("2000-01-01T12:00", 40.4168, -3.7038): [
        11.618285380, 49.687111950, 74.954842373, 96.201950081, 118.462740009, 147.372065855,
        191.618285380, 229.687111950, 254.954842373, 276.201950081, 298.462740009, 327.372065855],
    ("2001-12-21T08:00", 64.1466, -21.9426): [
        235.018547780, 266.233834304, 326.587685967, 8.725280195, 31.499840494, 45.430777897,
        55.018547780, 86.233834304, 146.587685967, 188.725280195, 211.499840494, 225.430776726],
    ("1999-03-10T05:30", -33.8688, 151.2093): [
        114.115132926, 154.931957594, 193.427964531, 223.621567186, 247.804928085, 269.897626260,
        294.115132926, 334.931957594, 13.427964531, 43.621567186, 67.804928085, 89.897626260],
}
# The Midheaven above the horizon (where Placidus cusps cross), and below it.
PORPHYRY = [("2005-06-21T03:13:05", 69.65, 18.96), ("2005-06-21T22:43", 69.65, 18.96),
            ("2005-06-21T10:45", -75.0, 18.96)]


def run(diag, moment, lat, lon, env, json_form=False):
    args = [diag, "chart", "--utc", moment, "--lat", repr(lat), "--lon", repr(lon), "--bodies", "1"]
    p = subprocess.run(args + (["--json"] if json_form else []), capture_output=True, text=True, env=env)
    if p.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} exited {p.returncode}: {p.stderr.strip()}")
    if json_form:
        return json.loads(p.stdout)
    keys = {}
    for line in p.stdout.splitlines():
        k, _, v = line.partition(" ")
        keys[k] = v
    return keys


def arc(a, b):
    """Degrees from a to b along the zodiac, [0, 360)."""
    return (b - a) % 360.0


def near(a, b, tol):
    d = (a - b) % 360.0
    return min(d, 360.0 - d) <= tol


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
        for place in PORPHYRY:
            k = run(opts.diag, *place, env)
            cusps = [float(k[f"house.{i}"]) for i in range(1, 13)]
            check(k.get("houses.system") == "porphyry", f"{place}: houses.system {k.get('houses.system')}")
            check(k.get("houses.polar") == "1", f"{place}: houses.polar {k.get('houses.polar')}")
            arcs = [arc(cusps[i], cusps[(i + 1) % 12]) for i in range(12)]
            check(all(a > 0 for a in arcs) and abs(sum(arcs) - 360) < 1e-6, f"{place}: cusps out of order {cusps}")
            asc, mc = float(k["asc"]), float(k["mc"])
            check(cusps[0] == asc and cusps[9] == mc, f"{place}: asc and mc are cusps 1 and 10")
            check(arc(asc, mc) > 180, f"{place}: the Midheaven {mc} lies less than 180 ahead of the Ascendant {asc}")
            angles = [asc, (mc + 180) % 360, (asc + 180) % 360, mc]
            for q in range(4):
                third = arc(angles[q], angles[(q + 1) % 4]) / 3
                for j in (1, 2):
                    want = angles[q] + j * third
                    got = cusps[3 * q + j]
                    check(near(got, want, 1e-8), f"{place}: cusp {3 * q + j + 1} {got}, trisection {want % 360}")
            j = run(opts.diag, *place, env, json_form=True)
            check(j.get("houses.system") == "porphyry", f"{place}: --json houses.system {j.get('houses.system')!r}")
        for place, before in PLACIDUS.items():
            k = run(opts.diag, *place, env)
            check(k.get("houses.system") == "placidus", f"{place}: houses.system {k.get('houses.system')}")
            for i, want in enumerate(before, start=1):
                got = float(k[f"house.{i}"])
                check(near(got, want, 1e-9), f"{place}: cusp {i} {got}, before {want}")
            j = run(opts.diag, *place, env, json_form=True)
            check(j.get("houses.system") == "placidus", f"{place}: --json houses.system {j.get('houses.system')!r}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(PORPHYRY)} Porphyry and {len(PLACIDUS)} Placidus charts, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
