"""Runs nobody watches, and the exit codes that tell the tool that started them how they
went. A package built with `[product] exit_codes = "standard"` ends with 0, 3010, 1602,
1603 or 1639 (its uninstaller too, from the flag the installation stored) and, in
automatic mode, shows no box that would wait for a click; any other package ends with
exit code 1 as before. Damaged copies of a real package, run with /a as a deployment
tool runs them, each end within seconds with nothing installed and the reason in the
run's report (%TEMP%\\<product> Setup.log and standard error)."""

import os
import shutil
import subprocess
import tempfile
import time

import bench
import package
from installed import SELF_REMOVAL_SCRIPT, files_under, wait_until_gone

UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
YES, NO = "button Yes", "button No"
CORRUPT = package.BUILT_IN_CORRUPT_TEXT.replace("Error code: %d", "Error code: ")
DISK = "Please insert disk 2 into drive C: and click OK."
WRONG_DISK = "The disk in the drive is not the right one, or it cannot be read.\r\n\r\n" + DISK
USAGE = "Illegal command line atom:\n/x\n\nUsage:\n"


def manifest(name, standard, extra=""):
    return '''
[product]
name = "%s"
flags = ["UninstallSupport", "NoSuccessMessage"]
%s
[directories]
default = "C:\\\\%s"
%s
[files.a]
source = "*.bin"
''' % (name, 'exit_codes = "standard"' if standard else "", name, extra)


def messages(result):
    """The message boxes a run showed (the progress dialog, which waits for nobody, has
    no text)."""
    return [(box.caption, box.text) for box in result.boxes if box.text]


def find_report(prefix, title):
    """The text of the run report `title`.log in the prefix's temporary folder, or None."""
    # Names are compared as Windows compares them: a report that overwrote one whose
    # name differed in letter case keeps the older name.
    for here, _, names in os.walk(os.path.join(prefix.root, "drive_c")):
        for name in names:
            if name.lower() == title.lower() + ".log" and os.path.basename(here).lower() == "temp":
                with open(os.path.join(here, name), "rb") as f:
                    return f.read().decode("latin-1")
    return None


def clear_reports(prefix):
    for here, _, names in os.walk(os.path.join(prefix.root, "drive_c")):
        for name in names:
            if name.endswith(".log") and os.path.basename(here).lower() == "temp":
                os.remove(os.path.join(here, name))


class Work:
    """The packages of this module, built once: the same product with and without
    standard exit codes, plain and spread over volume files."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="quox-unattended-", dir=bench.BENCH_DIR)
        self.files = {"%d.bin" % n: os.urandom(30000) for n in range(3)}

    def make(self, name, text):
        directory = os.path.join(self.path, name)
        os.makedirs(directory, exist_ok=True)
        return package.make(directory, text, self.files, name + ".exe")

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


class WithWork(bench.WineTestCase):
    """A test class with a scratch folder for its packages."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = Work()

    @classmethod
    def tearDownClass(cls):
        cls.work.close()


