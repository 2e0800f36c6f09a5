"""`quox test`: installs an installer in automatic mode in a fresh Wine prefix per
Windows version, removes it with the command of its Uninstall entry, and says what the
installation put on the machine and what the uninstallation left there.

Exit status: 0 every installation succeeded and its uninstallation left nothing of the
product; 1 a failure or a leftover, named; 2 the command line is wrong or the machine
lacks what Wine needs (named, with the Debian packages that bring it)."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from winedrive import environment, snapshot  # noqa: E402
from winedrive.environment import scaled  # noqa: E402
from winedrive.prefix import READY, WINDOWS_VERSIONS, Display, Prefix  # noqa: E402

EXIT_CLEAN, EXIT_FAILED, EXIT_ENVIRONMENT = 0, 1, 2
# One version of each family: the Windows 9x line and the NT line.
DEFAULT_VERSIONS = ("win98", "winxp")
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
# The folder of drive C that holds the installer and this tool's batch files; it is
# left out of every snapshot.
WORK = "quoxtest"
WORK_DIR = "C:\\" + WORK
# The uninstaller removes its own copy through a batch file that runs after it ends.
SELF_REMOVAL_SCRIPT = r"C:\delunins.bat"
# What an automatic run leaves in the temporary folder for whoever started it.
REPORT_SUFFIXES = (" setup.log", " uninstall.log")
# Keys that every Windows has but a fresh Wine prefix may lack until a program makes
# them: left empty after an uninstallation they are Windows's, not the product's.
WINDOWS_KEYS = ("software\\microsoft\\windows\\currentversion\\shareddlls",
                "software\\microsoft\\windows\\currentversion\\uninstall",
                "software\\microsoft\\windows\\currentversion\\app paths",
                "software\\microsoft\\windows\\currentversion\\run",
                "software\\microsoft\\windows\\currentversion\\runonce")
# Wine prints each message box's text on standard error with this channel.
MSGBOX_TRACE = "trace:msgbox:MSGBOX_OnInit "


def cache_dir():
    return os.environ.get("QUOX_WINE_CACHE") or os.path.join(os.path.expanduser("~"), ".cache", "quox", "wine")


def _unescape(text):
    """A C-style quoted string of Wine's traces (L"..." with \\r \\n \\t \\" \\\\)."""
    if text.startswith("L"):
        text = text[1:]
    # Wine shortens a long text, closing the quotes before "...".
    shortened = text.endswith('"...')
    if shortened:
        text = text[:-3]
    if text.startswith('"') and text.endswith('"'):
        text = text[1:-1]
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"r": "\r", "n": "\n", "t": "\t"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out) + ("..." if shortened else "")


def boxes_in(trace):
    return [_unescape(line.split(MSGBOX_TRACE, 1)[1].strip()) for line in trace.splitlines()
            if MSGBOX_TRACE in line]


def run_batch(prefix, name, line, timeout):
    """Runs one command line of drive C as a batch file (so that Windows quoting reaches
    the program as written) and watches for message boxes. In automatic mode a box
    waits for a person who is not there: the default button is pressed, and the run is
    ended if it still does not finish. Returns (exit code or None, box texts, seconds)."""
    prefix.write(WORK_DIR + "\\" + name, "@echo off\r\n%s\r\n" % line)
    prefix.start_server()
    trace_path = os.path.join(prefix.root, name + ".trace")
    env = dict(prefix.env, WINEDEBUG="-all,+msgbox")
    start = time.monotonic()
    with open(trace_path, "wb") as trace:
        # Output goes to a file, not a pipe: Wine's system processes inherit the handles
        # and outlive the program.
        process = subprocess.Popen(["wine", "cmd", "/c", WORK_DIR + "\\" + name], env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=trace)
        deadline = start + scaled(timeout)
        seen = 0
        pressed_at = None
        while process.poll() is None:
            time.sleep(0.25)
            with open(trace_path, "rb") as f:
                boxes = boxes_in(f.read().decode("utf-8", "replace"))
            now = time.monotonic()
            if len(boxes) > seen:
                seen = len(boxes)
                time.sleep(scaled(0.5))
                if shutil.which("xdotool"):
                    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                pressed_at = now
            stuck = pressed_at is not None and now - pressed_at > scaled(10)
            if now > deadline or stuck:
                process.kill()
                process.wait()
                prefix._stop_server()
                break
    seconds = time.monotonic() - start
    with open(trace_path, "rb") as f:
        boxes = boxes_in(f.read().decode("utf-8", "replace"))
    os.remove(trace_path)
    code = process.returncode if process.returncode is not None and process.returncode >= 0 else None
    return code, boxes, seconds


def _show_value(value):
    if isinstance(value, bytes):
        return value.hex()
    return value


def _key_name(entry):
    root, key, _ = entry
    return "%s\\%s" % (root, key)


