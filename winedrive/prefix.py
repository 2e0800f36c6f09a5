"""32-bit Wine prefixes under Xvfb: a template prefix is made once per workspace
(wineboot, about 8 s natively) and every run gets its own prefix made from it in a few
milliseconds: small files are copied, the large system binaries are hard-linked. Wine
replaces registry files by renaming, so links are safe there; a program that rewrote a
linked binary in place would change the template for later prefixes, so each prefix
checks those files when it closes and retires the template if one changed."""

import fcntl
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from winedrive import registry as winreg_text
from winedrive.environment import scaled

# Binaries bigger than this under the template are hard-linked instead of copied.
LINK_THRESHOLD = 64 * 1024
LINK_SUFFIXES = (".dll", ".exe", ".drv", ".sys", ".ocx", ".acm", ".cpl", ".tlb", ".ax", ".ds",
                 ".nls", ".ttf", ".fon", ".ttc", ".mui", ".com", ".vxd", ".msstyles")

WINDOWS_VERSIONS = ("win95", "win98", "winme", "nt40", "win2k", "winxp", "win7")
# The marker of a finished template.
READY = ".quox-ready"


def wine_env(prefix, display):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": prefix,
        "WINEARCH": "win32",
        "WINEDEBUG": "-all",
        "DISPLAY": display,
        # No desktop menu entries for shortcuts, no Mono or Gecko installers.
        "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree=d;mshtml=d",
    })
    return env


class Display:
    """One Xvfb server for this process, started on first use. Its screen is also an
    XWD file in `framebuffer_dir` (Xvfb's -fbdir), which tests read as screenshots."""
    value = None
    process = None
    framebuffer_dir = None
    screen_size = "1024x768x24"

    @classmethod
    def get(cls, screen_size=None):
        """The display's name; `screen_size` counts only for the first call."""
        if cls.value:
            return cls.value
        read_end, write_end = os.pipe()
        cls.framebuffer_dir = tempfile.mkdtemp(prefix="xvfb-")
        cls.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen_size or cls.screen_size,
             "-fbdir", cls.framebuffer_dir, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        cls.value = ":" + number.decode().strip()
        return cls.value

    @classmethod
    def stop(cls):
        if cls.process:
            cls.process.terminate()
            cls.process.wait()
            cls.process = None
            cls.value = None
        if cls.framebuffer_dir:
            shutil.rmtree(cls.framebuffer_dir, ignore_errors=True)
            cls.framebuffer_dir = None


def _linked(path, size):
    return size >= LINK_THRESHOLD and path.lower().endswith(LINK_SUFFIXES)


def _detach_home(prefix):
    """wineboot links the user's Desktop, Documents and the like to the host's home
    directory; a program that makes shortcuts there would write outside its prefix and
    leave files behind. Each becomes a folder of the prefix's own."""
    users = os.path.join(prefix, "drive_c", "users")
    for user in os.listdir(users):
        folder = os.path.join(users, user)
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if os.path.islink(path) and not os.readlink(path).startswith(prefix):
                os.remove(path)
                os.mkdir(path)


