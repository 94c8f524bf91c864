#!/usr/bin/python3
"""Generates astro/data/longitudes/: the 19 rows of tabulated apparent geocentric longitudes of
date (Moon, true node, Lilith = mean lunar apogee, Pluto, Chiron, Pholus, Ceres, Pallas, Juno,
Vesta, Eros, Nessus), one raw little-endian int32 file per row (degrees x 100000, in [0, 360)),
plus MANIFEST.tsv and PROVENANCE.md.

Sources, all Debian 12 packages, fetched into a temporary folder with `apt-get download` and
unpacked with `dpkg -x` (nothing is installed):
  libswe2.0 2.10.03-3          Swiss Ephemeris library (AGPL-3.0), loaded here through ctypes as a
                               generator tool only; the program never links it
  swe-basic-data, swe-standard-data 4.0-20221111-2
                               the .se1 ephemeris files (CC0-1.0)
  kstars-data 5:3.6.2-2        asteroids.dat, JPL SBDB osculating elements (epoch MJD 59800)
Python modules (apt-get install python3-numpy python3-scipy python3-erfa): numpy, scipy, erfa.

  /usr/bin/python3 tools/gen_longitudes.py              fetch the packages, generate, check
  /usr/bin/python3 tools/gen_longitudes.py --root DIR   use packages already unpacked under DIR

Time scale: value k of a row is at the UTC instant JD_UT = JD(1 Jan 0h of the first year) +
k x step; the ephemeris is asked at JD_TT = JD_UT + Delta-T, with the engine's own Delta-T (the
Espenak-Meeus polynomials, decimal year in float32, by the year and month of JD_UT), so tables
and theories share one time scale. UT1 - UTC is ignored (below 1e-5 deg except for the Moon).
Julian days are proleptic Gregorian throughout.

Rows 1-3 (Eros, Nessus) are not in any reachable Swiss Ephemeris file: they come from an N-body
integration of the SBDB elements (SciPy DOP853, perturbers from the Swiss Ephemeris, Sun 1PN),
reduced to apparent longitude of date (light time, annual aberration, IAU 2006/2000A precession-
nutation through erfa). The same pipeline run on Ceres is checked against the Swiss Ephemeris.

Row 14 (Pluto 1700-2199, step 10) gets 18,264 values, one more than the old layout listed, so that
its last interval reaches 2200-01-01.
"""

import argparse
import ctypes
import hashlib
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
import erfa
from scipy.integrate import solve_ivp

PACKAGES = [
    ("libswe2.0", "2.10.03-3"),
    ("swe-basic-data", "4.0-20221111-2"),
    ("swe-standard-data", "4.0-20221111-2"),
    ("kstars-data", "5:3.6.2-2"),
]

# row, astro code, file stem, first year, last year, step in days, count
ROWS = [
    (1, 26, "eros", 1500, 1799, 3, 36527),
    (2, 26, "eros", 1800, 2099, 2, 54788),
    (3, 27, "nessus", 1500, 2099, 14, 15655),
    (4, 25, "ceres", 1500, 2099, 5, 43831),
    (5, 14, "juno", 1500, 2099, 5, 43831),
    (6, 13, "lilith", 1000, 2199, 120, 3654),
    (7, 28, "pallas", 1500, 2099, 4, 54788),
    (8, 29, "pholus", 1500, 2099, 7, 31308),
    (9, 12, "quiron", 1500, 2099, 7, 31308),
    (10, 15, "vesta", 1500, 2099, 5, 43831),
    (11, 21, "nodo_verdadero", 1800, 1899, 2, 18263),
    (12, 21, "nodo_verdadero", 1900, 2100, 1.5, 48944),
    (13, 11, "pluton", 1000, 1699, 14, 18264),
    (14, 11, "pluton", 1700, 2199, 10, 18264),
    (15, 11, "pluton", 2200, 2799, 14, 15655),
    (16, 2, "luna", 1800, 1899, 0.5, 73049),
    (17, 2, "luna", 1900, 2000, 0.25, 147561),
    (18, 2, "luna", 2001, 2100, 0.25, 146097),
    (19, 2, "luna", 2101, 2200, 0.5, 73049),
]

