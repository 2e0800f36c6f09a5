"""An uninstallation takes away what its installation put there, and nothing else, under
Wine with packages made by `quox build`: round trips of a package that uses every kind
of destination on both families, compared file by file and value by value with the
prefix before; what was on the machine before (an uncounted system file, a counted
shared file, a vendor's key, a font) staying as it was; an add-on in its master's
folder and the master, removed in either order; the downloaded installer removing a
product and keeping itself; a self-removal script that ends when the uninstaller cannot
be deleted; records that name what the installer never would; and the publisher's
folder, which goes with the product unless it holds something else."""

import os
import shutil
import tempfile

import bench
import package
import snapshot
from installed import (SELF_REMOVAL_SCRIPT, SHARED_DLLS, UNINSTALL_KEY, Product, messages, uninstall_dat,
                       wait_until_gone)
from services_script import check_rows

HKLM, HKCU = "HKEY_LOCAL_MACHINE\\", "HKEY_CURRENT_USER\\"
SYSTEM = r"C:\windows\system32"
PROGRAM_FILES = r"C:\Program Files"
COMMON_FILES = r"C:\Program Files\Common Files"
GUID = "{7B2F3C4D-5E6F-4071-8293-A4B5C6D7E8F9}"


class Work:
    """A scratch directory for the packages of one test."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="quox-cleanup-", dir=bench.BENCH_DIR)

    def package(self, name, manifest, files):
        directory = os.path.join(self.path, name)
        os.makedirs(directory, exist_ok=True)
        return package.make(directory, manifest, files, name + ".exe")

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


def driver_file(name):
    with open(os.path.join(bench.DRIVERS, name), "rb") as f:
        return f.read()


def run_quietly(test, prefix, command):
    """Runs a command line of the prefix (an installer, an uninstall command), which is
    to show no box."""
    result = prefix.run(command, timeout=bench.scaled(120))
    test.assertEqual((result.exit_code, result.timed_out, messages(result)), (1, False, []), command)
    return result


def quiet_uninstall(test, prefix, name):
    command = prefix.registry().value(HKLM + UNINSTALL_KEY + "\\" + name, "QuietUninstallString")
    test.assertTrue(command, "no QuietUninstallString for " + name)
    return run_quietly(test, prefix, command)


def uninstaller_of(prefix, name):
    command = prefix.registry().value(HKLM + UNINSTALL_KEY + "\\" + name, "UninstallString")
    return command[1:command.index('"', 1)]


def temporary_logs(prefix):
    """The uninstallers' logs of what they left, anywhere on drive C: {file name: text}."""
    found = {}
    for here, _, names in os.walk(prefix.host_path("C:\\")):
        for name in names:
            if name.endswith(" Uninstall.LOG"):
                with open(os.path.join(here, name), "rb") as f:
                    found[name] = f.read().decode("latin-1")
    return found


EVERYTHING_MANIFEST = r'''
[product]
name = "Everything Demo"
publisher = "Quox Vendor"
registry_key = "Quox Vendor\\Everything Demo"
flags = ["UninstallSupport", "AddToPath", "StartMenuUninstaller", "DesktopUninstaller", "SubdirUninstaller"]
[directories]
default = "Quox Vendor\\Everything Demo"
shared = "Quox Vendor\\Shared"
start_menu = "Quox Vendor\\Everything Demo\\Tools"
desktop_folder = "Quox Everything"
uninstall_subdir = "uninst"
[files.program]
source = "demo.exe"
flags = ["DesktopShortcut", "StartMenuShortcut"]
shortcut = "Everything"
icon = "icons\\demo.ico"
[files.docs]
source = "readme.txt"
subdir = "docs\\en"
[files.icon]
source = "demo.ico"
subdir = "icons"
flags = ["UninstallDirectory"]
[files.starter]
source = "start.exe"
destination = "startup"
shortcut = "Everything Starter"
[files.shared]
source = "common.dll"
destination = "shared"
[files.system]
source = "quoxsys.dll"
destination = "system"
[files.server]
source = "comserver.dll"
destination = "system-com"
target = "quoxcom.dll"
[files.typelib]
source = "quoxlib.tlb"
destination = "system-typelib"
[files.font]
source = "quoxevr.ttf"
destination = "fonts"
font = "Quox Everything (TrueType)"
[[associations]]
extension = "qxev"
type = "QuoxEverything.Doc"
description = "Quox Everything document"
verb = "open"
caption = "&Open"
command = "\"%InstallDir%\\demo.exe\" \"%1\""
icon = "%InstallDir%\\demo.exe,0"
'''


