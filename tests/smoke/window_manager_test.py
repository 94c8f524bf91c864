#!/usr/bin/env python3
"""The main window under a real window manager (openbox on Xvfb) comes back where the user left it.

With a private home: a first start (its about window named and left closed) writes the
settings; a second start is left running, its window is moved with xdotool as a user would
drag it and closed with Alt+F4 through the window manager; a third start must put it back and
store the same place again, with no drift of a title bar or a border.

  window_manager_test.py --program <Merivant>

Exits 77 (skipped) when Xvfb, openbox or xdotool is missing.
"""

import argparse
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Where the window is dragged: its frame's top-left corner, well inside a 1366 x 768 screen.
MOVED_LEFT, MOVED_TOP = 120, 60
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}")
    return ok


def private_env(home, display):
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") and not k.startswith("LC_")}
    run = os.path.join(home, "run")
    for d in ("config", "data", "cache", "tmp"):
        os.makedirs(os.path.join(home, d), exist_ok=True)
    os.makedirs(run, mode=0o700, exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=run, TMPDIR=os.path.join(home, "tmp"),
               LANG="en_US.UTF-8", TZ="Europe/Madrid", ASAN_OPTIONS="detect_leaks=0", DISPLAY=display,
               QT_QPA_PLATFORM="xcb")
    for k in ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME"):
        env.pop(k, None)
    return env


def start_display(tmp):
    """Xvfb on a free display number, then openbox; both processes and the display name."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    display = f":{number}"
    ready = os.path.join(tmp, "openbox-ready")
    wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", f"touch {ready}"],
                          env=dict(os.environ, DISPLAY=display, HOME=tmp), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists(ready) and time.monotonic() < deadline:
        time.sleep(0.05)
    return xvfb, wm, display, os.path.exists(ready)


def stored_place(home):
    """The main window's stored left and top, or None."""
    for root, _, files in os.walk(os.path.join(home, "config")):
        for name in files:
            if name.endswith(".ini"):
                ini = configparser.RawConfigParser(strict=False)
                ini.optionxform = str
                ini.read(os.path.join(root, name), encoding="utf-8")
                if ini.has_section("forms"):
                    f = ini["forms"]
                    return int(f.get("FormMenuFuerzas_left", "-1")), int(f.get("FormMenuFuerzas_top", "-1"))
    return None


def xdotool(env, *args):
    try:
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(args, 1, "", "xdotool timed out")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    a = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is needed (tools/install-deps.sh --test)")
            return 77
    with tempfile.TemporaryDirectory() as tmp:
        xvfb, wm, display, ready = start_display(tmp)
        try:
            if not check(ready, "openbox started"):
                return 1
            env = private_env(os.path.join(tmp, "home"), display)
            quick = [a.program, "--quit-after-first-paint"]
            r = subprocess.run(quick, env=env, capture_output=True, text=True, timeout=120)
            check(r.returncode == 0, f"first start exits 0, got {r.returncode}: {r.stderr}")

            # The second start runs as a user's: moved, then closed through the window manager.
            p = subprocess.Popen([a.program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            found = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "^Merivant$")
            ids = found.stdout.split()
            if check(found.returncode == 0 and ids, f"main window found: {found.stderr}"):
                window = ids[0]
                # Once the first wheel is up the start is over; the window is framed.
                time.sleep(1.0)
                xdotool(env, "windowmove", "--sync", window, str(MOVED_LEFT), str(MOVED_TOP))
                time.sleep(0.3)
                xdotool(env, "windowactivate", window)
                time.sleep(0.3)
                xdotool(env, "key", "alt+F4")
            try:
                p.wait(timeout=60)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                check(False, "the moved window closes on Alt+F4")
            check(p.returncode == 0, f"second start exits 0, got {p.returncode}: {p.stderr.read()}")
            p.stderr.close()
            check(stored_place(env["HOME"]) == (MOVED_LEFT, MOVED_TOP),
                  f"the moved window stores {(MOVED_LEFT, MOVED_TOP)}, got {stored_place(env['HOME'])}")

            r = subprocess.run(quick, env=env, capture_output=True, text=True, timeout=120)
            check(r.returncode == 0, f"third start exits 0, got {r.returncode}: {r.stderr}")
            check(stored_place(env["HOME"]) == (MOVED_LEFT, MOVED_TOP),
                  f"the third start comes back at {(MOVED_LEFT, MOVED_TOP)}, got {stored_place(env['HOME'])}")
        finally:
            for proc in (wm, xvfb):
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
