"""The layer check's rules on what the build does (scripts/check-layers
holds the rules on the written includes and the target graph): the link
entries of every target however they are written, the compile groups and
link lines CMake's file API gives, and the headers the compiler reaches.
Each rule yields (file, line, text, target, kind) for the check to report."""

import os
import re

import layerfacts

LIBRARY_TYPES = ("STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY")


def library_stem(name):
    """The library a link entry names by file or flag (libcurl.so.4,
    -lcurl, curl), or None for a flag that names none."""
    if name.startswith("-l"):
        return name[2:]
    if name.startswith("-"):
        return None
    base = os.path.basename(name)
    m = re.fullmatch(r'(?:lib)?(.+?)(?:\.so(?:\.[0-9.]+)?|\.a|\.dylib|\.lib|\.dll)?', base)
    return m.group(1) if m else base


class BuildRules:
    def __init__(self, checker, build_targets, jobs=None):
        self.checker = checker
        self.tree = checker.tree
        self.rules = checker.rules
        self.graph = checker.graph
        self.build_targets = build_targets or {}
        self.jobs = jobs
        self.blamed = set()     # targets already found at fault: the compiler need not run for them
        # library stem -> owner, from the declared imported targets' files
        self.private_stems = {}
        for owner, links in self.rules.private_links.items():
            for link in links:
                for stem in self.stems_of(link):
                    self.private_stems[stem] = owner

    def stems_of(self, name):
        """The libraries an imported target stands for, through the imported
        targets it passes on."""
        stems, todo, seen = set(), [name], set()
        while todo:
            current = self.graph.real(todo.pop())
            if current in seen:
                continue
            seen.add(current)
            info = self.graph.data.get(current)
            if info is None:
                if current.startswith("/") or current.startswith("-l"):
                    stem = library_stem(current)
                    if stem:
                        stems.add(stem)
                continue
            if not info.get("imported"):
                continue
            for f in info.get("files", []):
                stem = library_stem(f)
                if stem:
                    stems.add(stem)
            todo += [n for n, _ in layerfacts.link_entries(info.get("interface_link_libraries", []))]
        return stems

    def project_targets(self):
        return sorted(self.tree.product_targets | set(self.tree.test_targets))

    def kind_of(self, target):
        return "logic test" if target in self.checker.logic_tests else "logic library"

    # ---- Links as written ----

    def links(self):
        """Every link entry of a target of the project is a target, and an
        outside library declared private is linked by its owner alone."""
        out = []
        for target in self.project_targets():
            info = self.graph.data.get(target, {})
            where = self.checker.target_file(target)
            entries = (layerfacts.link_entries(info.get("link_libraries", [])) +
                       layerfacts.link_entries(info.get("interface_link_libraries", [])))
            done = set()
            for name, _ in entries:
                if name in done:
                    continue
                done.add(name)
                if self.graph.known(name):
                    owners = {self.private_stems[s] for s in self.stems_of(name) if s in self.private_stems}
                    for owner in sorted(owners):
                        if target != owner and not self.checker.may_see_private(target, owner):
                            out.append((where, 0, "%s links %s, a library only %s may link"
                                        % (target, name, owner), target, "private"))
                    continue
                stem = library_stem(name)
                if stem is None:
                    continue        # a linker flag
                owner = self.private_stems.get(stem)
                module = self.rules.window_module_of_library(stem)
                if owner and target != owner and not self.checker.may_see_private(target, owner):
                    out.append((where, 0, "%s links %s, a library only %s may link"
                                % (target, name, owner), target, "private"))
                elif self.checker.forbids(target, module):
                    out.append((where, 0, "the %s %s links Qt %s by the library name %s"
                                % (self.kind_of(target), target, module, name), target, "window"))
                elif "::" in name:
                    # CMake takes a name with "::" for a target only.
                    out.append((where, 0, "%s links %s, a target imported in a folder the top folder does not see: "
                                "import it GLOBAL, so the layers see what it links" % (target, name), target, "link"))
                elif not os.path.isabs(name):
                    out.append((where, 0, "%s links %s, which is no target of the build: link the library's "
                                "target, so the layers see it" % (target, name), target, "link"))
        return out

    # ---- The compile groups and link lines of CMake's file API ----

    def compile_groups(self):
        """A logic target compiles with no window module's define, include
        folder, precompiled header or forced include; a forced include or
        precompiled header of any target keeps the include rules."""
        out = []
        for target in self.project_targets():
            built = self.build_targets.get(target)
            if built is None:
                continue
            logic = self.checker.is_logic(target)
            where = self.checker.target_file(target)
            reported = set()

            def slip(text, by, kind):
                if (text, kind) not in reported:
                    reported.add((text, kind))
                    out.append((where, 0, text + (" (by %s)" % by if by else ""), target, kind))

            for group in built.groups:
                if logic:
                    for define, by in group["defines"]:
                        module = self.rules.window_module_of_define(define)
                        if self.checker.forbids(target, module):
                            slip("the %s %s compiles with %s, the define of Qt %s"
                                 % (self.kind_of(target), target, define, module), by, "window")
                    for folder, by in group["includes"]:
                        module = self.rules.window_module_of_path(folder.split(os.sep))
                        if self.checker.forbids(target, module):
                            slip("the %s %s compiles with the include folder %s, of Qt %s"
                                 % (self.kind_of(target), target, folder, module), by, "window")
                folders = [f for f, _ in group["includes"]]
                for header, by in group["precompile"]:
                    text = self.header_slip(target, header, folders, "precompiles")
                    if text:
                        slip(text[0], by, text[1])
                fragments = " ".join(f for f, _ in group["fragments"])
                for header in forced_includes(fragments):
                    by = next((b for f, b in group["fragments"] if header in f), None)
                    text = self.header_slip(target, header, folders, "includes in every file (-include)")
                    if text:
                        slip(text[0], by, text[1])
        return out

    def header_slip(self, target, header, folders, how):
        """(text, kind) when `target` may not see `header` (as written in a
        precompiled header or -include: a path, "name" or <name>)."""
        name = header.strip()
        m = re.fullmatch(r'[<"](.*)[>"]', name)
        name = m.group(1) if m else name
        path = None
        for folder in ([""] if os.path.isabs(name) else folders + self.tree.implicit):
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate):
                path = candidate
                break
        shown = path or name
        return self.reached_slip(target, shown, how)

    def reached_slip(self, target, path, how):
        """(text, kind) when `target` may not read the file at `path`."""
        checker, tree, rules = self.checker, self.tree, self.rules
        path_parts = [p for p in path.split(os.sep) if p]
        rel = tree.rel(path) if os.path.isabs(path) and tree.in_tree(path) else path
        owner = rules.private_owner(path_parts)
        if owner is not None:
            if not checker.may_see_private(target, owner):
                return "%s %s %s, which only %s may see" % (target, how, rel, owner), "private"
            return None
        module = rules.window_module_of_path(path_parts)
        if module is not None:
            if checker.forbids(target, module):
                return ("the %s %s %s %s, a header of Qt %s" % (self.kind_of(target), target, how, rel, module),
                        "window")
            return None
        if path in checker.app_headers and checker.is_logic(target) and not checker.may_see_app_object(target):
            return ("the %s %s %s %s, the application object" % (self.kind_of(target), target, how, rel), "app")
        if tree.in_tests(path) and target in tree.product_targets:
            return "%s %s %s: product code includes nothing of the tests" % (target, how, rel), "tests"
        if tree.in_scope(path):
            owners = tree.owners.get(path)
            if owners is None:
                return "%s %s %s, a file of no target" % (target, how, rel), "owner"
            if target not in owners and not owners & checker.usage_closure(target):
                return ("%s %s %s (in %s), but does not link %s"
                        % (target, how, rel, ", ".join(sorted(owners)), " or ".join(sorted(owners))), "owner")
        return None

    def link_lines(self):
        """What a program's link line shows that its written links do not: a
        window module in a logic target, an outside library linked by no
        owner."""
        out = []
        for target in self.project_targets():
            built = self.build_targets.get(target)
            if built is None or not built.link:
                continue
            where = self.checker.target_file(target)
            linked = set(self.graph.closure(target, False)) | {target}
            for fragment, by in built.link:
                stem = library_stem(fragment)
                module = self.rules.window_module_of_library(stem)
                owner = self.private_stems.get(stem)
                suffix = " (by %s)" % by if by else ""
                if self.checker.forbids(target, module):
                    out.append((where, 0, "the %s %s links Qt %s (%s on its link line)%s"
                                % (self.kind_of(target), target, module, fragment, suffix), target, "window"))
                elif owner and owner not in linked and not self.checker.may_see_private(target, owner):
                    out.append((where, 0, "%s links %s, a library only %s may link%s"
                                % (target, fragment, owner, suffix), target, "private"))
        return out

    def undeclared_logic(self):
        """A library of src/ that compiles and links with no window module is
        declared logic."""
        out = []
        for target in sorted(self.tree.product_targets - self.rules.logic):
            info = self.graph.data.get(target, {})
            if info.get("type") not in LIBRARY_TYPES:
                continue
            if any(self.rules.window_module_of_target(t) for t in self.graph.closure(target, False)):
                continue
            built = self.build_targets.get(target)
            if built is not None and any(self.rules.window_module_of_define(d) for g in built.groups
                                         for d, _ in g["defines"]):
                continue
            out.append((self.checker.target_file(target), 0,
                        "%s compiles and links with no window module, but is not declared logic "
                        "(cmake/Layers.cmake)" % target, target, "declared"))
        return out

    # ---- What the compiler reaches ----

    def reached(self):
        """Each header the compiler reads for a file of a target keeps the
        rules, however the include was written (a macro, a header outside
        the source tree, a forced include): the written includes are
        checked first; this names what they do not show."""
        tree, checker = self.tree, self.checker
        # A file the build generates is not there before the build.
        work = sorted(item for item in tree.commands.items()
                      if item[0][0] not in self.blamed and os.path.isfile(item[0][1]))
        results = layerfacts.reached_all([command for _, command in work], self.jobs)
        out = []
        for ((target, path), command), headers in zip(work, results):
            if isinstance(headers, str):
                out.append((path, 0, "the compiler cannot read its includes (%s): %s" % (target, headers),
                            target, "compiler"))
                continue
            written = self.written_reach(target, path)
            for header in headers[1:]:
                if header in written and not tree.in_scope(header) and not tree.in_tests(header):
                    continue
                if tree.in_scope(header) and header in written:
                    continue    # its includes were checked as written
                found = self.reached_slip(target, header, "reaches")
                if found:
                    out.append((path, 0, found[0], target, found[1], command, header))
        return out

    def written_reach(self, target, path):
        """The files the written includes lead to from `path`, as the check
        resolves them (followed inside the source and build trees)."""
        seen, todo = {path}, [path]
        while todo:
            current = todo.pop()
            for _, name, _, resolved, _ in self.checker.includes(target, current):
                if resolved is None or resolved in seen:
                    continue
                seen.add(resolved)
                if self.tree.in_tree(resolved):
                    todo.append(resolved)
        return seen


def forced_includes(fragments):
    """The files a compile command's options include into every file."""
    args = fragments.split()
    out = []
    for i, arg in enumerate(args):
        for flag in ("-include", "-imacros", "--include"):
            if arg == flag and i + 1 < len(args):
                out.append(args[i + 1])
            elif arg.startswith(flag + "=") or (arg.startswith(flag) and len(arg) > len(flag) and flag != "--include"
                                                and not arg.startswith("-include-")):
                out.append(arg[len(flag):].lstrip("="))
    return out
