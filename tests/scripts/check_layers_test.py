#!/usr/bin/env python3
"""The layer check's rules on a small made-up tree: a few targets with the
target graph and compile commands CMake would write for them, one include
planted per case."""

import importlib.machinery
import importlib.util
import io
import json
import os
import subprocess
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
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import layercmake  # noqa: E402

# target: (folder, sources, link libraries, libraries passed on); folders
# under src/ but for the tests' own ("tests/...").
TARGETS = {
    "abacor_number": ("platform", ["BigNumber.cpp"], ["Qt6::Core", "PkgConfig::MPFR"],
                      ["Qt6::Core", "$<LINK_ONLY:PkgConfig::MPFR>"]),
    "abacor_database": ("platform", ["Database.cpp"], ["Qt6::Core", "PkgConfig::SQLITE3"],
                        ["Qt6::Core", "$<LINK_ONLY:PkgConfig::SQLITE3>"]),
    "abacor_http": ("net", ["Http.cpp"], ["Qt6::Core", "PkgConfig::CURL"],
                    ["Qt6::Core", "$<LINK_ONLY:PkgConfig::CURL>"]),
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
    # A QtCore-only library whose name does not say logic.
    "plainvalue": ("value", ["Value.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
    # Two targets in one folder: a header there must be listed.
    "two_a": ("two", ["A.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
    "two_b": ("two", ["B.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
    # The tests: a main for logic tests, one for window tests, a logic test
    # of side_logic, one of the application object's owner, one of the
    # database wrapper and a window test.
    "core_main": ("tests/support", ["CoreMain.cpp"], ["Qt6::Core"], ["Qt6::Core"]),
    "window_main": ("tests/support", ["WindowMain.cpp"], ["Qt6::Widgets"], ["Qt6::Widgets"]),
    "test_side": ("tests/side", ["SideTest.cpp"], ["core_main", "side_logic"], []),
    "test_core": ("tests/app", ["AppTest.cpp"], ["core_main", "abacor_core"], []),
    "test_database": ("tests/platform", ["DatabaseTest.cpp"], ["core_main", "abacor_database"], []),
    "test_win": ("tests/win", ["WinTest.cpp"], ["window_main", "win"], []),
}
EXECUTABLES = {"test_side", "test_core", "test_database", "test_win"}
# imported target: (libraries passed on, library files)
IMPORTED = {
    "Qt6::Core": ([], ["/usr/lib/libQt6Core.so.6"]), "Qt6::Gui": (["Qt6::Core"], ["/usr/lib/libQt6Gui.so.6"]),
    "Qt6::Widgets": (["Qt6::Core", "Qt6::Gui"], ["/usr/lib/libQt6Widgets.so.6"]),
    "PkgConfig::MPFR": (["/usr/lib/libmpfr.so"], []), "PkgConfig::SQLITE3": (["/usr/lib/libsqlite3.so"], []),
    "PkgConfig::CURL": (["/usr/lib/libcurl.so"], []),
}
WINDOW_LINKS = {"Qt6::Widgets", "mid", "win", "top", "window_main"}
RULES = {
    "logic": ["abacor_number", "abacor_database", "abacor_http", "abacor_core", "low_logic", "sib_logic",
              "side_logic", "abacor_operators_logic", "two_a", "two_b", "plainvalue"],
    "window_modules": ["Gui", "Widgets", "PrintSupport", "Charts", "Network"],
    "app_object": {"owner": "abacor_core", "headers": ["app/App.h", "app/Globals.h", "app/MainWindowLink.h"]},
    "private": {"abacor_number": ["PkgConfig::MPFR", "mpfr.h", "gmp.h"],
                "abacor_database": ["PkgConfig::SQLITE3", "sqlite3.h"], "abacor_http": ["PkgConfig::CURL", "curl/"]},
    "core_test_main": "core_main",
    "logic_test_modules": ["Network"],
    "layers": [{"name": name, "targets": targets} for name, targets in [
        ("the number and the database", ["abacor_number", "abacor_database"]),
        ("the logic", ["abacor_http", "abacor_core", "low_logic", "sib_logic", "side_logic", "abacor_operators_logic",
                       "plainvalue", "two_a", "two_b"]),
        ("the windows", ["mid", "user", "win"]),
        ("the main window", ["top"])]],
}

# The tree before any case plants its include: every file includes its own
# header and what its target may use.  Paths under src/ but for "tests/..."
# and "outside/..." (a folder of the source tree beside src/).
FILES = {
    "platform/BigNumber.h": "#pragma once\n",
    "platform/BigNumber.cpp": '#include "platform/BigNumber.h"\n#include <mpfr.h>\n',
    "platform/Database.h": "#pragma once\nstruct sqlite3;\n",
    "platform/Database.cpp": '#include "platform/Database.h"\n#include <sqlite3.h>\n',
    "net/Http.h": "#pragma once\n",
    "net/Http.cpp": '#include "net/Http.h"\n#include <curl/curl.h>\n#include <curl/easy.h>\n',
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
    "win/Win.h": '#pragma once\n#include "app/App.h"\n#include "low/Low.h"\n#include <QWidget>\n',
    "win/Win.cpp": '#include "win/Win.h"\n#include <app/Util.h>\n#include "platform/BigNumber.h"\n#include "config.h"\n',
    "top/Top.h": '#pragma once\n#include "win/Win.h"\n',
    "top/Top.cpp": '#include "top/Top.h"\n',
    "two/A.cpp": "",
    "two/B.cpp": "",
    "outside/Out.h": "#pragma once\n",
    "value/Value.cpp": "#include <QString>\n",
    "tests/support/CoreMain.cpp": "#include <QCoreApplication>\n",
    "tests/support/WindowMain.cpp": "#include <QApplication>\n",
    "tests/support/Helper.h": "#pragma once\n#include <QString>\n",
    "tests/side/SideTest.cpp": '#include "side/Side.h"\n#include "low/Low.h"\n#include "support/Helper.h"\n',
    "tests/app/AppTest.cpp": '#include "app/App.h"\n#include "app/Globals.h"\n',
    "tests/platform/DatabaseTest.cpp": '#include "platform/Database.h"\n#include <sqlite3.h>\n',
    "tests/win/WinTest.cpp": '#include "win/Win.h"\n#include <QWidget>\n#include <sqlite3.h>\n',
    "app/Globals.h": '#pragma once\n',
}

# Headers outside the source tree, standing in for the system's: Qt's
# module folders, MPFR, GMP, SQLite and libcurl.
SYSTEM = ["qt6/QtCore/QString", "qt6/QtCore/QCoreApplication", "qt6/QtCore/qstring.h", "qt6/QtGui/QColor",
          "qt6/QtWidgets/QWidget", "qt6/QtWidgets/QApplication", "qt6/QtNetwork/QTcpSocket",
          "mpfr.h", "gmp.h", "sqlite3.h", "curl/curl.h", "curl/easy.h", "vector"]


def project_path(root, name):
    """Paths under src/ but for "tests/...", "outside/..." (a folder of the
    source tree beside src/), "elsewhere/..." (outside the source tree) and
    "sys/..." (the system's headers)."""
    top = name.split("/")[0]
    if top in ("elsewhere", "sys"):
        return os.path.join(os.path.dirname(root), name)
    return os.path.join(root, name if top in ("tests", "outside") else os.path.join("src", name))


def link_files(name, links):
    """The link line of a program: every library it reaches."""
    files, todo, seen = [], [name], set()
    while todo:
        current = todo.pop(0)
        if current in seen:
            continue
        seen.add(current)
        if current in TARGETS:
            if current != name:
                files.append("lib%s.a" % current)
            entries = TARGETS[current][2] + links.get(current, [])
            todo += [n for n, _ in check_layers.link_entries(entries)]
        elif current in IMPORTED:
            files += IMPORTED[current][1]
            todo += IMPORTED[current][0]
        else:
            files.append(current if current.startswith("/") else "-l" + current)
    return files


def write_file_api(build, targets, groups, links):
    """The reply CMake's file API gives to the build's query."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    os.makedirs(reply)
    entries = []
    for name in targets:
        data = {"name": name, "type": targets[name]["type"], "compileGroups": [groups[name]],
                "backtraceGraph": {"nodes": [{"file": 0, "line": 3}], "files": ["src/x/CMakeLists.txt"],
                                   "commands": []}}
        if name in EXECUTABLES:
            data["link"] = {"commandFragments": [{"fragment": f, "role": "libraries", "backtrace": 0}
                                                 for f in link_files(name, links)]}
        with open(os.path.join(reply, "target-%s.json" % name), "w") as f:
            json.dump(data, f)
        entries.append({"name": name, "jsonFile": "target-%s.json" % name})
    with open(os.path.join(reply, "codemodel-v2-1.json"), "w") as f:
        json.dump({"configurations": [{"name": "RelWithDebInfo", "targets": entries}]}, f)
    with open(os.path.join(reply, "index-1.json"), "w") as f:
        json.dump({"reply": {"client-abacor": {"codemodel-v2": {"jsonFile": "codemodel-v2-1.json"}}}}, f)


def make_tree(top, extra, links=None, rules=None, compile=None, public=None):
    """A project under top/proj with its build, and system headers under
    top/sys.  `links` adds link libraries to targets, `public` adds them
    passed on too; `rules` replaces declared layers; `compile` adds to a
    target's compile group: "defines", "includes" (folders), "pch"
    (precompiled headers), "options"."""
    links, compile, public = dict(links or {}), compile or {}, public or {}
    for name, added in public.items():
        links[name] = links.get(name, []) + added
    root = os.path.join(top, "proj")
    system = os.path.join(top, "sys")
    build = os.path.join(root, "build")
    os.makedirs(os.path.join(build, "generated"))
    with open(os.path.join(build, "generated", "config.h"), "w") as f:
        f.write("#pragma once\n")
    for name in SYSTEM:
        path = os.path.join(system, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("#pragma once\n// %s\n" % name)
    files = dict(FILES)
    for name, text in extra.items():
        files[name] = files.get(name, "") + text
    for name, text in files.items():
        path = project_path(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # The compiler takes files of the same text and time for one.
        with open(path, "w") as f:
            f.write(text + "// %s\n" % name)
    targets, commands, groups = {}, [], {}
    for name, (folder, sources, link, interface) in TARGETS.items():
        link, interface = link + links.get(name, []), interface + public.get(name, [])
        folder_path = os.path.dirname(project_path(root, folder + "/x"))
        targets[name] = {"type": "EXECUTABLE" if name in EXECUTABLES else "STATIC_LIBRARY", "imported": False,
                         "source_dir": folder_path, "sources": sources,
                         "link_libraries": link, "interface_link_libraries": interface}
        added = compile.get(name, {})
        includes = ["%s/src" % root, "%s/tests" % root, "%s/generated" % build]
        system_includes = ["%s/qt6" % system, "%s/qt6/QtCore" % system]
        defines = ["QT_CORE_LIB"]
        if any(n in WINDOW_LINKS for n, _ in check_layers.link_entries(link)):
            system_includes.append("%s/qt6/QtWidgets" % system)
            defines += ["QT_GUI_LIB", "QT_WIDGETS_LIB"]
        defines += added.get("defines", [])
        includes += [project_path(root, i) for i in added.get("includes", [])]
        options = added.get("options", [])
        groups[name] = {
            "includes": [{"path": p} for p in includes + system_includes],
            "defines": [{"define": d} for d in defines],
            "precompileHeaders": [{"header": h} for h in added.get("pch", [])],
            "compileCommandFragments": [{"fragment": o} for o in options]}
        flags = ["-I%s" % p for p in includes] + ["-isystem %s" % p for p in system_includes]
        # The made-up system headers stand for the compiler's own.
        flags += ["-D%s" % d for d in defines] + options + ["-nostdinc", "-nostdinc++", "-isystem", system]
        for source in sources:
            if source.endswith(".cpp"):
                obj = "%s/CMakeFiles/%s.dir/%s.o" % (folder, name, source)
                commands.append({
                    "directory": build,
                    "command": "c++ %s -o %s -c %s/%s" % (" ".join(flags), obj, folder_path, source),
                    "file": "%s/%s" % (folder_path, source)})
    for name, (interface, lib_files) in IMPORTED.items():
        targets[name] = {"type": "SHARED_LIBRARY" if lib_files else "INTERFACE_LIBRARY", "imported": True,
                         "files": lib_files, "link_libraries": [], "interface_link_libraries": interface}
    targets["Qt::Core"] = {"alias_of": "Qt6::Core"}
    data = {"targets": targets, "rules": rules or RULES, "implicit_includes": [system]}
    with open(os.path.join(build, "layer-targets.json"), "w") as f:
        json.dump(data, f)
    with open(os.path.join(build, "compile_commands.json"), "w") as f:
        json.dump(commands, f)
    write_file_api(build, {n: t for n, t in targets.items() if n in TARGETS}, groups, links)
    return root, build


def run_check(extra, links=None, rules=None, compile=None, public=None):
    with tempfile.TemporaryDirectory() as top:
        root, build = make_tree(os.path.realpath(top), extra, links, rules, compile, public)
        out = io.StringIO()
        code = check_layers.main(["--source", root, "--build", build], out=out)
        return code, out.getvalue()


# A small project configured by CMake itself, with the idioms a maintainer
# writes: packages found in a subfolder, a source added under an option, a
# source the build generates, the objects of an object library taken in.
IDIOMS = {
    "CMakeLists.txt": """cmake_minimum_required(VERSION 3.25)
project(Idioms LANGUAGES CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
include(${LAYER_DATA})
find_package(Qt6 REQUIRED COMPONENTS Core Gui)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
option(IDIOMS_SANITIZE "" OFF)
option(IDIOMS_TRACE "" OFF)
include(cmake/IdiomsSources.cmake)
include_directories(src)
foreach(folder platform calc store gen objs listed windows)
  add_subdirectory(src/${folder})
endforeach()
# A source of this configuration that another folder adds.
target_sources(abacor_platform_core PRIVATE $<$<NOT:$<CONFIG:Debug>>:${CMAKE_SOURCE_DIR}/src/platform/FromTop.cpp>)
set(ABACOR_LOGIC_LIBRARIES abacor_database abacor_platform_core calc_logic store_logic gen_logic objs_logic
    listed_logic misspelt_logic)
set(ABACOR_LAYERS
  "the database: abacor_database"
  "the logic: abacor_platform_core calc_logic store_logic gen_logic objs_logic listed_logic misspelt_logic"
  "the window kit: abacor_platform paint_objects"
  "the windows: date_field loans area_window help_window"
  "the main window: main_window")
set(ABACOR_WINDOW_MODULES Gui Widgets)
set(ABACOR_APP_OBJECT abacor_platform_core)
set(ABACOR_PRIVATE_LIBRARIES "abacor_database: PkgConfig::SQLITE3 sqlite3.h")
set(ABACOR_CORE_TEST_MAIN none)
abacor_write_layer_data(${CMAKE_BINARY_DIR}/layer-targets.json)
""",
    "src/platform/CMakeLists.txt": """add_library(abacor_database STATIC Database.cpp)
target_link_libraries(abacor_database PUBLIC Qt6::Core PRIVATE PkgConfig::SQLITE3)
add_library(abacor_platform_core STATIC Clock.cpp)
target_link_libraries(abacor_platform_core PUBLIC abacor_database)
if(IDIOMS_SANITIZE)
  target_sources(abacor_platform_core PRIVATE SanitizerHooks.cpp)
endif()
if(IDIOMS_TRACE)
  idioms_optional_sources(abacor_platform_core SOURCES Trace.cpp)
  idioms_optional_sources(gone_logic SOURCES Lost.cpp)
  idioms_property_sources(abacor_platform_core Probe.cpp)
endif()
add_library(abacor_platform STATIC Dialogs.cpp)
target_link_libraries(abacor_platform PUBLIC abacor_platform_core Qt6::Gui)
# Sources under generator expressions: of another configuration, of this
# one, of either branch, of a name the platform completes.
target_sources(abacor_platform_core PRIVATE $<$<CONFIG:Debug>:${CMAKE_CURRENT_SOURCE_DIR}/HelpDebug.cpp>)
target_sources(abacor_platform_core PRIVATE "$<$<AND:$<CONFIG:Debug>,$<BOOL:${IDIOMS_TRACE}>>:DebugA.cpp;DebugB.cpp>"
  $<IF:$<CONFIG:Debug>,ModeDebug.cpp,ModeOther.cpp> Native_$<PLATFORM_ID>.cpp)
# A misspelt name leaves its file to no target.
target_sources(abacor_platform_core PRIVATE $<$<CONFIG:Debug>:MisspeltDebg.cpp>)
if(IDIOMS_TRACE)
  target_sources(gone_logic PRIVATE $<$<CONFIG:Debug>:GoneDebug.cpp>)
endif()
""",
    **{"src/platform/%s.cpp" % name: "#include <QtCore/qglobal.h>\n"
       for name in ("HelpDebug", "DebugA", "DebugB", "ModeDebug", "ModeOther", "Native_Linux", "Native_Windows",
                    "MisspeltDebug", "GoneDebug", "FromTop")},
    "src/platform/Database.cpp": "#include <sqlite3.h>\n",
    "src/platform/Clock.cpp": "#include <QtCore/qglobal.h>\n",
    "src/platform/SanitizerHooks.cpp": 'extern "C" const char* __asan_default_options() { return ""; }\n',
    "src/platform/Dialogs.cpp": "#include <QtGui/qcolor.h>\n",
    "src/platform/Trace.cpp": "#include <QtCore/qglobal.h>\n",
    "src/platform/Lost.cpp": "#include <QtCore/qglobal.h>\n",
    "src/platform/Probe.cpp": "#include <QtCore/qglobal.h>\n",
    "src/platform/Orphan.cpp": "#include <QtCore/qglobal.h>\n",
    "cmake/IdiomsSources.cmake": """# Adds sources to a target of the calling folder.
function(idioms_optional_sources target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  target_sources(${target} PRIVATE ${ARG_SOURCES})
endfunction()
# The same through the target's property.
function(idioms_property_sources target)
  set_property(TARGET ${target} APPEND PROPERTY SOURCES ${ARGN})
endfunction()
""",
    "src/calc/CMakeLists.txt": """find_package(Qt6 REQUIRED COMPONENTS Concurrent)
add_library(calc_logic STATIC Calc.cpp)
target_link_libraries(calc_logic PUBLIC abacor_platform_core PRIVATE Qt6::Concurrent)
""",
    "src/calc/Calc.cpp": "#include <QtConcurrent/qtconcurrentversion.h>\n",
    "src/store/CMakeLists.txt": """find_package(SQLite3 REQUIRED)
add_library(store_logic STATIC Store.cpp)
target_link_libraries(store_logic PUBLIC Qt6::Core PRIVATE SQLite::SQLite3)
""",
    "src/store/Store.cpp": "#include <QtCore/qglobal.h>\n",
    "src/gen/CMakeLists.txt": """add_library(gen_logic STATIC Gen.cpp)
target_link_libraries(gen_logic PUBLIC Qt6::Core)
configure_file(Table.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/Table.cpp COPYONLY)
target_sources(gen_logic PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/Table.cpp)
""",
    "src/gen/Gen.cpp": "#include <QtCore/qglobal.h>\n",
    "src/gen/Table.cpp.in": "#include <QtWidgets/QWidget>\n",
    "src/objs/CMakeLists.txt": """add_library(paint_objects OBJECT Paint.cpp)
target_link_libraries(paint_objects PUBLIC Qt6::Gui)
add_library(objs_logic STATIC Objs.cpp $<TARGET_OBJECTS:paint_objects>)
target_link_libraries(objs_logic PUBLIC Qt6::Core)
""",
    "src/objs/Paint.cpp": "#include <QtGui/qcolor.h>\n",
    "src/objs/Objs.cpp": "#include <QtCore/qglobal.h>\n",
    "src/listed/CMakeLists.txt": """add_library(listed_logic STATIC Listed.cpp)
target_link_libraries(listed_logic PUBLIC "$<$<PLATFORM_ID:Linux>:abacor_platform_core;Qt6::Core>")
add_library(misspelt_logic STATIC Misspelt.cpp)
target_link_libraries(misspelt_logic PUBLIC "$<$<PLATFORM_ID:Linux>:abacor_platform_core;abacor_controls>")
""",
    "src/listed/Listed.cpp": "#include <QtCore/qglobal.h>\n",
    "src/listed/Misspelt.cpp": "#include <QtCore/qglobal.h>\n",
    "src/windows/CMakeLists.txt": """add_library(date_field STATIC DateField.cpp)
target_link_libraries(date_field PUBLIC abacor_platform)
add_library(loans STATIC Loans.cpp)
target_link_libraries(loans PUBLIC date_field abacor_platform)
add_library(area_window STATIC Area.cpp)
target_link_libraries(area_window PUBLIC loans)
add_library(help_window STATIC Help.cpp)
target_link_libraries(help_window PUBLIC abacor_platform)
add_library(main_window STATIC Main.cpp)
target_link_libraries(main_window PUBLIC help_window area_window)
# The date field, used by the loan window, uses the loan window too.
target_link_libraries(date_field PRIVATE $<$<PLATFORM_ID:Linux>:loans>)
# The help window reaches up to the main window that opens it.
target_link_libraries(help_window PRIVATE main_window)
""",
    **{"src/windows/%s.cpp" % name: "#include <QtGui/qcolor.h>\n" for name in ("DateField", "Loans", "Area", "Help",
                                                                              "Main")},
}


class BuildIdiomsTest(unittest.TestCase):
    """The check on a build CMake configured: each idiom either holds (no
    word of its target) or is the one slip told of its target."""

    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.TemporaryDirectory()
        root = os.path.join(os.path.realpath(cls.top.name), "proj")
        for name, text in IDIOMS.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        layer_data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "LayerData.cmake")
        build = os.path.join(root, "build")
        # Configured once, as by hand: the check asks CMake for its reply.
        subprocess.run(["cmake", "-S", root, "-B", build, "-G", "Ninja", "-DLAYER_DATA=" + os.path.abspath(layer_data)],
                       check=True, capture_output=True)
        out = io.StringIO()
        cls.code = check_layers.main(["--source", root, "--build", build], out=out)
        cls.out = out.getvalue()

    @classmethod
    def tearDownClass(cls):
        cls.top.cleanup()

    def test_each_idiom(self):
        rows = [
            # (what, its target, the slip told of it, or None when it holds)
            ("Qt Concurrent found and linked in a logic library's folder", "calc_logic", None),
            ("a source added under an option", "SanitizerHooks", None),
            ("a source added under an option through a helper of cmake/", "Trace", None),
            ("a source added under an option through a helper of cmake/ setting the SOURCES property", "Probe",
             None),
            ("a source added under an option to a target that does not exist", "Lost",
             "src/platform/Lost.cpp: is compiled by no target"),
            ("a source no call names", "Orphan", "src/platform/Orphan.cpp: is compiled by no target"),
            ("a source only the Debug configuration compiles", "HelpDebug", None),
            ("a source of a list under nested generator expressions", "DebugB", None),
            ("the branch of $<IF:...> this configuration compiles", "ModeOther", None),
            ("the branch of $<IF:...> another configuration compiles", "ModeDebug", None),
            ("a source named with this platform", "Native_Linux", None),
            ("a source named with another platform", "Native_Windows", None),
            ("a source of this configuration that the top CMakeLists.txt adds", "FromTop", None),
            ("a source whose name is misspelt under a generator expression", "MisspeltDebug",
             "src/platform/MisspeltDebug.cpp: is compiled by no target"),
            ("a source under a generator expression for a target that does not exist", "GoneDebug",
             "src/platform/GoneDebug.cpp: is compiled by no target"),
            ("SQLite found and linked in a logic library's folder", "store_logic",
             "src/store/CMakeLists.txt: store_logic links SQLite::SQLite3, a library only abacor_database may link"),
            ("a generated source of a logic library including widgets", "gen_logic",
             "build/src/gen/Table.cpp:1: includes <QtWidgets/QWidget>, a header of Qt Widgets, in the logic "
             "library gen_logic"),
            ("the objects of a Qt Gui object library in a logic library", "objs_logic",
             "src/objs/CMakeLists.txt: the logic library objs_logic links Qt Gui (objs_logic -> "
             "$<TARGET_OBJECTS:paint_objects> -> Qt6::Gui)"),
            ("a list of links under one generator expression", "listed_logic", None),
            ("a list of links under one generator expression naming no target", "misspelt_logic",
             "src/listed/CMakeLists.txt: misspelt_logic links abacor_controls, which is no target of the build: "
             "link the library's target, so the layers see it"),
            ("a window library linking one of its layer", "area_window", None),
            ("a window library linking one of its layer that links it", "date_field",
             "src/windows/CMakeLists.txt: a cycle of links: date_field -> loans -> date_field"),
            ("a side window linking the main window", "help_window",
             "src/windows/CMakeLists.txt: help_window (the windows) links main_window (the main window), a layer "
             "above its own"),
        ]
        for what, target, expected in rows:
            with self.subTest(what):
                told = [line for line in self.out.splitlines() if target in line]
                self.assertEqual(told, ["layering: " + expected] if expected else [], self.out)
        self.assertEqual(self.code, 1, self.out)
        self.assertIn("%d slip(s) break the layering" % sum(1 for row in rows if row[2]), self.out)


class WrittenCMakeTest(unittest.TestCase):
    """The target a folder's CMakeLists.txt adds src/x/Extra.cpp to, read
    from the written CMake whichever branch this configuration takes."""

    HELPERS = """# Helpers of the project, as cmake/ would hold them.
function(add_sources_to target)
  target_sources(${target} PRIVATE ${ARGN})
endfunction()
function(add_keyed)
  cmake_parse_arguments(K "OPTIONAL" "TARGET" "SOURCES;LIBS" ${ARGN})
  target_sources(${K_TARGET} PRIVATE ${K_SOURCES})
endfunction()
function(add_parsed target)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "" "FILES")
  target_sources(${target} PRIVATE ${P_FILES})
endfunction()
macro(add_by_stem target stem)
  set(file ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
  add_sources_to(${target} ${file})
endmacro()
function(add_by_property target)
  set_property(TARGET other ${target} APPEND PROPERTY SOURCES ${ARGN})
endfunction()
function(say_only target)
  message(STATUS "${target}: ${ARGN}")
endfunction()
"""

    def named(self, folder_cmake, top_cmake="", name="Extra.cpp"):
        with tempfile.TemporaryDirectory() as top:
            root = os.path.realpath(top)
            files = {"cmake/Helpers.cmake": self.HELPERS, "CMakeLists.txt": top_cmake,
                     "src/CMakeLists.txt": "", "src/x/CMakeLists.txt": folder_cmake, "src/x/" + name: ""}
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            return layercmake.named_by_cmake(os.path.join(root, "src/x", name), root)

    def test_the_target_each_way_of_adding_names(self):
        rows = [
            # (what, the folder's CMakeLists.txt, the target it adds Extra.cpp to)
            ("target_sources under an option", "if(OPT)\n  target_sources(lib PRIVATE Extra.cpp)\nendif()\n", "lib"),
            ("add_library over lines, among others", "add_library(lib STATIC\n  A.cpp # a comment\n  Extra.cpp\n)\n",
             "lib"),
            ("through a variable", "set(more Extra.cpp)\nlist(APPEND more B.cpp)\nif(OPT)\n  add_library(lib ${more})\n"
             "endif()\n", "lib"),
            ("through a helper's ARGN", "if(OPT)\n  add_sources_to(lib A.cpp Extra.cpp)\nendif()\n", "lib"),
            ("through a helper's keywords", "if(OPT)\n  add_keyed(OPTIONAL TARGET lib SOURCES A.cpp Extra.cpp LIBS x)\n"
             "endif()\n", "lib"),
            ("through a helper parsing ARGV", "if(OPT)\n  add_parsed(lib FILES Extra.cpp)\nendif()\n", "lib"),
            ("through a macro that names the file and calls a helper", "if(OPT)\n  ADD_BY_STEM(lib Extra)\nendif()\n",
             "lib"),
            ("through a helper the top CMakeLists.txt defines",
             "if(OPT)\n  top_helper(lib Extra.cpp)\nendif()\n",
             "lib", "function(top_helper t)\n  add_sources_to(${t} ${ARGN})\nendfunction()\n"),
            ("through a helper appending to the SOURCES property", "if(OPT)\n  add_by_property(lib Extra.cpp)\nendif()\n",
             "other"),
            ("setting the SOURCES property with others", 'set_target_properties(lib PROPERTIES FOLDER x '
             'SOURCES "A.cpp;Extra.cpp")\n', "lib"),
            ("a helper that adds no source", "say_only(lib Extra.cpp)\n", None),
            ("a property of the source, not of a target", "set_property(SOURCE Extra.cpp PROPERTY COMPILE_DEFINITIONS X)\n"
             "set_property(TARGET lib APPEND PROPERTY COMPILE_DEFINITIONS Extra.cpp)\n", None),
            ("a helper no CMake file defines", "unknown_helper(lib Extra.cpp)\n", None),
            ("in a comment", "# target_sources(lib PRIVATE Extra.cpp)\n#[[ add_library(lib Extra.cpp) ]]\n", None),
            ("in a message", 'message("add_library(lib Extra.cpp)")\n', None),
            ("another file of the name's start", "target_sources(lib PRIVATE Extra.cpp.in MyExtra.cpp)\n", None),
            ("in a helper defined but not called here",
             "function(local t)\n  target_sources(lib PRIVATE Extra.cpp)\nendfunction()\n", None),
            # Generator expressions, each way they go.
            ("under a generator expression of the configuration",
             "target_sources(lib PRIVATE $<$<CONFIG:Debug>:${CMAKE_CURRENT_SOURCE_DIR}/Extra.cpp>)\n", "lib"),
            ("under nested generator expressions",
             "target_sources(lib PRIVATE $<$<AND:$<CONFIG:Debug>,$<NOT:$<BOOL:${NO_EXTRA}>>>:Extra.cpp>)\n", "lib"),
            ("one of several under one condition", "target_sources(lib PRIVATE $<$<CONFIG:Debug>:A.cpp;Extra.cpp>)\n",
             "lib"),
            ("a quoted list under $<BOOL:...> through a variable",
             'set(more "$<$<BOOL:${OPT}>:A.cpp;Extra.cpp;B.cpp>")\nadd_library(lib Main.cpp ${more})\n', "lib"),
            ("the first branch of $<IF:...>", "add_library(lib $<IF:$<CONFIG:Debug>,Extra.cpp,Other.cpp>)\n", "lib"),
            ("the second branch of $<IF:...>, nested",
             "add_library(lib $<IF:$<CONFIG:Debug>,Other.cpp,$<$<BOOL:${OPT}>:Extra.cpp>>)\n", "lib"),
            ("a branch of $<IF:...> within the name",
             "add_library(lib ${CMAKE_CURRENT_SOURCE_DIR}/$<IF:$<CONFIG:Debug>,Extra,Other>.cpp)\n", "lib"),
            ("under a generator expression through a helper's ARGN",
             "add_sources_to(lib $<$<CONFIG:Debug>:A.cpp;Extra.cpp>)\n", "lib"),
            ("under a generator expression through the SOURCES property",
             "set_property(TARGET lib APPEND PROPERTY SOURCES $<$<CONFIG:Debug>:Extra.cpp>)\n", "lib"),
            ("under $<BUILD_INTERFACE:...>",
             "target_sources(lib INTERFACE $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/Extra.cpp>)\n", "lib"),
            ("other files under a generator expression",
             "target_sources(lib PRIVATE $<$<CONFIG:Debug>:MyExtra.cpp;Extra.cpp.in>)\n", None),
            ("only in a condition", "target_sources(lib PRIVATE $<$<STREQUAL:${F},Extra.cpp>:Other.cpp>)\n", None),
            ("only for an installed copy", "target_sources(lib INTERFACE $<INSTALL_INTERFACE:src/x/Extra.cpp>)\n",
             None),
            ("the objects of a target of the name", "add_library(lib Main.cpp $<TARGET_OBJECTS:Extra.cpp>)\n", None),
        ]
        for row in rows:
            what, folder_cmake, expected = row[:3]
            with self.subTest(what):
                self.assertEqual(self.named(folder_cmake, *row[3:]), expected)


    def test_a_name_the_build_completes(self):
        rows = [
            # (what, the folder's CMakeLists.txt, the file, the target it adds the file to)
            ("the platform in the name", "target_sources(lib PRIVATE Native_$<PLATFORM_ID>.cpp)\n",
             "Native_Windows.cpp", "lib"),
            ("the configuration in the name", "target_sources(lib PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Help$<CONFIG>.cpp)\n",
             "HelpDebug.cpp", "lib"),
            ("another name around the platform", "target_sources(lib PRIVATE Native_$<PLATFORM_ID>.cpp)\n",
             "Other_Linux.cpp", None),
            ("a name only the build knows",
             "target_sources(lib PRIVATE $<CONFIG>.cpp $<TARGET_PROPERTY:other,EXTRA_SOURCE>)\n", "Debug.cpp", None),
        ]
        for what, folder_cmake, name, expected in rows:
            with self.subTest(what):
                self.assertEqual(self.named(folder_cmake, "", name), expected)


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
             "src/win/Win.h:5: includes \"top/Top.h\""),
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
            # Real includes beside the forms that only look like one.
            ("widgets after a raw string", {"low/Low.cpp": 'const char* k = R"x(")x";\n#include <QtWidgets/QWidget>\n'},
             "src/low/Low.cpp:4: includes <QtWidgets/QWidget>, a header of Qt Widgets, in the logic library "
             "low_logic"),
            ("widgets continued on the next line", {"low/Low.cpp": "#include \\\n    <QtWidgets/QWidget>\n"},
             "src/low/Low.cpp:3: includes <QtWidgets/QWidget>, a header of Qt Widgets, in the logic library "
             "low_logic"),
            ("upward after a line continued", {"win/Win.cpp": "#define TWO_LINES 1 + \\\n  1\n#include <top/Top.h>\n"},
             "src/win/Win.cpp:7: includes <top/Top.h> (src/top/Top.h, in top), but win does not link top"),
            ("a header two targets could own", {"two/Both.h": "#pragma once\n"},
             "src/two/Both.h: belongs to no single target (folder of: two_a, two_b)"),
            ("a source no target compiles", {"low/Stray.cpp": "\n"},
             "src/low/Stray.cpp: is compiled by no target"),
            # A window module's headers in logic, in every form.
            ("Qt Widgets by its module folder", {"low/Low.cpp": "#include <QtWidgets/QWidget>\n"},
             "src/low/Low.cpp:3: includes <QtWidgets/QWidget>, a header of Qt Widgets, in the logic library "
             "low_logic"),
            ("Qt Gui by the folder above Qt's", {"sib/Sib.h": "#include <qt6/QtGui/QColor>\n"},
             "includes <qt6/QtGui/QColor>, a header of Qt Gui, in the logic library sib_logic"),
            ("a Qt module header that does not resolve", {"low/Low.h": "#include <QtNetwork>\n"},
             "includes <QtNetwork>, a header of Qt Network, in the logic library low_logic"),
            # Every header of a private library, by its folder.
            ("libcurl beyond curl.h", {"low/Low.cpp": "#include <curl/easy.h>\n"},
             "includes <curl/easy.h>, which only abacor_http may see (low_logic)"),
            ("libcurl by a path through its folder", {"win/Win.cpp": '#include "../../../sys/curl/curl.h"\n'},
             'includes "../../../sys/curl/curl.h", which only abacor_http may see (win)'),
            # Includes followed wherever they resolve.
            ("the application object by a header outside src/",
             {"side/Side.cpp": '#include "../../outside/Out.h"\n', "outside/Out.h": '#include "app/App.h"\n'},
             'outside/Out.h:2: includes "app/App.h" (src/app/App.h), the application object, in the logic library '
             "side_logic (reached from src/side/Side.cpp)"),
            ("widgets by a header outside src/",
             {"low/Low.h": '#include "../../outside/Out.h"\n', "outside/Out.h": "#include <QtWidgets/QWidget>\n"},
             "outside/Out.h:2: includes <QtWidgets/QWidget>, a header of Qt Widgets, in the logic library "
             "low_logic (reached from src/low/Low.h)"),
            ("product code including from the tests", {"win/Win.cpp": '#include "../../tests/support/Helper.h"\n'},
             'src/win/Win.cpp:5: includes "../../tests/support/Helper.h" (tests/support/Helper.h): product code '
             "includes nothing of the tests"),
            # The logic libraries by name.
            ("a logic library linking widgets", {}, {"low_logic": ["Qt6::Widgets"]}, None,
             "src/low/CMakeLists.txt: the logic library low_logic links Qt Widgets (low_logic -> Qt6::Widgets)"),
            ("a logic library linking widgets, told once for all that link it", {},
             {"public": {"low_logic": ["Qt6::Widgets"]}},
             "src/low/CMakeLists.txt: the logic library low_logic links Qt Widgets (low_logic -> Qt6::Widgets)"),
            ("a logic library linking widgets through another", {}, {"sib_logic": ["top"]}, None,
             "the logic library sib_logic links Qt Widgets (sib_logic -> top -> win -> Qt6::Widgets)"),
            ("a logic library linking Qt Gui privately", {}, {"sib_logic": ["$<LINK_ONLY:Qt6::Gui>"]}, None,
             "the logic library sib_logic links Qt Gui (sib_logic -> Qt6::Gui)"),
            ("a logic library not declared", {}, None, dict(RULES, logic=[n for n in RULES["logic"] if n != "sib_logic"]),
             "src/sib/CMakeLists.txt: sib_logic is named as logic but not declared logic"),
            ("a declared logic library that does not exist", {}, None, dict(RULES, logic=RULES["logic"] + ["gone_logic"]),
             "cmake/Layers.cmake: declares gone_logic as a logic library, but src/ defines no such target"),
            ("a private library's owner that does not exist", {}, None,
             dict(RULES, private=dict(RULES["private"], abacor_http_module=["curl/"])),
             "declares abacor_http_module as the owner of outside headers, but src/ defines no such target"),
            # Links however they are written.
            ("widgets linked behind a nested condition", {}, {"links": {"low_logic": ["$<$<BOOL:ON>:Qt6::Widgets>"]}},
             "src/low/CMakeLists.txt: the logic library low_logic links Qt Widgets (low_logic -> Qt6::Widgets)"),
            ("a window library linked for one configuration", {},
             {"links": {"sib_logic": ["$<$<CONFIG:Debug>:win>"]}},
             "the logic library sib_logic links Qt Widgets (sib_logic -> win -> Qt6::Widgets)"),
            ("widgets linked by the library's plain name", {}, {"links": {"low_logic": ["Qt6Widgets"]}},
             "src/low/CMakeLists.txt: the logic library low_logic links Qt Widgets by the library name Qt6Widgets"),
            ("a target imported in a subfolder alone (pkg_check_modules there)", {},
             {"links": {"win": ["PkgConfig::PNG"]}},
             "src/win/CMakeLists.txt: win links PkgConfig::PNG, a target imported in a folder the top folder does "
             "not see: import it GLOBAL"),
            ("a plain library name", {}, {"links": {"win": ["$<$<BOOL:ON>:png16>"]}},
             "src/win/CMakeLists.txt: win links png16, which is no target of the build: link the library's target"),
            ("libcurl linked by another library", {}, {"links": {"low_logic": ["PkgConfig::CURL"]}},
             "src/low/CMakeLists.txt: low_logic links PkgConfig::CURL, a library only abacor_http may link"),
            ("libcurl linked by a window library behind a condition", {},
             {"links": {"win": ["$<$<NOT:$<CONFIG:Debug>>:PkgConfig::CURL>"]}},
             "win links PkgConfig::CURL, a library only abacor_http may link"),
            ("SQLite linked by its library name", {}, {"links": {"top": ["-lsqlite3"]}},
             "top links -lsqlite3, a library only abacor_database may link"),
            # A list under one generator expression, as CMake keeps it: split
            # at its ";" into two words.
            ("a misspelt name in a list under one generator expression", {},
             {"links": {"win": ["$<$<PLATFORM_ID:Linux>:abacor_core", "abacor_contrls>"]}},
             "src/win/CMakeLists.txt: win links abacor_contrls, which is no target of the build: link the library's "
             "target"),
            # The layer order.
            ("an upward include with the link that builds it", {"win/Win.cpp": "#include <top/Top.h>\n"},
             {"links": {"win": ["top"]}},
             "src/win/CMakeLists.txt: win (the windows) links top (the main window), a layer above its own"),
            ("the main window linked for one configuration", {}, {"links": {"mid": ["$<$<CONFIG:Debug>:top>"]}},
             "src/mid/CMakeLists.txt: mid (the windows) links top (the main window), a layer above its own"),
            ("the database linking the logic above it", {}, {"links": {"abacor_database": ["low_logic"]}},
             "src/platform/CMakeLists.txt: abacor_database (the number and the database) links low_logic "
             "(the logic), a layer above its own"),
            ("a link that closes a cycle within a layer", {"mid/Mid.cpp": '#include "mid/Mid.h"\n'},
             {"links": {"mid": ["$<LINK_ONLY:user>"]}}, "src/mid/CMakeLists.txt: a cycle of links: mid -> user -> mid"),
            ("a cycle of three", {}, {"links": {"low_logic": ["sib_logic"], "sib_logic": ["side_logic"]}},
             "src/low/CMakeLists.txt: a cycle of links: low_logic -> sib_logic -> side_logic -> low_logic"),
            ("a library in no layer", {},
             {"rules": dict(RULES, layers=[dict(layer, targets=[t for t in layer["targets"] if t != "plainvalue"])
                                           for layer in RULES["layers"]])},
             "src/value/CMakeLists.txt: plainvalue is in no layer (cmake/Layers.cmake)"),
            ("a layer naming no target", {},
             {"rules": dict(RULES, layers=RULES["layers"] + [{"name": "the program", "targets": ["abacor"]}])},
             "cmake/Layers.cmake: declares abacor in the layer the program, but src/ defines no such target"),
            ("a target in two layers", {},
             {"rules": dict(RULES, layers=RULES["layers"] + [{"name": "the program", "targets": ["top"]}])},
             "cmake/Layers.cmake: declares top in two layers, the main window and the program"),
            # What logic compiles with.
            ("widgets' include folders added by hand", {},
             {"compile": {"low_logic": {"includes": ["sys/qt6/QtWidgets"]}}},
             ("src/low/CMakeLists.txt: the logic library low_logic compiles with the include folder ",
              "sys/qt6/QtWidgets, of Qt Widgets")),
            ("a widget header found through include folders added by hand", {"low/Low.cpp": "#include <QWidget>\n"},
             {"compile": {"low_logic": {"includes": ["sys/qt6/QtWidgets"]}}},
             "src/low/Low.cpp:3: includes <QWidget>, a header of Qt Widgets, in the logic library low_logic"),
            ("a define of widgets", {}, {"compile": {"sib_logic": {"defines": ["QT_WIDGETS_LIB"]}}},
             "the logic library sib_logic compiles with QT_WIDGETS_LIB, the define of Qt Widgets"),
            ("a precompiled widget header", {}, {"compile": {"sib_logic": {"pch": ["<QtWidgets/QWidget>"]}}},
             ("src/sib/CMakeLists.txt: the logic library sib_logic precompiles ",
              "sys/qt6/QtWidgets/QWidget, a header of Qt Widgets")),
            ("a window header included by the compile options", {},
             {"compile": {"side_logic": {"options": ["-include", "win/Win.h"]}}},
             "side_logic includes in every file (-include) src/win/Win.h (in win), but does not link win"),
            # Which libraries and tests are logic.
            ("a QtCore-only library not declared logic", {},
             {"rules": dict(RULES, logic=[n for n in RULES["logic"] if n != "plainvalue"])},
             "src/value/CMakeLists.txt: plainvalue compiles and links with no window module, but is not declared "
             "logic (cmake/Layers.cmake)"),
            ("Qt Network in a logic library, though its tests may use it",
             {"side/Side.cpp": "#include <QtNetwork/QTcpSocket>\n"},
             "src/side/Side.cpp:7: includes <QtNetwork/QTcpSocket>, a header of Qt Network, in the logic library "
             "side_logic"),
            ("a logic test given a window library to test", {}, {"links": {"test_side": ["win"]}},
             "tests/side/CMakeLists.txt: the logic test test_side links Qt Widgets (test_side -> win -> Qt6::Widgets)"),
            # Files the written includes do not show.
            ("an included file of no header suffix in a folder of two targets",
             {"two/Table.inc": "#include <QtWidgets/QWidget>\n", "two/A.cpp": '#include "two/Table.inc"\n'},
             "src/two/Table.inc: belongs to no single target (folder of: two_a, two_b)"),
            ("an included file of no header suffix",
             {"low/Table.inc": "#include <QtWidgets/QWidget>\n", "low/Low.cpp": '#include "low/Table.inc"\n'},
             "src/low/Table.inc:1: includes <QtWidgets/QWidget>, a header of Qt Widgets, in the logic library "
             "low_logic"),
            ("widgets through a header outside the source tree",
             {"elsewhere/Evil.h": "#include <QtWidgets/QWidget>\n", "low/Low.cpp": '#include "Evil.h"\n'},
             {"compile": {"low_logic": {"includes": ["elsewhere"]}}},
             ("src/low/Low.cpp: the logic library low_logic reaches ",
              "sys/qt6/QtWidgets/QWidget, a header of Qt Widgets by ", "elsewhere/Evil.h -> ")),
            ("the application object through a header outside the source tree",
             {"elsewhere/Evil.h": '#include "app/App.h"\n', "side/Side.cpp": '#include "../../../elsewhere/Evil.h"\n'},
             ("src/side/Side.cpp: the logic library side_logic reaches src/app/App.h, the application object by ",
              "elsewhere/Evil.h -> src/app/App.h")),
            ("a digraph include the written includes do not show", {"low/Low.cpp": "%:include <QtWidgets/QWidget>\n"},
             ("src/low/Low.cpp: the logic library low_logic reaches ", "sys/qt6/QtWidgets/QWidget, a header of Qt Widgets")),
            # The logic rule for the tests of logic libraries.
            ("a logic test including the application object", {"tests/side/SideTest.cpp": '#include "app/App.h"\n'},
             'tests/side/SideTest.cpp:4: includes "app/App.h" (src/app/App.h), the application object, in the '
             "logic test test_side"),
            ("a logic test reaching the application object through a test header",
             {"tests/support/Helper.h": "#include <app/Util.h>\n"},
             "tests/support/Helper.h:3: includes <app/Util.h> (src/app/Util.h -> src/app/App.h), the application "
             "object, in the logic test test_side (reached from tests/side/SideTest.cpp)"),
            ("a logic test including widgets", {"tests/side/SideTest.cpp": "#include <QtWidgets/QApplication>\n"},
             "includes <QtWidgets/QApplication>, a header of Qt Widgets, in the logic test test_side"),
            ("a logic test linking widgets", {}, {"test_side": ["window_main"]}, None,
             "tests/side/CMakeLists.txt: the logic test test_side links Qt Widgets "
             "(test_side -> window_main -> Qt6::Widgets)"),
            ("a logic test seeing SQLite", {"tests/side/SideTest.cpp": "#include <sqlite3.h>\n"},
             "includes <sqlite3.h>, which only abacor_database may see (test_side)"),
            ("a test including a library it does not link", {"tests/side/SideTest.cpp": '#include "sib/Sib.h"\n'},
             "but test_side does not link sib_logic"),
        ]
        for case in cases:
            what, extra, expected = case[0], case[1], case[-1]
            options = {"links": case[2], "rules": case[3]} if len(case) == 5 else case[2] if len(case) == 4 else {}
            with self.subTest(what):
                code, out = run_check(extra, **options)
                self.assertEqual(code, 1, out)
                for piece in expected if isinstance(expected, tuple) else (expected,):
                    self.assertIn(piece, out)
                self.assertIn("1 slip(s) break the layering", out)

    def test_links_that_keep_the_order_pass(self):
        cases = [
            # (what, links added: passed on too with "public")
            ("a list under one generator expression, split as CMake keeps it",
             {"public": {"low_logic": ["$<$<PLATFORM_ID:Linux>:abacor_number", "Qt6::Core>"]}}),
            ("a list under nested generator expressions",
             {"public": {"win": ["$<$<AND:$<CONFIG:Debug>,$<PLATFORM_ID:Linux>>:abacor_core", "Qt6::Widgets>"]}}),
            ("a window linking another of its layer", {"links": {"user": ["win"]}}),
            ("a window linking the bottom layer", {"links": {"mid": ["$<LINK_ONLY:abacor_database>"]}}),
            ("logic linking logic", {"public": {"side_logic": ["sib_logic"]}}),
            ("a test linking the main window", {"links": {"test_win": ["top"]}}),
        ]
        for what, options in cases:
            with self.subTest(what):
                code, out = run_check({}, **options)
                self.assertEqual(code, 0, out)

    def test_allowed_includes_pass(self):
        cases = [
            ("own header of a listed header-only file", {"side/Side.cpp": '#include "app/Plain.h"\n'}),
            ("through a public link", {"top/Top.cpp": '#include "low/Low.h"\n#include <app/App.h>\n'}),
            ("a private link for the target itself", {"mid/Mid.h": '#include "low/Low.h"\n'}),
            ("a window library reads the application object", {"win/Win.cpp": '#include "app/App.h"\n'}),
            ("a generated header", {"low/Low.cpp": '#include "config.h"\n'}),
            ("outside headers", {"low/Low.cpp": "#include <QString>\n#include <QtCore/qstring.h>\n#include <vector>\n"}),
            ("a window library's Qt headers", {"win/Win.cpp": "#include <QtWidgets/QWidget>\n#include <QtNetwork/QTcpSocket>\n"}),
            ("a header outside src/ that keeps the rules",
             {"side/Side.cpp": '#include "../../outside/Out.h"\n', "outside/Out.h": '#include "app/Plain.h"\n'}),
            ("a logic test including its test helpers", {"tests/side/SideTest.cpp": '#include "support/Helper.h"\n'}),
            ("a test of the application object's owner includes it",
             {"tests/app/AppTest.cpp": '#include "app/Util.h"\n'}),
            ("the database wrapper's test sees SQLite", {"tests/platform/DatabaseTest.cpp": '#include "sqlite3.h"\n'}),
            ("a logic test's own local server", {"tests/side/SideTest.cpp": "#include <QtNetwork/QTcpSocket>\n"}),
            # What only looks like an include.
            ("includes in a raw string", {"low/Low.cpp": 'const char* kSample = R"(\n#include <QtWidgets/QWidget>\n'
                                                          '#include "top/Top.h"\n)";\n'}),
            ("includes in a raw string of a delimiter and prefix of its own",
             {"low/Low.cpp": 'const char* kSample = u8R"cpp(\n#include <sqlite3.h>\n)" not the end\n'
                             '#include <QtWidgets/QWidget>\n)cpp";\n'}),
            ("a raw string after a number's digit separators", {"low/Low.cpp": "constexpr int kRows = 1'000; "
                                                                 'const char* kHelp = R"(it\'s\n'
                                                                 '#include <QtWidgets/QWidget>\n)";\n'}),
            ("an include continued on the next line", {"top/Top.cpp": '#include \\\n    "low/Low.h"\n'}),
            ("a comment continued on the next line", {"low/Low.cpp": "// an example: \\\n#include <QtWidgets/QWidget>\n"}),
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
