"""The stub's import table names only libraries that Windows loads from the system
folder whatever its search order: a library the stub imports otherwise would be taken
from the folder the installer was started from (a download folder) if one of that name
lay there. Every other library is loaded at run time by its full path. Read with
pefile from the built stub (QUOX_STUB, default build/windows/install/quoxstub.exe)."""

import os
import unittest

import pefile

STUB = os.environ.get("QUOX_STUB", os.path.join("build", "windows", "install", "quoxstub.exe"))

# Known libraries of every Windows NT the stub runs on (listed under KnownDLLs, or
# imported by those and mapped with them), and on the 9x family part of the system
# itself or of its shell (README, "Libraries the installer loads").
ALLOWED = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll", "msvcrt.dll"}


class ImportTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(STUB):
            raise unittest.SkipTest("the stub is not built: " + STUB)
        cls.image = pefile.PE(STUB, fast_load=True)
        cls.image.parse_data_directories(directories=[
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"],
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BOUND_IMPORT"]])

    def test_only_libraries_taken_from_the_system_folder(self):
        imported = {entry.dll.decode("latin-1").lower() for entry in self.image.DIRECTORY_ENTRY_IMPORT}
        self.assertEqual(imported - ALLOWED, set())
        # The stub draws, reads the registry and allocates: an empty table would mean
        # the table was not read.
        self.assertTrue({"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll"} <= imported, imported)

    def test_no_delayed_imports(self):
        # A delayed import is loaded by its bare name at its first call, the same hole.
        self.assertEqual(getattr(self.image, "DIRECTORY_ENTRY_DELAY_IMPORT", []), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
