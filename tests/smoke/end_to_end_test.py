#!/usr/bin/env python3
"""The program from start to end, as a user in Madrid would see it, with a private home.

First start (no settings: a first run) under xvfb-run when it is installed, else offscreen:
`--at 1984-07-09T21:05` fixes the clock, `--screenshot` grabs the main window and
`--export-reports` presses the forces and the natal report buttons with the reports written as
PDF instead of previewed. The about window must be the only modal window asked for; the picture
must be a PNG of at least the window's minimum size; pdfinfo must count the pages and pdftotext
must find the headings, the place and the moment (21:05 UTC is 23:05 in Madrid's summer time).
Second start in the same home: no about window.

  end_to_end_test.py --program <Merivant>
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

MOMENT = "1984-07-09T21:05"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}")
    return ok


def private_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") and not k.startswith("LC_")}
    run = os.path.join(home, "run")
    for d in ("config", "data", "cache", "tmp"):
        os.makedirs(os.path.join(home, d), exist_ok=True)
    os.makedirs(run, mode=0o700, exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=run, TMPDIR=os.path.join(home, "tmp"),
               LANG="es_ES.UTF-8", TZ="Europe/Madrid", ASAN_OPTIONS="detect_leaks=0")
    env.pop("WAYLAND_DISPLAY", None)
    return env


def run(program, args, env):
    cmd = [program] + args
    if shutil.which("xvfb-run"):
        env = dict(env, QT_QPA_PLATFORM="xcb")
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x900x24"] + cmd
    else:
        env = dict(env, QT_QPA_PLATFORM="offscreen")
    return subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=240)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    a = parser.parse_args()
    if not shutil.which("pdfinfo") or not shutil.which("pdftotext"):
        print("pdfinfo/pdftotext (poppler-utils) are needed")
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        home = os.path.join(tmp, "home")
        out = os.path.join(tmp, "out")
        os.makedirs(out)
        env = private_env(home)
        shot = os.path.join(out, "main.png")
        r = run(a.program, ["--at", MOMENT, "--screenshot", shot, "--export-reports", out], env)
        check(r.returncode == 0, f"first start exits 0, got {r.returncode}: {r.stderr}")
        windows = [l for l in r.stdout.splitlines() if l.startswith("window: ")]
        check(windows == ["window: FormCreditsDonar"], f"first run asks for the about window only: {windows}")
        size = png_size(shot) if os.path.exists(shot) else None
        check(size is not None and size[0] >= 710 and size[1] >= 618, f"main window picture of 710 x 618 or more: {size}")

        forces = os.path.join(out, "fuerzas.pdf")
        natal = os.path.join(out, "natal.pdf")
        for f in (forces, natal):
            check(os.path.exists(f), f"{os.path.basename(f)} written")
        if not failures:
            # The longest forces report (the first run's length, "Mayor") runs over several pages;
            # the natal report's tables of one chart fit its one page.
            n = pdf_pages(forces)
            check(n >= 3, f"forces report has 3 pages or more, got {n}")
            check(pdf_pages(natal) == 1, f"natal report has 1 page, got {pdf_pages(natal)}")
            common = ["Carta Astral", "Madrid", "09/07/1984 23:05:00 (UTC+2)", "09/07/1984 21:05:00 UTC"]
            texto = pdf_text(forces)
            for h in common + ["FUERZAS PLANETARIAS", "PLANETAS PERSONALES", "Astro", "Fuerza"]:
                check(h in texto, f"forces report shows {h!r}")
            texto = pdf_text(natal)
            for h in common + ["Tropical/geocéntrico", "Casas (Placidus)", "Planetas", "Aspectos", "Elementos:",
                               "Modalidades:"]:
                check(h in texto, f"natal report shows {h!r}")
            for l in (f"report: {forces}, {pdf_pages(forces)} pages", f"report: {natal}, 1 pages"):
                check(l in r.stdout.splitlines(), f"the program tells {l!r}: {r.stdout}")

        r = run(a.program, ["--at", MOMENT, "--quit-after-first-paint"], env)
        check(r.returncode == 0, f"second start exits 0, got {r.returncode}: {r.stderr}")
        check("window: " not in r.stdout, f"second start shows no modal window: {r.stdout}")
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
