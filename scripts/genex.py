"""Reading CMake generator expressions, for scripts/check-layers: the
entries of a list as CMake keeps it (a target's sources or links), and
every text an entry may give once its expressions are evaluated, whichever
way each condition goes.

A condition ($<$<CONFIG:Debug>:a.cpp>, nested, several in a list) counts
whichever way it goes, and so does either branch of $<IF:...>; what only
$<INSTALL_INTERFACE:...> names is not this build's; a value only the build
knows ($<CONFIG>, $<PLATFORM_ID>, a property) is WILD.  For a link list:
$<LINK_ONLY:...> marks what it names with LINK_ONLY (linked, its headers
not passed on), and $<LINK_LIBRARY:feature,...> and $<LINK_GROUP:...> give
each library they name."""

# What a generator expression may give: text the reader cannot know (a
# configuration, a property) is this character; the mark of a name under
# $<LINK_ONLY:...>.
WILD = "\0"
LINK_ONLY = "\1"
# Those of a fixed text; those whose value is their argument (after the
# ones named here); those giving each argument after the first as an
# entry of its own.
_TEXT = {"ANGLE-R": ">", "COMMA": ",", "SEMICOLON": ";", "QUOTE": '"'}
_PASS = {"BUILD_INTERFACE": 0, "BUILD_LOCAL_INTERFACE": 0, "GENEX_EVAL": 0, "TARGET_GENEX_EVAL": 1,
         "TARGET_NAME": 0, "DEVICE_LINK": 0, "HOST_LINK": 0}
_EACH = ("LINK_LIBRARY", "LINK_GROUP")
# The most values one entry may take before the rest are left out.
_MAX_VALUES = 256


def split_top(text, separators):
    """`text` split at each of `separators` that stands outside any $<...>
    and is not escaped with a backslash."""
    pieces, depth, start, i = [], 0, 0, 0
    while i < len(text):
        if text.startswith("$<", i):
            depth += 1
            i += 2
            continue
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if c == ">" and depth:
            depth -= 1
        elif c in separators and not depth:
            pieces.append(text[start:i])
            start = i + 1
        i += 1
    pieces.append(text[start:])
    return pieces


def body(text, start):
    """The body of the $<...> that opens at `start`, and the index past it
    (the end of `text` when it is not closed)."""
    depth, i = 0, start
    while i < len(text):
        if text.startswith("$<", i):
            depth += 1
            i += 2
            continue
        if text[i] == ">":
            depth -= 1
            if depth == 0:
                return text[start + 2:i], i + 1
        i += 1
    return text[start + 2:], len(text)


def entries(words):
    """The entries of a list as CMake keeps it (a target's SOURCES or
    LINK_LIBRARIES, the words of a call): a generator expression split over
    several words at a ";" of its own is one entry, as CMake joins them."""
    return [e for e in split_top(";".join(words), ";") if e.strip()]


def values(text):
    """Every text `text` may give once its generator expressions are
    evaluated, whichever way each condition goes."""
    out, i = [""], 0
    while i < len(text):
        j = text.find("$<", i)
        if j != i:
            end = len(text) if j < 0 else j
            out = [v + text[i:end] for v in out]
            i = end
            continue
        inner, end = body(text, i)
        pieces = _expression_values(inner)
        out = list(dict.fromkeys(v + p for v in out for p in pieces))[:_MAX_VALUES]
        i = end
    return out


def _expression_values(inner):
    head, *rest = split_top(inner, ":")
    if not rest:
        return [_TEXT.get(head, WILD)]           # $<CONFIG>, $<ANGLE-R>
    rest = ":".join(rest)
    if head.startswith("$<") or head in ("0", "1"):
        return values(rest) + [""]               # $<condition:value>
    if head == "IF":
        return [v for arg in split_top(rest, ",")[1:3] for v in values(arg)]
    if head in _PASS:
        return values(",".join(split_top(rest, ",")[_PASS[head]:]))
    if head in _EACH:
        return values(";".join(split_top(rest, ",")[1:]))
    if head == "LINK_ONLY":
        return [";".join(LINK_ONLY + p.lstrip(LINK_ONLY) if p else p for p in split_top(v, ";"))
                for v in values(rest)]
    if head == "INSTALL_INTERFACE":
        return [""]
    return [WILD]                                # a query or a conversion


def names(words):
    """Every name a list (`words` as CMake keeps them) may give, whichever
    way its generator expressions go, in the order written."""
    out = []
    for entry in entries(words):
        for value in values(entry.strip()):
            out += [n.strip() for n in split_top(value, ";") if n.strip()]
    return list(dict.fromkeys(out))
