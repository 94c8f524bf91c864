#!/usr/bin/env python3
"""Builds the Debian package with tools/make_deb.sh and checks it as Debian's tools and a user see it.

The package must be named merivant_<version>_amd64.deb and carry the control fields a Debian
user expects; hold the program with its shipped folders in /usr/lib/merivant/, the launcher
/usr/bin/merivant, the menu entry, the icons at every hicolor size, the AppStream entry, the
manual page, the copyright file and the changelog; pass lintian with no error and no warning
outside the list below, and, asked with --pedantic -I, no hardening-no-* tag (the program is built
with Debian's hardening flags); pass appstreamcli, desktop-file-validate and man's own warnings;
and, unpacked with dpkg-deb -x, start through its launcher with --version and --quit-after-show;
run by root, a start whose settings file cannot be used writes nothing into the program's folder.

  package_test.py --source <source dir> --version <x.y.z.w>
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install"))
from install_test import PLATFORM_NOISE, desktop_entry, exec_argv, files_under, private_env  # noqa: E402

APP_ID = "org.merivant.Merivant"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
SHIPPED = ("tablas", "simbolos", "languages")
# Lintian warnings the package keeps on purpose; none today.
ACCEPTED_WARNINGS = set()

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}")
    return ok


def run(cmd, env=None, timeout=300):
    try:
        return subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        return None


def control_fields(deb):
    text = subprocess.run(["dpkg-deb", "--field", deb], capture_output=True, text=True, check=True).stdout
    fields, key = {}, None
    for line in text.splitlines():
        if line.startswith(" ") and key:
            fields[key] += "\n" + line
        else:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def check_control(deb, version):
    f = control_fields(deb)
    for k, v in (("Package", "merivant"), ("Version", version), ("Architecture", "amd64"), ("Section", "misc"),
                 ("Priority", "optional")):
        check(f.get(k) == v, f"control {k}: {f.get(k)!r}, expected {v!r}")
    check(re.fullmatch(r".+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>", f.get("Maintainer", "")),
          f"control Maintainer: {f.get('Maintainer')!r}, expected a name and an address")
    short, _, long = f.get("Description", "").partition("\n")
    check(0 < len(short) <= 80 and long.count("\n") >= 2,
          f"control Description: a short line and a long description, got {f.get('Description')!r}")
    depends = {d.split("(")[0].strip() for d in f.get("Depends", "").split(",")}
    # From dpkg-shlibdeps: the libraries the program links to.
    for lib in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6", "libqt6network6",
                "libhpdf-2.3.0"):
        check(lib in depends, f"Depends names {lib}: {sorted(depends)}")
    # Opened at run time, linked by nothing.
    for pkg in ("fonts-liberation2", "qt6-translations-l10n", "libsqlcipher0", "libcups2"):
        check(pkg in depends, f"Depends names {pkg}: {sorted(depends)}")
    # What opens links and the exported PDF (xdg-open).
    recommends = {d.split("(")[0].strip() for d in f.get("Recommends", "").split(",")}
    check("xdg-utils" in recommends, f"Recommends names xdg-utils: {sorted(recommends)}")


def check_contents(deb):
    p = run(["dpkg-deb", "--contents", deb])
    rows = [line.split(maxsplit=5) for line in p.stdout.splitlines()]  # the name may hold blanks
    paths = {r[-1][1:].rstrip("/") if r[0].startswith("d") else r[-1][1:]: r for r in rows if r}
    want = ["/usr/bin/merivant", "/usr/lib/merivant/Merivant", f"/usr/share/applications/{APP_ID}.desktop",
            f"/usr/share/metainfo/{APP_ID}.metainfo.xml", "/usr/share/man/man1/merivant.1.gz",
            "/usr/share/doc/merivant/copyright", "/usr/share/doc/merivant/changelog.gz",
            "/usr/lib/merivant/tablas/paises.txt", "/usr/lib/merivant/tablas/tzdata.zi.txt",
            "/usr/lib/merivant/tablas/pais/ES.txt", "/usr/lib/merivant/simbolos/p_Sol.png",
            "/usr/lib/merivant/languages/Merivant.fr.po"]
    want += [f"/usr/share/icons/hicolor/{n}x{n}/apps/merivant.png" for n in ICON_SIZES]
    for w in want:
        check(w in paths, f"dpkg-deb --contents holds {w}")
    for path, r in paths.items():
        check(r[1] == "root/root", f"{path} owned by {r[1]}, expected root/root")
    for exe in ("/usr/bin/merivant", "/usr/lib/merivant/Merivant"):
        if exe in paths:
            check(paths[exe][0] == "-rwxr-xr-x", f"{exe} mode {paths[exe][0]}, expected -rwxr-xr-x")
    outside = sorted(p for p in paths if p and not p.startswith(("/usr/bin", "/usr/lib/merivant", "/usr/share")))
    check(not outside or outside == ["/usr", "/usr/lib"], f"files outside /usr/bin, /usr/lib/merivant, /usr/share: {outside}")


def check_lintian(deb):
    p = run(["lintian", "--pedantic", "-I", "--tag-display-limit", "0", deb], timeout=900)
    if not check(p is not None, "lintian ends"):
        return
    print("lintian:\n" + (p.stdout + p.stderr).strip())
    # "<severity>: <package>[ <type>]: <tag> [<where>]"
    tags = [(m.group(1), m.group(2), line) for line in p.stdout.splitlines()
            if (m := re.match(r"^([EWIPXOC]): [^:]+: (\S+)", line))]
    errors = [line for sev, _, line in tags if sev == "E"]
    warnings = [line for sev, tag, line in tags if sev == "W" and tag not in ACCEPTED_WARNINGS]
    unhardened = [line for _, tag, line in tags if tag.startswith("hardening-no-")]
    check(not errors, f"lintian errors: {errors}")
    check(not warnings, f"lintian warnings: {warnings}")
    check(not unhardened, f"lintian hardening tags: {unhardened}")
    check(p.returncode == 0 or not (errors or warnings), f"lintian exit code {p.returncode}")


def check_unpacked(root, home, version):
    entry_path = os.path.join(root, "usr", "share", "applications", f"{APP_ID}.desktop")
    if check(os.path.isfile(entry_path), f"{entry_path} unpacked"):
        p = run(["desktop-file-validate", entry_path])
        check(p.returncode == 0 and not (p.stdout + p.stderr).strip(),
              f"desktop-file-validate: {p.returncode} {p.stdout}{p.stderr}")
        entry = desktop_entry(entry_path)
        check(exec_argv(entry.get("Exec", "")) == ["/usr/bin/merivant"], f"Exec {entry.get('Exec')!r}")
        check(entry.get("Icon") == "merivant", f"Icon {entry.get('Icon')!r}")

    metainfo = os.path.join(root, "usr", "share", "metainfo", f"{APP_ID}.metainfo.xml")
    if check(os.path.isfile(metainfo), f"{metainfo} unpacked"):
        p = run(["appstreamcli", "validate", "--no-net", "--no-color", metainfo])
        issues = [line for line in p.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        check(p.returncode == 0 and not issues, f"appstreamcli validate: {p.returncode} {p.stdout}{p.stderr}")
        text = open(metainfo, encoding="utf-8").read()
        check(f"<id>{APP_ID}</id>" in text and f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>' in text,
              "the AppStream id and launchable match the desktop file's name")
        for lang in ("es", "ca", "fr"):
            check(f'<summary xml:lang="{lang}">' in text and f'<p xml:lang="{lang}">' in text,
                  f"AppStream summary and description in {lang}")
        release = re.search(r'<release version="([^"]+)" date="(\d{4})-(\d\d)-(\d\d)"/>', text)
        check(release and release.group(1) == version, f"AppStream release {version}: {release and release.group(0)}")
        # The changelog's entry is this version's, of the same day as the AppStream release.
        changelog = os.path.join(root, "usr", "share", "doc", "merivant", "changelog.gz")
        if check(os.path.isfile(changelog), f"{changelog} unpacked") and release:
            with gzip.open(changelog, "rt", encoding="utf-8") as f:
                entry = f.read()
            months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
            day = f"{release.group(4)} {months[int(release.group(3)) - 1]} {release.group(2)}"
            check(entry.startswith(f"merivant ({version}) unstable; urgency=medium\n") and
                  re.search(rf"^ -- .+  \w\w\w, {day} \d\d:\d\d:\d\d \+0000$", entry, re.M),
                  f"the changelog's first entry is {version} of {day}: {entry!r}")

    page = os.path.join(root, "usr", "share", "man", "man1", "merivant.1.gz")
    if check(os.path.isfile(page), f"{page} unpacked"):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        p = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page], env=env)
        check(p.returncode == 0 and not p.stderr.strip(), f"man --warnings: {p.returncode} {p.stderr}")
        p = run(["man", "-l", page], env=dict(env, MAN_KEEP_FORMATTING="0", PAGER="cat"))
        shown = re.sub(r".\x08", "", p.stdout)
        for words in ("--version", "--quit-after-show", "--export-reports", "Merivant.ini", "chartlist.txt",
                      "backup/", "Merivant.lock", "XDG_CONFIG_HOME", "XDG_DATA_HOME", f"Merivant {version}",
                      "SEE ALSO"):
            check(words in shown, f"the manual page shows {words!r}")

    for d in SHIPPED:
        check(os.path.isdir(os.path.join(root, "usr", "lib", "merivant", d)), f"/usr/lib/merivant/{d} unpacked")

    launcher = os.path.join(root, "usr", "bin", "merivant")
    p = run([launcher, "--version"], env=private_env(os.path.join(home, "version")))
    check(p is not None and p.returncode == 0 and p.stdout == f"Merivant {version}\n",
          f"merivant --version: {None if p is None else (p.returncode, p.stdout, p.stderr)}")
    env = private_env(os.path.join(home, "start"))
    p = run([launcher, "--quit-after-show"], env=env, timeout=120)
    if check(p is not None, "merivant --quit-after-show ends on its own"):
        noise = [line for line in p.stderr.splitlines() if line.strip() and not PLATFORM_NOISE.match(line)]
        check(p.returncode == 0 and not noise, f"merivant --quit-after-show: code {p.returncode}, stderr {p.stderr!r}")
        ini = os.path.join(env["XDG_CONFIG_HOME"], "QuzSoft", "Merivant", "Merivant.ini")
        check(os.path.isfile(ini) and "FormMenuFuerzas_width=" in open(ini, encoding="utf-8").read(),
              f"{ini}: the main window's placement saved on quitting")

    # Run by root, the program's folder is root's as in a real install: with the per-user settings
    # file unusable (a folder in its place) the program keeps its settings in memory and writes
    # nothing into /usr/lib/merivant.
    if os.geteuid() == 0:
        env = private_env(os.path.join(home, "unusable"))
        os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "QuzSoft", "Merivant", "Merivant.ini"))
        folder = os.path.join(root, "usr", "lib", "merivant")
        before = files_under(folder)
        p = run([launcher, "--quit-after-show"], env=env, timeout=120)
        check(p is not None and p.returncode == 0,
              f"merivant --quit-after-show with an unusable settings file: {None if p is None else (p.returncode, p.stderr)}")
        written = sorted(files_under(folder) - before)
        check(not written, f"files written into the program's folder: {written}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--source", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--deb", help="check this package instead of building one")
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="package-test-")
    try:
        deb = a.deb
        if not deb:
            p = run([os.path.join(a.source, "tools", "make_deb.sh"), "--out", work], timeout=3300)
            if not check(p is not None and p.returncode == 0,
                         f"make_deb.sh: {None if p is None else p.stdout[-2000:] + p.stderr[-4000:]}"):
                return 1
            deb = p.stdout.strip().splitlines()[-1]
            # The build is the one ./run.sh makes (Release, hardened): the compiler says nothing.
            warnings = [line for line in p.stderr.splitlines() if re.search(r"\bwarning:", line)]
            check(not warnings, f"the Release build prints {len(warnings)} compiler warnings: {warnings[:5]}")
        check(os.path.basename(deb) == f"merivant_{a.version}_amd64.deb", f"package file name {os.path.basename(deb)}")
        check_control(deb, a.version)
        check_contents(deb)
        check_lintian(deb)
        root = os.path.join(work, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        check_unpacked(root, os.path.join(work, "home"), a.version)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"package_test: {len(failures)} failures" if failures else "package_test: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