def _windows_key(entry, values):
    """An empty key that every Windows has (see WINDOWS_KEYS)."""
    if entry[1].lower() not in WINDOWS_KEYS:
        return False
    return not any(e[:2] == entry[:2] and e[2] is not snapshot.KEY for e in values)


def _is_report(path):
    lower = path.lower()
    return "\\temp\\" in lower and lower.startswith("users\\") and lower.endswith(REPORT_SUFFIXES)


class Changes:
    """What differs between two snapshots, without Wine's own churn."""

    def __init__(self, before, after, churn):
        self.added_files, self.added_folders, self.changed_files, self.removed_files = [], [], [], []
        self.added_keys, self.added_values, self.changed_values, self.removed_values = [], [], [], []
        old_files, new_files = before[0], after[0]
        for path in sorted(set(old_files) | set(new_files), key=str.lower):
            if ("file", path) in churn:
                continue
            if path not in old_files:
                (self.added_folders if new_files[path] is None else self.added_files).append(path)
            elif path not in new_files:
                self.removed_files.append(path)
            elif old_files[path] != new_files[path]:
                self.changed_files.append(path)
        old_values, new_values = before[1], after[1]
        for entry in sorted(set(old_values) | set(new_values), key=lambda e: (e[0], e[1].lower(), str(e[2]))):
            if ("registry", entry) in churn:
                continue
            is_key = entry[2] is snapshot.KEY
            if entry not in old_values:
                (self.added_keys if is_key else self.added_values).append(entry)
            elif entry not in new_values:
                if not is_key:
                    self.removed_values.append(entry)
            elif old_values[entry] != new_values[entry]:
                self.changed_values.append(entry)


def _report_paths(changes):
    return [path for path in changes.added_files + changes.changed_files if _is_report(path)]


def _report_text(prefix, changes, suffix):
    """The text of the automatic run's report whose name ends with `suffix` among the
    files a run added or changed, with Unix line ends; None when it left none."""
    text = None
    for path in _report_paths(changes):
        if path.lower().endswith(suffix):
            text = prefix.read("C:\\" + path).decode("latin-1").replace("\r\n", "\n").strip()
    return text or None


def churn_between(before, after):
    """Every path and registry entry that changed while a program that does nothing ran."""
    found = set()
    for path in set(before[0]) | set(after[0]):
        if before[0].get(path, "absent") != after[0].get(path, "absent"):
            found.add(("file", path))
    for entry in set(before[1]) | set(after[1]):
        if before[1].get(entry, "absent") != after[1].get(entry, "absent"):
            found.add(("registry", entry))
    return found


def uninstall_command(values):
    """The command that removes the product without questions: QuietUninstallString,
    else UninstallString with the automatic switch."""
    named = {name.lower(): value for name, value in values.items()}
    quiet = named.get("quietuninstallstring")
    if isinstance(quiet, str) and quiet.strip():
        return quiet
    plain = named.get("uninstallstring")
    if isinstance(plain, str) and plain.strip():
        return plain + " /a"
    return None


