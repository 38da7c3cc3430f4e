#!/usr/bin/env python3
"""What scripts/check-setup checks: that everything the configured build
found on this machine comes from a Debian package the set-up installs
(scripts/packages.sh) or from one those packages hard-depend on.  A package
that only arrived as a Recommends, as another package's optional part or by
hand would be missing on a fresh machine, where the set-up installs with
--no-install-recommends.

What the build found, read from its CMakeCache.txt:
- each CMake package found (<Name>_DIR under /usr), by its config file;
- each pkg-config module found (pkg_check_modules: <PREFIX>_FOUND and
  <PREFIX>_MODULE_NAME), by its .pc file and the libraries it gave
  (pkgcfg_lib_<PREFIX>_<name>);
- the programs the build runs (the compiler, ninja, cmake, pkg-config,
  Python) and those the tests run, which tests/CMakeLists.txt finds as
  ABACOR_TEST_PROGRAM_<name>; one the tests run that is not installed fails.
And what the build links, read from the target graph the configure writes
(layer-targets.json, cmake/LayerData.cmake): each library file of every
imported CMake target the build's targets reach, the file the target names
(GTest::gmock's libgmock.a) and those it passes on by path.  One package's
config file may define the targets of another's libraries (GTest's config,
of libgtest-dev, defines GTest::gmock, whose library libgmock-dev gives).

A file maps to its package through dpkg -S, by its own path, by the file a
link leads to (/usr/bin/c++ through the alternatives) and by its place
before /usr was merged (/bin/bash).  A program found outside the system's
folders (a pyenv shim, /usr/local) stands for the one of the same name the
system would give.
"""

import argparse
import json
import os
import re
import subprocess
import sys
from collections import defaultdict

CACHE_RE = re.compile(r'^([A-Za-z0-9_.+-]+):([A-Z]+)=(.*)$')
TEST_PROGRAM = "ABACOR_TEST_PROGRAM_"
# The programs of the build itself, by their cache entries.
BUILD_PROGRAMS = [
    ("CMAKE_CXX_COMPILER", "the C++ compiler"),
    ("CMAKE_MAKE_PROGRAM", "the build tool"),
    ("CMAKE_COMMAND", "cmake"),
    ("PKG_CONFIG_EXECUTABLE", "pkg-config"),
    ("Python3_EXECUTABLE", "Python, which runs the layer check"),
    ("_Python3_EXECUTABLE", "Python, which runs the layer check"),
]
SYSTEM_FOLDERS = ("/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/")
PROGRAM_FOLDERS = ("/usr/bin", "/usr/sbin", "/bin", "/sbin")


def read_cache(text):
    """name -> value of each entry of a CMakeCache.txt."""
    entries = {}
    for line in text.splitlines():
        m = CACHE_RE.match(line)
        if m:
            entries[m.group(1)] = m.group(3)
    return entries


def not_found(value):
    return value == "" or value.endswith("-NOTFOUND") or value == "NOTFOUND"


class Need:
    """One file the build found, with what it is; or, with no file, what
    the build needs and did not find (`missing` says why)."""
    def __init__(self, what, path=None, missing=None):
        self.what, self.path, self.missing = what, path, missing


class System:
    """The machine as the check sees it; the tests put a made-up one in its
    place."""

    def exists(self, path):
        return os.path.exists(path)

    def realpath(self, path):
        return os.path.realpath(path)

    def config_file(self, folder, package):
        """The file find_package(`package`) read in `folder`, or None when
        the folder is no package's (an include folder)."""
        for name in (package + "Config.cmake", package.lower() + "-config.cmake"):
            if os.path.isfile(os.path.join(folder, name)):
                return os.path.join(folder, name)
        return None

    def pc_file(self, pkg_config, module):
        """The .pc file pkg-config reads for `module`, or None."""
        try:
            out = subprocess.run([pkg_config, "--variable=pcfiledir", module], capture_output=True, text=True)
        except OSError:
            return None
        folder = out.stdout.strip()
        path = os.path.join(folder, module + ".pc")
        return path if out.returncode == 0 and folder and os.path.isfile(path) else None

    def owners(self, paths):
        """path -> the packages dpkg names for it, for those it knows."""
        if not paths:
            return {}
        out = subprocess.run(["dpkg", "-S"] + sorted(set(paths)), capture_output=True, text=True)
        found = defaultdict(set)
        for line in out.stdout.splitlines():
            if line.startswith("diversion "):
                continue
            names, sep, path = line.partition(": ")
            if not sep:
                continue
            for name in names.split(","):
                found[path.strip()].add(name.strip().split(":")[0])
        return found

    def closure(self, packages):
        """The packages, with everything they hard-depend on (Depends,
        Pre-Depends), recursively; None when apt cannot tell."""
        out = subprocess.run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
                              "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"] + list(packages),
                             capture_output=True, text=True)
        if out.returncode != 0:
            return None
        names = set()
        for line in out.stdout.splitlines():
            if line and not line.startswith((" ", "<")):
                names.add(line.split(":")[0])
        return names


def target_files(targets):
    """(target, library file) for each file an imported target of the
    target graph names or passes on by path, each file once."""
    found = {}
    for name in sorted(targets):
        info = targets[name]
        if not info.get("imported") or "alias_of" in info:
            continue
        files = list(info.get("files") or [])
        files += [entry for entry in info.get("interface_link_libraries", []) if entry.startswith("/")]
        for path in files:
            found.setdefault(path, name)
    return [(name, path) for path, name in found.items()]


def in_system(path):
    return path.startswith(SYSTEM_FOLDERS) and not path.startswith("/usr/local/")


