"""The Wine test bench: runs the real stub (and small driver programs) in a 32-bit
Wine prefix under Xvfb, one fresh prefix per test, and reads back what they did.

A template prefix is made once per build tree (wineboot, about 8 s) and reused by
every test. Each test gets its own prefix made from it in a few milliseconds: small
files are copied, the large system binaries are hard-linked. Wine replaces registry
files by renaming, so links are safe there; a test that rewrote a linked binary in
place would change the template for later tests, so the bench checks those files
after every test and fails the test (and retires the template) if one changed.

Dialogs are watched from inside the prefix by boxwatch.exe, which starts the program
under test, records every dialog it shows (caption, text, buttons), answers each as
the test asked, and reports the exit code. Windows are unmanaged (no window manager
waits), so a run with a message box costs about a tenth of a second once the prefix's
wineserver is up.

The prefixes, the display and the machine's facts are winedrive's, which `quox test`
uses as well; this module adds the build tree's template, the watcher and the test
cases.
"""

import fcntl
import os
import subprocess
import sys
import unittest
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

from winedrive import environment, prefix as _prefix  # noqa: E402
from winedrive.environment import (I386_EMULATOR, TIME_SCALE, machine_note, milliseconds,  # noqa: E402,F401
                                   scaled)
from winedrive.prefix import WINDOWS_VERSIONS, Running  # noqa: E402,F401

# Names the Wine test modules take from the bench.
__all__ = ["I386_EMULATOR", "TIME_SCALE", "WINDOWS_VERSIONS", "Running", "machine_note", "milliseconds", "scaled"]

BUILD_DIR = os.environ.get("QUOX_BUILD_DIR", os.path.abspath("build"))
WINDOWS_BUILD = os.environ.get("QUOX_WINDOWS_BUILD", os.path.join(BUILD_DIR, "windows"))
BENCH_DIR = os.path.join(BUILD_DIR, "wine-bench")
TEMPLATE = os.path.join(BENCH_DIR, "template")

STUB = os.path.join(WINDOWS_BUILD, "install", "quoxstub.exe")
DRIVERS = os.path.join(WINDOWS_BUILD, "tests", "drivers")


def driver(name):
    return os.path.join(DRIVERS, name + ".exe")


# The Xvfb screen of this process: a module may set another size before its first
# prefix (the background window covers the whole screen, so its tests choose its size).
SCREEN_SIZE = "1024x768x24"


class _Display(_prefix.Display):
    """The process's one Xvfb server (winedrive's), at the size this module names."""

    @classmethod
    def get(cls):
        return _prefix.Display.get(SCREEN_SIZE)

    @classmethod
    def stop(cls):
        _prefix.Display.stop()


def _ensure_template():
    _prefix.ensure_template(TEMPLATE, _Display.get())


@dataclass
class Box:
    caption: str
    text: str
    buttons: list


@dataclass
class RunResult:
    exit_code: int = None
    timed_out: bool = False
    boxes: list = field(default_factory=list)
    error: str = ""


def _unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"\\": "\\", "t": "\t", "r": "\r", "n": "\n"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Prefix(_prefix.Prefix):
    """A fresh Wine prefix for one test, made from the build tree's template. Use as a
    context manager."""

    def __init__(self, windows_version=None, persistent_server=True):
        super().__init__(TEMPLATE, _Display.get(), windows_version, persistent_server, scratch=BENCH_DIR)

    def run(self, program, args="", answers=(), timeout=30, directory=r"C:\test", current=None):
        """Runs a program in the prefix and watches its dialogs.

        `program` is a host file (copied into `directory` under its own name) or a
        Windows path already in the prefix. `answers` answer the dialogs in order:
        "default", "leave", "id N", "button TEXT". `current` is the Windows folder the
        program starts in (otherwise wherever the test runs, which Wine shows under Z:).
        The run may take scaled(timeout) seconds."""
        limit = milliseconds(timeout)
        if os.path.isabs(program) and os.path.exists(program):
            program = self.put(program, directory + "\\" + os.path.basename(program))
        watcher = self.put(driver("boxwatch"), r"C:\bench\boxwatch.exe")
        self.start_server()
        script = "\r\n".join([program + (" " + args if args else ""), "timeout %d" % limit]
                             + list(answers)) + "\r\n"
        self.write(r"C:\bench\script.txt", script)
        report_path = self.host_path(r"C:\bench\report.txt")
        if os.path.exists(report_path):
            os.remove(report_path)
        result = RunResult()
        try:
            subprocess.run(["wine", watcher, r"C:\bench\script.txt", r"C:\bench\report.txt"], env=self.env,
                           cwd=self.host_path(current) if current else None,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=limit / 1000 + scaled(30))
        except subprocess.TimeoutExpired:
            result.timed_out = True
            result.error = "the watcher did not end"
            self._stop_server()
        if os.path.exists(report_path):
            with open(report_path, "rb") as f:
                report = f.read().decode("latin-1")
            for line in report.split("\r\n"):
                fields = line.split("\t")
                if fields[0] == "box":
                    buttons = _unescape(fields[3]).split("|") if fields[3] else []
                    result.boxes.append(Box(_unescape(fields[1]), _unescape(fields[2]), buttons))
                elif fields[0] == "exit":
                    result.exit_code = int(fields[1])
                elif fields[0] == "timeout":
                    result.timed_out = True
                elif fields[0] == "error":
                    result.error = fields[1]
        return result

    def warm_up(self):
        """Starts Wine's system processes before a timed run, as a running Windows has
        them: the services, and the desktop process that Wine starts only when the first
        window appears (seconds under emulation). A program that shows no window would
        leave the desktop's start to whichever timed program first shows one."""
        result = self.run(STUB, '/u:"warm-up"', answers=("default",))
        if not result.boxes:
            raise RuntimeError("the warm-up showed no window: %r" % result)


