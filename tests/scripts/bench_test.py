#!/usr/bin/env python3
"""scripts/bench's verdicts (scripts/benchrun.py) on a folder of benchmark
programs of its own: two copies of a Google Benchmark program with one
benchmark that measures and one that reports an error (BenchFixture.cpp,
given as the argument), and for some cases a program that fails."""

import json
import os
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "benchrun.py")
FIXTURE = None


class BenchTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.TemporaryDirectory()
        self.addCleanup(self.top.cleanup)
        self.folder = os.path.join(self.top.name, "bench")
        os.mkdir(self.folder)
        for name in ("bench_a", "bench_b"):
            os.symlink(FIXTURE, os.path.join(self.folder, name))
        # What is not a program of the benchmarks.
        os.mkdir(os.path.join(self.folder, "bench_a_autogen"))

    def path(self, name):
        return os.path.join(self.top.name, name)

    def add_program(self, name, script):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + script + "\n")
        os.chmod(path, 0o755)

    def bench(self, *args, limit=None):
        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        done = subprocess.run([sys.executable, RUNNER, self.folder] + list(args), capture_output=True, text=True,
                              preexec_fn=limited if limit else None)
        return done.returncode, done.stdout + done.stderr

    def report(self, path):
        with open(path, encoding="utf-8") as f:
            return [(b["name"], bool(b.get("error_occurred"))) for b in json.load(f)["benchmarks"]]

    def test_the_verdicts(self):
        rows = [
            # (what, arguments, exit code, pieces of what it says, pieces it must not say)
            ("a benchmark that reports an error, the caller's report asked for",
             ["--benchmark_filter=Fails", "--benchmark_out=" + self.path("report.json")], 1,
             ["bench: not every benchmark ran:", "  bench_a: BM_Fails: the fixture fails on purpose",
              "  bench_b: BM_Fails: the fixture fails on purpose",
              "bench: no report is written to %s\n" % self.path("report.json")], ["all 2"]),
            ("a filter that matches nothing", ["--benchmark_filter=NoSuchThing"], 1,
             ["bench: all 2 benchmark programs ran, but nothing was measured: no benchmark matches "
              "--benchmark_filter=NoSuchThing"], []),
            ("each program measuring one", ["--benchmark_filter=Counts"], 0,
             ["bench: all 2 benchmark programs ran, 2 benchmarks measured\n"], ["report"]),
            ("a listing", ["--benchmark_list_tests"], 0,
             ["BM_Counts/iterations:1\nBM_Fails\n", "bench: listed the benchmarks of all 2 programs"], ["nothing"]),
            ("a report format the script cannot write",
             ["--benchmark_out=" + self.path("report.csv"), "--benchmark_out_format=csv"], 2,
             ["bench: --benchmark_out_format=csv: the report of all programs is one JSON file"], ["== bench_a"]),
            ("a report in a folder that is not there", ["--benchmark_out=" + self.path("gone/report.json")], 2,
             ["bench: cannot write %s: No such file or directory" % self.path("gone/report.json")], ["== bench_a"]),
            ("a report that cannot be written", ["--benchmark_filter=Counts", "--benchmark_out=/dev/full"], 1,
             ["bench: the report could not be written to /dev/full: No space left on device"], ["all 2"]),
        ]
        for what, args, code, said, unsaid in rows:
            with self.subTest(what):
                got, out = self.bench(*args)
                self.assertEqual(got, code, out)
                for piece in said:
                    self.assertIn(piece, out)
                for piece in unsaid:
                    self.assertNotIn(piece, out)
        # The first case failed, so it wrote no report.
        self.assertEqual(sorted(os.listdir(self.top.name)), ["bench"])

    def test_a_program_that_fails_is_named(self):
        self.add_program("bench_c", "exit 3")
        self.add_program("bench_d", "kill -9 $$")
        code, out = self.bench("--benchmark_filter=Counts")
        self.assertEqual(code, 1, out)
        self.assertIn("bench: not every benchmark ran:\n  bench_c: exited with status 3\n  bench_d: ended by signal 9\n",
                      out)

    def test_the_report_holds_every_program_and_replaces_the_file_a_link_leads_to(self):
        target = self.path("kept/report.json")
        os.mkdir(os.path.dirname(target))
        with open(target, "w") as f:
            f.write("an older report\n")
        os.chmod(target, 0o640)
        link = self.path("report.json")
        os.symlink(target, link)
        code, out = self.bench("--benchmark_filter=Counts", "--benchmark_out=" + link)
        self.assertEqual(code, 0, out)
        self.assertEqual(self.report(target), [("BM_Counts/iterations:1", False)] * 2)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)
        self.assertEqual(os.listdir(os.path.dirname(target)), ["report.json"])

    def test_a_failed_run_leaves_the_report_as_it_was(self):
        def crashes():
            self.add_program("bench_c", "kill -SEGV $$")

        def stops_half_way():
            self.add_program("bench_c", 'exec "%s" --benchmark_filter=Counts "$@" --benchmark_filter=Nothing'
                             % FIXTURE)

        rows = [
            # (what, adds a program, arguments, exit code, what it says about the run)
            ("a benchmark's error", None, ["--benchmark_filter=."], 1,
             "  bench_b: BM_Fails: the fixture fails on purpose\n"),
            ("a program that crashes after the others measured", crashes, ["--benchmark_filter=Counts"], 1,
             "  bench_c: ended by signal 11\n"),
            ("a filter typo", None, ["--benchmark_filter=Cuonts"], 1,
             "nothing was measured: no benchmark matches --benchmark_filter=Cuonts\n"),
            ("a program whose own filter matches nothing", stops_half_way, ["--benchmark_filter=Counts"], 0, None),
            ("a listing", None, ["--benchmark_list_tests"], 0, "bench: listed the benchmarks of all 2 programs\n"),
        ]
        folder = self.path("reports")
        os.mkdir(folder)
        for what, add, args, code, said in rows:
            with self.subTest(what):
                if os.path.exists(os.path.join(self.folder, "bench_c")):
                    os.unlink(os.path.join(self.folder, "bench_c"))
                if add:
                    add()
                for there in (True, False):
                    path = os.path.join(folder, "report.json")
                    if there:
                        self.older(path, 0o640)
                    got, out = self.bench(*args, "--benchmark_out=" + path)
                    self.assertEqual(got, code, out)
                    if said is None:
                        # Not a failed run: the report is written.
                        self.assertIn("2 benchmarks measured; the report of them all is in", out)
                        self.assertEqual(self.report(path), [("BM_Counts/iterations:1", False)] * 2)
                    elif there:
                        self.assertIn(said, out)
                        self.assertIn("bench: %s is left as it was\n" % path, out)
                        self.assert_left(path, 0o640)
                    else:
                        self.assertIn(said, out)
                        self.assertIn("bench: no report is written to %s\n" % path, out)
                        self.assertEqual(os.listdir(folder), [])
                    if os.path.exists(path):
                        os.unlink(path)

    def older(self, path, mode):
        """An older report at `path` with `mode`."""
        with open(path, "w") as f:
            f.write("an older report\n")
        os.chmod(path, mode)
        return path

    def assert_left(self, path, mode):
        with open(path) as f:
            self.assertEqual(f.read(), "an older report\n")
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), mode)
        self.assertEqual(os.listdir(os.path.dirname(path)), [os.path.basename(path)])

    def test_a_report_the_permissions_keep_is_refused_before_anything_runs(self):
        # We run as root, who could write each of them.
        def read_only(folder):
            return self.older(os.path.join(folder, "report.json"), 0o444), None

        def through_a_link(folder):
            target = self.older(os.path.join(folder, "report.json"), 0o440)
            link = self.path("link.json")
            os.symlink(target, link)
            return link, None

        def in_a_read_only_folder(folder):
            path = self.older(os.path.join(folder, "report.json"), 0o644)
            os.chmod(folder, 0o555)
            return path, None

        def a_folder(folder):
            return folder, None

        rows = [
            # (what, makes the file in a fresh folder: (argument, None), what is said)
            ("a file made read-only", read_only, "bench: cannot write {arg}: it is read-only (mode 0444)\n"),
            ("a link to a read-only file", through_a_link,
             "bench: cannot write {arg}: the file it leads to, {folder}/report.json, is read-only (mode 0440)\n"),
            ("a writable file in a read-only folder", in_a_read_only_folder,
             "bench: cannot write {arg}: its folder {folder} is read-only (mode 0555)\n"),
            ("a folder", a_folder, "bench: cannot write {arg}: Is a directory\n"),
        ]
        for n, (what, make, said) in enumerate(rows):
            with self.subTest(what):
                folder = self.path("kept%d" % n)
                os.mkdir(folder)
                arg, _ = make(folder)
                code, out = self.bench("--benchmark_filter=Counts", "--benchmark_out=" + arg)
                self.assertEqual(code, 2, out)
                self.assertEqual(out, said.format(arg=arg, folder=folder))
                os.chmod(folder, 0o755)
                if make is a_folder:
                    self.assertEqual(os.listdir(folder), [])
                else:
                    self.assert_left(os.path.join(folder, "report.json"),
                                     {read_only: 0o444, through_a_link: 0o440}.get(make, 0o644))

    # The account scripts/bench runs as in the tests of a second account.
    NOBODY = 65534
    # The system's Python: the one running this may lie in root's home.
    SYSTEM_PYTHON = "/usr/bin/python3"

    def can_run_as_another_account(self):
        """Skips the test where it cannot run scripts/bench as NOBODY; lets
        NOBODY into the test's folder."""
        if os.geteuid() != 0:
            self.skipTest("a second account needs root")
        if not os.path.isfile(self.SYSTEM_PYTHON):
            self.skipTest("no %s for the second account" % self.SYSTEM_PYTHON)
        os.chmod(self.top.name, 0o755)

    def bench_as(self, account, *args):
        """scripts/bench run as `account` (a user and group id of its own)."""
        done = subprocess.run([self.SYSTEM_PYTHON, RUNNER, self.folder] + list(args), capture_output=True, text=True,
                              user=account, group=account, extra_groups=[])
        return done.returncode, done.stdout + done.stderr

    def test_a_report_another_account_may_not_write_is_refused(self):
        # The folder is the other account's own, so it could put a new file
        # in the old one's place.
        self.can_run_as_another_account()
        nobody = self.NOBODY
        folder = self.path("theirs")
        os.mkdir(folder)
        os.chown(folder, nobody, nobody)
        rows = [
            # (what, the report's owner, group and mode, what is said)
            ("its own file made read-only", nobody, nobody, 0o444, "it is read-only (mode 0444)"),
            ("another account's file", 0, 0, 0o644, "it may not be written: Permission denied"),
            # The new report could not be given the old one's owner or group.
            ("another account's file that anyone may write", 0, 0, 0o666,
             "it is root's, and a report made by nobody could not keep that owner"),
            ("its own file of a group it is not in", nobody, 0, 0o664,
             "it is of the group root, and a report made by nobody could not keep that group"),
        ]
        for what, owner, group, mode, said in rows:
            with self.subTest(what):
                path = self.older(os.path.join(folder, "report.json"), mode)
                os.chown(path, owner, group)
                code, out = self.bench_as(nobody, "--benchmark_filter=Counts", "--benchmark_out=" + path)
                self.assertEqual(code, 2, out)
                self.assertEqual(out, "bench: cannot write %s: %s\n" % (path, said))
                self.assert_left(path, mode)
                os.unlink(path)

    def test_the_new_report_keeps_the_owner_group_and_mode(self):
        if os.geteuid() != 0:
            self.skipTest("another account's report needs root")
        nobody = self.NOBODY
        folder = self.path("kept")
        os.mkdir(folder)
        rows = [
            # (what, the report's owner, group and mode)
            ("another account's report", nobody, nobody, 0o600),
            ("root's report of another group", 0, nobody, 0o640),
            ("another account's report of root's group", nobody, 0, 0o604),
        ]
        for what, owner, group, mode in rows:
            with self.subTest(what):
                path = self.older(os.path.join(folder, "report.json"), mode)
                os.chown(path, owner, group)
                code, out = self.bench("--benchmark_filter=Counts", "--benchmark_out=" + path)
                self.assertEqual(code, 0, out)
                self.assertEqual(self.report(path), [("BM_Counts/iterations:1", False)] * 2)
                info = os.stat(path)
                self.assertEqual((info.st_uid, info.st_gid, stat.S_IMODE(info.st_mode)), (owner, group, mode))
                self.assertEqual(os.listdir(folder), ["report.json"])
                os.unlink(path)

    def test_a_shared_folder_with_the_sticky_bit(self):
        self.can_run_as_another_account()
        nobody = self.NOBODY
        # Copies of the programs beside the links: the fixture may lie where
        # the second account cannot reach it.
        for name in ("bench_a", "bench_b"):
            os.unlink(os.path.join(self.folder, name))
            shutil.copy(FIXTURE, os.path.join(self.folder, name))
        folder = self.path("shared")
        os.mkdir(folder)
        os.chmod(folder, 0o1777)
        path = os.path.join(folder, "report.json")
        rows = [
            # (what, who runs scripts/bench, the report's owner (None: no
            # report yet), what is said when it is refused)
            ("another account's report that anyone may write", nobody, 0,
             "it is root's, in the folder %s with the sticky bit (mode 1777), where only its owner may replace it"
             % folder),
            ("its own report", nobody, nobody, None),
            ("no report yet", nobody, None, None),
            ("another account's report, for root", 0, nobody, None),
        ]
        for what, runner, owner, said in rows:
            with self.subTest(what):
                if owner is not None:
                    self.older(path, 0o666)
                    os.chown(path, owner, owner)
                code, out = self.bench_as(runner, "--benchmark_filter=Counts", "--benchmark_out=" + path)
                if said:
                    self.assertEqual(code, 2, out)
                    self.assertEqual(out, "bench: cannot write %s: %s\n" % (path, said))
                    self.assert_left(path, 0o666)
                else:
                    self.assertEqual(code, 0, out)
                    self.assertEqual(self.report(path), [("BM_Counts/iterations:1", False)] * 2)
                    self.assertEqual(os.stat(path).st_uid, runner if owner is None else owner)
                    self.assertEqual(os.listdir(folder), ["report.json"])
                os.unlink(path)

    def test_a_report_made_read_only_while_the_benchmarks_run_is_left(self):
        target = self.older(self.path("report.json"), 0o644)
        self.add_program("bench_c", "chmod 444 '%s'" % target)
        code, out = self.bench("--benchmark_filter=Counts", "--benchmark_out=" + target)
        self.assertEqual(code, 1, out)
        self.assertIn("== bench_c\n", out)
        self.assertIn("bench: the report could not be written to %s: it is read-only (mode 0444)\n" % target, out)
        with open(target) as f:
            self.assertEqual(f.read(), "an older report\n")
        self.assertEqual(sorted(os.listdir(self.top.name)), ["bench", "report.json"])

    def test_a_report_past_the_file_size_limit_leaves_the_older_one(self):
        # The limit lets each program write its own report and stops the
        # report of both, which is longer.
        own = self.path("own.json")
        subprocess.run([FIXTURE, "--benchmark_filter=Counts", "--benchmark_out=" + own], check=True,
                       capture_output=True)
        target = self.path("kept/report.json")
        os.mkdir(os.path.dirname(target))
        with open(target, "w") as f:
            f.write("an older report\n")
        code, out = self.bench("--benchmark_filter=Counts", "--benchmark_out=" + target,
                               limit=os.path.getsize(own) + 200)
        self.assertEqual(code, 1, out)
        self.assertIn("bench: the report could not be written to %s: File too large\nbench: %s is left as it was\n"
                      % (target, target), out)
        with open(target) as f:
            self.assertEqual(f.read(), "an older report\n")
        self.assertEqual(os.listdir(os.path.dirname(target)), ["report.json"])


if __name__ == "__main__":
    FIXTURE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
