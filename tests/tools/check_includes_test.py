#!/usr/bin/env python3
"""The include checker on a small tree of its own, with a fake set of Qt headers."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_includes.py")


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class CheckIncludes(unittest.TestCase):
    def run_checker(self, files):
        with tempfile.TemporaryDirectory() as root:
            qt = os.path.join(root, "qt")
            for header in ("QtCore/QString", "QtGui/QImage", "QtWidgets/QWidget"):
                write(qt, header)
            for path, text in files.items():
                write(os.path.join(root, "tree"), path, text)
            done = subprocess.run([sys.executable, CHECKER, "--root", os.path.join(root, "tree"),
                                   "--qt-headers", qt], capture_output=True, text=True)
            return done.returncode, done.stdout.splitlines()

    def test_allowed_includes_pass(self):
        code, lines = self.run_checker({
            "toolkit/core/a.h": "#include <QString>\n#include <vector>\n",
            "data/core/b.cpp": '#include "toolkit/core/a.h"\n',
            # Through data_gui -> toolkit_gui -> toolkit_img.
            "document/gui/c.cpp": '#include "data/core/b.cpp"\n#include <QtWidgets/QWidget>\n',
            "toolkit/core/v.cpp": '#include "merivant_version.h"\n',
        })
        self.assertEqual((code, lines), (0, []))

    def test_each_fault_is_reported_with_its_line(self):
        cases = [
            ({"astro/x.h": "", "toolkit/core/a.cpp": '\n#include "astro/x.h"\n'},
             'toolkit/core/a.cpp:2: toolkit_core may not include "astro/x.h" of astro'),
            ({"astro/x.h": "", "document/d.cpp": '#include "astro/x.h"\n'},
             'document/d.cpp:1: document may not include "astro/x.h" of astro'),
            ({"app/w.h": "", "reports/m.cpp": '#include "app/w.h"\n'},
             'reports/m.cpp:1: reports may not include "app/w.h" of app'),
            ({"reports/r.h": "", "data/gui/g.cpp": '#include "reports/r.h"\n'},
             'data/gui/g.cpp:1: data_gui may not include "reports/r.h" of reports'),
            ({"astro/c.cpp": "#include <QImage>\n"},
             "astro/c.cpp:1: astro may not include <QImage> of Qt Gui"),
            ({"reports/r.cpp": "#  include <QtWidgets/QWidget>\n"},
             "reports/r.cpp:1: reports may not include <QtWidgets/QWidget> of Qt Widgets"),
            ({"data/core/s.cpp": '#include "data/core/gone.h"\n'},
             'data/core/s.cpp:1: data_core includes "data/core/gone.h", which the tree does not hold '
             "(project headers are named from the top folder)"),
            ({"data/core/s.cpp": '#include "merivant_version.h"\n'}, None),
        ]
        for files, expected in cases:
            with self.subTest(expected=expected):
                code, lines = self.run_checker(files)
                if expected is None:
                    self.assertEqual((code, lines), (0, []))
                else:
                    self.assertEqual((code, lines), (1, [expected]))


if __name__ == "__main__":
    unittest.main()
