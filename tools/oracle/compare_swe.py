#!/usr/bin/env python3
"""Compares the ephemeris and the Placidus houses (astro-diag chart) with the Swiss Ephemeris.

For every moment of the case table and every place, `astro-diag chart` gives the engine's
Julian days and longitudes. The Swiss Ephemeris command-line tool (Debian `swetest` with
`swe-basic-data` and `swe-standard-data`, called as a program) is asked at the engine's own
terrestrial time, so the two Delta-T models never differ:

  bodies   swetest -bj<jd.tt> -p<letters> -fPl -head -eswe         (apparent)
  planets  swetest -bj<jd.tt> -p<letters> -fPl -head -eswe -true   (geometric + nutation: the
           engine adds no light-time and no aberration to the planets)
  stars    swetest -bj<jd.tt> -pf -xf<name> -fPl -head -eswe
  houses   swetest -bj<jd.ut1> -ut -p -house<lon>,<lat>,P -fPl -head -eswe

Each difference is wrapped into (-180, 180] and sorted into a group: a body and an era, the era
being the table row or the range of years whose accuracy differs. The script prints the count,
the largest difference and the tolerance of every group, and fails when a difference exceeds
its tolerance. Eros and Nessus have no second source and are skipped.

Case table (tab-separated, '#' starts a comment): `moment<TAB>YYYY-MM-DDThh:mm[:ss]` rows and
`place<TAB>lat<TAB>lon<TAB>name` rows; every moment is computed at every place.

With `--markdown FILE` the same figures are also written to FILE as a document, one table row
per body and era (docs/accuracy.md is made so).

Exit status 0 when every group is within its tolerance, 1 otherwise, 2 on a usage or setup
error.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CASES = os.path.join(HERE, "cases.tsv")

# Astro code -> swetest planet letter (apparent positions).
APPARENT = {1: "0", 2: "1", 11: "9", 12: "D", 13: "A", 14: "H", 15: "I", 20: "m", 21: "t", 25: "F", 28: "G",
            29: "E"}
# Planets, compared with -true.
TRUE = {3: "2", 4: "3", 6: "4", 7: "5", 8: "6", 9: "7", 10: "8"}
STARS = {30: "Spica", 31: "Regulus", 32: "Algol"}
NAMES = {1: "Sol", 2: "Luna", 3: "Mercurio", 4: "Venus", 6: "Marte", 7: "Jupiter", 8: "Saturno", 9: "Urano",
         10: "Neptuno", 11: "Pluton", 12: "Quiron", 13: "Lilith", 14: "Juno", 15: "Vesta", 20: "Nodo medio",
         21: "Nodo verdadero", 25: "Ceres", 28: "Pallas", 29: "Pholus", 30: "Spica", 31: "Regulus",
         32: "Algol"}
INTERMEDIATE = (2, 3, 5, 6, 8, 9, 11, 12)

# Tolerance of each group in arcseconds: 1.5 times the largest difference over the shipped
# cases (first run, noted as "seen"), never above the accuracy the engine is built for ("goal").
TOLERANCES = {
    "Sol 1800-2200": 1.0,                   # seen 0.61, goal 3
    "Sol outside": 4.5,                     # seen 2.84, goal 10
    "Mercurio 1800-2200": 1.1,              # seen 0.72, goal 5 (planets: truncated series)
    "Venus 1800-2200": 1.2,                 # seen 0.80
    "Marte 1800-2200": 1.4,                 # seen 0.88
    "Jupiter 1800-2200": 2.1,               # seen 1.38
    "Saturno 1800-2200": 4.5,               # seen 2.95
    "Urano 1800-2200": 4.1,                 # seen 2.68
    "Neptuno 1800-2200": 5.0,               # seen 4.41
    "Mercurio outside": 4.4,                # seen 2.88, goal 15
    "Venus outside": 4.4,                   # seen 2.87
    "Marte outside": 4.2,                   # seen 2.74
    "Jupiter outside": 5.9,                 # seen 3.89
    "Saturno outside": 15.0,                # seen 12.70
    "Urano outside": 15.0,                  # seen 13.26
    "Neptuno outside": 15.0,                # seen 9.89
    "Luna table 0.25 d": 15.0,              # seen 12.70, goal 15
    "Luna table 0.5 d": 60.0,               # seen 44.09, goal 60
    "Luna theory": 15.0,                    # seen 8.72, goal tens of arcseconds
    "Nodo medio": 20.0,                     # seen 17.38, goal 20 (the Swiss Ephemeris adds nutation)
    "Nodo verdadero table 1.5 d": 50.0,     # seen 34.10, goal 50
    "Nodo verdadero table 2 d": 90.0,       # seen 61.72, goal 90
    "Nodo verdadero formula": 1080.0,       # seen 1009.87 (0.28°): five terms against the osculating node
    "Pluton table 10 d": 25.0,              # seen 22.49, goal 25
    "Pluton table 14 d": 50.0,              # seen 48.45, goal 50
    "Lilith table": 30.0,                   # seen 24.32, goal 30
    "Ceres table": 100.0,                   # seen 65.53, goal 120
    "Juno table": 111.0,                    # seen 73.56
    "Pallas table": 100.0,                  # seen 64.71
    "Vesta table": 100.0,                   # seen 64.93
    "Quiron table": 43.0,                   # seen 28.44, goal 45
    "Pholus table": 45.0,                   # seen 31.96
    # Stars: no nutation and aberration (up to 40"), linear precession and no proper motion
    # (Regulus moves 0.25"/year), so the difference grows away from 2025.
    "Spica 1900-2150": 55.0,                # seen 36.59
    "Regulus 1900-2150": 78.0,              # seen 51.54
    "Algol 1900-2150": 95.0,                # seen 63.31
    "Spica outside": 107.0,                 # seen 71.34
    "Regulus outside": 189.0,               # seen 126.07
    "Algol outside": 88.0,                  # seen 58.69
    # Houses. Outside 1850-2050 the Swiss Ephemeris takes a long-term sidereal time, which drifts
    # from the IAU 1982 one the engine uses (about 1' at 2790).
    "MC 0-60 1850-2050": 0.5,               # seen 0.44, goal 0.5
    "MC 60-66.5 1850-2050": 0.5,            # seen 0.42
    "cusps 2,3,5,6,8,9,11,12 0-60 1850-2050": 0.85,     # seen 0.55, goal 1
    "cusps 2,3,5,6,8,9,11,12 60-66.5 1850-2050": 1.0,   # seen 0.78
    "Asc 0-60 1850-2050": 30.0,             # seen 26.80, goal 30 (mean sidereal time and obliquity)
    "Asc 60-66.5 1850-2050": 210.0,         # seen 138.84, goal about 2'
    "MC 0-60 outside": 83.0,                # seen 55.29
    "MC 60-66.5 outside": 85.0,             # seen 56.78
    "cusps 2,3,5,6,8,9,11,12 0-60 outside": 99.0,       # seen 65.94
    "cusps 2,3,5,6,8,9,11,12 60-66.5 outside": 117.0,   # seen 77.59
    "Asc 0-60 outside": 100.0,              # seen 66.87
    "Asc 60-66.5 outside": 73.0,            # seen 48.91
}


# The years whose accuracy differs from the rest: the Sun and planets' series, the stars'
# linear precession, the Swiss Ephemeris' sidereal time.
PLANET_ERA = (1800, 2200)
STAR_ERA = (1900, 2150)
HOUSE_ERA = (1850, 2050)


def in_range(year, a, b):
    return a <= year <= b


def era_name(year, era):
    return f"{era[0]}-{era[1]}" if in_range(year, *era) else "outside"


def group(code, year, source):
    """The group of a body at a year, by its method and era."""
    if code == 1 or code in TRUE:
        return f"{NAMES[code]} {era_name(year, PLANET_ERA)}"
    if code == 2:
        if source == "table":
            return "Luna table 0.25 d" if in_range(year, 1900, 2100) else "Luna table 0.5 d"
        return "Luna theory"
    if code == 21:
        if source == "table":
            return "Nodo verdadero table 1.5 d" if year >= 1900 else "Nodo verdadero table 2 d"
        return "Nodo verdadero formula"
    if code == 11:
        return "Pluton table 10 d" if in_range(year, 1700, 2199) else "Pluton table 14 d"
    if code in STARS:
        return f"{NAMES[code]} {era_name(year, STAR_ERA)}"
    if code == 20:
        return "Nodo medio"
    return f"{NAMES[code]} table"


def house_group(cusp, lat, year):
    zone = "60-66.5" if abs(lat) >= 60 else "0-60"
    era = era_name(year, HOUSE_ERA)
    what = {1: "Asc", 10: "MC"}.get(cusp, "cusps 2,3,5,6,8,9,11,12")
    return f"{what} {zone} {era}"


def read_cases(path):
    moments, places = [], []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].rstrip("\r\n")
            if not line.strip():
                continue
            cols = line.split("\t")
            if cols[0] == "moment" and len(cols) == 2:
                moments.append(cols[1])
            elif cols[0] == "place" and len(cols) == 4:
                places.append((float(cols[1]), float(cols[2]), cols[3]))
            else:
                raise ValueError(f"{path}:{n}: not a moment or place row: {line!r}")
    return moments, places


def run(cmd):
    p = subprocess.run(cmd, capture_output=True, text=True, check=False)
    if p.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} exited {p.returncode}: {p.stderr.strip()}")
    return p.stdout


def diag_chart(diag, moment, lat, lon, bodies=None):
    extra = ["--bodies", bodies] if bodies else []
    out = run([diag, "chart", "--utc", moment, "--lat", repr(lat), "--lon", repr(lon)] + extra)
    keys = {}
    for line in out.splitlines():
        k, _, v = line.partition(" ")
        keys[k] = v
    return keys


def swe_values(swetest, args, count):
    """The last number of every output line, in order; exactly `count` of them."""
    out = run([swetest] + args + ["-fPl", "-head", "-eswe"])
    values = []
    for line in out.splitlines():
        parts = line.split()
        if not parts:
            continue
        try:
            values.append(float(parts[-1]))
        except ValueError:
            continue  # a warning line
    if len(values) < count:
        raise RuntimeError(f"swetest {' '.join(args)}: {len(values)} values, {count} wanted:\n{out}")
    return values[:count]


def wrapped_arcsec(ours, theirs):
    d = (ours - theirs) % 360.0
    if d > 180.0:
        d -= 360.0
    return d * 3600.0


def compare_moment(diag, swetest, moment, places):
    """(group, difference in arcseconds, case, year) of every compared quantity at one moment."""
    year = int(moment[:4])
    # The bodies do not depend on the place: only the first chart lists them all.
    charts = [diag_chart(diag, moment, lat, lon, None if i == 0 else "1") for i, (lat, lon, _) in enumerate(places)]
    first = charts[0]
    jdtt = first["jd.tt"]
    rows = []

    def body(code):
        return first.get(f"body.{code}.computed") == "1"

    def add(code, theirs, source):
        rows.append((group(code, year, source), wrapped_arcsec(float(first[f"body.{code}.lon"]), theirs), moment,
                     year))

    app = [c for c in APPARENT if body(c)]
    for c, v in zip(app, swe_values(swetest, [f"-bj{jdtt}", "-p" + "".join(APPARENT[c] for c in app)], len(app))):
        add(c, v, first[f"body.{c}.source"])
    tru = [c for c in TRUE if body(c)]
    for c, v in zip(tru, swe_values(swetest, [f"-bj{jdtt}", "-p" + "".join(TRUE[c] for c in tru), "-true"],
                                    len(tru))):
        add(c, v, "vsop")
    for c, star in STARS.items():
        if body(c):
            (v,) = swe_values(swetest, [f"-bj{jdtt}", "-pf", f"-xf{star}"], 1)
            add(c, v, "star")
    for (lat, lon, place), chart in zip(places, charts):
        cusps = swe_values(swetest, [f"-bj{chart['jd.ut1']}", "-ut", "-p", f"-house{lon!r},{lat!r},P"], 12)
        for cusp in (1, 10) + INTERMEDIATE:
            diff = wrapped_arcsec(float(chart[f"house.{cusp}"]), cusps[cusp - 1])
            rows.append((house_group(cusp, lat, year), diff, f"{moment} {place} cusp {cusp}", year))
    return rows


class Groups:
    def __init__(self):
        self.data = {}  # name -> [tolerance, count, max abs, where]
        self.sums = {}  # name -> sum of abs
        self.years = {}  # name -> (first, last)

    def add(self, name, tol, diff, where, year):
        g = self.data.setdefault(name, [tol, 0, 0.0, ""])
        g[1] += 1
        if abs(diff) >= g[2]:
            g[2] = abs(diff)
            g[3] = where
        self.sums[name] = self.sums.get(name, 0.0) + abs(diff)
        first, last = self.years.get(name, (year, year))
        self.years[name] = (min(first, year), max(last, year))

    def report(self):
        failed = 0
        print(f"{'group':40} {'n':>4} {'max_arcsec':>11} {'tol':>8}  worst case")
        for name in sorted(self.data):
            tol, n, mx, where = self.data[name]
            bad = mx > tol
            failed += bad
            print(f"{name:40} {n:4d} {mx:11.3f} {tol:8.2f}  {where}{'  FAIL' if bad else ''}")
        return failed


# How the groups read in the document: the body's English name, in the order of a chart.
BODIES = [("Sol", "Sun"), ("Luna", "Moon"), ("Mercurio", "Mercury"), ("Venus", "Venus"), ("Marte", "Mars"),
          ("Jupiter", "Jupiter"), ("Saturno", "Saturn"), ("Urano", "Uranus"), ("Neptuno", "Neptune"),
          ("Pluton", "Pluto"), ("Nodo medio", "Mean node"), ("Nodo verdadero", "True node"),
          ("Lilith", "Lilith (mean apogee)"), ("Ceres", "Ceres"), ("Pallas", "Pallas"), ("Juno", "Juno"),
          ("Vesta", "Vesta"), ("Quiron", "Chiron"), ("Pholus", "Pholus"), ("Spica", "Spica"),
          ("Regulus", "Regulus"), ("Algol", "Algol"), ("Asc", "Ascendant"), ("MC", "MC"),
          ("cusps 2,3,5,6,8,9,11,12", "Cusps 2, 3, 5, 6, 8, 9, 11, 12")]
SECTIONS = [("Sun, Moon and planets", {"Sol", "Luna", "Mercurio", "Venus", "Marte", "Jupiter", "Saturno", "Urano",
                                       "Neptuno", "Pluton"}),
            ("Nodes, Lilith, asteroids and centaurs", {"Nodo medio", "Nodo verdadero", "Lilith", "Ceres", "Pallas",
                                                       "Juno", "Vesta", "Quiron", "Pholus"}),
            ("Fixed stars", set(STARS.values())),
            ("Placidus houses", {"Asc", "MC", "cusps 2,3,5,6,8,9,11,12"})]
METHODS = {"table": "from its table", "theory": "its series, outside the table",
           "formula": "its formula, outside the table"}


def split_group(name):
    """(body key, era text) of a group name."""
    key = max((k for k, _ in BODIES if name == k or name.startswith(k + " ")), key=len)
    rest = name[len(key):].split()
    era = HOUSE_ERA if key in ("Asc", "MC", "cusps 2,3,5,6,8,9,11,12") else STAR_ERA if key in STARS.values() \
        else PLANET_ERA
    latitude = ""
    if era is HOUSE_ERA:
        latitude = f"latitude {rest.pop(0).replace('-', '–')}°, "
    if not rest:
        text = "all years"
    elif rest == ["outside"]:
        text = f"outside {era[0]}–{era[1]}"
    elif rest[0] in METHODS:
        step = " ".join(rest[1:]).replace(" d", "-day")
        text = METHODS[rest[0]] + (f", {step} step" if step else "")
    else:
        text = " ".join(rest).replace("-", "–")
    return key, latitude + text


def arcsec(v):
    return f"{v:.2f}" if v < 100 else f"{v:.0f}"


def markdown(groups, moments, places, version):
    order = {k: i for i, (k, _) in enumerate(BODIES)}
    english = dict(BODIES)
    years = sorted(int(m[:4]) for m in moments)
    def para(*text):
        return textwrap.fill(" ".join(text), width=100, break_on_hyphens=False, break_long_words=False)

    lines = [
        "# Accuracy of the engine against the Swiss Ephemeris",
        "",
        para("Written by `tools/oracle/compare_swe.py`; do not edit. To remake it, build the tree and run"),
        "",
        "    python3 tools/oracle/compare_swe.py --diag build/bin/astro-diag --markdown docs/accuracy.md",
        "",
        para("(it needs Debian's `swetest`, `swe-basic-data` and `swe-standard-data`, which",
             "`tools/install-deps.sh --test` installs). The test `swe_oracle_chart` runs the same comparison",
             "and fails when a difference exceeds its tolerance."),
        "",
        para(f"Reference: {version}, called as a program at the engine's own terrestrial time, so the two",
             "Delta-T models never differ. Compared: the ecliptic longitude of date of every body",
             "`astro-diag chart` computes (apparent for the Sun, Moon, nodes, Lilith, asteroids and centaurs;",
             "geometric plus nutation for Mercury to Neptune, as the engine adds no light-time or aberration",
             "to them; the Swiss Ephemeris' own catalogue for the stars) and the Placidus cusps at every",
             "place. Eros and Nessus have no second source and are not compared."),
        "",
        para(f"Cases (`tools/oracle/cases.tsv`): {len(moments)} moments (UTC) from {years[0]} to {years[-1]},",
             f"denser inside the tables, at {len(places)} places:",
             ", ".join(f"{n} ({lat:g}°, {lon:g}°)" for lat, lon, n in places) + "."),
        "",
        para("Differences are ours minus theirs, in arcseconds, wrapped into (−180°, 180°]. \"Compared\"",
             "counts the moments (for the houses, the cusps at every place); \"Years\" gives the first and",
             "last moment of the row; \"Tolerance\" is where the test fails."),
    ]
    for title, keys in SECTIONS:
        names = [n for n in groups.data if split_group(n)[0] in keys]
        # The era or method of the body's best accuracy first.
        names.sort(key=lambda n: (order[split_group(n)[0]], any(w in n.split() for w in ("outside", "theory",
                                                                                           "formula")), n))
        lines += ["", f"## {title}", "",
                  "| Body | Era or method | Years | Compared | Largest | Mean | Tolerance | Worst case |",
                  "|---|---|---|--:|--:|--:|--:|---|"]
        for n in names:
            tol, count, mx, where = groups.data[n]
            key, era = split_group(n)
            first, last = groups.years[n]
            mean = groups.sums[n] / count
            flag = " **beyond**" if mx > tol else ""
            lines.append(f"| {english[key]} | {era} | {first}–{last} | {count} | {arcsec(mx)}{flag} | "
                         f"{arcsec(mean)} | {arcsec(tol)} | {where} |")
    return "\n".join(lines) + "\n"


def swetest_version(swetest):
    """"swetest <version>" as the tool prints it, with the ephemeris files' Debian versions."""
    out = run([swetest, "-b1.1.2000", "-p0", "-fPl", "-eswe"])
    words = out.split()
    version = words[words.index("version") + 1] if "version" in words else "(version not printed)"
    text = f"Swiss Ephemeris `swetest` {version}"
    dpkg = shutil.which("dpkg-query")
    if dpkg:
        files = []
        for pkg in ("swe-basic-data", "swe-standard-data"):
            p = subprocess.run([dpkg, "-W", "-f=${Version}", pkg], capture_output=True, text=True, check=False)
            if p.returncode == 0 and p.stdout.strip():
                files.append(f"`{pkg}` {p.stdout.strip()}")
        if files:
            text += " with " + " and ".join(files)
    return text