# Swiss Ephemeris body numbers (swephexp.h).
SE_SUN, SE_MOON, SE_MERCURY, SE_VENUS, SE_MARS = 0, 1, 2, 3, 4
SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO = 5, 6, 7, 8, 9
SE_TRUE_NODE, SE_MEAN_APOG, SE_EARTH = 11, 12, 14
SE_CHIRON, SE_PHOLUS, SE_CERES, SE_PALLAS, SE_JUNO, SE_VESTA = 15, 16, 17, 18, 19, 20
SEFLG_SWIEPH, SEFLG_SPEED, SEFLG_TRUEPOS, SEFLG_J2000 = 2, 256, 16, 32
SEFLG_NONUT, SEFLG_NOGDEFL, SEFLG_NOABERR, SEFLG_EQUATORIAL = 64, 512, 1024, 2048
SEFLG_XYZ, SEFLG_BARYCTR, SEFLG_ICRS = 4096, 16384, 131072

SWE_BODY = {2: SE_MOON, 21: SE_TRUE_NODE, 13: SE_MEAN_APOG, 11: SE_PLUTO, 12: SE_CHIRON,
            29: SE_PHOLUS, 25: SE_CERES, 28: SE_PALLAS, 14: SE_JUNO, 15: SE_VESTA}

# Largest geocentric motion in degrees per day, for the step check.
MAX_MOTION = {2: 15.5, 21: 0.6, 13: 0.12, 11: 0.05, 12: 0.15, 29: 0.15, 25: 0.6, 28: 1.0,
              14: 0.7, 15: 0.7, 26: 3.0, 27: 0.15}

# Spot values (row, k, degrees, tolerance). Swiss Ephemeris rows: swetest 2.10.03
# `-bj<JD_TT> -p<body> -fPl -head -eswe` at the row's instant k, JD_TT formed as here (so the check
# covers the instant of each value and the Delta-T). Eros and Nessus: an earlier run of the same
# integration with the library's Delta-T (up to 93 s away at 1500), at 1 January 0h UT.
SPOTS = [
    (4, 36524, 184.1180967, 1e-5), (5, 36524, 277.4378215, 1e-5), (6, 3044, 267.6366506, 1e-5),
    (6, 3653, 128.8848652, 1e-5), (7, 45655, 134.3238360, 1e-5), (8, 26089, 215.5625427, 1e-5),
    (9, 26089, 251.7883530, 1e-5), (10, 36524, 245.1911611, 1e-5), (11, 0, 34.1873111, 1e-5),
    (11, 9131, 144.5047842, 1e-5), (12, 24349, 124.0013172, 1e-5), (12, 48943, 329.9310276, 1e-5),
    (13, 0, 215.8829400, 1e-5), (13, 9132, 15.6308023, 1e-5), (14, 10957, 251.3661389, 1e-5),
    (14, 18263, 144.5939647, 1e-5), (15, 7827, 267.2154056, 1e-5), (15, 15654, 355.1057684, 1e-5),
    (16, 0, 348.4668128, 1e-5), (16, 36524, 134.4086606, 1e-5), (17, 0, 272.4162041, 1e-5),
    (17, 146096, 217.2932921, 1e-5), (18, 0, 348.7057325, 1e-5), (18, 73048, 144.8103533, 1e-5),
    (19, 36524, 72.0302022, 1e-5), (19, 73048, 217.8962855, 1e-5),
    (1, 0, 243.06621, 1e-3), (2, 9131, 145.23067, 1e-3), (2, 36524, 235.90393, 1e-3),
    (3, 0, 128.87443, 1e-3),
]

AU_KM = 149597870.7
C_AU_DAY = 299792.458 * 86400.0 / AU_KM
# GM in AU^3/day^2 (JPL DE430/431 header values).
GM_SUN = 2.9591220828559110e-4
GM = {
    SE_MERCURY: 4.9124804503647600e-11, SE_VENUS: 7.2434523326441200e-10,
    SE_EARTH: 8.9970113901998700e-10 / (1 + 1 / 81.3005690741906),
    SE_MOON: 8.9970113901998700e-10 / (1 + 81.3005690741906),
    SE_MARS: 9.5495486955507700e-11, SE_JUPITER: 2.8253458408338700e-07,
    SE_SATURN: 8.4597060732450300e-08, SE_URANUS: 1.2920248257829600e-08,
    SE_NEPTUNE: 1.5243573478851100e-08, SE_PLUTO: 2.1784410519741800e-12,
    SE_CERES: 1.4004765561723440e-13, SE_PALLAS: 3.1044481989387130e-14,
    SE_VESTA: 3.8547501878088100e-14,
}
BARY = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_ICRS | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_BARYCTR | \
    SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_SPEED


