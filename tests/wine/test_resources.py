"""The installer as Windows sees the program itself: its application manifest, icon and
version information as an independent reader (pefile) reads them, the uninstaller an
installation writes (keeping both, carrying no signature), installers signed with
osslsigncode and a throwaway certificate installing from each data layout, and the
Windows versions of both families that still start the installer."""

import json
import os
import shutil
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

import pefile

import bench
import package
from installed import UNINSTALL_KEY, files_under, messages

EXAMPLE_DIR = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "hello")
HELLO_FILES = {"hello.txt": "files/hello.txt", "second.txt": "files/second.txt"}
OPENING_TEXT = "This will install Resource Notes 2.5.1 on your computer."
UNINSTALLER = "Remove Resource Notes.exe"

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",   # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",   # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",   # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",   # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",   # 10 and 11
}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"

VERSION_TEXTS = {
    "CompanyName": "Quox Examples",
    "FileDescription": "Resource Notes Setup",
    "FileVersion": "2.5.1",
    "LegalCopyright": "\u00a9 2024 Quox Examples",
    "OriginalFilename": "resources-setup.exe",
    "ProductName": "Resource Notes",
    "ProductVersion": "2.5.1",
}


def icon_file(sizes=(16, 32)):
    """An icon file of 32-bit images, one per size."""
    images = []
    for size in sizes:
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
        images.append(header + bytes((0x20, 0x80, 0xE0, 0xFF)) * (size * size) + bytes(4 * size))
    entries, offset = b"", 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return struct.pack("<HHH", 0, 1, len(images)) + entries + b"".join(images), images


def write_manifest(directory, level=None, package_lines=""):
    for name, source in HELLO_FILES.items():
        shutil.copy(os.path.join(EXAMPLE_DIR, source), os.path.join(directory, name))
    lines = [
        "[product]",
        'name = "Resource Notes"',
        'publisher = "Quox Examples"',
        'version = "2.5.1"',
        'copyright = "\u00a9 2024 Quox Examples"',
        'icon = "notes.ico"',
        'flags = ["UninstallSupport", "CheckStub"]',
    ]
    if level:
        lines.append('execution_level = "%s"' % level)
    lines += ["[directories]", r'default = "Quox Examples\\Resource Notes"', 'uninstall_subdir = "remove"',
              "[uninstaller]", 'file_name = "%s"' % UNINSTALLER, "[package]", 'compression = "none"', package_lines,
              "[files.notes]", 'source = ["hello.txt", "second.txt", "bulk.bin"]', 'destination = "install"',
              "[strings.English]", '1 = "This will install <product> 2.5.1 on your computer."']
    path = os.path.join(directory, "manifest.toml")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def resource(pe, type_id):
    """The data of the first resource of a numbered type."""
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            leaf = entry.directory.entries[0].directory.entries[0]
            return pe.get_data(leaf.data.struct.OffsetToData, leaf.data.struct.Size)
    return None


def version_texts(pe):
    texts = {}
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                texts.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return texts