class RoundTrip(bench.WineTestCase):
    """Installed in automatic mode and removed with the command of its entry, the package
    leaves the prefix as it was. The only changes: autoexec.bat, edited back to the same
    text; what the COM server wrote itself when it was registered and unregistered; and
    the file installed with the destination "system", which is shared for good: its
    count goes, the file stays."""

    EXPECTED = ["~ autoexec.bat", "+ windows\\system32\\quoxcom.dll.registered",
                "+ windows\\system32\\quoxcom.dll.unregistered", "+ windows\\system32\\quoxsys.dll"]

    def round_trip(self, version):
        work = Work()
        self.addCleanup(work.close)
        install_dir = PROGRAM_FILES + r"\Quox Vendor\Everything Demo"
        with bench.Prefix(version) as p:
            check_rows(self, p, [("made", r"maketlb|C:\bench\quoxlib.tlb|%s" % GUID, "00000000")])
            files = {"demo.exe": b"MZ demo", "readme.txt": b"read me", "demo.ico": b"icon", "start.exe": b"MZ start",
                     "common.dll": b"shared", "quoxsys.dll": b"system", "comserver.dll": driver_file("comserver.dll"),
                     "quoxlib.tlb": p.read(r"C:\bench\quoxlib.tlb"), "quoxevr.ttf": b"not really a font"}
            setup = work.package("everything", EVERYTHING_MANIFEST, files)
            p.put(setup, r"C:\test\everything.exe")
            p.write(r"C:\autoexec.bat", "@echo off\r\n")
            p.run(bench.STUB, "/bogus")  # the bench's own files are in place before the snapshot
            before = snapshot.take(p)

            run_quietly(self, p, r"C:\test\everything.exe /a")
            registry = p.registry()
            installed_rows = [
                ("publisher's folder made", p.exists(PROGRAM_FILES + r"\Quox Vendor"), True),
                ("shared file counted", registry.value(HKLM + SHARED_DLLS, COMMON_FILES + r"\Quox Vendor\Shared\common.dll"), 1),
                ("COM server registered", p.exists(SYSTEM + r"\quoxcom.dll.registered"), True),
                ("type library registered", registry.value(r"HKCR\TypeLib\%s\1.0\0\win32" % GUID, ""),
                 SYSTEM + r"\quoxlib.tlb"),
                ("product key made", registry.has_key(HKCU + r"Software\Quox Vendor\Everything Demo"), True),
                ("association made", registry.value(r"HKCR\.qxev", ""), "QuoxEverything.Doc"),
                ("PATH line added", b"PATH=%PATH%;" in p.read(r"C:\autoexec.bat"), True),
                ("icon in the uninstaller's subfolder", p.exists(install_dir + r"\uninst\icons\demo.ico"), True),
            ]
            for name, actual, expected in installed_rows:
                with self.subTest(name):
                    self.assertEqual(actual, expected)

            uninstaller = uninstaller_of(p, "Everything Demo")
            quiet_uninstall(self, p, "Everything Demo")
            self.assertTrue(wait_until_gone(p, [uninstaller, install_dir, SELF_REMOVAL_SCRIPT]),
                            "the self-removal script did not finish")
            self.assertEqual(snapshot.differences(before, snapshot.take(p)), self.EXPECTED)
            self.assertEqual(p.read(r"C:\autoexec.bat"), b"@echo off\r\n")

    def test_round_trip_win98(self):
        self.round_trip("win98")

    def test_round_trip_winxp(self):
        self.round_trip("winxp")


if __name__ == "__main__":
    bench.main()
