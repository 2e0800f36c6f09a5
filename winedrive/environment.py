"""What a machine needs to run 32-bit Windows programs under Wine, and how fast it runs
them: some kernels refuse i386 programs, and the project's set-up then runs Wine through
an emulator, which makes every program start several times slower."""

import functools
import os
import shutil
import subprocess


def _i386_emulator():
    """The interpreter that binfmt_misc runs i386 programs through, or None when the
    kernel runs them itself. Machines whose kernel refuses 32-bit programs run Wine
    through qemu-i386 (scripts/setup.sh registers it)."""
    root = "/proc/sys/fs/binfmt_misc"
    try:
        names = os.listdir(root)
    except OSError:
        return None
    for name in names:
        if name in ("register", "status"):
            continue
        try:
            with open(os.path.join(root, name)) as f:
                entry = f.read().split("\n")
        except OSError:
            continue
        fields = dict(line.split(" ", 1) for line in entry if " " in line)
        # ELF, 32-bit, little-endian, machine 3 (i386).
        if "enabled" in entry and fields.get("magic", "").startswith("7f454c46010101") \
                and fields.get("magic", "").endswith("0300"):
            return fields.get("interpreter")
    return None


I386_EMULATOR = _i386_emulator()
# Every time limit is multiplied by this: under emulation Wine starts and draws several
# times more slowly, and a slow machine must never pass for a faulty program.
TIME_SCALE = float(os.environ.get("QUOX_WINE_TIME_SCALE") or (4 if I386_EMULATOR else 1))


def scaled(seconds):
    """A time limit in seconds as on a machine that runs i386 programs itself, scaled for
    this one: every limit passes through here."""
    return seconds * TIME_SCALE


def milliseconds(seconds):
    """scaled(seconds) in whole milliseconds, for the limits a Windows program is given."""
    return int(scaled(seconds) * 1000)


def machine_note():
    if I386_EMULATOR:
        return "i386 programs run emulated through %s on this machine (time limits x%g)" % (I386_EMULATOR, TIME_SCALE)
    return "i386 programs run natively on this machine"


# The programs Wine needs on the host, with the Debian packages that bring them.
PROGRAMS = (("wine", "wine wine32:i386 (after `dpkg --add-architecture i386 && apt-get update`)"),
            ("wineserver", "wine wine32:i386"),
            ("Xvfb", "xvfb"))

KERNEL_ADVICE = ("this kernel refuses 32-bit programs (\"Exec format error\"); the project's "
                 "scripts/setup.sh registers the qemu-i386 emulator through binfmt_misc, which runs "
                 "32-bit Wine unchanged (docs/development.md)")


@functools.lru_cache(maxsize=None)
def missing_wine(path=None):
    """What this machine lacks to run 32-bit Wine under Xvfb, one line each; empty when
    nothing. `path` is the PATH to look on (default: this process's)."""
    lacking = []
    for program, packages in PROGRAMS:
        if not shutil.which(program, path=path):
            lacking.append("%s: not found on PATH (Debian packages: %s)" % (program, packages))
    wine = shutil.which("wine", path=path)
    if wine:
        # 32-bit Wine is an i386 program: a kernel that refuses those fails it at once.
        try:
            ran = subprocess.run([wine, "--version"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 timeout=scaled(60))
            failure = "exit code %d" % ran.returncode if ran.returncode else None
            detail = ran.stderr.decode("latin-1", "replace").strip().splitlines()[-1:]
        except (OSError, subprocess.TimeoutExpired) as error:
            failure, detail = str(error), []
        if failure:
            exec_format = ran.returncode == 126 if failure.startswith("exit code") else "Exec format" in failure
            if exec_format or any("Exec format" in line or "cannot execute" in line for line in detail):
                lacking.append("i386 programs: `wine --version` failed (%s); %s" % (failure, KERNEL_ADVICE))
            else:
                lacking.append("i386 programs: `wine --version` failed (%s%s); 32-bit Wine needs the Debian "
                               "package wine32:i386; on a kernel that refuses 32-bit programs, %s"
                               % (failure, ": " + detail[0] if detail else "", KERNEL_ADVICE))
    return lacking