def fail(msg):
    sys.exit("gen_longitudes: " + msg)


# Proleptic Gregorian Julian day of a civil date at 0h (integer div as the engine does).
def dia_juliano(y, m, d):
    a = (14 - m) // 12
    yy = y + 4800 - a
    mm = m + 12 * a - 3
    return d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045 - 0.5


def fecha_de_dia_juliano(jd):
    a = math.trunc(jd + 32044.5)
    b = (4 * a + 3) // 146097
    c = a - (146097 * b) // 4
    d = (4 * c + 3) // 1461
    e = c - (1461 * d) // 4
    m = (5 * e + 2) // 153
    return 100 * b + d - 4800 + m // 10, m + 3 - 12 * (m // 10)


# Delta-T in seconds, Espenak & Meeus (NASA Five Millennium Canon), as the engine computes it.
def delta_t(year, month):
    y = float(np.float32(year + (month - 0.5) / 12))
    if y < -500:
        u = (year - 1820) / 100
        return -20 + 32 * u * u
    if y < 500:
        u = y / 100
        return (10583.6 - 1014.41 * u + 33.78311 * u**2 - 5.952053 * u**3 - 0.1798452 * u**4
                + 0.022174192 * u**5 + 0.0090316521 * u**6)
    if y < 1600:
        u = (y - 1000) / 100
        return (1574.2 - 556.01 * u + 71.23472 * u**2 + 0.319781 * u**3 - 0.8503463 * u**4
                - 0.005050998 * u**5 + 0.0083572073 * u**6)
    if y < 1700:
        t = y - 1600
        return 120 - 0.9808 * t - 0.01532 * t**2 + t**3 / 7129
    if y < 1800:
        t = y - 1700
        return 8.83 + 0.1603 * t - 0.0059285 * t**2 + 0.00013336 * t**3 - t**4 / 1174000
    if y < 1860:
        t = y - 1800
        return (13.72 - 0.332447 * t + 0.0068612 * t**2 + 0.0041116 * t**3 - 0.00037436 * t**4
                + 0.0000121272 * t**5 - 0.0000001699 * t**6 + 0.000000000875 * t**7)
    if y < 1900:
        t = y - 1860
        return (7.62 + 0.5737 * t - 0.251754 * t**2 + 0.01680668 * t**3 - 0.0004473624 * t**4
                + t**5 / 233174)
    if y < 1920:
        t = y - 1900
        return -2.79 + 1.494119 * t - 0.0598939 * t**2 + 0.0061966 * t**3 - 0.000197 * t**4
    if y < 1941:
        t = y - 1920
        return 21.20 + 0.84493 * t - 0.0761 * t**2 + 0.0020936 * t**3
    if y < 1961:
        t = y - 1950
        return 29.07 + 0.407 * t - t**2 / 233 + t**3 / 2547
    if y < 1986:
        t = y - 1975
        return 45.45 + 1.067 * t - t**2 / 260 - t**3 / 718
    if y < 2005:
        t = y - 2000
        return (63.86 + 0.3345 * t - 0.060374 * t**2 + 0.0017275 * t**3 + 0.000651814 * t**4
                + 0.00002373599 * t**5)
    if y < 2050:
        t = y - 2000
        return 62.92 + 0.32217 * t + 0.005589 * t**2
    if y < 2150:
        u = (y - 1820) / 100
        return -20 + 32 * u * u - 0.5628 * (2150 - y)
    u = (year - 1820) / 100
    return -20 + 32 * u * u


def jd_tt_of(jd_ut):
    y, m = fecha_de_dia_juliano(jd_ut)
    return jd_ut + delta_t(y, m) / 86400.0


def fetch(dest):
    for name, version in PACKAGES:
        subprocess.run(["apt-get", "download", f"{name}={version}"], cwd=dest, check=True)
    for deb in sorted(os.listdir(dest)):
        if deb.endswith(".deb"):
            subprocess.run(["dpkg", "-x", deb, "root"], cwd=dest, check=True)
    return os.path.join(dest, "root")


