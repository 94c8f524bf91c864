#!/usr/bin/env python3
"""Compares the zone engine (astro-diag tz) with zic + zdump + Python zoneinfo.

The shipped tzdata.zi.txt is compiled with `zic -d TMP`; for every zone of the file,
`zdump -v -c FROM,TO+1` lists each change with the offsets one second before and at it. The
engine's own list (`astro-diag tz --zone Z --transitions --from FROM --to TO --no-builtin`) must
give the same total offset at every zdump instant, and zoneinfo (reading the same compiled
files) must agree with the engine one second before and at every change the engine lists.
The built-in Spanish and Argentine rules are left out with --no-builtin, so every zone is
checked against its tzdata rules. The standard/daylight split is compared with zoneinfo's
dst() and reported, not failed on: zoneinfo infers it from the compiled file.

A few point questions (`--utc`) per sampled zone check that the instant evaluator and the
change list agree.

Exit status 0 when every total offset agrees, 1 otherwise, 2 on a usage or setup error.
"""

import argparse
import calendar
import concurrent.futures
import datetime
import os
import re
import subprocess
import sys
import tempfile
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TZDATA = os.path.join(HERE, "..", "..", "resources", "tablas", "tzdata.zi.txt")
ZDUMP_LINE = re.compile(r"^\S+\s+\w{3} (\w{3}) +(\d+) (\d\d):(\d\d):(\d\d) (-?\d+) UT = .* isdst=(\d) gmtoff=(-?\d+)$")
MONTHS = {m: i for i, m in enumerate(calendar.month_abbr) if m}
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


def parse_zdump(text):
    """(utc seconds, gmtoff) for every line of `zdump -v` that names an instant."""
    points = []
    for line in text.splitlines():
        m = ZDUMP_LINE.match(line)
        if not m:
            continue
        mon, day, hh, mm, ss, year, _isdst, gmtoff = m.groups()
        t = calendar.timegm((int(year), MONTHS[mon], int(day), int(hh), int(mm), int(ss)))
        points.append((t, int(gmtoff)))
    return points


def iso_to_seconds(text):
    d = datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S").replace(tzinfo=datetime.timezone.utc)
    return int((d - EPOCH).total_seconds())


def seconds_to_iso(t):
    return (EPOCH + datetime.timedelta(seconds=t)).strftime("%Y-%m-%dT%H:%M:%S")


def parse_transitions(text):
    """(utc, total_before, total_after, std_after_h, dst_after_h) lines of astro-diag."""
    out = []
    for line in text.splitlines():
        f = line.split()
        out.append((iso_to_seconds(f[0]), int(f[1]), int(f[2]), float(f[3]), float(f[4])))
    return out


class Engine:
    """The engine's total offset at any instant, from its change list."""

    def __init__(self, transitions):
        self.t = transitions

    def total(self, x):
        last = None
        for tr in self.t:
            if tr[0] <= x:
                last = tr
            else:
                break
        if last is not None:
            return last[2]
        return self.t[0][1] if self.t else None


def zone_names(tzdata):
    with open(tzdata, encoding="utf-8") as f:
        return [line.split(" ")[1] for line in f if line.startswith("Z ")]


def run(cmd):
    return subprocess.run(cmd, capture_output=True, text=True, check=False)


def point_query(diag, zone, t):
    r = run([diag, "tz", "--zone", zone, "--utc", seconds_to_iso(t), "--no-builtin"])
    if r.returncode != 0:
        return None
    for line in r.stdout.splitlines():
        k, _, v = line.partition(" ")
        if k == "total_h":
            return round(float(v) * 3600)
    return None


