"""Libraries planted beside the installer: an installer is usually started from a
download folder, where a web page may have left a `version.dll` or an `msimg32.dll`,
and Windows looks for a library named without a folder in the program's folder first.
The prefix is set to do the same for the planted names (DllOverrides `native,builtin`:
a copy found on the search path before the system's own); a small library built under
each name leaves a marker when it is loaded and when one of its functions is called.
The installer, started beside them, and the uninstaller, started in the installed
product's folder with them beside it, must load none of them and still finish."""

import os
import shutil
import tempfile

import bench
import package
from installed import messages, wait_until_gone

PLANTED_DIR = os.path.join(bench.DRIVERS, "planted")
# The system libraries an attacker would plant: the ones the installer uses (version's
# file versions, msimg32's gradient) and ones Windows' own libraries load by bare name
# for a program that shows windows (the visual styles, the desktop composition, the
# security functions).
PLANTED = ("version", "msimg32", "uxtheme", "dwmapi", "cryptbase")
DOWNLOADS = r"C:\Users\Public\Downloads"
PRODUCT = "Planted Demo"
INSTALL_DIR = r"C:\Planted Demo"
SYSTEM = r"C:\windows\system32"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + PRODUCT

# Everything that makes the installer load a library: the background's gradient
# (msimg32), a file whose installed version is compared (version), the progress dialog
# (comctl32), a shortcut (shell32, ole32) and a COM server it registers and the
# uninstaller unregisters.
MANIFEST = r'''
[product]
name = "%s"
flags = ["UninstallSupport", "AlwaysWriteLog", "StartMenuUninstaller"]
[directories]
default = "%s"
[look]
top_color = "#1F3F8F"
bottom_color = "#000000"
[files.main]
source = "notes.txt"
flags = ["StartMenuShortcut"]
[files.versioned]
source = "tool.dll"
destination = "install-versioned"
version = "1.0.0.12"
[files.server]
source = "comserver.dll"
destination = "system-com"
target = "plantedserver.dll"
''' % (PRODUCT, INSTALL_DIR.replace("\\", "\\\\"))


def driver_file(name):
    with open(os.path.join(bench.DRIVERS, name), "rb") as f:
        return f.read()


def marks(prefix, folder):
    """{(library, "loaded" or "called"): the programs that left the marker} in a folder."""
    found = {}
    for name in PLANTED:
        for event in ("loaded", "called"):
            path = r"%s\%s.dll.%s" % (folder, name, event)
            if prefix.exists(path):
                found[(name, event)] = prefix.read(path).decode("latin-1").split("\r\n")[:-1]
    return found


def unwanted(found):
    """The markers that show a planted library taken. Wine's own user32 imports
    version.dll, which Windows' does not: under Wine every program that shows a window
    gets the planted version.dll loaded before its own code runs, so for that name only
    a call into it counts."""
    return {key: programs for key, programs in found.items() if key[1] == "called" or key[0] != "version"}


def plant(prefix, folder):
    for name in PLANTED:
        prefix.put(os.path.join(PLANTED_DIR, name + ".dll"), r"%s\%s.dll" % (folder, name))


def take_planted_copies_first(prefix):
    prefix.edit_registry_values("user.reg", r"Software\Wine\DllOverrides",
                                {name: "native,builtin" for name in PLANTED})


class Planting(bench.WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = tempfile.mkdtemp(prefix="quox-planting-", dir=bench.BENCH_DIR)
        files = {"notes.txt": b"notes\r\n", "tool.dll": driver_file("version_english.dll"),
                 "comserver.dll": driver_file("comserver.dll")}
        cls.setup = package.make(cls.work, MANIFEST, files, "setup.exe")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)
        super().tearDownClass()

    def install(self, prefix):
        result = prefix.run(self.setup, "/a", directory=DOWNLOADS, timeout=60)
        self.assertEqual((result.exit_code, result.timed_out, messages(result)), (1, False, []))
        return prefix.read(INSTALL_DIR + r"\Install.LOG").decode("latin-1")

    def test_planted_libraries_are_never_loaded(self):
        with bench.Prefix(windows_version="winxp") as p:
            take_planted_copies_first(p)
            plant(p, DOWNLOADS)
            with self.subTest("the prefix takes a planted copy of a library loaded by its bare name"):
                code, output = p.run_console(bench.driver("loadbyname"), [n + ".dll" for n in PLANTED],
                                             directory=DOWNLOADS)
                self.assertEqual((code, output), (0, "".join("%s.dll 1\n" % n for n in PLANTED)))
                loader = DOWNLOADS + r"\loadbyname.exe"
                self.assertEqual(marks(p, DOWNLOADS), {(n, "loaded"): [loader] for n in PLANTED})
                for name in PLANTED:
                    os.remove(p.host_path(r"%s\%s.dll.loaded" % (DOWNLOADS, name)))

            with self.subTest("the installer beside them loads none and installs"):
                self.install(p)
                # Installed again: the installed file's version is read, with the
                # system's version functions, and found equal.
                log = self.install(p)
                self.assertEqual(unwanted(marks(p, DOWNLOADS)), {})
                self.assertIn(INSTALL_DIR + r"\tool.dll was not installed because its version is not newer.", log)
                self.assertIn('Registering COM File "%s\\plantedserver.dll"...OK' % SYSTEM, log)
                self.assertTrue(log.endswith("Installation Complete\r\n\r\n"), log)
                self.assertTrue(p.exists(SYSTEM + r"\plantedserver.dll.registered"))

            with self.subTest("the uninstaller beside them, in the product's folder, loads none and uninstalls"):
                plant(p, INSTALL_DIR)
                uninstaller = INSTALL_DIR + r"\Uninstall.exe"
                result = p.run(uninstaller, '/a /u:"%s"' % PRODUCT, timeout=60)
                self.assertEqual((result.exit_code, result.timed_out, messages(result)), (1, False, []))
                self.assertTrue(wait_until_gone(p, [uninstaller]))
                self.assertEqual(unwanted(marks(p, INSTALL_DIR)), {})
                self.assertEqual(unwanted(marks(p, DOWNLOADS)), {})
                self.assertTrue(p.exists(SYSTEM + r"\plantedserver.dll.unregistered"))
                self.assertFalse(p.exists(SYSTEM + r"\plantedserver.dll"))
                self.assertFalse(p.exists(INSTALL_DIR + r"\notes.txt"))
                self.assertFalse(p.registry().has_key(UNINSTALL_KEY))

    def test_the_oldest_windows_still_install_beside_them(self):
        for version in ("win98", "nt40"):
            with self.subTest(version), bench.Prefix(windows_version=version) as p:
                take_planted_copies_first(p)
                plant(p, DOWNLOADS)
                log = self.install(p)
                self.assertTrue(log.endswith("Installation Complete\r\n\r\n"), log)
                self.assertTrue(p.exists(INSTALL_DIR + r"\notes.txt"))


if __name__ == "__main__":
    bench.main()
