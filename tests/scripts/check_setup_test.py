#!/usr/bin/env python3
"""The set-up check's rules on a made-up machine: a build's cache, the files
on the machine, the packages dpkg names for them and what each package
depends on; one change planted per case."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import setupcheck  # noqa: E402

LIB = "/usr/lib/x86_64-linux-gnu"
CACHE = {
    "Qt6Core_DIR": LIB + "/cmake/Qt6Core",
    # A folder of headers, no package's.
    "OPENGL_INCLUDE_DIR": "/usr/include",
    "MPFR_FOUND": "1", "MPFR_MODULE_NAME": "mpfr",
    "pkgcfg_lib_MPFR_mpfr": LIB + "/libmpfr.so", "pkgcfg_lib_MPFR_gmp": LIB + "/libgmp.so",
    "pkgcfg_lib_MPFR_mpfr-ADVANCED": "1",
    # An optional module the configure looked for and did not find.
    "PKG_XKB_FOUND": "", "PKG_XKB_MODULE_NAME": "xkbcommon",
    "CMAKE_CXX_COMPILER": "/usr/bin/c++",
    "PKG_CONFIG_EXECUTABLE": "/usr/bin/pkg-config",
    "Vulkan_GLSLC_EXECUTABLE": "Vulkan_GLSLC_EXECUTABLE-NOTFOUND",
    "_Python3_EXECUTABLE": "/home/user/.pyenv/shims/python3",
    "ABACOR_TEST_PROGRAM_pdftotext": "/usr/bin/pdftotext",
    "ABACOR_TEST_PROGRAM_sh": "/usr/bin/sh",
    "GTest_DIR": LIB + "/cmake/GTest",
}
# The imported targets the build links, as the configure writes them: the
# library files they name and pass on by path, another package's config
# defining GTest::gmock.
TARGETS = {
    "GTest::gtest": {"imported": True, "type": "STATIC_LIBRARY", "files": [LIB + "/libgtest.a"],
                     "interface_link_libraries": ["Threads::Threads"]},
    "GTest::gmock": {"imported": True, "type": "STATIC_LIBRARY", "files": [LIB + "/libgmock.a"],
                     "interface_link_libraries": ["Threads::Threads", "GTest::gtest"]},
    "Threads::Threads": {"imported": True, "type": "INTERFACE_LIBRARY", "interface_link_libraries": []},
    "PkgConfig::MPFR": {"imported": True, "type": "INTERFACE_LIBRARY",
                        "interface_link_libraries": [LIB + "/libmpfr.so", LIB + "/libgmp.so"]},
    "benchmark::benchmark": {"imported": True, "type": "SHARED_LIBRARY", "files": [LIB + "/libbenchmark.so.1.7.1"]},
    "GTest::GTest": {"alias_of": "GTest::gtest"},
    "test_tape": {"imported": False, "type": "EXECUTABLE", "link_libraries": ["GTest::gmock", "benchmark::benchmark"]},
}
# path -> the packages dpkg names for it (as dpkg knows it: /bin/sh, not /usr/bin/sh).
OWNERS = {
    LIB + "/cmake/Qt6Core/Qt6CoreConfig.cmake": {"qt6-base-dev"},
    LIB + "/pkgconfig/mpfr.pc": {"libmpfr-dev"}, LIB + "/libmpfr.so": {"libmpfr-dev"},
    LIB + "/libgmp.so": {"libgmp-dev"},
    "/usr/bin/x86_64-linux-gnu-g++-12": {"g++-12"},
    "/usr/bin/pkg-config": {"pkgconf"},
    "/usr/bin/python3": {"python3-minimal"},
    "/usr/bin/pdftotext": {"poppler-utils"},
    "/bin/sh": {"dash"},
    LIB + "/cmake/GTest/GTestConfig.cmake": {"libgtest-dev"}, LIB + "/libgtest.a": {"libgtest-dev"},
    LIB + "/libgmock.a": {"libgmock-dev"}, LIB + "/libbenchmark.so.1.7.1": {"libbenchmark1"},
}
LINKS = {"/usr/bin/c++": "/usr/bin/x86_64-linux-gnu-g++-12"}
DEPENDS = {"g++": ["g++-12"], "python3": ["python3-minimal"], "pkg-config": ["pkgconf"], "libmpfr-dev": ["libgmp-dev"],
           "libgmock-dev": ["libgtest-dev"], "libbenchmark-dev": ["libbenchmark1"]}
PACKAGES = ["qt6-base-dev", "libmpfr-dev", "libgmp-dev", "g++", "pkg-config", "python3", "poppler-utils", "dash",
            "libgtest-dev", "libgmock-dev", "libbenchmark-dev"]
PC_FILES = {"mpfr": LIB + "/pkgconfig/mpfr.pc"}


class MadeUpSystem(setupcheck.System):
    def __init__(self, owners, depends, links, pc_files):
        self.owners_, self.depends, self.links, self.pc_files = owners, depends, links, pc_files
        self.files = set(OWNERS) | set(owners) | set(links) | {"/usr/bin/sh"}

    def exists(self, path):
        return path in self.files

    def realpath(self, path):
        return self.links.get(path, path)

    def config_file(self, folder, package):
        path = os.path.join(folder, package + "Config.cmake")
        return path if path in self.files else None

    def pc_file(self, pkg_config, module):
        return self.pc_files.get(module)

    def owners(self, paths):
        return {p: self.owners_[p] for p in paths if p in self.owners_}

    def closure(self, packages):
        found, todo = set(), list(packages)
        while todo:
            name = todo.pop()
            if name not in found:
                found.add(name)
                todo += self.depends.get(name, [])
        return found


def without(packages, *names):
    return [p for p in packages if p not in names]


class CheckSetupTest(unittest.TestCase):
    def run_check(self, cache=None, packages=None, owners=None, depends=None, pc_files=None, targets=None):
        system = MadeUpSystem(OWNERS if owners is None else owners, DEPENDS if depends is None else depends, LINKS,
                              PC_FILES if pc_files is None else pc_files)
        code, lines = setupcheck.check(CACHE if cache is None else cache, TARGETS if targets is None else targets,
                                       PACKAGES if packages is None else packages, system)
        return code, "\n".join(lines)

    def test_the_machine_as_made_is_complete(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        # Qt's and GTest's config files, the .pc file and two libraries of
        # MPFR, the compiler, pkg-config, Python, two programs of the tests
        # and the libraries of three targets (MPFR's counted once).
        self.assertEqual(out, "check-setup: all 13 files the build found or links come from the set-up's packages")

    def test_each_planted_omission_is_named(self):
        cases = [
            # (what, changes to the check's input, pieces of what it says)
            ("a pkg-config module's package left out", {"packages": without(PACKAGES, "libmpfr-dev")},
             ["check-setup: libmpfr-dev, which scripts/packages.sh neither lists nor pulls in, gives what the build "
              "found: pkg-config module mpfr (MPFR): %s/pkgconfig/mpfr.pc; library libmpfr.so of pkg-config module "
              "mpfr: %s/libmpfr.so; add it to the list" % (LIB, LIB)]),
            ("a library's package pulled in by nothing once its module's package is left out",
             {"packages": without(PACKAGES, "libmpfr-dev", "libgmp-dev")},
             ["check-setup: libmpfr-dev, which", "check-setup: libgmp-dev, which scripts/packages.sh neither lists "
              "nor pulls in, gives what the build found: library libgmp.so of pkg-config module mpfr"]),
            ("a CMake package's package left out", {"packages": without(PACKAGES, "qt6-base-dev")},
             ["check-setup: qt6-base-dev, which", "CMake package Qt6Core (%s/cmake/Qt6Core)" % LIB]),
            ("a program of the tests whose package is left out", {"packages": without(PACKAGES, "poppler-utils")},
             ["check-setup: poppler-utils, which scripts/packages.sh neither lists nor pulls in, gives what the build "
              "found: pdftotext, which the tests run: /usr/bin/pdftotext; add it to the list"]),
            ("a program of the tests known to dpkg by its path before /usr was merged",
             {"packages": without(PACKAGES, "dash")},
             ["check-setup: dash, which", "sh, which the tests run: /usr/bin/sh"]),
            ("a program of the tests not installed",
             {"cache": dict(CACHE, ABACOR_TEST_PROGRAM_Xvfb="ABACOR_TEST_PROGRAM_Xvfb-NOTFOUND")},
             ["check-setup: Xvfb, which the tests run: it is not installed (ABACOR_TEST_PROGRAM_Xvfb); add the "
              "package that installs it to scripts/packages.sh"]),
            ("the compiler's package, reached through its links, left out", {"packages": without(PACKAGES, "g++")},
             ["check-setup: g++-12, which", "the C++ compiler: /usr/bin/c++"]),
            ("Python found outside the system, its system package left out", {"packages": without(PACKAGES, "python3")},
             ["check-setup: python3-minimal, which", "Python, which runs the layer check (found at "
              "/home/user/.pyenv/shims/python3; the system's is /usr/bin/python3): /usr/bin/python3"]),
            ("a program found outside the system with none in it",
             {"cache": dict(CACHE, ABACOR_TEST_PROGRAM_openbox="/opt/wm/bin/openbox")},
             ["check-setup: openbox, which the tests run: the build found it at /opt/wm/bin/openbox, outside the "
              "system's folders, and no Debian package installs a openbox here"]),
            ("the package of a target's library left out, another's config defining the target",
             {"packages": without(PACKAGES, "libgmock-dev")},
             ["check-setup: libgmock-dev, which scripts/packages.sh neither lists nor pulls in, gives what the build "
              "found: library libgmock.a of CMake target GTest::gmock: %s/libgmock.a; add it to the list" % LIB]),
            ("a target's library found outside the system's folders",
             {"targets": dict(TARGETS, **{"Own::lib": {"imported": True, "type": "SHARED_LIBRARY",
                                                        "files": ["/usr/local/lib/libown.so"]}}),
              "owners": dict(OWNERS, **{"/usr/local/lib/libown.so": set()})},
             ["check-setup: library libown.so of CMake target Own::lib: /usr/local/lib/libown.so comes from no "
              "Debian package"]),
            ("a pkg-config module gone since the configure", {"pc_files": {}},
             ["check-setup: pkg-config module mpfr (MPFR): pkg-config no longer finds it"]),
            ("a file no package installed", {"owners": {k: v for k, v in OWNERS.items() if k != LIB + "/libgmp.so"}},
             ["check-setup: library libgmp.so of pkg-config module mpfr: %s/libgmp.so comes from no Debian package"
              % LIB]),
        ]
        for what, changes, pieces in cases:
            with self.subTest(what):
                code, out = self.run_check(**changes)
                self.assertEqual(code, 1, out)
                for piece in pieces:
                    self.assertIn(piece, out)
                self.assertEqual(len(out.splitlines()), len(pieces) if what.startswith("a library's") else 1, out)

    def test_a_package_pulled_in_by_one_on_the_list_will_do(self):
        code, out = self.run_check(packages=without(PACKAGES, "libgmp-dev"))
        self.assertEqual(code, 0, out)

    def test_the_cache_is_read_with_its_types(self):
        text = ("# a comment\n//A help text: with a colon=and equals\nMPFR_FOUND:INTERNAL=1\n"
                "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++\nQt6Core_DIR:PATH=/usr/lib/cmake/Qt6Core\n"
                "ABACOR_TEST_PROGRAM_clang-format:FILEPATH=/usr/bin/clang-format\n")
        self.assertEqual(setupcheck.read_cache(text), {
            "MPFR_FOUND": "1", "CMAKE_CXX_COMPILER": "/usr/bin/c++", "Qt6Core_DIR": "/usr/lib/cmake/Qt6Core",
            "ABACOR_TEST_PROGRAM_clang-format": "/usr/bin/clang-format"})


if __name__ == "__main__":
    unittest.main()