def check_version(setup, version, display, keep):
    """Installs and uninstalls in a fresh prefix; answers the facts as a dict."""
    started = time.monotonic()
    facts = {"windows": version, "installed": False, "failure": None, "boxes": [], "install_exit_code": None,
             "install_report": None, "files": [], "folders": [], "shortcuts": [], "registry": [],
             "uninstall_entry": {}, "uninstall_command": None, "uninstall_exit_code": None,
             "uninstall_report": None, "left": {"files": [], "folders": [], "keys": [], "values": []},
             "removed": [], "changed_files": [], "reports": [], "seconds": {}, "prefix": None}
    cache = cache_dir()
    os.makedirs(cache, exist_ok=True)
    template = os.path.join(cache, "template")
    if not os.path.exists(os.path.join(template, READY)):
        print("making the template prefix in %s (once; wineboot takes a while under emulation)" % template,
              file=sys.stderr, flush=True)
    try:
        prefix = Prefix(template, display, version, scratch=cache)
    except (OSError, subprocess.SubprocessError) as error:
        facts["failure"] = "no Wine prefix could be made in %s: %s" % (cache, error)
        facts["seconds"]["total"] = round(time.monotonic() - started, 2)
        return facts
    try:
        name = os.path.basename(setup)
        prefix.put(setup, WORK_DIR + "\\" + name)

        def take():
            return snapshot.take(prefix, noise_folders=(WORK,), keys=True)

        # Wine's own churn: what changes while a program that does nothing runs.
        first = take()
        run_batch(prefix, "nothing.bat", "exit /b 0", timeout=120)
        before = take()
        churn = churn_between(first, before)

        code, boxes, seconds = run_batch(prefix, "install.bat", '"%s\\%s" /a' % (WORK_DIR, name), timeout=600)
        facts["seconds"]["install"] = round(seconds, 2)
        facts["install_exit_code"] = code
        facts["boxes"] += boxes
        installed = take()
        changes = Changes(before, installed, churn)
        setup_report = _report_text(prefix, changes, " setup.log")
        report_lines = setup_report.split("\n") if setup_report else []
        facts["install_report"] = setup_report
        facts["files"] = [{"path": "C:\\" + p, "size": installed[0][p][0]}
                          for p in changes.added_files if not _is_report(p)]
        facts["folders"] = ["C:\\" + p for p in changes.added_folders]
        facts["shortcuts"] = [f["path"] for f in facts["files"] if f["path"].lower().endswith(".lnk")]
        facts["registry"] = [{"key": _key_name(e), "name": e[2], "type": installed[1][e][0],
                              "value": _show_value(installed[1][e][1])}
                             for e in changes.added_values + changes.changed_values if e[2] is not snapshot.KEY]
        entries = [e for e in changes.added_keys if e[0] == "HKLM" and e[1].lower().startswith(UNINSTALL_KEY.lower() + "\\")
                   and "\\" not in e[1][len(UNINSTALL_KEY) + 1:]]
        entry_values = {}
        for entry in entries:
            entry_values = {e[2]: installed[1][e][1] for e in installed[1]
                            if e[:2] == entry[:2] and e[2] is not snapshot.KEY}
        facts["uninstall_entry"] = {k: _show_value(v) for k, v in sorted(entry_values.items())}

        succeeded = bool(report_lines) and ": completed" in report_lines[0]
        if boxes:
            facts["failure"] = "the installer showed a message box: " + " / ".join(b.replace("\r\n", " ").replace("\n", " ") for b in boxes)
        elif code is None:
            facts["failure"] = "the installer did not end within %d s" % scaled(600)
        elif not report_lines:
            facts["failure"] = "the installer left no report of its run (exit code %d)" % code
        elif not succeeded:
            facts["failure"] = "the installation failed: " + " ".join(report_lines)
        facts["installed"] = facts["failure"] is None
        if not facts["installed"]:
            return facts

        command = uninstall_command(entry_values)
        facts["uninstall_command"] = command
        if command is None:
            facts["failure"] = "the installation made no Uninstall entry with an uninstall command"
            return facts
        code, boxes, seconds = run_batch(prefix, "uninstall.bat", command, timeout=600)
        # The uninstaller's copy goes once the self-removal script has run after it.
        deadline = time.monotonic() + scaled(60)
        while prefix.exists(SELF_REMOVAL_SCRIPT) and time.monotonic() < deadline:
            time.sleep(0.5)
        facts["seconds"]["uninstall"] = round(seconds, 2)
        facts["uninstall_exit_code"] = code
        facts["boxes"] += boxes
        after = take()
        left = Changes(before, after, churn)
        facts["reports"] = ["C:\\" + p for p in _report_paths(left)]
        facts["uninstall_report"] = _report_text(prefix, left, " uninstall.log")
        facts["left"] = {
            "files": ["C:\\" + p for p in left.added_files if not _is_report(p)],
            "folders": ["C:\\" + p for p in left.added_folders],
            "keys": [_key_name(e) for e in left.added_keys if not _windows_key(e, after[1])],
            "values": ["%s [%s]" % (_key_name(e), e[2]) for e in left.added_values + left.changed_values
                       if e[2] is not snapshot.KEY],
        }
        facts["removed"] = ["C:\\" + p for p in left.removed_files] + \
                           ["%s [%s]" % (_key_name(e), e[2]) for e in left.removed_values]
        # A file rewritten with the same text (a line taken out again) has a new time:
        # named, but not counted as left behind.
        facts["changed_files"] = ["C:\\" + p for p in left.changed_files if not _is_report(p)]
        if boxes:
            facts["failure"] = "the uninstaller showed a message box: " + " / ".join(b.replace("\r\n", " ") for b in boxes)
        elif code is None:
            facts["failure"] = "the uninstaller did not end within %d s" % scaled(600)
        elif facts["uninstall_report"] and ": completed" not in facts["uninstall_report"].split("\n")[0]:
            facts["failure"] = "the uninstallation failed: " + facts["uninstall_report"].replace("\n", " ")
        return facts
    finally:
        facts["seconds"]["total"] = round(time.monotonic() - started, 2)
        try:
            prefix.close(keep=keep)
        except AssertionError as error:
            facts["failure"] = facts["failure"] or str(error)
        if keep:
            facts["prefix"] = prefix.root


def verdict(facts):
    """The problems of one version's run, one line each; empty when it passed."""
    problems = []
    if facts["failure"]:
        problems.append(facts["failure"])
    for kind in ("files", "folders", "keys", "values"):
        for item in facts["left"][kind]:
            problems.append("left behind (%s): %s" % (kind[:-1], item))
    for item in facts["removed"]:
        problems.append("removed, though it was there before: %s" % item)
    return problems


