#!/usr/bin/env python3
"""The whole program started where no settings folder can be made: a home that is a file.

The reason reaches stderr before any window, in the system's language (no setting names one),
with the folder that cannot be made and the system's reason. The error box that follows waits
for a click: the program is ended once stderr has said why.

  start_failure_test.py --program <Merivant>
"""

import argparse
import os
import selectors
import subprocess
import sys
import tempfile
import time

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}")
    return ok


def first_lines(program, env, wanted):
    """Lines of stderr until `wanted` of them came, the program ended or 60 s passed."""
    p = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines = []
    pending = b""
    sel = selectors.DefaultSelector()
    sel.register(p.stderr, selectors.EVENT_READ)
    end = time.monotonic() + 60
    try:
        while len(lines) < wanted and time.monotonic() < end:
            if not sel.select(timeout=1):
                continue
            data = os.read(p.stderr.fileno(), 4096)
            if not data:
                break
            pending += data
            *done, pending = pending.split(b"\n")
            lines += [d.decode("utf-8", "replace").rstrip("\r") for d in done]
    finally:
        p.kill()
        p.wait()
        p.stderr.close()
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    a = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="merivant-start-failure-") as d:
        home = os.path.join(d, "home")
        with open(home, "w") as f:
            f.write("not a folder\n")
        run = os.path.join(d, "run")
        os.makedirs(run, mode=0o700)
        base = {k: v for k, v in os.environ.items()
                if not k.startswith("XDG_") and not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
        base.update(HOME=home, XDG_RUNTIME_DIR=run, TMPDIR=d, QT_QPA_PLATFORM="offscreen",
                    ASAN_OPTIONS="detect_leaks=0")
        for lang, first, reason in (
                ("es_ES.UTF-8", "No se puede crear la carpeta: ", "No es una carpeta"),
                ("en_US.UTF-8", "Cannot create the folder: ", "Not a directory")):
            lines = first_lines(a.program, dict(base, LANG=lang, LC_ALL=lang), 2)
            check(lines == [first + home + "/.config/", reason], f"{lang}: stderr {lines!r}")
            check(os.path.isfile(home), f"{lang}: the home is still the file it was")
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
