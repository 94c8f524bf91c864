#!/usr/bin/env python3
"""Installs the build into temporary prefixes, as a desktop user would, and starts the result.

For every case `cmake --install <build> --prefix <prefix>` (with DESTDIR for a staged install)
must give the program with its shipped folders in lib/merivant/, the launcher bin/merivant, the
menu entry share/applications/org.merivant.Merivant.desktop (whose Exec names the launcher's installed path,
validated by desktop-file-validate where it is installed) and the icon at every hicolor size. The
installed program is then started through the launcher, and through a link to it, offscreen with a
private home: `--version` prints the project's version, `--quit-after-show` starts it whole and
quits, saving its window placement in the private settings and writing nothing into the install.
The installed menu entry, AppStream entry and manual page agree (keywords, variables, pages
named). Finally the target uninstall removes every installed file and every folder it emptied.

  install_test.py --cmake <cmake> --build <build dir> --source <source dir> --version <x.y.z.w>
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SHIPPED = ("tablas", "simbolos", "languages")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
NAVY = (0x00, 0x00, 0x80)
# What the offscreen platform itself says; anything else on stderr is the program's.
PLATFORM_NOISE = re.compile(r"^This plugin does not support propagateSizeHints\(\)$")

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}")
    return ok


def files_under(root):
    found = set()
    for base, _, names in os.walk(root):
        for n in names:
            found.add(os.path.relpath(os.path.join(base, n), root))
    return found


def private_env(home):
    """The environment of a start with its own home, as the test suite gives every test."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    run = os.path.join(home, "run")
    for d in ("config", "data", "cache", "tmp"):
        os.makedirs(os.path.join(home, d), exist_ok=True)
    os.makedirs(run, mode=0o700, exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=run, TMPDIR=os.path.join(home, "tmp"),
               QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8", TZ="UTC", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def desktop_entry(path):
    """The keys of the [Desktop Entry] group, values unescaped as the format's string type says."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]":
                k, _, v = line.partition("=")
                keys[k.strip()] = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(
                    m.group(1), m.group(1)), v.strip())
    return keys


def exec_argv(value):
    """The command line of an unescaped Exec value: quoted arguments take \\ before " ` $ \\."""
    argv, i, cur, started = [], 0, "", False
    while i < len(value):
        c = value[i]
        if c == '"':
            started, i = True, i + 1
            while i < len(value) and value[i] != '"':
                if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
                    i += 1
                cur += value[i]
                i += 1
            i += 1
        elif c == " ":
            if started or cur:
                argv.append(cur)
            cur, started, i = "", False, i + 1
        else:
            cur += c
            i += 1
    if started or cur:
        argv.append(cur)
    return [a.replace("%%", "%") for a in argv]


def png_pixels(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA, non-interlaced PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, w = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise ValueError(f"depth {depth}, colour type {colour}, interlace {interlace}: not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
    raw, stride, rows, prev = zlib.decompress(idat), 4 * w, [], bytearray(4 * w)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a, b, c = (line[i - 4] if i >= 4 else 0), prev[i], (prev[i - 4] if i >= 4 else 0)
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[4 * x:4 * x + 4]) for x in range(w)])
        prev = line
    return w, h, rows


def run(cmd, env=None, timeout=120):
    try:
        p = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        return None
    return p