def text_of(facts):
    lines = ["== %s ==" % facts["windows"]]
    seconds = facts["seconds"]
    lines.append("time: install %s s, uninstall %s s, %s s in all (with the prefix and the baseline run)"
                 % (seconds.get("install", "-"), seconds.get("uninstall", "-"), seconds.get("total", "-")))
    if facts["install_report"]:
        lines.append("installer's report: " + facts["install_report"].split("\n")[0])
    lines.append("installed files (%d):" % len(facts["files"]))
    lines += ["  %10d  %s" % (f["size"], f["path"]) for f in facts["files"]]
    if facts["folders"]:
        lines.append("folders made (%d):" % len(facts["folders"]))
        lines += ["  " + f for f in facts["folders"]]
    lines.append("shortcuts (%d):" % len(facts["shortcuts"]))
    lines += ["  " + s for s in facts["shortcuts"]]
    lines.append("registry values written (%d):" % len(facts["registry"]))
    lines += ["  %s [%s] = %r" % (r["key"], r["name"], r["value"]) for r in facts["registry"]]
    lines.append("Uninstall entry:")
    lines += ["  %s = %r" % (k, v) for k, v in facts["uninstall_entry"].items()]
    if facts["uninstall_command"]:
        lines.append("uninstalled with: " + facts["uninstall_command"])
    if facts["uninstall_report"]:
        lines.append("uninstaller's report: " + facts["uninstall_report"].split("\n")[0])
    if facts["reports"]:
        lines.append("reports of the automatic runs, left on purpose in the temporary folder:")
        lines += ["  " + r for r in facts["reports"]]
    if facts["changed_files"]:
        lines.append("files with a new time after the round trip (not counted as left behind):")
        lines += ["  " + f for f in facts["changed_files"]]
    problems = verdict(facts)
    if facts["installed"] and not any(facts["left"].values()):
        lines.append("left behind by the uninstallation: nothing")
    lines += ["FAILED: " + p for p in problems]
    if facts["prefix"]:
        lines.append("prefix kept: " + facts["prefix"])
    lines.append("result: " + ("clean" if not problems else "%d problem(s)" % len(problems)))
    return "\n".join(lines)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="quox test", description="Installs and uninstalls an installer under Wine "
                                     "and reports what it did and what it left.")
    parser.add_argument("setup", help="the installer (.exe)")
    parser.add_argument("--windows", default=",".join(DEFAULT_VERSIONS),
                        help="Windows versions, comma-separated (default: %(default)s)")
    parser.add_argument("--json", metavar="REPORT", help="write the facts as JSON to this file")
    parser.add_argument("--keep", action="store_true", help="keep the prefixes and print where they are")
    parser.add_argument("--interactive", action="store_true",
                        help="answer every dialog with its default button instead of installing with /a")
    args = parser.parse_args(argv)
    versions = [v.strip() for v in args.windows.split(",") if v.strip()]
    unknown = [v for v in versions if v not in WINDOWS_VERSIONS]
    if unknown or not versions:
        parser.error("unknown Windows version %s (known: %s)" % (", ".join(unknown) or "(none)", ", ".join(WINDOWS_VERSIONS)))
    if args.interactive:
        print("quox test: --interactive is not available yet; use the automatic run", file=sys.stderr)
        return EXIT_ENVIRONMENT
    if not os.path.isfile(args.setup):
        print("quox test: cannot read %s" % args.setup, file=sys.stderr)
        return EXIT_FAILED
    lacking = list(environment.missing_wine())
    if lacking:
        print("quox test: this machine cannot run the installer under Wine; it lacks:", file=sys.stderr)
        for line in lacking:
            print("  - " + line, file=sys.stderr)
        print("On Debian: apt-get install wine wine32:i386 xvfb xdotool (32-bit packages need "
              "`dpkg --add-architecture i386` first).", file=sys.stderr)
        return EXIT_ENVIRONMENT
    print("[machine] " + environment.machine_note(), flush=True)
    results = []
    try:
        for version in versions:
            facts = check_version(os.path.abspath(args.setup), version, Display.get(), args.keep)
            results.append(facts)
            print(text_of(facts), flush=True)
    finally:
        Display.stop()
    failed = [f["windows"] for f in results if verdict(f)]
    status = EXIT_FAILED if failed else EXIT_CLEAN
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"installer": os.path.abspath(args.setup), "machine": environment.machine_note(),
                       "exit_code": status, "versions": results}, out, indent=2, default=str)
    print("quox test: %s" % ("clean on " + ", ".join(versions) if not failed else "problems on " + ", ".join(failed)))
    return status


if __name__ == "__main__":
    sys.exit(main())