def needs(cache, targets, system):
    """What the build found or links (Need with a path) or lacks (Need with
    `missing`)."""
    found = []
    for name in sorted(cache):
        if name.endswith("_DIR") and in_system(cache[name]):
            package = name[:-len("_DIR")]
            file = system.config_file(cache[name], package)
            if file:
                found.append(Need("CMake package %s (%s)" % (package, cache[name]), file))
    pkg_config = cache.get("PKG_CONFIG_EXECUTABLE", "pkg-config")
    for name in sorted(cache):
        if not name.endswith("_MODULE_NAME") or not cache[name]:
            continue
        prefix = name[:-len("_MODULE_NAME")]
        if cache.get(prefix + "_FOUND") != "1":
            continue
        module = cache[name]
        what = "pkg-config module %s (%s)" % (module, prefix)
        pc = system.pc_file(pkg_config, module)
        if pc:
            found.append(Need(what, pc))
        else:
            found.append(Need(what, missing="pkg-config no longer finds it; configure again (scripts/test)"))
        for entry in sorted(cache):
            if entry.startswith("pkgcfg_lib_%s_" % prefix) and cache[entry].startswith("/"):
                found.append(Need("library %s of pkg-config module %s" % (os.path.basename(cache[entry]), module),
                                  cache[entry]))
    known = {need.path for need in found}
    for target, path in target_files(targets):
        if path not in known:
            found.append(Need("library %s of CMake target %s" % (os.path.basename(path), target), path))
    programs = [(entry, what) for entry, what in BUILD_PROGRAMS if entry in cache and not not_found(cache[entry])]
    programs += [(entry, "%s, which the tests run" % entry[len(TEST_PROGRAM):])
                 for entry in sorted(cache) if entry.startswith(TEST_PROGRAM) and not entry.endswith("-ADVANCED")]
    seen = set()
    for entry, what in programs:
        path = cache[entry]
        if not_found(path):
            found.append(Need(what, missing="it is not installed (%s); add the package that installs it to "
                                            "scripts/packages.sh" % entry))
            continue
        if path in seen:
            continue
        seen.add(path)
        if not in_system(path):
            name = os.path.basename(path)
            system_path = next((p for p in (os.path.join(f, name) for f in PROGRAM_FOLDERS) if system.exists(p)),
                               None)
            if system_path is None:
                found.append(Need(what, missing="the build found it at %s, outside the system's folders, and no "
                                                "Debian package installs a %s here; add the package that does to "
                                                "scripts/packages.sh" % (path, name)))
                continue
            what += " (found at %s; the system's is %s)" % (path, system_path)
            path = system_path
        found.append(Need(what, path))
    return found


def candidates(path, system):
    """The paths dpkg may know a file by: its own, the one its links lead
    to, and each as it was before /usr was merged."""
    out = []
    for p in (path, system.realpath(path)):
        out.append(p)
        m = re.match(r'^/usr(/(?:bin|sbin|lib\w*)/.*)$', p)
        if m:
            out.append(m.group(1))
        elif re.match(r'^/(?:bin|sbin|lib\w*)/', p):
            out.append("/usr" + p)
    return list(dict.fromkeys(out))


def check(cache, targets, packages, system):
    """(exit code, lines to print): 0 when every need is met.  `targets` is
    the target graph of layer-targets.json."""
    found = needs(cache, targets, system)
    closure = system.closure(packages)
    if closure is None:
        return 2, ["check-setup: apt-cache cannot tell what the set-up's packages depend on"]
    asked = {n.path: candidates(n.path, system) for n in found if n.path}
    owners = system.owners([c for paths in asked.values() for c in paths if system.exists(c)])
    problems = []
    missing_package = defaultdict(list)     # package -> what it provides
    for need in found:
        if need.missing:
            problems.append("check-setup: %s: %s" % (need.what, need.missing))
            continue
        if not system.exists(need.path):
            problems.append("check-setup: %s: %s is gone since the configure; run scripts/test again"
                            % (need.what, need.path))
            continue
        names = next((owners[c] for c in asked[need.path] if owners.get(c)), None)
        if not names:
            problems.append("check-setup: %s: %s comes from no Debian package" % (need.what, need.path))
        elif not names & closure:
            missing_package[", ".join(sorted(names))].append("%s: %s" % (need.what, need.path))
    for package in sorted(missing_package):
        problems.append("check-setup: %s, which scripts/packages.sh neither lists nor pulls in, gives what the "
                        "build found: %s; add it to the list" % (package, "; ".join(missing_package[package])))
    if problems:
        return 1, problems
    return 0, ["check-setup: all %d files the build found or links come from the set-up's packages" % len(found)]


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks that the set-up's package list is complete.")
    parser.add_argument("--build", required=True, help="the configured build folder")
    parser.add_argument("packages", nargs="+", help="the packages the set-up installs")
    args = parser.parse_args(argv)
    cache_file = os.path.join(args.build, "CMakeCache.txt")
    targets_file = os.path.join(args.build, "layer-targets.json")
    try:
        with open(cache_file, encoding="utf-8") as f:
            cache = read_cache(f.read())
    except OSError:
        print("check-setup: no %s; run scripts/test first" % cache_file, file=sys.stderr)
        return 2
    try:
        with open(targets_file, encoding="utf-8") as f:
            targets = json.load(f)["targets"]
    except (OSError, ValueError, KeyError, TypeError):
        print("check-setup: %s is missing or unreadable; configure the build again (scripts/test)" % targets_file,
              file=sys.stderr)
        return 2
    code, lines = check(cache, targets, args.packages, System())
    for line in lines:
        print(line, file=sys.stderr if code else sys.stdout)
    return code


if __name__ == "__main__":
    sys.exit(main())
