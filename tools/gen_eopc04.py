#!/usr/bin/env python3
"""Generates resources/tablas/eopc04.txt, the daily UT1 - UTC table of the time scales.

Input:   Debian package python3-astropy 5.2.1-2+deb12u1, file
         /usr/lib/python3/dist-packages/astropy/utils/iers/data/eopc04_IAU2000.62-now
         (header "EOP (IERS) 14 C04 TIME SERIES"; 22,248 daily rows 1962-01-01 .. 2022-11-29).
Licence: the package is BSD-3-Clause (Astropy Developers); the values are the IERS EOP C04
         series, free to use with acknowledgement of the IERS (Earth Orientation Centre,
         Paris Observatory).
Output:  a text table, UTF-8 without signature, CR LF line ends:
           Fecha(*date)<TAB>Valor(real)
           1962/01/01<TAB>0,0326338
         one row per day in date order; Valor is UT1 - UTC in seconds, written as the table
         writer writes a real (up to ten decimals, trailing zeros dropped, decimal comma).

  tools/gen_eopc04.py                 downloads the package with apt-get into a temporary folder
  tools/gen_eopc04.py --deb FILE.deb  uses a package file already downloaded
  tools/gen_eopc04.py --out DIR       writes DIR/eopc04.txt instead

Only the standard library is used. The source file's sha256 is pinned, so a re-run either
reproduces the committed file byte for byte or stops.
"""

import argparse
import datetime
import hashlib
import os
import re
import subprocess
import sys
import tempfile

PACKAGE = "python3-astropy"
VERSION = "5.2.1-2+deb12u1"
SOURCE_PATH = "usr/lib/python3/dist-packages/astropy/utils/iers/data/eopc04_IAU2000.62-now"
SOURCE_SHA256 = "d07a64da0ffa45c9b54aaa06c3b780af6203c801ddea308950e1ed8b2de235dd"
EXPECTED_ROWS = 22248

DATA_LINE = re.compile(r"^[12][0-9]{3} ")
MJD_EPOCH = datetime.date(1858, 11, 17)


def fail(msg):
    sys.exit("error: " + msg)


def download(work):
    os.chmod(work, 0o777)  # apt-get downloads as the _apt user
    subprocess.run(["apt-get", "download", "-q", f"{PACKAGE}={VERSION}"], cwd=work,
                   check=True, stdout=subprocess.DEVNULL)
    debs = [f for f in os.listdir(work) if f.startswith(PACKAGE + "_") and f.endswith(".deb")]
    if len(debs) != 1:
        fail(f"apt-get download left {debs}")
    return os.path.join(work, debs[0])


def real_text(fixed):
    """A fixed-point decimal text as the table writer writes a real: "-0.4077490" -> "-0,407749"."""
    m = re.fullmatch(r"(-?)([0-9]+)\.([0-9]+)", fixed)
    if not m:
        fail(f"not a decimal number: {fixed!r}")
    sign, whole, frac = m.groups()
    whole = whole.lstrip("0") or "0"
    frac = frac.rstrip("0")
    if len(frac) > 10:
        fail(f"more than ten decimals: {fixed!r}")
    if whole == "0" and not frac:
        return "0"
    return sign + whole + ("," + frac if frac else "")


def parse(data):
    rows = []
    for number, line in enumerate(data.decode("ascii").splitlines(), 1):
        if not DATA_LINE.match(line):
            continue
        # FORMAT(3(I4),I7,2(F11.6),2(F12.7),...): UT1-UTC is bytes 42-53.
        try:
            y, mo, d, mjd = int(line[0:4]), int(line[4:8]), int(line[8:12]), int(line[12:19])
            day = datetime.date(y, mo, d)
        except ValueError as e:
            fail(f"line {number}: {e}")
        if (day - MJD_EPOCH).days != mjd:
            fail(f"line {number}: MJD {mjd} does not match {day}")
        rows.append((day, real_text(line[41:53].strip())))
    rows.sort()
    for (a, _), (b, _) in zip(rows, rows[1:]):
        if (b - a).days != 1:
            fail(f"rows are not one per day: {a} then {b}")
    if len(rows) != EXPECTED_ROWS:
        fail(f"{len(rows)} rows, expected {EXPECTED_ROWS}")
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--deb", help="python3-astropy package file to use instead of downloading")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                 "..", "resources", "tablas"))
    args = ap.parse_args()

    with tempfile.TemporaryDirectory() as work:
        deb = args.deb or download(work)
        version = subprocess.run(["dpkg-deb", "-f", deb, "Version"], check=True,
                                 capture_output=True, text=True).stdout.strip()
        if version != VERSION:
            fail(f"{deb} is {PACKAGE} {version}, expected {VERSION}")
        root = os.path.join(work, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        with open(os.path.join(root, SOURCE_PATH), "rb") as f:
            data = f.read()

    got = hashlib.sha256(data).hexdigest()
    if got != SOURCE_SHA256:
        fail(f"source sha256 {got}, expected {SOURCE_SHA256}")
    rows = parse(data)

    text = "Fecha(*date)\tValor(real)\r\n" + "".join(
        f"{day.year:04d}/{day.month:02d}/{day.day:02d}\t{value}\r\n" for day, value in rows)
    out = text.encode("utf-8")
    os.makedirs(args.out, exist_ok=True)
    target = os.path.join(args.out, "eopc04.txt")
    with open(target + ".tmp", "wb") as f:
        f.write(out)
    os.replace(target + ".tmp", target)
    print(f"eopc04.txt: {len(rows)} rows, {rows[0][0]} .. {rows[-1][0]}, {len(out)} bytes")
    print(f"sha256 {hashlib.sha256(out).hexdigest()}  eopc04.txt")


if __name__ == "__main__":
    main()