class Damaged(WithWork):
    """Damaged copies run with /a: each ends at once as a failure, with exit code 1603
    under standard codes (and no box at all) and 1 without (the corrupt-installer box
    stays there, as the Parts' callers know it), nothing installed, the reason in the
    report."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        volumes = '[package]\ncompression = "none"\nvolume_size = 40000\ninstaller_data = 5000\n'
        external = '[package]\ndata = "external"\n'
        cls.packages = {}
        for standard in (True, False):
            kind = "std" if standard else "classic"
            cls.packages[kind] = cls.work.make(kind, manifest("Unattended", standard))
            cls.packages[kind + "-vol"] = cls.work.make(kind + "-vol", manifest("Unattended", standard, volumes))
            cls.packages[kind + "-ext"] = cls.work.make(kind + "-ext", manifest("Unattended", standard, external))

    def variant(self, kind, name, damage):
        """A copy of package `kind` with `damage` applied to its bytes (a PeFile), and its
        volume files beside it; answers the copy's directory and name."""
        source = self.packages[kind]
        directory = os.path.join(self.work.path, "damaged", kind, name.replace(" ", "-"))
        os.makedirs(directory, exist_ok=True)
        for volume in os.listdir(os.path.dirname(source)):
            if volume.upper().endswith(".QOX"):
                shutil.copyfile(os.path.join(os.path.dirname(source), volume), os.path.join(directory, volume))
        pe = package.read_pe(source)
        damage(pe, directory)
        return directory, pe.save(os.path.join(directory, os.path.basename(source)))

    @staticmethod
    def flip_header(field, bit):
        def damage(pe, _):
            pe.set_header(field, pe.header(field) ^ bit)
        return damage

    @staticmethod
    def move_end(by):
        """The file data's end offset moved by `by` bytes, or (None) to just before the
        file data's start."""
        def damage(pe, _):
            start = pe.settings_block_offset() - pe.payload()[4] + pe.header("settings_length")
            pe.set_header("file_data_end", start - 4 if by is None else pe.header("file_data_end") + by)
        return damage

    @staticmethod
    def flip_file_data(pe, _):
        # A byte in the middle of the file data the section holds.
        start = pe.payload()[4] + pe.header("file_data_end") - 100
        pe.data[start] ^= 0x20

    @staticmethod
    def cut_short(pe, _):
        # A download of an installer with its data after the image, ended early.
        del pe.data[len(pe.data) - 20000:]

    @staticmethod
    def remove_volume(pe, directory):
        os.remove(os.path.join(directory, [n for n in os.listdir(directory) if n.endswith("2.QOX")][0]))

    @staticmethod
    def wrong_tag(pe, directory):
        path = os.path.join(directory, [n for n in os.listdir(directory) if n.endswith("2.QOX")][0])
        with open(path, "r+b") as f:
            tag = f.read(1)
            f.seek(0)
            f.write(bytes([tag[0] ^ 0xFF]))

    def run_damaged(self, p, kind, name, damage):
        directory, setup = self.variant(kind, name, damage)
        for volume in os.listdir(directory):
            if volume.upper().endswith(".QOX"):
                p.put(os.path.join(directory, volume), "C:\\test\\" + volume)
        clear_reports(p)
        target = "C:\\Damaged\\" + name
        started = time.monotonic()
        result = p.run(setup, '/a /d:"%s"' % target, timeout=40)
        return result, time.monotonic() - started, target

    def test_damaged_copies_end_at_once(self):
        rows = [
            # (name, package, damage, what the report and the box say, a corrupt-installer box?)
            ("file data length past the end", "", self.flip_header("file_data_length", 0x00100000),
             CORRUPT + "49", True),
            ("file data end past the section", "", self.flip_header("file_data_end", 0x00100000),
             CORRUPT + "48", True),
            ("file data end moved back", "", self.move_end(-64), CORRUPT + "49", True),
            ("file data end before its start", "", self.move_end(None), CORRUPT + "48", True),
            ("external data cut short", "-ext", self.cut_short, CORRUPT + "49", True),
            ("damaged file data block", "", self.flip_file_data, CORRUPT + "55", True),
            ("missing second volume", "-vol", self.remove_volume, DISK, False),
            ("wrong volume tag", "-vol", self.wrong_tag, WRONG_DISK, False),
        ]
        with bench.Prefix() as p:
            for standard in (True, False):
                kind = "std" if standard else "classic"
                for name, suffix, damage, reason, fatal in rows:
                    with self.subTest(kind + ": " + name):
                        result, elapsed, target = self.run_damaged(p, kind + suffix, name, damage)
                        self.assertFalse(result.timed_out, result)
                        self.assertLess(elapsed, bench.scaled(20))
                        self.assertEqual(result.exit_code, 1603 if standard else 1)
                        shown = messages(result)
                        if standard or not fatal:
                            self.assertEqual(shown, [])
                        else:
                            self.assertEqual(shown, [("FATAL ERROR", reason)])
                        self.assertEqual(files_under(p, target), {})
                        report = find_report(p, "Unattended Setup")
                        self.assertIsNotNone(report)
                        self.assertTrue(report.startswith("Unattended Setup: failed (exit code %d)\r\n"
                                                          % (1603 if standard else 1)), report)
                        self.assertIn(reason, report)
                        if not fatal:
                            self.assertIn("2.QOX", report)
            self.assertFalse(p.registry().has_key("HKLM\\" + UNINSTALL + "\\Unattended"))

    def test_unreadable_package_reports_under_its_file_name(self):
        """A header damaged before the settings are read cannot tell that its package asked
        for standard exit codes: the run ends as one without them does, box and exit code
        1, and the report, with no product name to go by, takes the installer's file
        name."""
        with bench.Prefix() as p:
            result, _, target = self.run_damaged(p, "std", "settings length",
                                                 self.flip_header("settings_length", 0x01000000))
            self.assertFalse(result.timed_out, result)
            self.assertEqual((result.exit_code, messages(result)), (1, [("FATAL ERROR", CORRUPT + "22")]))
            report = find_report(p, "std Setup")
            self.assertIsNotNone(report)
            self.assertTrue(report.startswith("std Setup: failed (exit code 1)\r\n" + CORRUPT + "22"), report)
            self.assertEqual(files_under(p, target), {})

    def test_report_on_standard_error(self):
        """Started with a standard error, as a deployment tool that captures it starts a
        program: the report is written there too."""
        _, setup = self.variant("std", "stderr", self.flip_file_data)
        with bench.Prefix() as p:
            p.put(setup, r"C:\test\setup.exe")
            p.start_server()
            with tempfile.TemporaryFile(dir=bench.BENCH_DIR) as error:
                subprocess.run(["wine", p.host_path(r"C:\test\setup.exe"), "/a"], env=p.env,
                               stdout=subprocess.DEVNULL, stderr=error, timeout=bench.scaled(60))
                error.seek(0)
                written = error.read().decode("latin-1")
            report = find_report(p, "Unattended Setup")
            self.assertTrue(report.startswith("Unattended Setup: failed (exit code 1603)\r\n" + CORRUPT + "55"), report)
            self.assertIn(report, written)

    def test_older_windows(self):
        """The 9x and NT 4 families end the same way, report included."""
        _, setup = self.variant("std", "older", self.flip_file_data)
        for version in ("win98", "nt40"):
            with self.subTest(version), bench.Prefix(version) as p:
                result = p.run(setup, "/a", timeout=40)
                self.assertEqual((result.exit_code, messages(result)), (1603, []))
                self.assertTrue(find_report(p, "Unattended Setup").startswith(
                    "Unattended Setup: failed (exit code 1603)\r\n" + CORRUPT + "55"))

    def test_interactive_prompts_stay(self):
        """Without /a a missing volume is still asked for, and Cancel, then Yes, ends the
        installation as cancelled."""
        with bench.Prefix() as p:
            for standard, code in ((True, 1602), (False, 1)):
                kind = "std-vol" if standard else "classic-vol"
                with self.subTest(kind):
                    directory, setup = self.variant(kind, "asked", self.remove_volume)
                    for volume in os.listdir(directory):
                        if volume.upper().endswith(".QOX"):
                            p.put(os.path.join(directory, volume), "C:\\test\\" + volume)
                    result = p.run(setup, '/d:"C:\\Asked"', [YES, "button Cancel", YES],
                                   timeout=60)
                    self.assertEqual(result.exit_code, code)
                    self.assertEqual([caption for caption, _ in messages(result)],
                                     ["Unattended Setup", "Insert Disk", "Unattended"])
                    self.assertEqual(messages(result)[1][1], DISK)
                    self.assertEqual(files_under(p, r"C:\Asked"), {})


