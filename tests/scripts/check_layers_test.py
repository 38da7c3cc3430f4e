#!/usr/bin/env python3
"""The layer check's rules on a small made-up tree: a few targets with the
target graph and compile commands CMake would write for them, one include
planted per case."""

import importlib.machinery
import importlib.util
import io
import json
import os
import sys
import tempfile
import unittest


def load_checker():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")
    loader = importlib.machinery.SourceFileLoader("check_layers", path)
    spec = importlib.util.spec_from_loader("check_layers", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


check_layers = load_checker()

# target: (folder, sources, link libraries, libraries passed on)
TARGETS = {
    "abacor_number": ("platform", ["BigNumber.cpp"], ["Qt6::Core", "PkgConfig::MPFR"],
                      ["Qt6::Core", "$<LINK_ONLY:PkgConfig::MPFR>"]),
    "abacor_database": ("platform", ["Database.cpp"], ["Qt6::Core", "PkgConfig::SQLITE3"],
                        ["Qt6::Core", "$<LINK_ONLY:PkgConfig::SQLITE3>"]),
    "abacor_core": ("app", ["App.cpp", "Util.cpp", "Plain.h"], ["abacor_database", "Qt6::Core"],
                    ["abacor_database", "Qt6::Core"]),
    "low_logic": ("low", ["Low.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
    "sib_logic": ("sib", ["Sib.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
    "side_logic": ("side", ["Side.cpp"], ["abacor_core", "low_logic"], ["abacor_core", "low_logic"]),
    "abacor_operators_logic": ("ops", ["Ops.cpp"], ["abacor_core"], ["abacor_core"]),
    # Links low_logic privately: its own files may use it, its users may not.
    "mid": ("mid", ["Mid.cpp"], ["low_logic", "Qt6::Widgets"], ["$<LINK_ONLY:low_logic>", "Qt6::Widgets"]),
    "user": ("user", ["User.cpp"], ["mid"], ["mid"]),
    "win": ("win", ["Win.cpp"], ["abacor_core", "low_logic", "abacor_number", "Qt6::Widgets"],
            ["abacor_core", "low_logic", "abacor_number", "Qt6::Widgets"]),
    "top": ("top", ["Top.cpp"], ["win"], ["win"]),
    # Two targets in one folder: a header there must be listed.
    "two_a": ("two", ["A.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
    "two_b": ("two", ["B.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
}
IMPORTED = {
    "Qt6::Core": [], "Qt6::Gui": ["Qt6::Core"], "Qt6::Widgets": ["Qt6::Core", "Qt6::Gui"],
    "PkgConfig::MPFR": ["/usr/lib/libmpfr.so"], "PkgConfig::SQLITE3": ["/usr/lib/libsqlite3.so"],
}

# The tree before any case plants its include: every file includes its own
# header and what its target may use.
FILES = {
    "platform/BigNumber.h": "#pragma once\n",
    "platform/BigNumber.cpp": '#include "platform/BigNumber.h"\n#include <mpfr.h>\n',
    "platform/Database.h": "#pragma once\nstruct sqlite3;\n",
    "platform/Database.cpp": '#include "platform/Database.h"\n#include <sqlite3.h>\n',
    "app/App.h": '#pragma once\n#include "platform/Database.h"\n',
    "app/App.cpp": '#include "app/App.h"\n',
    "app/Util.h": '#pragma once\n#include "app/App.h"\n',
    "app/Util.cpp": '#include "app/Util.h"\n',
    "app/Plain.h": "#pragma once\n",
    "low/Low.h": "#pragma once\n#include <QString>\n",
    "low/Low.cpp": '#include "low/Low.h"\n#include <vector>\n',
    "low/Only.h": "#pragma once\n",
    "sib/Sib.h": "#pragma once\n",
    "sib/Sib.cpp": '#include "sib/Sib.h"\n',
    "side/Side.h": '#pragma once\n#include "app/Plain.h"\n',
    "side/Side.cpp": '#include "side/Side.h"\n#include "low/Only.h"\n// #include "app/App.h"\n'
                     '/* #include <top/Top.h>\n#include "app/App.h" */\nconst char* s = "#include <sqlite3.h>";\n',
    "ops/Ops.cpp": '#include "ops/Ops.h"\n',
    "mid/Mid.h": "#pragma once\n",
    "mid/Mid.cpp": '#include "mid/Mid.h"\n#include "low/Low.h"\n',
    "user/User.cpp": '#include "mid/Mid.h"\n',
    "win/Win.h": '#pragma once\n#include "app/App.h"\n#include "low/Low.h"\n',
    "win/Win.cpp": '#include "win/Win.h"\n#include <app/Util.h>\n#include "platform/BigNumber.h"\n#include "config.h"\n',
    "top/Top.h": '#pragma once\n#include "win/Win.h"\n',
    "top/Top.cpp": '#include "top/Top.h"\n',
    "two/A.cpp": "",
    "two/B.cpp": "",
}


def make_tree(root, extra):
    build = os.path.join(root, "build")
    os.makedirs(os.path.join(build, "generated"))
    with open(os.path.join(build, "generated", "config.h"), "w") as f:
        f.write("#pragma once\n")
    files = dict(FILES)
    for name, text in extra.items():
        files[name] = files.get(name, "") + text
    for name, text in files.items():
        path = os.path.join(root, "src", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    targets, commands = {}, []
    for name, (folder, sources, links, interface) in TARGETS.items():
        targets[name] = {"type": "STATIC_LIBRARY", "imported": False,
                         "source_dir": os.path.join(root, "src", folder), "sources": sources,
                         "link_libraries": links, "interface_link_libraries": interface}
        for source in sources:
            if source.endswith(".cpp"):
                commands.append({
                    "directory": build,
                    "command": "c++ -I%s/src -Igenerated -isystem /usr/include/nothing-here -o "
                               "src/%s/CMakeFiles/%s.dir/%s.o -c %s/src/%s/%s"
                               % (root, folder, name, source, root, folder, source),
                    "file": "%s/src/%s/%s" % (root, folder, source),
                    "output": "src/%s/CMakeFiles/%s.dir/%s.o" % (folder, name, source)})
    for name, interface in IMPORTED.items():
        targets[name] = {"type": "INTERFACE_LIBRARY", "imported": True,
                         "link_libraries": [], "interface_link_libraries": interface}
    targets["Qt::Core"] = {"alias_of": "Qt6::Core"}
    with open(os.path.join(build, "layer-targets.json"), "w") as f:
        json.dump(targets, f)
    with open(os.path.join(build, "compile_commands.json"), "w") as f:
        json.dump(commands, f)
    return build


def run_check(extra):
    with tempfile.TemporaryDirectory() as root:
        root = os.path.realpath(root)
        build = make_tree(root, extra)
        out = io.StringIO()
        code = check_layers.main(["--source", root, "--build", build], out=out)
        return code, out.getvalue()


class CheckLayersTest(unittest.TestCase):
    def test_the_tree_as_made_holds(self):
        code, out = run_check({})
        self.assertEqual(code, 0, out)
        self.assertIn("layering holds", out)

    def test_each_planted_include_is_found(self):
        cases = [
            # (what, {file: text appended}, words expected in the slip)
            ("upward, angled", {"win/Win.cpp": "#include <top/Top.h>\n"},
             'src/win/Win.cpp:5: includes <top/Top.h> (src/top/Top.h, in top), but win does not link top'),
            ("upward, quoted from a header", {"win/Win.h": '#include "top/Top.h"\n'},
             "src/win/Win.h:4: includes \"top/Top.h\""),
            ("upward by a relative path", {"win/Win.cpp": '#include "../top/Top.h"\n'},
             'includes "../top/Top.h" (src/top/Top.h, in top), but win does not link top'),
            ("sibling logic library not linked", {"low/Low.cpp": '#include "sib/Sib.h"\n'},
             "but low_logic does not link sib_logic"),
            ("a private link passes no headers on", {"user/User.cpp": '#include "low/Low.h"\n'},
             "but user does not link low_logic"),
            ("the application object in logic", {"side/Side.cpp": '#include "app/App.h"\n'},
             "includes \"app/App.h\" (src/app/App.h), the application object, in the logic library side_logic"),
            ("the application object through another header", {"side/Side.h": "#include <app/Util.h>\n"},
             "src/side/Side.h:3: includes <app/Util.h> (src/app/Util.h -> src/app/App.h), the application object"),
            ("SQLite outside the database", {"win/Win.cpp": "#include <sqlite3.h>\n"},
             "includes <sqlite3.h>, which only abacor_database may see (win)"),
            ("SQLite quoted", {"app/App.cpp": '#include "sqlite3.h"\n'},
             "includes \"sqlite3.h\", which only abacor_database may see (abacor_core)"),
            ("MPFR outside the number", {"low/Low.h": "#include <gmp.h>\n"},
             "includes <gmp.h>, which only abacor_number may see (low_logic)"),
            ("SQLite through the database's header", {"platform/Database.h": "#include <sqlite3.h>\n"},
             "src/platform/Database.h:3: includes <sqlite3.h>, which only abacor_database may see, "
             "in a file abacor_core includes (src/app/App.h -> src/platform/Database.h)"),
            ("include by macro", {"win/Win.cpp": "#define H <top/Top.h>\n#include H\n"},
             "includes by macro"),
            ("a header two targets could own", {"two/Both.h": "#pragma once\n"},
             "src/two/Both.h: belongs to no single target (folder of: two_a, two_b)"),
            ("a source no target compiles", {"low/Stray.cpp": "\n"},
             "src/low/Stray.cpp: is compiled by no target"),
        ]
        for what, extra, expected in cases:
            with self.subTest(what):
                code, out = run_check(extra)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)
                self.assertIn("1 slip(s) break the layering", out)

    def test_allowed_includes_pass(self):
        cases = [
            ("own header of a listed header-only file", {"side/Side.cpp": '#include "app/Plain.h"\n'}),
            ("through a public link", {"top/Top.cpp": '#include "low/Low.h"\n#include <app/App.h>\n'}),
            ("a private link for the target itself", {"mid/Mid.h": '#include "low/Low.h"\n'}),
            ("a window library reads the application object", {"win/Win.cpp": '#include "app/App.h"\n'}),
            ("a generated header", {"low/Low.cpp": '#include "config.h"\n'}),
            ("outside headers", {"low/Low.cpp": "#include <QObject>\n#include <vector>\n"}),
        ]
        for what, extra in cases:
            with self.subTest(what):
                code, out = run_check(extra)
                self.assertEqual(code, 0, out)

    def test_a_missing_build_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            err = io.StringIO()
            stderr, sys.stderr = sys.stderr, err
            try:
                code = check_layers.main(["--source", root, "--build", os.path.join(root, "build")])
            finally:
                sys.stderr = stderr
            self.assertEqual(code, 2)
            self.assertIn("compile_commands.json is missing", err.getvalue())


if __name__ == "__main__":
    unittest.main()
