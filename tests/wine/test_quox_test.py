"""`quox test`, the vendor's check of an installer under Wine: the example package on
Windows XP installs and leaves nothing (its report in text and in JSON); a package with
a permanent file leaves that file, named; a damaged installer fails with the text of its
box; and a machine without Wine gets exit status 2 and what to install."""

import json
import os
import subprocess

import bench
import package

EXAMPLE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                       "examples", "hello", "manifest.toml")
PROGRAM_FILES = r"C:\Program Files"

KEEPER_MANIFEST = r'''
[product]
name = "Keeper Test"
registry_key = "Quox Vendor\\Keeper Test"
flags = ["UninstallSupport"]
[directories]
default = "Quox Vendor\\Keeper Test"
[files.main]
source = "main.txt"
destination = "install"
[files.kept]
source = "kept.txt"
destination = "install"
subdir = "data"
flags = ["Permanent"]
'''


class QuoxTest(bench.WineTestCase):

    def setUp(self):
        self.work = package.Scratch("quox-test-")
        self.addCleanup(self.work.close)

    def quox_test(self, *arguments, path=None):
        """Runs `quox test` with the bench's template as its prefix cache; answers
        (exit status, stdout, stderr)."""
        env = dict(os.environ, QUOX_WINE_CACHE=bench.BENCH_DIR)
        if path is not None:
            env["PATH"] = path
        done = subprocess.run([package.QUOX, "test"] + list(arguments), env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=bench.scaled(600))
        return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")

    def test_example_installs_and_leaves_nothing(self):
        report = os.path.join(self.work.path, "report.json")
        status, out, err = self.quox_test(EXAMPLE, "--windows", "winxp", "--json", report)
        self.assertEqual(status, 0, out + err)
        with open(report) as f:
            facts = json.load(f)
        self.assertEqual((facts["exit_code"], [v["windows"] for v in facts["versions"]]), (0, ["winxp"]))
        version = facts["versions"][0]
        install_dir = PROGRAM_FILES + r"\Quox Examples\Hello Notes"
        sizes = {f["path"]: f["size"] for f in version["files"]}
        hello = os.path.join(os.path.dirname(EXAMPLE), "files", "hello.txt")
        rows = [
            ("installed", version["installed"], True),
            ("the welcome file with its size", sizes.get(install_dir + r"\hello.txt"), os.path.getsize(hello)),
            ("the uninstaller", install_dir + r"\Uninstall Hello.exe" in sizes, True),
            ("a shortcut in the Start menu", any(s.lower().endswith(r"\hello notes.lnk") for s in version["shortcuts"]),
             True),
            ("the entry's name", version["uninstall_entry"].get("DisplayName"), "Hello Notes"),
            ("the association", any(r["key"].endswith(r"\Classes\.hello") for r in version["registry"]), True),
            ("removed with the quiet command", version["uninstall_command"],
             version["uninstall_entry"].get("QuietUninstallString")),
            ("the quiet command is automatic", " /a " in (version["uninstall_command"] or ""), True),
            ("nothing left", version["left"], {"files": [], "folders": [], "keys": [], "values": []}),
            ("nothing removed that was there", version["removed"], []),
            ("the two reports", sorted(r.split("\\")[-1] for r in version["reports"]),
             ["Hello Notes Setup.log", "Hello Notes Uninstall.log"]),
        ]
        for name, actual, expected in rows:
            with self.subTest(name):
                self.assertEqual(actual, expected)
        # The text says what the JSON holds.
        for item in [f["path"] for f in version["files"]] + version["reports"]:
            self.assertIn(item, out)
        self.assertIn("%10d  %s" % (os.path.getsize(hello), install_dir + r"\hello.txt"), out)
        self.assertIn("left behind by the uninstallation: nothing", out)

    def test_failures_are_named(self):
        keeper = self.work.package("keeper", KEEPER_MANIFEST, {"main.txt": b"main", "kept.txt": b"kept"})
        damaged = package.read_pe(keeper)
        damaged.set_header("magic", 0xA4F23DE4)
        damaged_path = damaged.save(os.path.join(self.work.path, "damaged.exe"))
        rows = [
            # (name, installer, PATH, status, text in the output)
            ("permanent file left", keeper, None, 1,
             r"FAILED: left behind (file): C:\Program Files\Quox Vendor\Keeper Test\data\kept.txt"),
            ("damaged installer", damaged_path, None, 1,
             "FAILED: the installer showed a message box: This installation program is corrupt."),
            ("no Wine on PATH", keeper, "/nonexistent", 2,
             "wine: not found on PATH (Debian packages: wine wine32:i386"),
        ]
        for name, installer, path, status, text in rows:
            with self.subTest(name):
                got, out, err = self.quox_test(installer, "--windows", "winxp", path=path)
                self.assertEqual(got, status, out + err)
                self.assertIn(text, out + err)


if __name__ == "__main__":
    bench.main()
