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

import bench
import package
from driver_script import REGISTRY, SERVICES
import snapshot
from installed import (SELF_REMOVAL_SCRIPT, SHARED_DLLS, UNINSTALL_KEY, Product, messages,
                       wait_until_gone)

HKLM, HKCU = "HKEY_LOCAL_MACHINE\\", "HKEY_CURRENT_USER\\"
SYSTEM = r"C:\windows\system32"
PROGRAM_FILES = r"C:\Program Files"
COMMON_FILES = r"C:\Program Files\Common Files"
GUID = "{7B2F3C4D-5E6F-4071-8293-A4B5C6D7E8F9}"


def scratch(test):
    """A scratch directory for the test's packages, removed when it ends."""
    work = package.Scratch("quox-cleanup-")
    test.addCleanup(work.close)
    return work


def driver_file(name):
    with open(os.path.join(bench.DRIVERS, name), "rb") as f:
        return f.read()


def run_quietly(test, prefix, command):
    """Runs a command line of the prefix (an installer, an uninstall command), which is
    to show no box."""
    result = prefix.run(command, timeout=120)
    test.assertEqual((result.exit_code, result.timed_out, messages(result)), (1, False, []), command)
    return result


def quiet_uninstall(test, prefix, name):
    command = prefix.registry().value(HKLM + UNINSTALL_KEY + "\\" + name, "QuietUninstallString")
    test.assertTrue(command, "no QuietUninstallString for " + name)
    return run_quietly(test, prefix, command)


def uninstaller_of(prefix, name):
    command = prefix.registry().value(HKLM + UNINSTALL_KEY + "\\" + name, "UninstallString")
    return command[1:command.index('"', 1)]