def write_markdown(path, text):
    """Through a temporary file in the same folder, so a failed run leaves the old document."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".accuracy-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--diag", required=True, help="the astro-diag executable")
    ap.add_argument("--cases", default=DEFAULT_CASES)
    ap.add_argument("--swetest", default="swetest")
    ap.add_argument("--markdown", metavar="FILE", help="also write the figures to FILE as a document")
    a = ap.parse_args()
    swetest = shutil.which(a.swetest)
    if not swetest or not os.access(a.diag, os.X_OK):
        print("compare_swe: swetest or astro-diag not found", file=sys.stderr)
        return 2
    try:
        moments, places = read_cases(a.cases)
    except (OSError, ValueError) as e:
        print(f"compare_swe: {e}", file=sys.stderr)
        return 2
    if not moments or not places:
        print("compare_swe: the case table needs moments and places", file=sys.stderr)
        return 2

    groups = Groups()
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        jobs = [pool.submit(compare_moment, a.diag, swetest, m, places) for m in moments]
        for job in jobs:
            for name, diff, where, year in job.result():
                groups.add(name, TOLERANCES[name], diff, where, year)

    failed = groups.report()
    print(f"compare_swe: {len(moments)} moments x {len(places)} places, "
          f"{len(groups.data) - failed} groups within tolerance, {failed} beyond")
    if a.markdown:
        try:
            write_markdown(a.markdown, markdown(groups, moments, places, swetest_version(swetest)))
        except OSError as e:
            print(f"compare_swe: cannot write {a.markdown}: {e}", file=sys.stderr)
            return 2
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as e:
        print(f"compare_swe: {e}", file=sys.stderr)
        sys.exit(2)
