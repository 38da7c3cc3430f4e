"""What scripts/check-layers learns from the build itself rather than from
the written CMake: the link entries of a target with their generator
expressions taken apart (by genex.py), CMake's file API reply (each
target's compile groups and link line), and the headers the compiler
reaches from each compiled file (the compiler run with the file's own
compile command and -M, -H for the include chain of a slip)."""

import concurrent.futures
import glob
import json
import os
import re
import shlex
import subprocess

import genex

# The file API query the build writes (cmake/LayerData.cmake, and
# scripts/setup.sh before the first configure): CMake answers it when it
# configures.
API_CLIENT = "client-abacor"
API_QUERY = os.path.join(".cmake", "api", "v1", "query", API_CLIENT, "codemodel-v2")


def link_entries(entries):
    """(name, passes_usage) for each name a link list (`entries` as CMake
    keeps them) can link, read by genex.py: a name behind a condition counts
    (whichever configuration or option is chosen, the build may link it); a
    name under $<LINK_ONLY:...> is linked without passing its headers on;
    $<INSTALL_INTERFACE:...> is not the build's; a name only the build
    knows (a property's value) is none."""
    out = []
    for name in genex.names(entries):
        usage = not name.startswith(genex.LINK_ONLY)
        name = name.lstrip(genex.LINK_ONLY)
        # ::@(...) marks the links one folder's CMakeLists.txt gives a target
        # of another: CMake's bookkeeping, not a link.
        if name and genex.WILD not in name and not name.startswith("::@"):
            out.append((name, usage))
    return out


# ---- CMake's file API ----

class BuildTarget:
    """One target as CMake's file API describes it."""

    def __init__(self, data, source_root, build_root):
        self.name = data["name"]
        self.type = data["type"]
        graph = data.get("backtraceGraph", {})
        self._nodes = graph.get("nodes", [])
        self._files = graph.get("files", [])
        self._commands = graph.get("commands", [])
        self.source_root = source_root
        self.groups = []
        for group in data.get("compileGroups", []):
            self.groups.append({
                "defines": [(d["define"], self.where(d.get("backtrace"))) for d in group.get("defines", [])],
                "includes": [(_abs(source_root, i["path"]), self.where(i.get("backtrace")))
                             for i in group.get("includes", [])],
                "precompile": [(p["header"], self.where(p.get("backtrace")))
                               for p in group.get("precompileHeaders", [])],
                "fragments": [(f["fragment"], self.where(f.get("backtrace")))
                              for f in group.get("compileCommandFragments", [])],
            })
        self.link = [(f["fragment"], self.where(f.get("backtrace")))
                     for f in data.get("link", {}).get("commandFragments", []) if f.get("role") == "libraries"]

    def where(self, index):
        """file:line of the CMake call behind a fact, relative to the source
        tree, or None."""
        if index is None or index >= len(self._nodes):
            return None
        node = self._nodes[index]
        if "file" not in node:
            return None
        path = _abs(self.source_root, self._files[node["file"]])
        if os.path.isabs(path) and path.startswith(self.source_root + os.sep):
            path = os.path.relpath(path, self.source_root)
        return "%s:%d" % (path, node["line"]) if "line" in node else path


def _abs(root, path):
    return os.path.normpath(path if os.path.isabs(path) else os.path.join(root, path))


def read_file_api(build, source_root):
    """name -> BuildTarget from the newest reply to the build's query, or
    None when CMake has not answered it (the query was written after the
    last configure)."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    indexes = sorted(glob.glob(os.path.join(reply, "index-*.json")))
    if not indexes:
        return None
    with open(indexes[-1], encoding="utf-8") as f:
        index = json.load(f)
    answer = index.get("reply", {}).get(API_CLIENT, {}).get("codemodel-v2")
    if not answer or "jsonFile" not in answer:
        return None
    with open(os.path.join(reply, answer["jsonFile"]), encoding="utf-8") as f:
        model = json.load(f)
    targets = {}
    for configuration in model.get("configurations", [])[:1]:
        for entry in configuration.get("targets", []):
            with open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8") as f:
                target = BuildTarget(json.load(f), source_root, build)
            targets[target.name] = target
    return targets


def configure_again(build):
    """Configures the build folder once more, with the CMake that made it,
    so that CMake answers the query: it reads the queries when a configure
    starts, so the configure that first wrote the query left it unanswered.
    The error text, or None."""
    query = os.path.join(build, API_QUERY)
    os.makedirs(os.path.dirname(query), exist_ok=True)
    open(query, "a").close()
    cmake = "cmake"
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            found = re.search(r'^CMAKE_COMMAND:INTERNAL=(.+)$', f.read(), re.M)
            cmake = found.group(1) if found else cmake
        run = subprocess.run([cmake, build], capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired) as error:
        return str(error)
    return None if run.returncode == 0 else (run.stderr.strip() or run.stdout.strip())


# ---- What the compiler reaches ----

def compiler_args(command):
    """The arguments of a compile command, without the launcher (ccache),
    the output and the dependency file options."""
    args = list(command.get("arguments") or shlex.split(command["command"]))
    while args and os.path.basename(args[0]) in ("ccache", "sccache", "distcc"):
        args.pop(0)
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD", "-M", "-MM", "-MP") or arg.startswith(("-MF", "-MT", "-MQ")):
            continue
        out.append(arg)
    return out


def _parse_depfile(text, folder):
    text = text.replace("\\\n", " ")
    _, _, deps = text.partition(":")
    names = re.findall(r'(?:\\ |[^\s])+', deps)
    return [os.path.normpath(os.path.join(folder, n.replace("\\ ", " "))) for n in names]


def reached_headers(command):
    """Every file the compiler reads to compile the command's file (the file
    itself first), or an error text."""
    # -MG: a header that is not there yet is the build's to report.
    args = compiler_args(command) + ["-M", "-MG"]
    folder = command.get("directory", ".")
    try:
        run = subprocess.run(args, cwd=folder, capture_output=True, text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as error:
        return str(error)
    if run.returncode != 0:
        return (run.stderr.strip().splitlines() or ["the compiler failed"])[-1]
    # A header that is not there (-MG) is not read.
    return [p for p in _parse_depfile(run.stdout, folder) if os.path.isfile(p)]


def reached_all(commands, jobs=None):
    """reached_headers for each command, run side by side."""
    jobs = jobs or os.cpu_count() or 2
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(reached_headers, commands))


def include_chain(command, header):
    """The chain of files by which the compiler first reaches `header` from
    the command's file (-H), or [] when it cannot tell."""
    args = compiler_args(command) + ["-H", "-E", "-o", os.devnull]
    folder = command.get("directory", ".")
    try:
        run = subprocess.run(args, cwd=folder, capture_output=True, text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired):
        return []
    stack = []
    for line in run.stderr.splitlines():
        m = re.match(r'^(\.+)\s+(.*)$', line)
        if not m:
            continue
        depth = len(m.group(1))
        path = os.path.normpath(os.path.join(folder, m.group(2).strip()))
        del stack[depth - 1:]
        stack.append(path)
        if path == header:
            return stack
    return []