def left_over(prefix, paths):
    """What is still there of the paths (a folder with what it holds), for a failure's message."""
    found = []
    for path in paths:
        here = prefix.host_path(path)
        if os.path.exists(here):
            found.append(path)
        for top, folders, names in os.walk(here):
            found += [os.path.relpath(os.path.join(top, name), here) for name in folders + names]
    return "still there: %s" % found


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
    text; the reports the automatic install and uninstall leave in the temporary folder for
    whoever started them; what the COM server wrote itself when it was registered and
    unregistered; and the file installed with the destination "system", which is shared
    for good: its count goes, the file stays."""

    EXPECTED = ["~ autoexec.bat", r"+ users\root\Temp\Everything Demo Setup.log",
                r"+ users\root\Temp\Everything Demo Uninstall.log",
                "+ windows\\system32\\quoxcom.dll.registered",
                "+ windows\\system32\\quoxcom.dll.unregistered", "+ windows\\system32\\quoxsys.dll"]

    def round_trip(self, version):
        work = scratch(self)
        install_dir = PROGRAM_FILES + r"\Quox Vendor\Everything Demo"
        with bench.Prefix(version) as p:
            SERVICES.check_rows(self, p, [("made", r"maketlb|C:\bench\quoxlib.tlb|%s" % GUID, "00000000")])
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


KEEPER_MANIFEST = r'''
[product]
name = "Keeper Demo"
registry_key = "Quox Vendor\\Keeper Demo"
flags = ["UninstallSupport", "AlwaysWriteLog"]
[directories]
default = "C:\\Keeper Demo"
shared = "Quox Vendor\\Shared"
[files.system]
source = "quoxold.dll"
destination = "system"
[files.server]
source = "comserver.dll"
destination = "system-com"
target = "quoxcom2.dll"
[files.counted]
source = "counted.dll"
destination = "shared"
[files.new]
source = "quoxnew.dll"
destination = "shared"
[files.font]
source = "quoxold.ttf"
destination = "fonts"
font = "Quox Old (TrueType)"
date = 2030-01-01T00:00:00
'''


class WhatWasThereBefore(bench.WineTestCase):
    """What the machine had before the first installation is as it was after the last
    uninstallation, through a reinstall in between."""

    def test_files_counts_fonts_and_keys_that_were_there(self):
        work = scratch(self)
        shared = COMMON_FILES + r"\Quox Vendor\Shared"
        fonts_key = r"Software\Microsoft\Windows NT\CurrentVersion\Fonts"
        files = {"quoxold.dll": b"newer system file", "comserver.dll": driver_file("comserver.dll"),
                 "counted.dll": b"counted", "quoxnew.dll": b"new", "quoxold.ttf": b"newer font"}
        setup = work.package("keeper", KEEPER_MANIFEST, files)
        with bench.Prefix("winxp") as p:
            p.write(SYSTEM + r"\quoxold.dll", "uncounted system file")
            p.put(os.path.join(bench.DRIVERS, "comserver.dll"), SYSTEM + r"\quoxcom2.dll")
            p.write(shared + r"\counted.dll", "counted by others")
            p.write(r"C:\windows\Fonts\quoxold.ttf", "a font of the machine")
            p.edit_registry_values("system.reg", SHARED_DLLS, {shared + r"\counted.dll": 3})
            p.edit_registry_values("system.reg", fonts_key, {"Quox Old (TrueType)": "quoxold.ttf"})
            p.edit_registry_values("system.reg", r"Software\Quox Vendor", {"Other": "kept"})
            p.edit_registry_values("user.reg", r"Software\Quox Vendor\Keeper Demo", {"Setting": "mine"})
            p.put(setup, r"C:\test\keeper.exe")
            counted = [SYSTEM + r"\quoxold.dll", SYSTEM + r"\quoxcom2.dll", shared + r"\counted.dll",
                       shared + r"\quoxnew.dll"]

            run_quietly(self, p, r"C:\test\keeper.exe /a")
            counts = p.registry().values(HKLM + SHARED_DLLS)
            self.assertEqual([counts.get(path) for path in counted], [2, 2, 4, 1])
            log = p.read(r"C:\Keeper Demo\Install.LOG").decode("latin-1")
            for line in (SYSTEM + r"\quoxold.dll was there before without a count",
                         SYSTEM + r"\quoxcom2.dll was there before without a count",
                         r"C:\windows\Fonts\quoxold.ttf was there before",
                         r"HKEY_CURRENT_USER\Software\Quox Vendor\Keeper Demo was there before"):
                self.assertIn(line, log)
            self.assertNotIn(shared + r"\counted.dll was there", log)

            # A reinstall takes back its own counts first, and knows what it made before.
            run_quietly(self, p, r"C:\test\keeper.exe /a")
            counts = p.registry().values(HKLM + SHARED_DLLS)
            self.assertEqual([counts.get(path) for path in counted], [2, 2, 4, 1])

            quiet_uninstall(self, p, "Keeper Demo")
            self.assertTrue(wait_until_gone(p, [r"C:\Keeper Demo", SELF_REMOVAL_SCRIPT]),
                            left_over(p, [r"C:\Keeper Demo", SELF_REMOVAL_SCRIPT]))
            registry = p.registry()
            counts = registry.values(HKLM + SHARED_DLLS)
            rows = [
                ("uncounted system file stays", p.exists(SYSTEM + r"\quoxold.dll"), True),
                ("counted once for its owner", counts.get(SYSTEM + r"\quoxold.dll"), 1),
                ("uncounted COM server stays", p.exists(SYSTEM + r"\quoxcom2.dll"), True),
                ("COM server still registered", p.exists(SYSTEM + r"\quoxcom2.dll.unregistered"), False),
                ("its count for its owner", counts.get(SYSTEM + r"\quoxcom2.dll"), 1),
                ("counted shared file stays", p.exists(shared + r"\counted.dll"), True),
                ("back to its count", counts.get(shared + r"\counted.dll"), 3),
                ("the product's own shared file goes", p.exists(shared + r"\quoxnew.dll"), False),
                ("with its count", counts.get(shared + r"\quoxnew.dll"), None),
                ("font file stays", p.exists(r"C:\windows\Fonts\quoxold.ttf"), True),
                ("font registered", registry.value(HKLM + fonts_key, "Quox Old (TrueType)"), "quoxold.ttf"),
                ("vendor key keeps its values", registry.value(HKLM + r"Software\Quox Vendor", "Other"), "kept"),
                ("product key made by the first installation goes",
                 registry.has_key(HKLM + r"Software\Quox Vendor\Keeper Demo"), False),
                ("product key that was there keeps its values",
                 registry.value(HKCU + r"Software\Quox Vendor\Keeper Demo", "Setting"), "mine"),
                ("entry gone", registry.has_key(HKLM + UNINSTALL_KEY + r"\Keeper Demo"), False),
            ]
            for name, actual, expected in rows:
                with self.subTest(name):
                    self.assertEqual(actual, expected)
            logs = temporary_logs(p)
            self.assertIn(r"HKEY_CURRENT_USER\Software\Quox Vendor\Keeper Demo (there before the installation)",
                          logs.get("Keeper Demo Uninstall.LOG", ""))


MASTER_MANIFEST = r'''
[product]
name = "Quox Master"
flags = ["UninstallSupport"]
[directories]
default = "C:\\Quox Master"
[files.program]
source = "master.exe"
'''

ADDON_MANIFEST = r'''
[product]
name = "Quox Add-On"
master = "Quox Master"
flags = ["UninstallSupport"]
[directories]
default = "<master>"
[files.plugin]
source = "addon.dll"
subdir = "plugins"
'''


class MasterAndAddOn(bench.WineTestCase):
    """An add-on installed into its master's folder keeps its own uninstaller and record
    there, so that either can go first and the other stays whole and removable."""

    def test_both_orders_of_removal(self):
        work = scratch(self)
        master = work.package("master", MASTER_MANIFEST, {"master.exe": b"MZ master"})
        addon = work.package("addon", ADDON_MANIFEST, {"addon.dll": b"add-on"})
        folder = r"C:\Quox Master"
        own = folder + r"\Quox Add-On"
        master_files = [folder + r"\master.exe", folder + r"\Uninstall.exe", folder + r"\Uninstall.DAT"]
        addon_files = [folder + r"\plugins\addon.dll", own + r"\Uninstall.exe", own + r"\Uninstall.DAT"]
        orders = [("master first", "Quox Master", master_files, "Quox Add-On", addon_files),
                  ("add-on first", "Quox Add-On", addon_files, "Quox Master", master_files)]
        with bench.Prefix() as p:
            p.put(master, r"C:\test\master.exe")
            p.put(addon, r"C:\test\addon.exe")
            for order, first, first_files, second, second_files in orders:
                with self.subTest(order):
                    run_quietly(self, p, r"C:\test\master.exe /a")
                    run_quietly(self, p, r"C:\test\addon.exe /a")
                    self.assertEqual([p.exists(path) for path in master_files + addon_files], [True] * 6)
                    self.assertEqual(uninstaller_of(p, "Quox Add-On"), own + r"\Uninstall.exe")
                    record = p.read(own + r"\Uninstall.DAT").decode("latin-1").split("\r\n\r\n[Strings]")[0]
                    self.assertIn(folder + r"\plugins\addon.dll", record.split("\r\n"))
                    self.assertNotIn(folder + r"\master.exe", record)

                    quiet_uninstall(self, p, first)
                    self.assertTrue(wait_until_gone(p, first_files + [SELF_REMOVAL_SCRIPT]))
                    self.assertEqual([p.exists(path) for path in second_files], [True] * 3)
                    self.assertTrue(p.registry().has_key(HKLM + UNINSTALL_KEY + "\\" + second))

                    quiet_uninstall(self, p, second)
                    self.assertTrue(wait_until_gone(p, [folder, SELF_REMOVAL_SCRIPT]))
                    registry = p.registry()
                    for name in (first, second):
                        self.assertFalse(registry.has_key(HKLM + UNINSTALL_KEY + "\\" + name), name)


SELF_MANIFEST = r'''
[product]
name = "Self Demo"
flags = ["UninstallSupport"]
[directories]
default = "C:\\Self Demo"
[files.program]
source = "self.exe"
'''


class SelfRemoval(bench.WineTestCase):
    def test_the_downloaded_installer_removes_the_product_and_keeps_itself(self):
        work = scratch(self)
        setup = work.package("self", SELF_MANIFEST, {"self.exe": b"MZ self"})
        downloaded = r"C:\Downloads\setup.exe"
        with bench.Prefix() as p:
            p.put(setup, downloaded)
            run_quietly(self, p, downloaded + " /a")
            uninstaller = uninstaller_of(p, "Self Demo")
            run_quietly(self, p, downloaded + ' /a /u:"Self Demo"')
            self.assertTrue(wait_until_gone(p, [uninstaller, r"C:\Self Demo", SELF_REMOVAL_SCRIPT]))
            self.assertEqual(p.read(downloaded), open(setup, "rb").read())
            self.assertFalse(p.registry().has_key(HKLM + UNINSTALL_KEY + r"\Self Demo"))

    def test_an_uninstaller_that_cannot_be_deleted_ends_the_script(self):
        work = scratch(self)
        setup = work.package("self", SELF_MANIFEST, {"self.exe": b"MZ self"})
        with bench.Prefix() as p:
            p.put(setup, r"C:\test\self.exe")
            run_quietly(self, p, r"C:\test\self.exe /a")
            uninstaller = uninstaller_of(p, "Self Demo")
            # Read before the holder starts: reading the registry stops the prefix's Wine.
            command = p.registry().value(HKLM + UNINSTALL_KEY + r"\Self Demo", "QuietUninstallString")
            release = r"C:\bench\release.txt"
            # Held open for reading, shared for reading only: Windows can still start it,
            # but nothing can delete it.
            p.write(r"C:\bench\holder.txt", "open|A|%s|273\r\nwaitfor|%s|%d\r\n" % (uninstaller, release, bench.milliseconds(1200)))
            holder = p.start(bench.driver("filesdriver"), [r"C:\bench\holder.txt"])
            self.assertTrue(holder.wait_line("open: 0"), holder.lines)

            run_quietly(self, p, command)
            # The script tries a bounded number of times, then removes what it can and
            # itself; the held uninstaller stays, in the folder it keeps.
            self.assertTrue(wait_until_gone(p, [SELF_REMOVAL_SCRIPT], seconds=240),
                            "the self-removal script did not end")
            self.assertTrue(p.exists(uninstaller))
            self.assertFalse(p.exists(r"C:\Self Demo\self.exe"))
            p.write(release, "")
            self.assertEqual(holder.wait(timeout=60), 0)


class HostileRecords(bench.WineTestCase):
    """Records damaged so as to name what the installer never would: the uninstaller
    leaves it and says so, and removes the rest; a record whose places are damaged is
    refused whole."""

    def test_what_a_damaged_record_names_is_left(self):
        victims = {r"C:\Victim\victim.txt": "v", r"C:\Victim\other.txt": "o", r"C:\Victim\victim.dll": "d",
                   r"C:\Victim\victim.exe": "e"}

        def product(number, lines=None, values=None):
            app = r"C:\Apps\H%d" % number
            files = {app + r"\a.txt": "a"}
            return Product("Hostile %d" % number, app, files=files,
                           lines=[app + r"\a.txt"] + (lines or []), values=values)

        rows = [  # name, product, what must stay: ("file", path) or ("value", key, name, value)
            ("key line", product(1, lines=["!QuoxVictim.Key"]), ("value", r"HKCR\QuoxVictim.Key", "", "victim")),
            ("parent part", product(2, lines=[r"C:\Apps\H2\..\..\Victim\victim.txt"]),
             ("file", r"C:\Victim\victim.txt")),
            ("wildcard", product(3, lines=[r"C:\Victim\*.txt"]), ("file", r"C:\Victim\other.txt")),
            ("shared file with a parent part",
             product(4, values={"SharedFiles": r'"C:\Apps\H4\..\..\Victim\victim.dll"'}),
             ("file", r"C:\Victim\victim.dll")),
            ("product key of the system", product(5, values={"ProductRegistry": "Microsoft"}),
             ("value", r"HKLM\Software\Microsoft\Quox Sentinel", "Kept", "yes")),
            ("created key outside the product key",
             product(6, values={"ProductRegistry": r"Quox Vendor\H6", "CreatedMachineKey": "Other Vendor",
                                "CreatedUserKey": ""}),
             ("value", r"HKLM\Software\Other Vendor", "Kept", "yes")),
            ("uninstaller named elsewhere",
             product(7, values={"UninstallString": r'"C:\Victim\victim.exe" /u:"Hostile 7"'}),
             ("file", r"C:\Victim\victim.exe")),
        ]
        refused = [  # name, product, the value the refusal names
            ("uninstall folder outside", product(8, values={"UninstallSubdir": r"..\..\Victim"}),
             r"UninstallSubdir: ..\..\Victim"),
            ("install folder with a parent part", product(9, values={"InstallLocation": r"C:\Apps\H9\..\..\Victim"}),
             r"InstallLocation: C:\Apps\H9\..\..\Victim"),
        ]
        with bench.Prefix() as p:
            for path, text in victims.items():
                p.write(path, text)
            for _, each, _ in rows + refused:
                each.install(p)
            p.edit_registry_values("system.reg", r"Software\Classes\QuoxVictim.Key", {"": "victim"})
            p.edit_registry_values("system.reg", r"Software\Microsoft\Quox Sentinel", {"Kept": "yes"})
            p.edit_registry_values("system.reg", r"Software\Other Vendor", {"Kept": "yes"})
            p.edit_registry_values("system.reg", SHARED_DLLS, {r"C:\Victim\victim.dll": 1})

            for name, each, _ in rows:
                with self.subTest(name):
                    result = each.uninstall(p, automatic=True)
                    self.assertEqual((result.exit_code, result.timed_out, messages(result)), (1, False, []))
                    self.assertTrue(wait_until_gone(p, [each.install_dir + r"\a.txt", SELF_REMOVAL_SCRIPT]))
                    self.assertFalse(p.registry().has_key(HKLM + each.key))
            for name, each, detail in refused:
                with self.subTest(name):
                    result = each.uninstall(p)
                    self.assertEqual(messages(result), [("Error", "The uninstall information for %s is corrupt.\r\n\r\n"
                                                         "The uninstallation cannot be performed.\r\n\r\n%s"
                                                         % (each.name, detail))])
                    self.assertTrue(p.exists(each.install_dir + r"\a.txt"))
                    self.assertTrue(p.registry().has_key(HKLM + each.key))

            registry = p.registry()
            for name, _, kept in rows:
                with self.subTest(name + " stays"):
                    if kept[0] == "file":
                        self.assertTrue(p.exists(kept[1]), kept[1])
                    else:
                        self.assertEqual(registry.value(kept[1], kept[2]), kept[3])
            self.assertEqual(registry.value(HKLM + SHARED_DLLS, r"C:\Victim\victim.dll"), 1)
            self.assertTrue(registry.value(HKLM + r"Software\Microsoft\Windows\CurrentVersion", "ProgramFilesDir"))
            logs = temporary_logs(p)
            self.assertIn("!QuoxVictim.Key (not a line the installer writes)",
                          logs.get("Hostile 1 Uninstall.LOG", ""))
            self.assertIn(r"HKEY_LOCAL_MACHINE\Software\Microsoft (lies in a key of the system)",
                          logs.get("Hostile 5 Uninstall.LOG", ""))


PUBLISHER_MANIFEST = r'''
[product]
name = "Pub Demo"
publisher = "Quox Pub"
flags = ["UninstallSupport"]
[directories]
default = "Quox Pub\\Pub Demo"
[files.program]
source = "pub.exe"
flags = ["StartMenuShortcut"]
shortcut = "Pub Demo"
'''


class PublisherFolder(bench.WineTestCase):
    """The publisher's folders the installation made above the install directory and the
    Start Menu group go with the product, unless something else was put in them."""

    def test_publisher_folders_go_unless_they_hold_something_else(self):
        work = scratch(self)
        setup = work.package("pub", PUBLISHER_MANIFEST, {"pub.exe": b"MZ pub"})
        with bench.Prefix() as p:
            p.put(setup, r"C:\test\pub.exe")
            programs = REGISTRY.run(self, p, ["folder|Programs"])[0][1:-1]
            folders = [PROGRAM_FILES + r"\Quox Pub", programs + r"\Quox Pub"]
            rows = [  # name, the person's own files put into the folders, whether the folders stay
                ("alone", [], False),
                ("holding the person's files", [folders[0] + r"\notes.txt", folders[1] + r"\mine.lnk"], True),
            ]
            for name, own, stay in rows:
                with self.subTest(name):
                    run_quietly(self, p, r"C:\test\pub.exe /a")
                    self.assertTrue(p.exists(programs + r"\Quox Pub\Pub Demo\Pub Demo.LNK"))
                    for path in own:
                        p.write(path, "mine")
                    quiet_uninstall(self, p, "Pub Demo")
                    self.assertTrue(wait_until_gone(p, [folders[0] + r"\Pub Demo", programs + r"\Quox Pub\Pub Demo",
                                                        SELF_REMOVAL_SCRIPT]))
                    self.assertEqual([p.exists(folder) for folder in folders], [stay, stay])
                    for path in own:
                        self.assertTrue(p.exists(path), path)


if __name__ == "__main__":
    bench.main()