def check_zone(args, tmp, zone, spot):
    """Returns (mismatch lines, split mismatch count, checked instants)."""
    problems = []
    zd = run([args.zdump, "-v", "-c", f"{args.first},{args.last + 1}", os.path.join(tmp, zone)])
    if zd.returncode != 0:
        return [f"{zone}: zdump failed: {zd.stderr.strip()}"], 0, 0
    points = parse_zdump(zd.stdout)
    r = run([args.diag, "tz", "--zone", zone, "--transitions", "--from", str(args.first), "--to", str(args.last),
             "--no-builtin"])
    if r.returncode != 0:
        return [f"{zone}: astro-diag failed ({r.returncode}): {r.stderr.strip()}"], 0, 0
    ours = parse_transitions(r.stdout)
    engine = Engine(ours)
    zi = zoneinfo.ZoneInfo(zone)

    def zi_offsets(t):
        d = (EPOCH + datetime.timedelta(seconds=t)).astimezone(zi)
        return int(d.utcoffset().total_seconds()), int(d.dst().total_seconds())

    start = calendar.timegm((args.first, 1, 1, 0, 0, 0))
    checked = 0
    if not ours:
        got = point_query(args.diag, zone, start)
        want = zi_offsets(start)[0]
        checked += 1
        if got != want:
            problems.append(f"{zone} {seconds_to_iso(start)}: engine {got} zoneinfo {want}")
    for t, gmtoff in points:
        checked += 1
        got = engine.total(t)
        if got != gmtoff:
            problems.append(f"{zone} {seconds_to_iso(t)}: engine {got} zdump {gmtoff}")
    split = 0
    for t, before, after, std_h, dst_h in ours:
        checked += 2
        want_before = zi_offsets(t - 1)[0]
        want_after, want_dst = zi_offsets(t)
        if (before, after) != (want_before, want_after):
            problems.append(f"{zone} {seconds_to_iso(t)}: engine {before}->{after} zoneinfo {want_before}->{want_after}")
        if round(dst_h * 3600) != want_dst:
            split += 1
            if args.verbose:
                print(f"split {zone} {seconds_to_iso(t)}: engine std {std_h} dst {dst_h}, zoneinfo dst "
                      f"{want_dst / 3600}", file=sys.stderr)
    if spot and points:
        for t, gmtoff in points[:: max(1, len(points) // 2)][:2]:
            checked += 1
            got = point_query(args.diag, zone, t)
            if got != gmtoff:
                problems.append(f"{zone} {seconds_to_iso(t)}: --utc gives {got}, zdump {gmtoff}")
    return problems, split, checked


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--diag", required=True, help="path of the astro-diag executable")
    p.add_argument("--tzdata", default=DEFAULT_TZDATA, help="compact zone file (default: the shipped one)")
    p.add_argument("--zic", default="zic")
    p.add_argument("--zdump", default="zdump")
    p.add_argument("--from", dest="first", type=int, default=1900)
    p.add_argument("--to", dest="last", type=int, default=2037)
    p.add_argument("--zones", help="comma-separated zones (default: every zone of the file)")
    p.add_argument("--spot-every", type=int, default=10, help="point questions for every n-th zone (0: none)")
    p.add_argument("--jobs", type=int, default=max(2, min(8, os.cpu_count() or 2)))
    p.add_argument("--verbose", action="store_true", help="list every std/dst split difference")
    args = p.parse_args()

    zones = args.zones.split(",") if args.zones else zone_names(args.tzdata)
    with tempfile.TemporaryDirectory() as tmp:
        r = run([args.zic, "-d", tmp, args.tzdata])
        if r.returncode != 0:
            print(f"zic failed: {r.stderr}", file=sys.stderr)
            return 2
        zoneinfo.reset_tzpath([tmp])
        zoneinfo.ZoneInfo.clear_cache()
        problems, split, checked = [], 0, 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(check_zone, args, tmp, z, args.spot_every and i % args.spot_every == 0)
                       for i, z in enumerate(zones)]
            for f in futures:
                pr, sp, ch = f.result()
                problems += pr
                split += sp
                checked += ch
    for line in problems:
        print(line)
    print(f"{len(zones)} zones, {checked} instants {args.first}-{args.last}: {len(problems)} total-offset "
          f"differences; {split} changes with another std/dst split than zoneinfo's")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
