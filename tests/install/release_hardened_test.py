#!/usr/bin/env python3
"""A Release build configured as the README says, with no option, is hardened as the package is.

Configures `cmake -S <source> -B <tmp> -G Ninja -DCMAKE_BUILD_TYPE=Release` and reads what the
program would be built with: the compile of app/main.cpp takes the stack protector, fortified
functions and PIE code; the link of Merivant relro, now and PIE.

  release_hardened_test.py --cmake <cmake> --source <source dir>
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--source", required=True)
    a = ap.parse_args()
    failures = []
    work = tempfile.mkdtemp(prefix="release-hardened-")
    try:
        build = os.path.join(work, "build")
        env = {k: v for k, v in os.environ.items() if not k.startswith(("CFLAGS", "CXXFLAGS", "LDFLAGS", "CPPFLAGS"))}
        p = subprocess.run([a.cmake, "-S", a.source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
                           capture_output=True, text=True, env=env, stdin=subprocess.DEVNULL)
        if p.returncode != 0:
            print(p.stdout[-3000:] + p.stderr[-3000:])
            failures.append("the Release build does not configure")
        else:
            commands = json.load(open(os.path.join(build, "compile_commands.json")))
            main_cpp = [c["command"] for c in commands if c["file"].endswith("app/main.cpp")]
            compile_line = main_cpp[0] if main_cpp else ""
            for flag in ("-fstack-protector-strong", "-D_FORTIFY_SOURCE=", "-Werror=format-security", "-fPIE"):
                if flag not in compile_line:
                    failures.append(f"app/main.cpp is compiled without {flag}: {compile_line}")
            ninja = open(os.path.join(build, "build.ninja"), encoding="utf-8").read()
            link = re.search(r"^build bin/Merivant: CXX_EXECUTABLE_LINKER__Merivant_Release .*?(?=^build )", ninja,
                             re.M | re.S)
            link_text = link.group(0) if link else ""
            for flag in ("-Wl,-z,relro", "-Wl,-z,now", "-pie"):
                if flag not in link_text:
                    failures.append(f"Merivant is linked without {flag}: {link_text[-600:]}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print(f"FAIL: {f}")
    print(f"release_hardened_test: {len(failures)} failures" if failures else "release_hardened_test: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