def check_layout(root, launcher_path, source):
    """The installed files under `root` (the prefix as seen on disk); `launcher_path` is where the
    launcher will live once installed (the prefix without DESTDIR)."""
    prog = os.path.join(root, "lib", "merivant", "Merivant")
    check(os.path.isfile(prog) and os.access(prog, os.X_OK), f"{prog}: the program, executable")
    for d in SHIPPED:
        src = os.path.join(source, "resources", d)
        want = {f for f in files_under(src) if os.path.basename(f) != ".gitkeep"}
        got = files_under(os.path.join(root, "lib", "merivant", d))
        check(want and got == want,
              f"lib/merivant/{d}: {len(got)} files, {len(want)} shipped; missing {sorted(want - got)[:5]}, "
              f"extra {sorted(got - want)[:5]}")
        for f in sorted(want & got):
            if open(os.path.join(src, f), "rb").read() != open(os.path.join(root, "lib", "merivant", d, f), "rb").read():
                check(False, f"lib/merivant/{d}/{f} differs from the shipped file")
                break

    launcher = os.path.join(root, "bin", "merivant")
    check(os.path.isfile(launcher) and os.access(launcher, os.X_OK), f"{launcher}: the launcher, executable")
    entry_path = os.path.join(root, "share", "applications", "org.merivant.Merivant.desktop")
    if not check(os.path.isfile(entry_path), f"{entry_path} installed"):
        return
    entry = desktop_entry(entry_path)
    for k, v in (("Type", "Application"), ("Name", "Merivant"), ("Icon", "merivant"), ("Terminal", "false")):
        check(entry.get(k) == v, f"{k}: {entry.get(k)!r}, expected {v!r}")
    for k in ("Comment", "Comment[es]", "Comment[ca]", "Comment[fr]", "Comment[en]", "Categories"):
        check(entry.get(k, "").strip() != "", f"{k} present and not empty")
    comments = {entry.get(f"Comment[{lang}]") for lang in ("es", "ca", "fr", "en")}
    check(len(comments) == 4, f"the four comments are four translations: {comments}")
    argv = exec_argv(entry.get("Exec", ""))
    check(argv == [launcher_path], f"Exec {entry.get('Exec')!r} runs {argv}, expected [{launcher_path!r}]")
    validator = shutil.which("desktop-file-validate")
    if validator:
        p = run([validator, entry_path])
        check(p.returncode == 0 and p.stdout.strip() == "" and p.stderr.strip() == "",
              f"desktop-file-validate {entry_path}: {p.returncode} {p.stdout}{p.stderr}")
    else:
        print("note: desktop-file-validate not installed (desktop-file-utils); entry not validated")

    for n in ICON_SIZES:
        icon = os.path.join(root, "share", "icons", "hicolor", f"{n}x{n}", "apps", "merivant.png")
        if not check(os.path.isfile(icon), f"{icon} installed"):
            continue
        try:
            w, h, px = png_pixels(icon)
        except (ValueError, zlib.error) as e:
            check(False, f"{icon}: {e}")
            continue
        check((w, h) == (n, n), f"{icon}: {w} x {h}, expected {n} x {n}")
        # The logo's wheel: its navy hub in the middle (a tenth of the side across, so it covers
        # the middle pixel from 32 px on), transparent corners.
        hub = px[h // 2][w // 2]
        check(hub[3] > (200 if n >= 32 else 60) and all(abs(a - b) < 40 for a, b in zip(hub[:3], NAVY)),
              f"{icon}: centre {hub}, expected the navy hub")
        corners = [px[0][0], px[0][w - 1], px[h - 1][0], px[h - 1][w - 1]]
        check(all(c[3] == 0 for c in corners), f"{icon}: corners {corners}, expected transparent")
        # The outer ring, drawn for the size: on each of the four axes, within the outer eighth of
        # the side, a navy pixel at least 90% opaque.
        reach = max(2, n // 8)
        axes = {"left": [px[h // 2][x] for x in range(reach)], "right": [px[h // 2][w - 1 - x] for x in range(reach)],
                "top": [px[y][w // 2] for y in range(reach)], "bottom": [px[h - 1 - y][w // 2] for y in range(reach)]}
        for side, line in axes.items():
            check(any(c[3] >= 230 and all(abs(a - b) < 40 for a, b in zip(c[:3], NAVY)) for c in line),
                  f"{icon}: the outer ring at the {side}: {line}, expected an opaque navy pixel")

    check_metadata(root)


def keywords_by_language(items):
    """{language: set of keywords} from (language or None, keyword) pairs."""
    found = {}
    for lang, word in items:
        found.setdefault(lang, set()).add(word)
    return found


def check_metadata(root):
    """The AppStream keywords hold the menu entry's in every language; the manual page names the
    variables that choose the first run's language and place, and only pages a user has."""
    entry = desktop_entry(os.path.join(root, "share", "applications", "org.merivant.Merivant.desktop"))
    menu = {}
    for k, v in entry.items():
        m = re.fullmatch(r"Keywords(?:\[(\w+)\])?", k)
        if m:
            menu[m.group(1)] = {w for w in v.split(";") if w}
    if "en" in menu:  # the entry's English is its untranslated text
        menu[None] = menu.get(None, set()) | menu.pop("en")
    metainfo = os.path.join(root, "share", "metainfo", "org.merivant.Merivant.metainfo.xml")
    if not check(os.path.isfile(metainfo), f"{metainfo} installed"):
        return
    tree = ET.parse(metainfo)
    lang_attr = "{http://www.w3.org/XML/1998/namespace}lang"
    store = keywords_by_language((k.get(lang_attr), k.text) for k in tree.getroot().iter("keyword"))
    check(set(menu) == {None, "es", "ca", "fr"}, f"the menu entry's keyword languages: {sorted(map(str, menu))}")
    for lang, words in menu.items():
        missing = sorted(words - store.get(lang, set()))
        check(not missing, f"AppStream keywords in {lang or 'English'} lack the menu entry's {missing}")

    page = os.path.join(root, "share", "man", "man1", "merivant.1.gz")
    if not check(os.path.isfile(page), f"{page} installed"):
        return
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="0", PAGER="cat")
    p = run(["man", "-l", page], env=env)
    if not check(p is not None and p.returncode == 0, f"man -l {page}"):
        return
    shown = re.sub(r".\x08", "", p.stdout)
    sections = dict(re.findall(r"^([A-Z][A-Z ]+)\n((?:(?:[ \t].*)?\n)*)", shown, re.M))
    environment = sections.get("ENVIRONMENT", "")
    for var in ("LC_ALL", "LANG", "XDG_CONFIG_HOME"):
        check(re.search(rf"\b{var}\b", environment), f"the manual page's ENVIRONMENT names {var}: {environment!r}")
    see_also = sections.get("SEE ALSO", "")
    # Sections 2 and 3 are programmers' pages (manpages-dev), not on a user's system.
    named = re.findall(r"\b([\w.-]+)\(([1-9])\)", see_also)
    check(named and not [f"{n}({s})" for n, s in named if s in "23"],
          f"the manual page's SEE ALSO names only users' pages: {named}")


def check_starts(root, home, version):
    before = {f: os.stat(os.path.join(root, f)).st_mtime_ns for f in files_under(root)}
    launcher = os.path.join(root, "bin", "merivant")
    # As a user's ~/.local/bin/merivant linking to an install elsewhere.
    link = os.path.join(home, "linked-bin", "merivant")
    os.makedirs(os.path.dirname(link), exist_ok=True)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(launcher, link)
    for name, cmd in (("the launcher", launcher), ("a link to the launcher", link)):
        p = run([cmd, "--version"], env=private_env(os.path.join(home, "version")))
        check(p is not None and p.returncode == 0 and p.stdout == f"Merivant {version}\n",
              f"{name} --version: {None if p is None else (p.returncode, p.stdout, p.stderr)}")

    start_home = os.path.join(home, "start")
    env = private_env(start_home)
    p = run([link, "--quit-after-show"], env=env)
    if not check(p is not None, "--quit-after-show: the program ends on its own"):
        return
    noise = [line for line in p.stderr.splitlines() if line.strip() and not PLATFORM_NOISE.match(line)]
    check(p.returncode == 0 and not noise, f"--quit-after-show: code {p.returncode}, stderr {p.stderr!r}")
    ini = os.path.join(env["XDG_CONFIG_HOME"], "QuzSoft", "Merivant", "Merivant.ini")
    text = open(ini, encoding="utf-8", errors="replace").read() if os.path.isfile(ini) else ""
    check(re.search(r"^\[forms\]\s*$", text, re.M) and "FormMenuFuerzas_width=" in text,
          f"{ini}: the main window's placement saved on quitting; got {text!r}")
    after = {f: os.stat(os.path.join(root, f)).st_mtime_ns for f in files_under(root)}
    check(after == before, f"the install is left as it was: added {sorted(set(after) - set(before))}, "
          f"changed {sorted(f for f in before if after.get(f) not in (None, before[f]))}")


def check_uninstall(cmake, build, root, destdir):
    """The uninstall target removes every installed file, those whose names hold blanks too, and
    every folder the install made; the prefix itself stays."""
    os.makedirs(os.path.join(root, "share", "kept"), exist_ok=True)
    open(os.path.join(root, "share", "kept", "other.txt"), "w").close()
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    p = run([cmake, "--build", build, "--target", "uninstall"], env=env, timeout=300)
    if not check(p is not None and p.returncode == 0,
                 f"uninstall: {None if p is None else p.stdout[-2000:] + p.stderr}"):
        return
    left = []
    for base, dirs, names in os.walk(root):
        left += [os.path.relpath(os.path.join(base, n), root) for n in names]
        left += [os.path.relpath(os.path.join(base, d), root) + "/" for d in dirs]
    check(sorted(left) == ["share/", "share/kept/", "share/kept/other.txt"],
          f"uninstall leaves only what was there besides the install: {sorted(left)[:20]}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--version", required=True, help="the project's version, as the program prints it")
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="install-test-")
    try:
        # (name, prefix given to cmake, DESTDIR or None)
        cases = [
            ("a plain prefix", os.path.join(work, "plain"), None),
            # The Exec key has to quote and escape this path.
            ("a prefix with a space and reserved characters", os.path.join(work, "we'ird $dir \"q\" 100%"), None),
            ("a staged install for a package", "/usr", os.path.join(work, "stage")),
        ]
        for name, prefix, destdir in cases:
            print(f"== {name}: {prefix}{'' if destdir is None else ' under DESTDIR ' + destdir}")
            env = dict(os.environ)
            env.pop("DESTDIR", None)
            if destdir:
                env["DESTDIR"] = destdir
            p = run([a.cmake, "--install", a.build, "--prefix", prefix], env=env, timeout=600)
            if not check(p is not None and p.returncode == 0,
                         f"{name}: cmake --install: {None if p is None else p.stdout[-2000:] + p.stderr}"):
                continue
            root = destdir + prefix if destdir else prefix
            check_layout(root, os.path.join(prefix, "bin", "merivant"), a.source)
            if not destdir:
                check_starts(root, os.path.join(work, "home-" + os.path.basename(prefix)[:5]), a.version)
            check_uninstall(a.cmake, a.build, root, destdir)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"install_test: {len(failures)} failures" if failures else "install_test: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
