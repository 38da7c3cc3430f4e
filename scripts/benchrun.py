#!/usr/bin/env python3
"""What scripts/bench does once the build is made: runs every benchmark
program bench_* of a folder with the caller's arguments, and says whether
every one ran to its end, which benchmarks reported an error, and how many
were measured.

Each program writes its results as JSON to a file of the script's own,
which is how a benchmark's error is seen (the programs end with 0 all the
same).  The caller's --benchmark_out=FILE is not handed on, since each
program would overwrite it (one whose filter matches nothing leaves it
empty): the script writes FILE itself, once all have run, as one JSON
report of the benchmarks of every program, and only when the run
succeeded: a failed run (a program that failed, a benchmark's error,
nothing measured) or a listing leaves FILE as it was.  Other
--benchmark_out_format than json is refused.  FILE is replaced only once
the new report is wholly on disk, with the old one's owner, group and mode;
through a link, the file it leads to is; a device or pipe (/dev/stdout) is
written to as it is.  A file the user made read-only (no write permission
for anyone, as chmod a-w leaves it, or none for the caller) is refused, and
so is a folder the report cannot be put into: root's power to write past
the permissions does not count, as the new report replaces the file rather
than writing into it.  So are another account's file in a folder with the
sticky bit (mode 1777: only the file's owner, the folder's and root may
replace it) and a file whose owner or group the caller could not give the
new report (another account's, for all but root).  These are asked before
anything runs and again before the file is replaced.

Exits 0 when every program ran to its end, no benchmark reported an error
and something was measured (or listed, with --benchmark_list_tests); 1
naming what failed, or saying that nothing was measured; 2 when the
arguments or FILE cannot be used, before anything runs.
"""

import errno
import grp
import json
import os
import pwd
import stat
import subprocess
import sys
import tempfile

OUT = "--benchmark_out="
OUT_FORMAT = "--benchmark_out_format="
FILTER = "--benchmark_filter="
LIST = "--benchmark_list_tests"
TRUE_WORDS = ("", "true", "yes", "1", "t", "y", "on")


def last_value(args, prefix):
    """The value of the last `prefix`VALUE argument, as the programs read
    their flags (the last one counts); None when there is none."""
    values = [a[len(prefix):] for a in args if a.startswith(prefix)]
    return values[-1] if values else None


def listing(args):
    values = [a[len(LIST):].lstrip("=").lower() for a in args if a == LIST or a.startswith(LIST + "=")]
    return bool(values) and values[-1] in TRUE_WORDS


def programs_in(folder):
    """The benchmark programs of the folder: AUTOMOC's bench_*_autogen
    folders are not."""
    try:
        names = sorted(os.listdir(folder))
    except OSError:
        return []
    return [os.path.join(folder, n) for n in names
            if n.startswith("bench_") and os.path.isfile(os.path.join(folder, n))
            and os.access(os.path.join(folder, n), os.X_OK)]


def read_report(path):
    """A program's JSON report, or None when it wrote none that reads."""
    try:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
    except (OSError, ValueError):
        return None
    return report if isinstance(report, dict) else None


def merged(reports):
    """One report of the benchmarks of all: the context of the first
    program that measured something (else of the first), every benchmark."""
    benchmarks = [b for r in reports for b in r.get("benchmarks", [])]
    context = next((r.get("context") for r in reports if r.get("benchmarks")), None)
    if context is None:
        context = reports[0].get("context", {}) if reports else {}
    return {"context": context, "benchmarks": benchmarks}


def account(uid):
    try:
        return pwd.getpwuid(uid).pw_name
    except KeyError:
        return "uid %d" % uid


def group(gid):
    try:
        return grp.getgrgid(gid).gr_name
    except KeyError:
        return "gid %d" % gid