def icon_images(pe):
    """The icon group's entries (width, height, bits, size, id) and the icons' data by id."""
    group = resource(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    count = struct.unpack_from("<H", group, 4)[0]
    entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
    icons = {}
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == pefile.RESOURCE_TYPE["RT_ICON"]:
            for name in entry.directory.entries:
                leaf = name.directory.entries[0]
                icons[name.id] = pe.get_data(leaf.data.struct.OffsetToData, leaf.data.struct.Size)
    return [(e[0], e[1], e[5], e[6], e[7]) for e in entries], icons


class Work(bench.WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = tempfile.mkdtemp(prefix="resources-", dir=bench.BENCH_DIR)
        cls.icon, cls.icon_images = icon_file()
        with open(os.path.join(cls.work, "notes.ico"), "wb") as f:
            f.write(cls.icon)
        with open(os.path.join(cls.work, "bulk.bin"), "wb") as f:
            f.write(os.urandom(150000))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def build(self, name, *options, **manifest):
        directory = os.path.join(self.work, name)
        os.makedirs(directory, exist_ok=True)
        shutil.copy(os.path.join(self.work, "notes.ico"), directory)
        shutil.copy(os.path.join(self.work, "bulk.bin"), directory)
        return package.build(write_manifest(directory, **manifest), os.path.join(directory, "resources-setup.exe"),
                             "--stub", bench.STUB, *options)

    def expected_files(self, directory):
        files = {}
        for name in ("hello.txt", "second.txt", "bulk.bin"):
            with open(os.path.join(directory, name), "rb") as f:
                files[name] = f.read()
        return files

    def inspect(self, installer, *options):
        return subprocess.run([package.QUOX, "inspect", installer, *options], check=True, capture_output=True,
                              text=True).stdout

    def inspect_program(self, installer):
        return json.loads(self.inspect(installer, "--json"))["program"]


class Resources(Work):
    def test_manifest_icon_and_version_read_back(self):
        installer = self.build("default")
        pe = pefile.PE(installer)
        self.assertTrue(pe.verify_checksum())
        self.assertNotEqual(pe.OPTIONAL_HEADER.CheckSum, 0)

        manifest = ElementTree.fromstring(resource(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"]))
        level = manifest.find("%strustInfo/%ssecurity/%srequestedPrivileges/%srequestedExecutionLevel"
                              % (ASM_V3, ASM_V3, ASM_V3, ASM_V3))
        self.assertEqual((level.get("level"), level.get("uiAccess")), ("requireAdministrator", "false"))
        self.assertEqual({os_.get("Id") for os_ in manifest.iter(COMPATIBILITY + "supportedOS")}, SUPPORTED_OS)
        aware = manifest.find("%sapplication/%swindowsSettings/{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
                              "dpiAware" % (ASM_V3, ASM_V3))
        self.assertEqual(aware.text, "true")
        controls = [a.attrib for a in manifest.iter(ASM_V1 + "assemblyIdentity")]
        self.assertEqual(controls, [{"type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
                                     "processorArchitecture": "x86", "publicKeyToken": "6595b64144ccf1df",
                                     "language": "*"}])

        self.assertEqual(version_texts(pe), VERSION_TEXTS)
        fixed = pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x00020005, 0x00010000))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x00020005, 0x00010000))
        self.assertEqual((fixed.FileOS, fixed.FileType), (4, 1))

        entries, icons = icon_images(pe)
        self.assertEqual(entries, [(16, 16, 32, len(self.icon_images[0]), 1), (32, 32, 32, len(self.icon_images[1]), 2)])
        self.assertEqual(icons, {1: self.icon_images[0], 2: self.icon_images[1]})
        # The stub's dialog templates are still there, by name.
        dialogs = [e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries if e.id == pefile.RESOURCE_TYPE["RT_DIALOG"]][0]
        self.assertEqual(sorted(str(d.name) for d in dialogs.directory.entries),
                         ["CHOOSEDIRDLG", "LANGUAGEDLG", "LICENSEDLG", "PROGRESSDLG", "READMEDLG"])

        program = self.inspect_program(installer)
        self.assertEqual(program["application_manifest"],
                         {"bytes": len(resource(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])),
                          "execution_level": "requireAdministrator", "windows_versions_named": 5, "dpi_aware": True,
                          "common_controls": 6})
        self.assertEqual(program["icon_images"], ["16x16, 32 bits", "32x32, 32 bits"])
        self.assertEqual(program["version_information"],
                         {"file_version": "2.5.1.0", "product_version": "2.5.1.0", "texts": VERSION_TEXTS})
        self.assertEqual(program["signature"], "none")
        shown = self.inspect(installer)
        for line in ('\n  application manifest:\n', '    execution level: "requireAdministrator"\n',
                     '      LegalCopyright: "\u00a9 2024 Quox Examples"\n', '  signature: "none"\n'):
            self.assertIn(line, shown)

    def test_execution_levels(self):
        for level, written in (("admin", "requireAdministrator"), ("highest", "highestAvailable"), ("user", "asInvoker")):
            with self.subTest(level):
                pe = pefile.PE(self.build("level-" + level, level=level))
                manifest = resource(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"]).decode()
                self.assertIn('<requestedExecutionLevel level="%s" uiAccess="false"/>' % written, manifest)

    def test_the_uninstaller_keeps_icon_and_version(self):
        installer = self.build("installed")
        directory = r"C:\Program Files\Quox Examples\Resource Notes"
        uninstaller = directory + "\\remove\\" + UNINSTALLER
        with bench.Prefix() as prefix:
            result = prefix.run(installer, "/a", timeout=bench.scaled(60))
            self.assertEqual((result.exit_code, messages(result)), (1, []))
            with open(installer, "rb") as f:
                self.assertEqual(prefix.read(uninstaller), package.plain_stub(f.read()))
            pe = pefile.PE(data=prefix.read(uninstaller))
            self.assertTrue(pe.verify_checksum())
            self.assertEqual(version_texts(pe), VERSION_TEXTS)
            self.assertEqual(icon_images(pe)[1], {1: self.icon_images[0], 2: self.icon_images[1]})
            key = "HKLM\\" + UNINSTALL_KEY + "\\Resource Notes"
            self.assertEqual(prefix.registry().value(key, "DisplayIcon"), uninstaller)


class Signing(Work):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if not shutil.which("osslsigncode") or not shutil.which("openssl"):
            raise bench.unittest.SkipTest("osslsigncode and openssl are needed (scripts/setup.sh installs them)")
        cls.key, cls.certificate = os.path.join(cls.work, "key.pem"), os.path.join(cls.work, "certificate.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", cls.key, "-out",
                        cls.certificate, "-days", "2", "-subj", "/CN=Quox Test Signer"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.sign = ("osslsigncode sign -certs '%s' -key '%s' -n 'Resource Notes' -in {file} -out {file}.signed "
                    "&& mv {file}.signed {file}" % (cls.certificate, cls.key))

    def verify(self, installer):
        return subprocess.run(["osslsigncode", "verify", "-CAfile", self.certificate, "-in", installer],
                              capture_output=True, text=True)

    def test_signed_installers_install_from_every_layout(self):
        layouts = [
            ("section", ""),
            ("external", 'data = "external"'),
            ("volumes", "volume_size = 60000"),
            ("external volumes", 'data = "external"\nvolume_size = 60001'),
        ]
        with bench.Prefix() as prefix:
            for name, lines in layouts:
                with self.subTest(name):
                    installer = self.build(name.replace(" ", "-"), "--sign", self.sign, package_lines=lines)
                    directory = os.path.dirname(installer)
                    verified = self.verify(installer)
                    self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
                    signature = self.inspect_program(installer)["signature"]
                    self.assertEqual(signature["kind"], "Authenticode (PKCS #7)")
                    self.assertEqual(signature["offset"] + signature["bytes"], os.path.getsize(installer))
                    self.assertFalse(os.path.exists(os.path.join(directory, "resources-setup.signing.exe")))
                    volumes = sorted(n for n in os.listdir(directory) if n.endswith(".QOX"))
                    self.assertEqual(bool(volumes), "volumes" in name)
                    for volume in volumes:
                        prefix.put(os.path.join(directory, volume), "C:\\test\\" + volume)

                    target = "C:\\Signed\\" + name
                    result = prefix.run(installer, '/a /n:"Signed %s" /d:"%s"' % (name, target),
                                        timeout=bench.scaled(60))
                    self.assertEqual((result.exit_code, messages(result)), (1, []))
                    installed = files_under(prefix, target)
                    installed.pop("remove\\Uninstall.DAT")
                    with open(installer, "rb") as f:
                        self.assertEqual(installed.pop("remove\\" + UNINSTALLER), package.plain_stub(f.read()))
                    self.assertEqual(installed, self.expected_files(directory))
                    for volume in volumes:
                        os.remove(prefix.host_path("C:\\test\\" + volume))

    def test_a_damaging_signer_writes_nothing(self):
        directory = os.path.join(self.work, "damaging")
        installer = os.path.join(directory, "resources-setup.exe")
        # Signs, then cuts the file short: the signature and part of the file data go.
        command = self.sign + " && truncate -s -20000 {file}"
        os.makedirs(directory, exist_ok=True)
        shutil.copy(os.path.join(self.work, "notes.ico"), directory)
        shutil.copy(os.path.join(self.work, "bulk.bin"), directory)
        manifest = write_manifest(directory, package_lines='data = "external"')
        built = subprocess.run([package.QUOX, "build", manifest, "-o", installer, "--stub", bench.STUB, "--sign", command],
                               capture_output=True, text=True)
        self.assertEqual(built.returncode, 1, built.stderr)
        self.assertIn("the signing command damaged the installer; nothing was written", built.stderr)
        self.assertEqual(sorted(os.listdir(directory)), ["bulk.bin", "hello.txt", "manifest.toml", "notes.ico",
                                                         "second.txt"])


class OlderWindows(Work):
    def test_both_families_start_the_installer(self):
        installer = self.build("versions")
        for version in ("win98", "nt40", "winxp", "win7"):
            with self.subTest(version), bench.Prefix(version) as prefix:
                result = prefix.run(installer, answers=["button No"], timeout=bench.scaled(30))
                self.assertEqual(result.exit_code, 1, (result.timed_out, result.error, result.boxes))
                self.assertGreaterEqual(len(result.boxes), 1, result.boxes)
                self.assertEqual(result.boxes[0].text, OPENING_TEXT)


if __name__ == "__main__":
    bench.main()
