"""Reading CMake generator expressions in text, for scripts/check-layers:
splitting a list at the separators that stand outside any $<...>, and the
body of one $<...>."""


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
