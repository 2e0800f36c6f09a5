"""Runs scripts of the console drivers (filesdriver, registrydriver, servicesdriver):
commands one a line, all in one driver process, each answered by one output line
"<command>: <result>". The driver must end with exit code 0 and answer exactly as many
lines as asked for, so that no command goes unanswered and no answer is taken for
another's."""

import bench


class Skip:
    """A row's expected value where this machine cannot show what the row checks: the
    row is reported as skipped, with the reason, and the others are still checked."""

    def __init__(self, reason):
        self.reason = reason


def shown(text):
    """The drivers' form of a text: in brackets, bytes outside printable ASCII as \\xNN."""
    return "[" + "".join(c if 32 <= ord(c) <= 126 else "\\x%02X" % ord(c) for c in text) + "]"


class Driver:
    def __init__(self, name, timeout=60):
        self.name = name
        self.timeout = timeout
        self.script = "C:\\bench\\%s-script.txt" % name

    def _write(self, prefix, commands):
        prefix.write(self.script, "\r\n".join(commands) + "\r\n")

    def run(self, test, prefix, commands, answers=None):
        """Runs the commands; returns the results in order, the text after "<command>: "
        of each line. `answers` is the number of lines expected when a command answers
        more than one (registrydriver's "folders" answers one per folder)."""
        self._write(prefix, commands)
        code, output = prefix.run_console(bench.driver(self.name), [self.script], timeout=self.timeout)
        lines = [line for line in output.split("\n") if line]
        test.assertEqual(code, 0, output)
        test.assertEqual(len(lines), len(commands) if answers is None else answers, output)
        return [line.partition(": ")[2] for line in lines]

    def run_watched(self, prefix, commands):
        """Runs the commands under the dialog watcher; returns the bench's RunResult."""
        self._write(prefix, commands)
        return prefix.run(bench.driver(self.name), self.script)

    def check_rows(self, test, prefix, rows):
        """A row is (name, command, expected): the exact result, a predicate on it, a
        Skip, or None for a step whose result does not matter. All rows run in one driver
        process; each checked row is a subtest. Answers {name: result}."""
        names = [row[0] for row in rows]
        twice = sorted({name for name in names if names.count(name) > 1})
        if twice:
            raise ValueError("rows named twice: " + ", ".join(twice))
        results = self.run(test, prefix, [row[1] for row in rows])
        for (name, command, expected), result in zip(rows, results):
            if expected is None:
                continue
            with test.subTest(name):
                if isinstance(expected, Skip):
                    test.skipTest(expected.reason)
                elif callable(expected):
                    test.assertTrue(expected(result), "%s -> %s" % (command, result))
                else:
                    test.assertEqual(result, expected, command)
        return dict(zip(names, results))


FILES = Driver("filesdriver")
REGISTRY = Driver("registrydriver")
SERVICES = Driver("servicesdriver", timeout=180)
