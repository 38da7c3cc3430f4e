"""What scripts/check-layers reads of the written CMake rather than of the
build: the target a folder's CMakeLists.txt adds a source to, whether or
not this configuration takes that call (a source added under an option
that is off).  The call is add_library, add_executable, target_sources or
one that sets the target's SOURCES property (set_property(TARGET ...),
set_target_properties()), or a function or macro of the project's own
(from cmake/*.cmake, the top CMakeLists.txt or a CMakeLists.txt on the way
down to the folder) that makes one of those calls with what it was given.

Every branch counts: if() and its conditions are not weighed, and set(),
list(APPEND) and cmake_parse_arguments() are followed in the order they are
written, so that a source named through a variable or a helper's keyword
arguments is found.  So with generator expressions (read by genex.py): a
source under a condition ($<$<CONFIG:Debug>:a.cpp>, nested, several in a
list) or either branch of $<IF:...> counts whichever way the condition
goes; one under $<INSTALL_INTERFACE:...> is not this build's; a value only
the build knows ($<CONFIG>, $<PLATFORM_ID>) stands for any text within a
file name."""

import glob
import os
import re

import genex

SOURCE_COMMANDS = ("add_library", "add_executable", "target_sources")
_NAME_RE = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
_VARIABLE_RE = re.compile(r'\$(?:ENV|CACHE)?\{([^${}]*)\}')
_BRACKET_RE = re.compile(r'\[(=*)\[')
# How deep helpers may call helpers before the check stops following them.
_MAX_DEPTH = 16

class Command:
    def __init__(self, name, args):
        self.name = name.lower()
        self.args = args    # (text, quoted)


def _bracket_end(text, i):
    """The index past a bracket argument or comment that opens at `i`, and
    its contents; None when none opens there."""
    m = _BRACKET_RE.match(text, i)
    if not m:
        return None
    close = "]" + m.group(1) + "]"
    end = text.find(close, m.end())
    end = len(text) if end < 0 else end
    return end + len(close), text[m.end():end]


def _skip_comment(text, i):
    """The index past the comment that opens at text[i] == "#"."""
    bracket = _bracket_end(text, i + 1)
    if bracket:
        return bracket[0]
    end = text.find("\n", i)
    return len(text) if end < 0 else end


def _arguments(text, i):
    """The arguments of a command whose "(" is at text[i - 1], and the index
    past its ")"."""
    args, depth = [], 0
    while i < len(text):
        c = text[i]
        if c.isspace():
            i += 1
        elif c == "#":
            i = _skip_comment(text, i)
        elif c == "(":
            depth += 1
            i += 1
        elif c == ")":
            i += 1
            if depth == 0:
                break
            depth -= 1
        elif c == '"':
            j, value = i + 1, []
            while j < len(text) and text[j] != '"':
                if text[j] == "\\" and j + 1 < len(text):
                    nxt = text[j + 1]
                    value.append({"n": "\n", "t": "\t", "r": "\r", ";": "\\;"}.get(nxt, nxt))
                    j += 2
                    continue
                value.append(text[j])
                j += 1
            args.append(("".join(value), True))
            i = j + 1
        elif c == "[" and _bracket_end(text, i):
            i, value = _bracket_end(text, i)
            args.append((value, True))
        else:
            j = i
            while j < len(text) and not text[j].isspace() and text[j] not in '()#"':
                j += 2 if text[j] == "\\" else 1
            args.append((text[i:j], False))
            i = j
    return args, i


