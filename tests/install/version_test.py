#!/usr/bin/env python3
"""The version comes from the history: every later commit gives a later one, the same everywhere.

cmake/Version.cmake, run as a script over small repositories made here: the build part is the
number of commits, the date the last commit's; a shallow clone, a tree without git inside another
repository and a tree with a VERSION file take the fallbacks. Then this build, when its source is
a whole git clone: `Merivant --version`, the package changelog, the AppStream release and the
manual page carry the version and the date git gives for HEAD.

  version_test.py --cmake <cmake> --source <source dir> --build <build dir> --program <Merivant>
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}")
    return ok


def git(repo, *args, env=None):
    return subprocess.run(["git", "-C", repo, *args], capture_output=True, text=True, check=True, env=env).stdout.strip()


def commit(repo, name, when):
    with open(os.path.join(repo, name), "w") as f:
        f.write(name)
    env = dict(os.environ, GIT_AUTHOR_DATE=when, GIT_COMMITTER_DATE=when, GIT_AUTHOR_NAME="T",
               GIT_AUTHOR_EMAIL="t@example.org", GIT_COMMITTER_NAME="T", GIT_COMMITTER_EMAIL="t@example.org")
    git(repo, "add", name, env=env)
    git(repo, "commit", "-q", "-m", name, env=env)


def version_of(cmake, source, tree, env_extra=None):
    """The keys the script prints, and its warnings."""
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    env.update(env_extra or {})
    p = subprocess.run([cmake, "-DMERIVANT_VERSION_BASE=2.3.4", f"-DMERIVANT_SOURCE={tree}", "-P",
                        os.path.join(source, "cmake", "Version.cmake")],
                       capture_output=True, text=True, env=env, stdin=subprocess.DEVNULL)
    keys = dict(line.split("=", 1) for line in p.stderr.splitlines() if re.match(r"^[a-z0-9]+=", line))
    return p.returncode, keys, p.stderr


def check_script(cmake, source, work):
    repo = os.path.join(work, "repo")
    os.makedirs(repo)
    git(repo, "init", "-q")
    for i, when in enumerate(("2026-05-01T08:00:00Z", "2026-05-02T09:00:00Z", "2026-05-04T10:20:30Z")):
        commit(repo, f"f{i}", when)
    # (case, tree, extra environment, expected version, date, RFC 2822 date, origin, warning or None)
    cases = [("three commits", repo, None, "2.3.4.3", "2026-05-04", "Mon, 04 May 2026 10:20:30 +0000", "git", None)]
    for name, tree, env, version, date, rfc, origin, warning in cases:
        rc, keys, err = version_of(cmake, source, tree, env)
        check(rc == 0 and keys.get("version") == version and keys.get("date") == date and keys.get("rfc2822") == rfc
              and keys.get("origin") == origin and keys.get("commit") == git(repo, "rev-parse", "--short", "HEAD"),
              f"{name}: {keys} {err}")

    commit(repo, "f3", "2026-06-30T23:59:59Z")
    rc, keys, err = version_of(cmake, source, repo)
    check(keys.get("version") == "2.3.4.4" and keys.get("date") == "2026-06-30",
          f"a later commit gives a later version: {keys} {err}")

    shallow = os.path.join(work, "shallow")
    subprocess.run(["git", "clone", "-q", "--depth", "1", "file://" + repo, shallow], check=True, capture_output=True)
    tarball = os.path.join(repo, "sub", "merivant-2.3.4")  # unpacked inside another repository
    os.makedirs(tarball)
    cases = [
        ("a shallow clone", shallow, {"SOURCE_DATE_EPOCH": "1777890030"}, "2.3.4.0", "2026-05-04", "none", "shallow"),
        ("a tree without git inside a repository", tarball, {"SOURCE_DATE_EPOCH": "1785542399"}, "2.3.4.0",
         "2026-07-31", "none", "no git history"),
    ]
    for name, tree, env, version, date, origin, warning in cases:
        rc, keys, err = version_of(cmake, source, tree, env)
        check(rc == 0 and keys.get("version") == version and keys.get("date") == date and keys.get("origin") == origin
              and warning in err, f"{name}: {keys} {err}")
        # With the VERSION file a source package carries.
        with open(os.path.join(tree, "VERSION"), "w") as f:
            f.write("2.3.4.17 1777890030 abc1234\n")
        rc, keys, err = version_of(cmake, source, tree, env)
        check(rc == 0 and keys.get("version") == "2.3.4.17" and keys.get("date") == "2026-05-04"
              and keys.get("commit") == "abc1234" and keys.get("origin") == "file" and "Warning" not in err,
              f"{name} with a VERSION file: {keys} {err}")


def check_build(source, build, program):
    if shutil.which("git") is None or subprocess.run(["git", "-C", source, "rev-parse", "--is-shallow-repository"],
                                                     capture_output=True, text=True).stdout.strip() != "false":
        print("note: the source is not a whole git clone; the build's version is not compared with git")
        return
    top = git(source, "rev-parse", "--show-toplevel")
    if os.path.realpath(top) != os.path.realpath(source):
        print("note: the source is not the top of a git tree")
        return
    base = re.search(r"set\(MERIVANT_VERSION_BASE (\d+\.\d+\.\d+)\)", open(os.path.join(source, "CMakeLists.txt")).read())
    if not check(base, "CMakeLists.txt sets MERIVANT_VERSION_BASE"):
        return
    version = f"{base.group(1)}.{git(source, 'rev-list', '--count', 'HEAD')}"
    utc = dict(os.environ, TZ="UTC", LC_ALL="C")
    date = git(source, "log", "-1", "--format=%cd", "--date=format-local:%Y-%m-%d", env=utc)
    rfc = git(source, "log", "-1", "--format=%cd", "--date=format-local:%a, %d %b %Y %H:%M:%S +0000", env=utc)

    p = subprocess.run([program, "--version"], capture_output=True, text=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0"))
    check(p.stdout == f"Merivant {version}\n", f"--version: {p.stdout!r}, expected Merivant {version}")
    changelog = open(os.path.join(build, "resources", "changelog"), encoding="utf-8").read()
    check(changelog.startswith(f"merivant ({version}) unstable; urgency=medium\n"), f"changelog: {changelog!r}")
    check(re.search(rf"^ -- .+ <.+>  {re.escape(rfc)}$", changelog, re.M), f"changelog dated {rfc}: {changelog!r}")
    short = git(source, "rev-parse", "--short", "HEAD")
    check(short in changelog, f"the changelog entry names the commit {short}: {changelog!r}")
    metainfo = open(os.path.join(build, "resources", "org.merivant.Merivant.metainfo.xml"), encoding="utf-8").read()
    check(f'<release version="{version}" date="{date}"/>' in metainfo,
          f"AppStream release {version} of {date}: {re.findall(r'<release .*/>', metainfo)}")
    page = open(os.path.join(build, "resources", "merivant.1"), encoding="utf-8").readline()
    check(page == f'.TH MERIVANT 1 "{date}" "Merivant {version}" "User Commands"\n', f"manual page header {page!r}")
    with gzip.open(os.path.join(build, "resources", "changelog.gz"), "rt", encoding="utf-8") as f:
        check(f.read() == changelog, "changelog.gz holds the changelog")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--program", required=True)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="version-test-")
    try:
        if shutil.which("git"):
            check_script(a.cmake, a.source, work)
        else:
            print("note: git is not installed; the history cases are not run")
        check_build(a.source, a.build, a.program)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"version_test: {len(failures)} failures" if failures else "version_test: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