class ExitCodes(WithWork):
    """The exit codes of the installer and its uninstaller, in the order a product lives
    through them, with standard codes and without. (3010, a restart needed and not
    made, is test_finish's restart question.)"""

    def uninstaller(self, p, name, value="QuietUninstallString"):
        return p.registry().value("HKLM\\" + UNINSTALL + "\\" + name, value)

    @staticmethod
    def run_fresh(p, program, args="", answers=(), timeout=30):
        """Runs the program with no report left from an earlier run."""
        clear_reports(p)
        return p.run(program, args, answers, timeout=timeout)

    def check(self, result, code, shown=None, report=None, p=None):
        """The exit code; the message boxes, when given ((caption, text start) pairs); the
        report's first line (title, first line), when given."""
        self.assertFalse(result.timed_out, result)
        self.assertEqual(result.exit_code, code, messages(result))
        if shown is not None:
            found = messages(result)
            self.assertEqual(len(found), len(shown), found)
            for (caption, text), (want_caption, want_text) in zip(found, shown):
                self.assertEqual(caption, want_caption)
                self.assertTrue(text.startswith(want_text), text)
        if report is not None:
            title, line = report
            text = find_report(p, title)
            self.assertIsNotNone(text, title)
            self.assertEqual(text.split("\r\n")[0], line, text)

    def test_standard_codes(self):
        std = self.work.make("coded", manifest("Coded", True))
        installed = {"0.bin", "1.bin", "2.bin"}
        with bench.Prefix() as p:
            with self.subTest("cancel at the opening question"):
                result = self.run_fresh(p, std, "", [NO])
                self.check(result, 1602, [("Coded Setup", "This will install Coded")])
                self.assertEqual(files_under(p, r"C:\Coded"), {})
            with self.subTest("usage error in automatic mode: no box"):
                result = self.run_fresh(p, std, "/a /x")
                # The product's name is not read for a usage error: the report goes by
                # the program's.
                self.check(result, 1639, [],
                           ("coded Setup", "coded Setup: refused its command line (exit code 1639)"), p)
                self.assertIn(USAGE, find_report(p, "coded Setup"))
            with self.subTest("usage error shown"):
                self.check(self.run_fresh(p, std, "/x"), 1639, [("FATAL ERROR", USAGE)])
            with self.subTest("success"):
                result = self.run_fresh(p, std, "/a", timeout=60)
                self.check(result, 0, [], ("Coded Setup", "Coded Setup: completed (exit code 0)"), p)
                self.assertEqual(set(files_under(p, r"C:\Coded")) - {"Uninstall.DAT", "Uninstall.exe"}, installed)
            with self.subTest("uninstall declined"):
                result = self.run_fresh(p, self.uninstaller(p, "Coded", "UninstallString"), "", [NO],
                                  timeout=60)
                self.check(result, 1602, [("Coded Uninstall", "Do you want to remove Coded")])
                self.assertTrue(p.exists(r"C:\Coded\0.bin"))
            with self.subTest("uninstall"):
                result = self.run_fresh(p, self.uninstaller(p, "Coded"), timeout=60)
                self.check(result, 0, [], ("Coded Uninstall", "Coded Uninstall: completed (exit code 0)"), p)
                self.assertFalse(p.exists(r"C:\Coded\0.bin"))
                self.assertTrue(wait_until_gone(p, [r"C:\Coded", SELF_REMOVAL_SCRIPT]))
            with self.subTest("uninstall of a product not installed: its record would have said"):
                result = self.run_fresh(p, bench.STUB, '/a /u:"Coded"')
                self.check(result, 1, [], ("Coded Uninstall", "Coded Uninstall: failed (exit code 1)"), p)
                self.assertIn("No product named 'Coded' is installed.", find_report(p, "Coded Uninstall"))
            with self.subTest("uninstall refused: a damaged record"):
                self.check(self.run_fresh(p, std, "/a", timeout=60), 0)
                command = self.uninstaller(p, "Coded")
                p.edit_registry("system.reg", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Coded",
                                "InstallLocation", "")
                result = self.run_fresh(p, command, timeout=60)
                self.check(result, 1603, [], ("Coded Uninstall", "Coded Uninstall: failed (exit code 1603)"), p)
                self.assertIn("The uninstall information for Coded is corrupt.", find_report(p, "Coded Uninstall"))
                self.assertTrue(p.exists(r"C:\Coded\0.bin"))

    def test_default_package_still_ends_with_1(self):
        plain = self.work.make("plain", manifest("Plain", False))
        with bench.Prefix() as p:
            with self.subTest("cancel"):
                self.check(self.run_fresh(p, plain, "", [NO]), 1, [("Plain Setup", "This will install Plain")])
            with self.subTest("usage error"):
                self.check(self.run_fresh(p, plain, "/a /x"), 1, [("FATAL ERROR", USAGE)])
            with self.subTest("success"):
                result = self.run_fresh(p, plain, "/a", timeout=60)
                self.check(result, 1, [], ("Plain Setup", "Plain Setup: completed (exit code 1)"), p)
            with self.subTest("uninstall"):
                result = self.run_fresh(p, self.uninstaller(p, "Plain"), timeout=60)
                self.check(result, 1, [], ("Plain Uninstall", "Plain Uninstall: completed (exit code 1)"), p)
                self.assertFalse(p.exists(r"C:\Plain\0.bin"))


if __name__ == "__main__":
    bench.main()