def commands(text):
    """The commands of a CMake file, in order."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "#":
            i = _skip_comment(text, i)
            continue
        m = _NAME_RE.match(text, i)
        if not m or (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
            i += 1
            continue
        j = m.end()
        while j < len(text) and text[j] in " \t":
            j += 1
        if j < len(text) and text[j] == "(":
            args, i = _arguments(text, j + 1)
            out.append(Command(m.group(0), args))
        else:
            i = j
    return out


def _read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


class Helper:
    """A function or macro: its parameters and its body."""
    def __init__(self, params, body):
        self.params, self.body = params, body


def helpers(files):
    """name -> Helper for each function and macro the files define."""
    found = {}
    for path in files:
        text = _read(path)
        if text is None:
            continue
        stack = []
        for command in commands(text):
            if command.name in ("function", "macro"):
                stack.append((command, []))
            elif command.name in ("endfunction", "endmacro") and stack:
                opening, body = stack.pop()
                words = [a for a, _ in opening.args]
                if words:
                    found[words[0].lower()] = Helper(words[1:], body)
                if stack:
                    stack[-1][1].extend([opening] + body + [command])
            elif stack:
                stack[-1][1].append(command)
    return found


class Scope:
    def __init__(self, variables):
        self.variables = dict(variables)

    def expand(self, text):
        for _ in range(_MAX_DEPTH):
            new = _VARIABLE_RE.sub(lambda m: self.variables.get(m.group(1), ""), text)
            if new == text:
                break
            text = new
        return text

    def words(self, args):
        """The arguments as CMake passes them: variables expanded, an
        unquoted one split into its list elements."""
        out = []
        for text, quoted in args:
            value = self.expand(text)
            if quoted:
                out.append(value)
            else:
                out += [w for w in re.split(r'(?<!\\);', value) if w]
        return out


def names_file(value, name):
    """Whether a source's `value` (from genex.names) names a file of
    this name: its last part is the name, or, with text only the build
    knows in it, may be (some text of its own besides the suffix)."""
    base = value.rsplit("/", 1)[-1]
    if genex.WILD not in base:
        return base == name
    tail = base.rsplit(genex.WILD, 1)[-1]
    stem = base[:len(base) - len(tail)] + (tail.rsplit(".", 1)[0] if "." in tail else tail)
    if not stem.replace(genex.WILD, ""):
        return False
    return re.fullmatch("[^/]*".join(re.escape(p) for p in base.split(genex.WILD)), name) is not None


def _parse_arguments(scope, words):
    """cmake_parse_arguments, in either form, into the scope."""
    if words and words[0] == "PARSE_ARGV":
        if len(words) < 6 or not words[1].isdigit():
            return
        start = int(words[1])
        prefix, options, single, multi = words[2:6]
        count = int(scope.variables.get("ARGC", "0") or 0)
        values = [scope.variables.get("ARGV%d" % n, "") for n in range(start, count)]
    elif len(words) >= 4:
        prefix, options, single, multi = words[:4]
        values = words[4:]
    else:
        return
    options, single, multi = (set(options.split(";")) - {""}, set(single.split(";")) - {""},
                              set(multi.split(";")) - {""})
    parsed, current = {}, None
    for value in values:
        if value in options:
            parsed[value], current = ["TRUE"], None
        elif value in single or value in multi:
            parsed[value], current = [], value
        elif current is not None:
            parsed[current].append(value)
            if current in single:
                current = None
        else:
            parsed.setdefault("UNPARSED_ARGUMENTS", []).append(value)
    for key in options | single | multi | {"UNPARSED_ARGUMENTS"}:
        scope.variables["%s_%s" % (prefix, key)] = ";".join(parsed.get(key, ["FALSE"] if key in options else []))


def _sources_property(name, words):
    """(target, sources) for each target whose SOURCES property a
    set_property(TARGET ...) or set_target_properties() sets or appends to."""
    if name == "set_property":
        if not words or words[0] != "TARGET" or "PROPERTY" not in words:
            return []
        at = words.index("PROPERTY")
        targets = [w for w in words[1:at] if w not in ("APPEND", "APPEND_STRING")]
        return [(t, words[at + 2:]) for t in targets] if words[at + 1:at + 2] == ["SOURCES"] else []
    if "PROPERTIES" not in words:
        return []
    at = words.index("PROPERTIES")
    pairs = words[at + 1:]
    sources = [value for key, value in zip(pairs[::2], pairs[1::2]) if key == "SOURCES"]
    return [(t, ";".join(sources).split(";")) for t in words[:at]] if sources else []


def source_calls(commands_, scope, known, depth=0):
    """(target, words) for each add_library, add_executable and
    target_sources the commands make, directly or through a helper."""
    out, defining = [], 0
    for command in commands_:
        name = command.name
        # A function or macro defined here runs only where it is called.
        if name in ("function", "macro"):
            defining += 1
        elif name in ("endfunction", "endmacro") and defining:
            defining -= 1
            continue
        if defining:
            continue
        words = scope.words(command.args)
        if name in SOURCE_COMMANDS and words:
            out.append((words[0], words[1:]))
        elif name in ("set_property", "set_target_properties"):
            out += [(target, sources) for target, sources in _sources_property(name, words)]
        elif name == "set" and words:
            values = words[1:]
            if "CACHE" in values:
                values = values[:values.index("CACHE")]
            elif values and values[-1] == "PARENT_SCOPE":
                values = values[:-1]
            scope.variables[words[0]] = ";".join(values)
        elif name == "list" and len(words) >= 2 and words[0].upper() in ("APPEND", "PREPEND"):
            old = [v for v in scope.variables.get(words[1], "").split(";") if v]
            new = old + words[2:] if words[0].upper() == "APPEND" else words[2:] + old
            scope.variables[words[1]] = ";".join(new)
        elif name == "cmake_parse_arguments":
            _parse_arguments(scope, words)
        elif name in known and depth < _MAX_DEPTH:
            helper = known[name]
            inner = Scope(scope.variables)
            for n, param in enumerate(helper.params):
                inner.variables[param] = words[n] if n < len(words) else ""
            for n, word in enumerate(words):
                inner.variables["ARGV%d" % n] = word
            inner.variables.update(ARGC=str(len(words)), ARGV=";".join(words),
                                   ARGN=";".join(words[len(helper.params):]))
            out += source_calls(helper.body, inner, known, depth + 1)
    return out


def helper_files(root, folder):
    """The CMake files whose functions and macros a folder's CMakeLists.txt
    may call: cmake/*.cmake of the project, and the CMakeLists.txt of the
    folder and of each folder above it up to the top."""
    files = sorted(glob.glob(os.path.join(root, "cmake", "*.cmake")))
    current = folder
    while True:
        files.append(os.path.join(current, "CMakeLists.txt"))
        if current == root or not current.startswith(root + os.sep):
            break
        current = os.path.dirname(current)
    return files


def named_by_cmake(path, root):
    """The target a call of the file's folder's CMakeLists.txt adds the file
    to, whether or not this configuration takes that call, or None."""
    folder = os.path.dirname(path)
    text = _read(os.path.join(folder, "CMakeLists.txt"))
    if text is None:
        return None
    known = helpers(helper_files(root, folder))
    scope = Scope({"CMAKE_CURRENT_SOURCE_DIR": folder, "CMAKE_CURRENT_LIST_DIR": folder,
                   "CMAKE_SOURCE_DIR": root, "PROJECT_SOURCE_DIR": root})
    name = os.path.basename(path)
    for target, words in source_calls(commands(text), scope, known):
        if any(names_file(v, name) for v in genex.names(words)):
            return target
    return None