def refusal(path, target):
    """Why the report may not replace `target`, the file `path` names with
    no link left in it, or None.  The new report is made beside the file and
    then takes its place with the file's owner, group and mode, so the
    folder must take a new file, a file that is there must be one its owner
    lets be written (permissions that forbid it count for root too, who
    could write past them), the folder must let this account replace it,
    and the caller must be able to give the new file its owner and group."""
    it = "it" if os.path.abspath(path) == target else "the file it leads to, %s," % target
    folder = os.path.dirname(target)
    try:
        info = os.stat(target)
    except FileNotFoundError:
        info = None
    if info is not None and stat.S_ISREG(info.st_mode):
        if not info.st_mode & 0o222:
            return "%s is read-only (mode %04o)" % (it, stat.S_IMODE(info.st_mode))
        if not os.access(target, os.W_OK):
            return "%s may not be written: %s" % (it, os.strerror(errno.EACCES))
    try:
        folder_info = os.stat(folder)
    except OSError:
        return None     # making the new report there says why
    if not folder_info.st_mode & 0o222:
        return "its folder %s is read-only (mode %04o)" % (folder, stat.S_IMODE(folder_info.st_mode))
    if not os.access(folder, os.W_OK | os.X_OK):
        return "its folder %s may not be written: %s" % (folder, os.strerror(errno.EACCES))
    if info is None or not stat.S_ISREG(info.st_mode) or os.geteuid() == 0:
        return None
    if info.st_uid != os.geteuid():
        if folder_info.st_mode & stat.S_ISVTX and folder_info.st_uid != os.geteuid():
            return ("%s is %s's, in the folder %s with the sticky bit (mode %04o), where only its owner may "
                    "replace it" % (it, account(info.st_uid), folder, stat.S_IMODE(folder_info.st_mode)))
        return "%s is %s's, and a report made by %s could not keep that owner" % (
            it, account(info.st_uid), account(os.geteuid()))
    if info.st_gid != os.getegid() and info.st_gid not in os.getgroups():
        return "%s is of the group %s, and a report made by %s could not keep that group" % (
            it, group(info.st_gid), account(os.geteuid()))
    return None


class Refused(OSError):
    """A report file the permissions keep from being replaced."""


class ReportFile:
    """The caller's --benchmark_out file, made ready before anything runs
    so that a file or folder it cannot be written to is told at once."""

    def __init__(self, path):
        self.path = path
        self.temporary = None
        self.stream = None
        self.target = None
        self.existed = True
        self.replaced = False
        if os.path.exists(path) and not os.path.isfile(path):
            # A device or a pipe (/dev/stdout): written as it is, never
            # replaced.  A folder fails here.
            self.stream = open(path, "wb")
            return
        self.target = os.path.realpath(path)
        self.existed = os.path.exists(self.target)
        self.check()
        fd, self.temporary = tempfile.mkstemp(prefix=".%s." % os.path.basename(self.target),
                                              dir=os.path.dirname(self.target))
        self.stream = os.fdopen(fd, "wb")

    def check(self):
        why = refusal(self.path, self.target)
        if why is not None:
            raise Refused(errno.EACCES, why)

    def write(self, data):
        """Writes `data`; the file is replaced only once it is on disk.
        Raises OSError when it cannot be written."""
        try:
            self.stream.write(data)
            self.stream.flush()
            if self.temporary is None:
                return
            os.fsync(self.stream.fileno())
            try:
                old = os.stat(self.target)
                # The owner and group first: a change of them clears the
                # set-user and set-group bits of the mode.
                os.chown(self.temporary, old.st_uid, old.st_gid)
                mode = old.st_mode & 0o7777
            except FileNotFoundError:
                umask = os.umask(0)
                os.umask(umask)
                mode = 0o666 & ~umask
            os.chmod(self.temporary, mode)
            self.stream.close()
            # Made read-only while the benchmarks ran: left as it is.
            self.check()
            os.replace(self.temporary, self.target)
            self.temporary = None
            self.replaced = True
            folder = os.open(os.path.dirname(self.target), os.O_RDONLY | os.O_DIRECTORY)
            try:
                os.fsync(folder)
            finally:
                os.close(folder)
        finally:
            self.discard()

    def left(self):
        """What a run that writes no report says of the file."""
        if self.existed:
            return "%s is left as it was" % self.path
        return "no report is written to %s" % self.path

    def discard(self):
        if self.stream is not None and not self.stream.closed:
            try:
                self.stream.close()
            except OSError:
                pass
        if self.temporary is not None:
            try:
                os.unlink(self.temporary)
            except OSError:
                pass
            self.temporary = None


