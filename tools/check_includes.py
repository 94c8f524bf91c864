#!/usr/bin/env python3
"""Checks every #include of the tree against the libraries' dependency graph.

Each source file belongs to the library of its folder. A file may include headers of its
own library and of the libraries its library depends on, directly or through others, and
only the Qt modules its library links. An include of a project header the tree does not
hold is an error too, so a moved header cannot leave a stale include behind.

    tools/check_includes.py [--root DIR] [--qt-headers DIR]

Exit 0 when every include is allowed; 1 with one line per fault otherwise; 2 when the Qt
headers cannot be found.
"""

import argparse
import glob
import os
import re
import sys

# Folder prefix -> library, most specific first.
LIBRARIES = [
    ("toolkit/core/", "toolkit_core"),
    ("toolkit/img/", "toolkit_img"),
    ("toolkit/net/", "toolkit_net"),
    ("toolkit/gui/", "toolkit_gui"),
    ("data/core/", "data_core"),
    ("data/gui/", "data_gui"),
    ("astro/", "astro"),
    ("document/gui/", "document_gui"),
    ("document/", "document"),
    ("reports/", "reports"),
    ("app/chart_requirements", "chart_requirements"),
    ("app/", "app"),
    ("tools/", "tools"),
    ("bench/", "bench"),
    ("tests/", "tests"),
]

# Library -> (the libraries it uses directly, the Qt modules it may include).
GRAPH = {
    "toolkit_core": ([], ["Core"]),
    "toolkit_img": (["toolkit_core"], ["Core", "Gui"]),
    "toolkit_net": (["toolkit_core"], ["Core", "Network"]),
    "toolkit_gui": (["toolkit_img", "toolkit_core"], ["Core", "Gui", "Widgets"]),
    "data_core": (["toolkit_core"], ["Core"]),
    "data_gui": (["data_core", "toolkit_gui"], ["Core", "Gui", "Widgets"]),
    "astro": (["data_core", "toolkit_core"], ["Core"]),
    "document": (["toolkit_img", "toolkit_core"], ["Core", "Gui"]),
    "document_gui": (["document", "data_gui", "toolkit_gui"], ["Core", "Gui", "Widgets", "PrintSupport"]),
    "reports": (["document", "astro", "data_core", "toolkit_img", "toolkit_core"], ["Core", "Gui"]),
    "chart_requirements": (["astro", "data_core", "toolkit_core"], ["Core"]),
    "app": (["chart_requirements", "reports", "document_gui", "document", "astro", "data_gui", "data_core", "toolkit_gui",
             "toolkit_net", "toolkit_img", "toolkit_core"],
            ["Core", "Gui", "Widgets", "PrintSupport", "Network"]),
    # Generators, diagnostics and demos (a demo shows one window of the program on its own),
    # and the benchmarks, which time windows too.
    "tools": (["app", "chart_requirements", "reports", "document_gui", "document", "astro", "data_gui", "data_core", "toolkit_gui",
               "toolkit_net", "toolkit_img", "toolkit_core"],
              ["Core", "Gui", "Widgets", "PrintSupport", "Network"]),
    "bench": (["app", "chart_requirements", "reports", "document_gui", "document", "astro", "data_gui", "data_core", "toolkit_gui",
               "toolkit_net", "toolkit_img", "toolkit_core"],
              ["Core", "Gui", "Widgets", "PrintSupport", "Network"]),
    "tests": (["app", "chart_requirements", "tools", "reports", "document_gui", "document", "astro", "data_gui", "data_core",
               "toolkit_gui", "toolkit_net", "toolkit_img", "toolkit_core"],
              ["Core", "Gui", "Widgets", "PrintSupport", "Network", "Test"]),
}

# Headers the build generates, and who may include them.
GENERATED = {"merivant_version.h": "toolkit_core"}

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inc")
SKIPPED_FOLDERS = {".git", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def library_of(path):
    for prefix, library in LIBRARIES:
        if path.startswith(prefix):
            return library
    return None


def closure(library):
    seen, pending = set(), [library]
    while pending:
        current = pending.pop()
        if current in seen:
            continue
        seen.add(current)
        pending.extend(GRAPH[current][0])
    return seen


def find_qt_headers(given):
    candidates = [given] if given else []
    candidates += sorted(glob.glob("/usr/include/*/qt6")) + ["/usr/include/qt6"]
    for folder in candidates:
        if folder and os.path.isfile(os.path.join(folder, "QtCore", "QString")):
            return folder
    return None


class QtModules:
    """Which Qt module a <QClass> or <QtModule/QClass> header belongs to."""

    def __init__(self, headers):
        self.headers = headers
        self.cache = {}

    def module_of(self, name):
        if name.startswith("Qt") and "/" in name:
            folder = name.split("/", 1)[0]
            return folder[2:] if os.path.isdir(os.path.join(self.headers, folder)) else None
        if name in self.cache:
            return self.cache[name]
        module = None
        for folder in sorted(os.listdir(self.headers)):
            if folder.startswith("Qt") and os.path.isfile(os.path.join(self.headers, folder, name)):
                module = folder[2:]
                break
        self.cache[name] = module
        return module


def sources(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED_FOLDERS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root, qt):
    faults = []
    for path in sources(root):
        library = library_of(path)
        if library is None:
            continue
        allowed = closure(library)
        qt_allowed = set(GRAPH[library][1])
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, name = match.groups()
                where = f"{path}:{number}: {library}"
                if quote == '"':
                    if name in GENERATED:
                        if GENERATED[name] not in allowed:
                            faults.append(f'{where} may not include "{name}" (generated for {GENERATED[name]})')
                        continue
                    if not os.path.isfile(os.path.join(root, name)):
                        faults.append(f'{where} includes "{name}", which the tree does not hold '
                                      f'(project headers are named from the top folder)')
                        continue
                    target = library_of(name)
                    if target is not None and target not in allowed:
                        faults.append(f'{where} may not include "{name}" of {target}')
                elif name.startswith("Q"):
                    module = qt.module_of(name)
                    if module is not None and module not in qt_allowed:
                        faults.append(f"{where} may not include <{name}> of Qt {module}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--qt-headers")
    args = parser.parse_args()
    headers = find_qt_headers(args.qt_headers)
    if headers is None:
        print("check_includes: the Qt 6 headers were not found (give --qt-headers)", file=sys.stderr)
        return 2
    faults = check(os.path.abspath(args.root), QtModules(headers))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