def ensure_template(template, display):
    """Makes the template prefix at `template` unless it is ready; processes that share
    it wait for each other."""
    workspace = os.path.dirname(template)
    os.makedirs(workspace, exist_ok=True)
    ready = os.path.join(template, READY)
    with open(os.path.join(workspace, os.path.basename(template) + ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(ready):
            return
        shutil.rmtree(template, ignore_errors=True)
        env = wine_env(template, display)
        subprocess.run(["wineboot", "--init"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=scaled(300))
        settings = [
            # Unmanaged windows: Wine then does not wait for a window manager that Xvfb lacks.
            (r"HKCU\Software\Wine\X11 Driver", "Managed", "N"),
            (r"HKCU\Software\Wine\X11 Driver", "Decorated", "N"),
            # A crash must end the program, not wait for someone to close a dialog.
            (r"HKCU\Software\Wine\WineDbg", "ShowCrashDialog", "0"),
        ]
        for key, name, value in settings:
            subprocess.run(["wine", "reg", "add", key, "/v", name, "/d", value, "/f"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=scaled(120))
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=scaled(120))
        _detach_home(template)
        with open(ready, "w") as f:
            f.write("ok\n")


class Running:
    """A program started with Prefix.start: it runs while its caller looks at its
    windows. Its standard output is read line by line as it comes."""

    def __init__(self, process):
        self.process = process
        self.lines = []
        self._partial = b""
        self._read = 0

    def _fill(self, timeout):
        """Reads what the program writes within `timeout` seconds. False once it has
        ended and everything it wrote has been read. (Its end, not the end of the pipe,
        counts: Wine's own processes may hold the pipe open longer.)"""
        ready, _, _ = select.select([self.process.stdout], [], [], max(timeout, 0))
        if not ready:
            return self.process.poll() is None
        chunk = os.read(self.process.stdout.fileno(), 65536)
        if not chunk:
            self.process.wait()
            return False
        self._partial += chunk.replace(b"\r\n", b"\n")
        *complete, self._partial = self._partial.split(b"\n")
        self.lines.extend(line.decode("latin-1") for line in complete)
        return True

    def wait_line(self, predicate, timeout=60):
        """The first line not yet taken for which predicate(line) holds (a str predicate
        matches a line that starts with it); None when the time runs out or the program
        ends first. Lines passed over stay in `lines`."""
        if isinstance(predicate, str):
            prefix = predicate
            predicate = lambda line: line.startswith(prefix)
        deadline = time.monotonic() + scaled(timeout)
        more = True
        while True:
            while self._read < len(self.lines):
                line = self.lines[self._read]
                self._read += 1
                if predicate(line):
                    return line
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not more:
                return None
            more = self._fill(min(remaining, 0.5))

    def wait(self, timeout=60):
        """Waits for the end and answers the exit code (None when it did not end within
        scaled(timeout) seconds: it is then ended)."""
        deadline = time.monotonic() + scaled(timeout)
        while self._fill(min(max(deadline - time.monotonic(), 0), 0.5)):
            if time.monotonic() >= deadline:
                self.kill()
                return None
        return self.process.returncode

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


class Prefix:
    """A fresh Wine prefix made from the template at `template`, in the folder beside it.
    Use as a context manager."""

    def __init__(self, template, display, windows_version=None, persistent_server=True, scratch=None):
        ensure_template(template, display)
        self.template = template
        self.display = display
        self.scratch = scratch or os.path.dirname(template)
        self.root = tempfile.mkdtemp(prefix="prefix-", dir=self.scratch)
        self._shared = {}
        self._running = []
        for directory, dirs, files in os.walk(template):
            relative = os.path.relpath(directory, template)
            target_dir = os.path.join(self.root, relative)
            os.makedirs(target_dir, exist_ok=True)
            for name in dirs:
                source = os.path.join(directory, name)
                if os.path.islink(source):
                    os.symlink(os.readlink(source), os.path.join(target_dir, name))
            for name in files:
                source = os.path.join(directory, name)
                target = os.path.join(target_dir, name)
                if os.path.islink(source):
                    os.symlink(os.readlink(source), target)
                    continue
                st = os.stat(source)
                if _linked(source, st.st_size):
                    os.link(source, target)
                    self._shared[os.path.join(relative, name)] = (st.st_size, st.st_mtime_ns)
                else:
                    shutil.copy2(source, target)
        self.env = wine_env(self.root, self.display)
        self._server = None
        # A caller that waits for Wine to end on its own (a restart of Windows) needs a
        # server that leaves with the last program.
        self._persistent = persistent_server
        if windows_version:
            self.set_windows_version(windows_version)

    # Files -------------------------------------------------------------------------

    def host_path(self, windows_path):
        """Where a path of drive C: lies on the host (case as given)."""
        drive, rest = windows_path[:2], windows_path[2:]
        if drive.lower() != "c:":
            raise ValueError("only drive C: is mapped: " + windows_path)
        return os.path.join(self.root, "drive_c", *[p for p in rest.split("\\") if p])

    def put(self, host_file, windows_path):
        target = self.host_path(windows_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(host_file, target)
        return windows_path

    def write(self, windows_path, data):
        target = self.host_path(windows_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("latin-1"))
        return windows_path

    def read(self, windows_path):
        with open(self.host_path(windows_path), "rb") as f:
            return f.read()

    def exists(self, windows_path):
        return os.path.exists(self.host_path(windows_path))

    # Registry ----------------------------------------------------------------------

    def set_windows_version(self, version):
        if version not in WINDOWS_VERSIONS:
            raise ValueError(version)
        self._stop_server()
        winreg_text.set_value(os.path.join(self.root, "user.reg"), r"Software\Wine", "Version", version)

    def registry(self):
        """The prefix's registry as saved by wineserver, which is stopped first."""
        self._stop_server()
        return winreg_text.Registry(self.root)

    def edit_registry(self, hive_file, key, name, value):
        """Writes a value into a saved hive (system.reg or user.reg) while Wine is stopped.
        `value` is a str (REG_SZ), an int (REG_DWORD) or None to delete the value."""
        self._stop_server()
        winreg_text.set_value(os.path.join(self.root, hive_file), key, name, value)

    def edit_registry_values(self, hive_file, key, values):
        """Writes several values of one key at once, as edit_registry does one."""
        self._stop_server()
        winreg_text.set_values(os.path.join(self.root, hive_file), key, values)

    # Running -----------------------------------------------------------------------

    def run_console(self, program, args=(), timeout=60, directory=r"C:\test", env=None):
        """Runs a console program directly under wine and returns (exit code, standard
        output as text). No dialogs are watched. `env` adds environment variables."""
        timeout = scaled(timeout)
        if os.path.isabs(program) and os.path.exists(program):
            program = self.put(program, directory + "\\" + os.path.basename(program))
        self.start_server()
        # Output goes to a file, not a pipe: Wine's system processes started by this run
        # inherit its handles and outlive it, so a pipe would never reach its end.
        with tempfile.TemporaryFile(dir=self.scratch) as output:
            completed = subprocess.run(["wine", program] + list(args), env=dict(self.env, **(env or {})),
                                       stdout=output, stderr=subprocess.DEVNULL, timeout=timeout)
            output.seek(0)
            text = output.read()
        return completed.returncode, text.decode("latin-1").replace("\r\n", "\n")

    def start_server(self):
        """Keeps this prefix's wineserver, and with it Wine's system processes (services,
        devices, the desktop), running from one program to the next. Without it every
        run starts them all again, which costs seconds per run under emulation."""
        if self._server is None and self._persistent:
            self._server = subprocess.Popen(["wineserver", "-p"], env=self.env, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start(self, program, args=(), directory=r"C:\test", env=None):
        """Starts a console program under wine and returns it running (a Running); the
        prefix ends it when it closes, should the caller not have waited for it."""
        if os.path.isabs(program) and os.path.exists(program):
            program = self.put(program, directory + "\\" + os.path.basename(program))
        self.start_server()
        process = subprocess.Popen(["wine", program] + list(args), env=dict(self.env, **(env or {})),
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        running = Running(process)
        self._running.append(running)
        return running

    def _stop_server(self):
        # SIGTERM ends the processes at once; the server then saves the registry and exits.
        subprocess.run(["wineserver", "-k15"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self._server is not None:
            self._server.wait()
            self._server = None

    def _kill_leftovers(self):
        """Wine's system processes (services, winedevice, explorer) can outlive their
        server; end every process that still belongs to this prefix."""
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environment = f.read().split(b"\0")
            except OSError:
                continue
            if ("WINEPREFIX=" + self.root).encode() in environment:
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except OSError:
                    pass

    def end_programs(self):
        """Ends every program started with `start` that is still running."""
        for running in self._running:
            running.kill()
        self._running = []

    def close(self, keep=False):
        """Ends Wine in the prefix and removes it (unless `keep`). Raises AssertionError
        when a program rewrote a file shared with the template in place; the template is
        then retired, so that the next prefix is made from a new one."""
        self.end_programs()
        self._stop_server()
        self._kill_leftovers()
        changed = []
        for relative, (size, mtime) in self._shared.items():
            st = os.stat(os.path.join(self.template, relative))
            if (st.st_size, st.st_mtime_ns) != (size, mtime):
                changed.append(relative)
        if not keep:
            shutil.rmtree(self.root, ignore_errors=True)
        if changed:
            try:
                os.remove(os.path.join(self.template, READY))
            except FileNotFoundError:
                pass
            raise AssertionError("the test rewrote shared system files in place: " + ", ".join(changed[:5]))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