def run(folder, args, out=sys.stdout, err=sys.stderr):
    """Runs the programs; the exit code."""
    out_file = last_value(args, OUT)
    out_format = last_value(args, OUT_FORMAT)
    if out_format not in (None, "json"):
        print("bench: %s%s: the report of all programs is one JSON file; leave the format out or give json"
              % (OUT_FORMAT, out_format), file=err)
        return 2
    passed = [a for a in args if not a.startswith((OUT, OUT_FORMAT))]
    programs = programs_in(folder)
    if not programs:
        print("bench: no benchmark programs in %s" % folder, file=err)
        return 1
    report_file = None
    if out_file:
        try:
            report_file = ReportFile(out_file)
        except OSError as e:
            print("bench: cannot write %s: %s" % (out_file, e.strerror or e), file=err)
            return 2

    failed, reports, measured, unwritten = [], [], 0, None
    try:
        with tempfile.TemporaryDirectory(prefix="abacor-bench-") as work:
            for program in programs:
                name = os.path.basename(program)
                print("== %s" % name, file=out, flush=True)
                own = os.path.join(work, name + ".json")
                # Its own report last: of a flag given twice, the last counts.
                status = subprocess.run([program] + passed + [OUT + own, OUT_FORMAT + "json"]).returncode
                if status != 0:
                    failed.append("%s: %s" % (name, ("exited with status %d" % status) if status > 0
                                              else "ended by signal %d" % -status))
                report = read_report(own)
                if report is None:
                    continue
                reports.append(report)
                for run_ in report.get("benchmarks", []):
                    if run_.get("error_occurred"):
                        failed.append("%s: %s: %s" % (name, run_.get("name", "?"), run_.get("error_message", "")))
                    elif run_.get("run_type") != "aggregate":
                        measured += 1
        # Only a run that measured, with no failure, writes the report.
        if report_file is not None and not failed and measured and not listing(passed):
            try:
                report_file.write(json.dumps(merged(reports), indent=2).encode("utf-8") + b"\n")
            except OSError as e:
                unwritten = "bench: the report could not be written to %s: %s" % (out_file, e.strerror or e)
                if report_file.target is not None and not report_file.replaced:
                    unwritten += "\nbench: " + report_file.left()
    finally:
        if report_file is not None:
            report_file.discard()

    # What a run that writes no report says of the caller's file.
    left = ("bench: %s\n" % report_file.left()) if report_file is not None else ""
    if failed:
        print("bench: not every benchmark ran:", file=err)
        for line in failed:
            print("  " + line, file=err)
        print(left, end="", file=err)
        return 1
    if unwritten:
        print(unwritten, file=err)
        return 1
    if listing(passed):
        print("bench: listed the benchmarks of all %d programs" % len(programs), file=out)
        print(left, end="", file=out)
        return 0
    if measured == 0:
        pattern = last_value(passed, FILTER)
        why = ("no benchmark matches %s%s" % (FILTER, pattern)) if pattern is not None else "none ran"
        print("bench: all %d benchmark programs ran, but nothing was measured: %s" % (len(programs), why), file=err)
        print(left, end="", file=err)
        return 1
    saved = "; the report of them all is in %s" % out_file if report_file is not None else ""
    print("bench: all %d benchmark programs ran, %d benchmark%s measured%s"
          % (len(programs), measured, "" if measured == 1 else "s", saved), file=out)
    return 0


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if not argv:
        print("usage: benchrun.py PROGRAM_FOLDER [benchmark arguments]", file=sys.stderr)
        return 2
    return run(argv[0], argv[1:])


if __name__ == "__main__":
    sys.exit(main())