class Swe:
    def __init__(self, root):
        lib = os.path.join(root, "usr/lib/x86_64-linux-gnu/libswe.so.2")
        self.ephe = os.path.join(root, "usr/share/libswe/ephe")
        self.lib = ctypes.CDLL(lib)
        self.lib.swe_set_ephe_path(self.ephe.encode())
        self.lib.swe_calc.restype = ctypes.c_int32
        self.lib.swe_calc.argtypes = [ctypes.c_double, ctypes.c_int32, ctypes.c_int32,
                                      ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
        self.lib.swe_version.restype = ctypes.c_char_p
        buf = ctypes.create_string_buffer(256)
        self.lib.swe_version(buf)
        self.version = buf.value.decode()
        self.xx = (ctypes.c_double * 6)()
        self.serr = ctypes.create_string_buffer(256)

    def calc(self, jd_tt, body, flags):
        self.serr.value = b""
        ret = self.lib.swe_calc(jd_tt, body, flags, self.xx, self.serr)
        # Never let the library fall back to its analytic theory when a file is missing.
        if ret < 0 or (ret & SEFLG_SWIEPH) == 0 or self.serr.value:
            fail(f"swe_calc({jd_tt}, {body}): {ret} {self.serr.value.decode(errors='replace')}")
        return self.xx

    def longitude(self, jd_tt, body):
        return self.calc(jd_tt, body, SEFLG_SWIEPH)[0]

    def bary(self, jd_tt, body):
        x = self.calc(jd_tt, body, BARY)
        return np.array(x[:3]), np.array(x[3:6])


def elements_state(el):
    """Heliocentric ecliptic J2000 state (AU, AU/day) of osculating elements."""
    a, e = el["a"], el["e"]
    i, om, w, ma = (math.radians(el[k]) for k in ("i", "om", "w", "ma"))
    E = ma
    for _ in range(50):
        E -= (E - e * math.sin(E) - ma) / (1 - e * math.cos(E))
    n = math.sqrt(GM_SUN / a**3)
    cosE, sinE = math.cos(E), math.sin(E)
    b = a * math.sqrt(1 - e * e)
    xp, yp = a * (cosE - e), b * sinE
    edot = n / (1 - e * cosE)
    vxp, vyp = -a * sinE * edot, b * cosE * edot
    co, so, ci, si, cw, sw = math.cos(om), math.sin(om), math.cos(i), math.sin(i), math.cos(w), math.sin(w)
    r = np.array([[co * cw - so * sw * ci, -co * sw - so * cw * ci],
                  [so * cw + co * sw * ci, -so * sw + co * cw * ci],
                  [sw * si, cw * si]])
    return r @ np.array([xp, yp]), r @ np.array([vxp, vyp])


EPS0 = math.radians(84381.448 / 3600)
ECL_TO_EQ = np.array([[1, 0, 0], [0, math.cos(EPS0), -math.sin(EPS0)], [0, math.sin(EPS0), math.cos(EPS0)]])


class Orbit:
    """Barycentric ICRS trajectory of a minor body, integrated from SBDB elements."""

    PERTURBERS = [SE_MERCURY, SE_VENUS, SE_EARTH, SE_MOON, SE_MARS, SE_JUPITER, SE_SATURN,
                  SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_CERES, SE_PALLAS, SE_VESTA]

    def __init__(self, swe, el, jd_from, jd_to, exclude=None):
        self.swe = swe
        self.perturbers = [p for p in self.PERTURBERS if p != exclude]
        epoch = el["epoch_jd"]
        r, v = elements_state(el)
        sr, sv = swe.bary(epoch, SE_SUN)
        y0 = np.concatenate([ECL_TO_EQ @ r + sr, ECL_TO_EQ @ v + sv])
        opts = dict(method="DOP853", rtol=1e-12, atol=1e-14, dense_output=True)
        self.back = solve_ivp(self.rhs, (epoch, jd_from), y0, **opts)
        self.fwd = solve_ivp(self.rhs, (epoch, jd_to), y0, **opts)
        if not (self.back.success and self.fwd.success):
            fail("integration failed: " + self.back.message + " / " + self.fwd.message)
        self.epoch = epoch

    def rhs(self, t, y):
        x, v = y[:3], y[3:]
        sr, sv = self.swe.bary(t, SE_SUN)
        d = x - sr
        rs = math.sqrt(d @ d)
        dv = v - sv
        acc = -GM_SUN * d / rs**3
        # Schwarzschild term of the Sun.
        acc += GM_SUN / (C_AU_DAY**2 * rs**3) * ((4 * GM_SUN / rs - dv @ dv) * d + 4 * (d @ dv) * dv)
        for p in self.perturbers:
            pr, _ = self.swe.bary(t, p)
            dp = x - pr
            acc -= GM[p] * dp / math.sqrt(dp @ dp) ** 3
        return np.concatenate([v, acc])

    def position(self, t):
        t = np.asarray(t, dtype=float)
        out = np.empty((t.size, 3))
        early = t < self.epoch
        if early.any():
            out[early] = self.back.sol(t[early]).T[:, :3]
        if (~early).any():
            out[~early] = self.fwd.sol(t[~early]).T[:, :3]
        return out


def apparent_longitudes(swe, orbit, jd_tt):
    """Apparent geocentric ecliptic longitude of date, degrees, for an array of TT instants."""
    jd_tt = np.asarray(jd_tt, dtype=float)
    earth = np.array([np.concatenate(swe.bary(t, SE_EARTH)) for t in jd_tt])
    xe, ve = earth[:, :3], earth[:, 3:]
    tau = np.zeros(jd_tt.size)
    for _ in range(4):
        p = orbit.position(jd_tt - tau) - xe
        tau = np.sqrt((p * p).sum(axis=1)) / C_AU_DAY
    u = p / np.sqrt((p * p).sum(axis=1))[:, None]
    vc = ve / C_AU_DAY
    u = u + vc - u * (u * vc).sum(axis=1)[:, None]
    u /= np.sqrt((u * u).sum(axis=1))[:, None]
    d1 = np.full(jd_tt.size, 2400000.5)
    d2 = jd_tt - 2400000.5
    rnpb = erfa.pnm06a(d1, d2)
    w = np.einsum("nij,nj->ni", rnpb, u)
    _, deps = erfa.nut06a(d1, d2)
    eps = erfa.obl06(d1, d2) + deps
    ye = w[:, 1] * np.cos(eps) + w[:, 2] * np.sin(eps)
    return np.degrees(np.arctan2(ye, w[:, 0])) % 360.0


def load_elements(path, number):
    data = json.load(open(path, encoding="utf-8"))
    fields = data["fields"]
    for row in data["data"]:
        rec = dict(zip(fields, row))
        if rec["full_name"].split()[0] == str(number):
            el = {k: float(rec[k]) for k in ("a", "e", "i", "om", "w", "ma")}
            el["epoch_jd"] = float(rec["epoch_mjd"]) + 2400000.5
            return el
    fail(f"asteroid {number} not in {path}")


def row_instants(first_year, step, count):
    start = dia_juliano(first_year, 1, 1)
    jd_ut = start + np.arange(count) * step
    return jd_ut, np.array([jd_tt_of(j) for j in jd_ut])


def to_int(lon):
    v = np.rint(np.asarray(lon) * 1e5).astype(np.int64) % 36000000
    return v.astype("<i4")


def self_checks_delta_t():
    # Values of the engine's Delta-T (seconds), tolerance 1e-3 s.
    for y, m, want in [(2000, 1, 63.874), (2004, 12, 64.710), (2005, 1, 64.686), (1899, 12, -2.763),
                       (1900, 1, -2.728), (1599, 12, 120.270), (1600, 1, 119.959), (1000, 1, 1573.968),
                       (2149, 12, 328.368), (2150, 1, 328.480), (2200, 1, 442.080)]:
        got = delta_t(y, m)
        if abs(got - want) > 1e-3:
            fail(f"Delta-T {y}-{m}: {got} vs {want}")
    if dia_juliano(2000, 1, 1) != 2451544.5 or dia_juliano(1000, 1, 1) != 2086302.5:
        fail("Julian day check")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", help="folder where the packages are already unpacked")
    args = ap.parse_args()
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    outdir = os.path.join(repo, "astro", "data", "longitudes")

    self_checks_delta_t()
    tmp = None
    root = args.root
    if not root:
        tmp = tempfile.mkdtemp(prefix="gen-longitudes-")
        root = fetch(tmp)
    try:
        generate(root, outdir)
    finally:
        if tmp:
            shutil.rmtree(tmp, ignore_errors=True)


def generate(root, outdir):
    swe = Swe(root)
    asteroids = os.path.join(root, "usr/share/kstars/asteroids.dat")
    rows = {}

    for row, code, stem, y0, y1, step, count in ROWS:
        if code in SWE_BODY:
            jd_ut, jd_tt = row_instants(y0, step, count)
            body = SWE_BODY[code]
            rows[row] = to_int([swe.longitude(t, body) for t in jd_tt])
            print(f"row {row:2d} {stem} {y0}-{y1}: {count} values", flush=True)

    # Integration check: Ceres through the same pipeline against the Swiss Ephemeris file.
    ceres = Orbit(swe, load_elements(asteroids, 1), dia_juliano(1499, 12, 1), dia_juliano(2101, 1, 1),
                  exclude=SE_CERES)
    check_jd = np.array([jd_tt_of(dia_juliano(y, 1, 1)) for y in range(1500, 2101, 50)])
    diff = apparent_longitudes(swe, ceres, check_jd) - np.array([swe.longitude(t, SE_CERES) for t in check_jd])
    worst = np.abs((diff + 180) % 360 - 180).max()
    print(f"integration check: Ceres vs Swiss Ephemeris, worst {worst * 3600:.1f} arcsec", flush=True)
    if worst > 0.01:
        fail("Ceres integration check failed")

    for number, code in ((433, 26), (7066, 27)):
        orbit = Orbit(swe, load_elements(asteroids, number), dia_juliano(1499, 12, 1), dia_juliano(2101, 1, 1))
        for row, c, stem, y0, y1, step, count in ROWS:
            if c == code:
                _, jd_tt = row_instants(y0, step, count)
                rows[row] = to_int(apparent_longitudes(swe, orbit, jd_tt))
                print(f"row {row:2d} {stem} {y0}-{y1}: {count} values", flush=True)

    check_rows(rows)
    write(outdir, rows, swe.version)


def check_rows(rows):
    total = 0
    for row, code, stem, y0, y1, step, count in ROWS:
        v = rows[row]
        if v.size != count:
            fail(f"row {row}: {v.size} values, {count} expected")
        end = dia_juliano(y1 + 1, 1, 1)
        if dia_juliano(y0, 1, 1) + (count - 1) * step < end:
            fail(f"row {row} does not reach {y1 + 1}-01-01")
        if v.min() < 0 or v.max() >= 36000000:
            fail(f"row {row}: value out of [0, 360)")
        d = np.abs(np.diff(v.astype(np.int64)))
        d = np.minimum(d, 36000000 - d) / 1e5
        if d.max() > MAX_MOTION[code] * step:
            fail(f"row {row}: a step of {d.max()} deg is beyond the body's motion")
        print(f"row {row:2d}: largest step {d.max():.5f} deg, {d.max() / step:.4f} deg/day")
        total += count
    if total != 918667:
        fail(f"{total} values, 918667 expected")
    for row, k, want, tol in SPOTS:
        got = rows[row][k] / 1e5
        if abs((got - want + 180) % 360 - 180) > tol:
            fail(f"spot row {row} value {k}: {got} vs {want}")


def write(outdir, rows, swe_version):
    os.makedirs(outdir, exist_ok=True)
    manifest = ["fila\tastro\tanyo_desde\tanyo_hasta\tpaso_dias\tvalores\tfichero\tsha256"]
    for row, code, stem, y0, y1, step, count in ROWS:
        name = f"{row:02d}_{stem}_{y0}_{y1}.i32"
        data = rows[row].tobytes()
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)
        manifest.append(f"{row}\t{code}\t{y0}\t{y1}\t{step:g}\t{count}\t{name}\t{hashlib.sha256(data).hexdigest()}")
    with open(os.path.join(outdir, "MANIFEST.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(manifest) + "\n")
    print(f"wrote {len(ROWS)} rows to {outdir} (Swiss Ephemeris {swe_version})")


if __name__ == "__main__":
    main()
