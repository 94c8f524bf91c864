#!/usr/bin/env python3
"""Generates tests/astro/data/tz_2026f.tsv, the curated zone changes the unit tests check.

Input:  resources/tablas/tzdata.zi.txt (first line "# version 2026f"), compiled with
        `zic -d TMP` (Debian libc-bin); each selected zone and year range is listed with
        `zdump -v -c FROM,TO`, which gives every change as a pair of instants, one second
        before it and at it, with isdst and gmtoff. Python zoneinfo, reading the same compiled
        files (zoneinfo.reset_tzpath), adds its dst() at each instant.
Output: one row per instant: zone, UTC instant, gmtoff and isdst (zdump), dst (zoneinfo, or
        "-" where zoneinfo infers the daylight part from a standard offset that no longer
        applies, listed in NO_DST below). Tab-separated, LF, rows in the order of SELECTION.

    tools/gen_tz_fixture.py [--tzdata FILE] [--out FILE]

Re-running it on the same tzdata.zi.txt reproduces the file byte for byte.
"""

import argparse
import calendar
import datetime
import os
import re
import subprocess
import sys
import tempfile
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..")
VERSION_LINE = "# version 2026f"

# (zone, first year, last year, why the rows are there).
SELECTION = [
    ("Europe/Paris", 2020, 2020, "EU rule, 'u' change times"),
    ("America/New_York", 2006, 2007, "US rule, 'w' change times, 2007 change of rule"),
    ("Europe/London", 1941, 1945, "double summer time"),
    ("Europe/London", 1968, 1971, "standard time 1 all year"),
    ("Europe/Kyiv", 1990, 1991, "Moscow time to EET with summer time"),
    ("Europe/Dublin", 1995, 1995, "negative winter saving"),
    ("Africa/Casablanca", 2019, 2019, "Ramadan, negative saving"),
    ("Australia/Lord_Howe", 2020, 2020, "half-hour saving"),
    ("Pacific/Chatham", 2020, 2020, "+12:45 standard offset"),
    ("Asia/Kathmandu", 1985, 1986, "+5:45"),
    ("Pacific/Apia", 2011, 2011, "a day skipped"),
    ("Europe/Moscow", 2011, 2011, "permanent summer time"),
    ("Europe/Moscow", 2014, 2014, "back to +3"),
    ("Europe/Moscow", 1991, 1991, "UNTIL on a change: zic merges the hour away"),
    ("Europe/Berlin", 1945, 1945, "zone line change at a rule change, zic merge"),
    ("America/Juneau", 1980, 1980, "zone change at a rule change, zic merge"),
    ("Asia/Singapore", 1932, 1936, "RULES amount 0:20"),
    ("Asia/Colombo", 1942, 1945, "RULES amounts 0:30 and 1"),
    ("Asia/Hong_Kong", 1941, 1941, "RULES amounts 1 and 0:30, UNTIL with no suffix"),
    ("Asia/Kuala_Lumpur", 1932, 1936, "RULES amount 0:20"),
    ("Asia/Kolkata", 1941, 1945, "RULES amount 1 on +5:30"),
    ("Asia/Jerusalem", 2008, 2008, "F<=1 spills into March"),
    ("Asia/Hong_Kong", 1953, 1953, "Su>=31 spills into November"),
    ("Australia/Hobart", 1967, 1968, "Mar Su>=29"),
]

# Selections where zoneinfo's dst() is not the rules' saving: it reckons the daylight part from
# a neighbouring standard-time period, so it gives 1 h for the 2 h double summer times
# (tzdata "R G 1941 ... 2 BDST", "R So 1945 ... 2 M") and 1 h for British Standard Time,
# which tzdata writes as standard offset 1 with no saving ("1 - BST 1971 O 31 2u"), and
# -0:30 for Hong Kong's 1941 war time, tzdata "8 0:30 HKWT 1941 D 25", measured against the
# +9 that followed.
NO_DST = {
    ("Asia/Hong_Kong", 1941, 1941),
    ("Europe/London", 1941, 1945),
    ("Europe/London", 1968, 1971),
    ("Europe/Berlin", 1945, 1945),
}

ZDUMP_LINE = re.compile(r"^\S+\s+\w{3} (\w{3}) +(\d+) (\d\d):(\d\d):(\d\d) (-?\d+) UT = .* isdst=(\d) gmtoff=(-?\d+)$")
MONTHS = {m: i for i, m in enumerate(calendar.month_abbr) if m}
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--tzdata", default=os.path.join(REPO, "resources", "tablas", "tzdata.zi.txt"))
    p.add_argument("--out", default=os.path.join(REPO, "tests", "astro", "data", "tz_2026f.tsv"))
    args = p.parse_args()
    with open(args.tzdata, encoding="utf-8") as f:
        first = f.readline().rstrip("\n")
    if first != VERSION_LINE:
        print(f"error: first line is '{first}', expected '{VERSION_LINE}'", file=sys.stderr)
        return 1
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["zic", "-d", tmp, args.tzdata], check=True)
        zoneinfo.reset_tzpath([tmp])
        zoneinfo.ZoneInfo.clear_cache()
        for zone, y1, y2, why in SELECTION:
            out = subprocess.run(["zdump", "-v", "-c", f"{y1},{y2 + 1}", os.path.join(tmp, zone)],
                                 capture_output=True, text=True, check=True).stdout
            zi = zoneinfo.ZoneInfo(zone)
            n = 0
            for line in out.splitlines():
                m = ZDUMP_LINE.match(line)
                if not m:
                    continue
                mon, day, hh, mm, ss, year, isdst, gmtoff = m.groups()
                t = calendar.timegm((int(year), MONTHS[mon], int(day), int(hh), int(mm), int(ss)))
                d = EPOCH + datetime.timedelta(seconds=t)
                dst = "-" if (zone, y1, y2) in NO_DST else str(int(d.astimezone(zi).dst().total_seconds()))
                rows.append(f"{zone}\t{d.strftime('%Y-%m-%dT%H:%M:%S')}\t{gmtoff}\t{isdst}\t{dst}\t{why}")
                n += 1
            if n == 0:
                print(f"error: no changes for {zone} {y1}-{y2}", file=sys.stderr)
                return 1
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    tmp_out = args.out + ".tmp"
    with open(tmp_out, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"# Zone changes from zdump -v of tzdata.zi.txt ({VERSION_LINE[2:]}); dst from Python zoneinfo.\n")
        f.write("# Generated by tools/gen_tz_fixture.py; do not edit.\n")
        f.write("zone\tutc\tgmtoff_s\tisdst\tdst_s\twhy\n")
        for r in rows:
            f.write(r + "\n")
    os.replace(tmp_out, args.out)
    print(f"{len(rows)} rows -> {os.path.relpath(args.out, REPO)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