def locale_env(name):
    """Environment that gives a Wine program the user locale `name` ("de_DE"): Wine takes
    it from the Unix locale, which is compiled here (once per build tree) so that the
    machine need not have it installed."""
    directory = os.path.join(BENCH_DIR, "locales")
    os.makedirs(directory, exist_ok=True)
    full = name + ".UTF-8"
    with open(os.path.join(directory, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(directory, full)):
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8", os.path.join(directory, full)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    return {"LOCPATH": directory, "LANG": full, "LC_ALL": full}


def screen_file():
    """The XWD file that holds this process's Xvfb screen."""
    _Display.get()
    return os.path.join(_Display.framebuffer_dir, "Xvfb_screen0")


# The exit code of a module that could not run here; CTest reports it as skipped.
SKIPPED_EXIT_CODE = 77


def _true(name):
    return os.environ.get(name, "").strip().lower() not in ("", "0", "false", "no", "off")


def required():
    """Whether a machine that cannot run the Wine tests fails them instead of skipping
    them: under CI and under the full test command (scripts/test.sh), a run without Wine
    must never look like a run that passed."""
    return _true("CI") or _true("QUOX_REQUIRE_WINE")


def missing():
    """What this machine lacks to run the Wine tests, one line each; empty when nothing."""
    lacking = []
    absent = [path for path in (STUB, driver("boxwatch")) if not os.path.exists(path)]
    if absent:
        lacking.append("the Windows build: %s is missing (configure with -DQUOX_WINDOWS=ON and build)" % absent[0])
    return lacking + list(environment.missing_wine())


def unavailable_text():
    return "the Wine tests cannot run on this machine, which lacks:\n" + "\n".join("  - " + m for m in missing())


class WineTestCase(unittest.TestCase):
    """Base class: when this machine cannot run Wine tests, they fail under CI and the
    full test command, and are skipped elsewhere."""

    @classmethod
    def setUpClass(cls):
        if missing():
            if required():
                raise AssertionError(unavailable_text())
            raise unittest.SkipTest(unavailable_text())
        # A module run on its own in a fresh build may make scratch folders here before
        # its first prefix has made the directory.
        os.makedirs(BENCH_DIR, exist_ok=True)

    def assertBoxes(self, result, expected):
        """`expected` is a list of (caption, text) pairs, in order."""
        self.assertEqual([(b.caption, b.text) for b in result.boxes], list(expected))


class SharedPrefixTestCase(WineTestCase):
    """Base class for tests that share one prefix: its first program start brings up
    Wine's services (some 20 seconds under emulation), which tests that only show
    windows and write their own scratch files need not pay again. Programs a test
    started are ended after it."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = Prefix()

    @classmethod
    def tearDownClass(cls):
        cls.prefix.close()

    def tearDown(self):
        self.prefix.end_programs()


class _Result(unittest.TextTestResult):
    """Adds to every failure whether i386 ran emulated, so that a slow or broken
    emulator is never mistaken for a fault of the program."""

    def _note(self, records):
        test, text = records[-1]
        records[-1] = (test, text + "\n[machine] " + machine_note() + "\n")

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._note(self.failures)

    def addError(self, test, err):
        super().addError(test, err)
        self._note(self.errors)


def main():
    if missing():
        # Decided before any test runs: unittest would count skipped tests as a success.
        if required():
            print("[missing] %s\nA failure under CI and under scripts/test.sh." % unavailable_text(), flush=True)
            sys.exit(1)
        print("[skipped] %s\nSet CI=true to make this a failure." % unavailable_text(), flush=True)
        sys.exit(SKIPPED_EXIT_CODE)
    print("[machine] " + machine_note(), flush=True)
    try:
        unittest.main(verbosity=2, testRunner=unittest.TextTestRunner(resultclass=_Result, verbosity=2))
    finally:
        _Display.stop()
