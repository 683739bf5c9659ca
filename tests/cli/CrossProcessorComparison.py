#!/usr/bin/env python3
"""The same kelvorn built for two processors behaves alike.

    CrossProcessorComparison.py NATIVE_PROGRAM OTHER_COMMAND...

OTHER_COMMAND is the program built for the other processor with whatever runs it (qemu).
Both run the same jobs in twin folders: their exit statuses, console output (stars, prompts,
messages), output files and the outputs' modification times must be equal byte for byte, and
decrypting gives the plain file back. Exits with 77 (skipped) when the native program has not
been built.
"""
import os
import random
import subprocess
import tempfile

from ProgramComparison import run_comparison

# Every size of the star table, then random sizes up to a few pieces past the 819,200 bytes
# from which every even percentage earns its star.
STAR_TABLE = [0, 1, 7, 8192, 8193, 10000, 12288, 16384, 16385, 100000, 409599, 409600, 409601, 500000,
              819200, 819201]
RANDOM_SIZES = random.Random(12).sample(range(1, 1_000_000), 24)
KEYS = [b"k", b"K" * 56, b"a key with blanks", "\u00e9\u9375".encode("utf-8")]

# Dialogues: arguments, what is typed, and the locale. The create failure is a Japanese message,
# in UTF-8 or in Shift-JIS.
DIALOGUES = [
    ([], "q\n", {}),
    ([], "e\nplain\nout\nk\n", {}),
    (["x"], "", {}),
    (["e", "missing"], "", {}),
    (["e", "plain", "out", "K" * 57], "", {}),
    (["e", "plain", "no-such-folder/out", "k"], "", {}),
    (["e", "plain", "no-such-folder/out", "k"], "", {"LC_ALL": "ja_JP.SJIS"}),
    (["e", "plain"], "out\n", {}),
    (["--version"], "", {}),
]


def run(command, folder, typed="", locale=None):
    environment = dict(os.environ)
    for name in ("LC_ALL", "LC_CTYPE", "LANG"):
        environment.pop(name, None)
    environment.update(locale or {})
    finished = subprocess.run(command, cwd=folder, input=typed.encode("latin-1"), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=environment, check=False)
    return finished.returncode, finished.stdout, finished.stderr


def snapshot(folder):
    """Every file of the folder with its bytes and modification time."""
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as file:
                files[name] = (file.read(), os.stat(path).st_mtime_ns)
    return files


class Twins:
    """Twin folders with the same files, one for each program."""

    def __init__(self, root, native, other):
        self.commands = {"native": [native], "other": other}
        self.folders = {name: os.path.join(root, name) for name in self.commands}
        for folder in self.folders.values():
            os.mkdir(folder)

    def put(self, name, data, mtime):
        for folder in self.folders.values():
            path = os.path.join(folder, name)
            with open(path, "wb") as file:
                file.write(data)
            os.utime(path, (mtime, mtime))

    def clear(self):
        for folder in self.folders.values():
            for name in os.listdir(folder):
                os.remove(os.path.join(folder, name))

    def run(self, arguments, typed="", locale=None):
        """Runs both programs; what differs between the runs and the folders after them, or None."""
        results = {}
        for name, command in self.commands.items():
            results[name] = run(command + arguments, self.folders[name], typed, locale) + (
                snapshot(self.folders[name]),)
        native, other = results["native"], results["other"]
        for what, index in (("exit status", 0), ("console output", 1), ("standard error", 2), ("files", 3)):
            if native[index] != other[index]:
                return f"{what}: {describe(native[index])} natively, {describe(other[index])} on the other processor"
        return None


def describe(value):
    if isinstance(value, dict):
        return repr({name: (len(data), mtime) for name, (data, mtime) in value.items()})
    if isinstance(value, bytes) and len(value) > 200:
        return repr(value[:100]) + f"... ({len(value)} bytes)"
    return repr(value)


def compare(native, other):
    failures = []
    # A fixed time, two years back and on an odd second, for the outputs to copy.
    mtime = 1_700_000_001
    with tempfile.TemporaryDirectory(prefix="kelvorn-processors-") as root:
        twins = Twins(root, native, other)
        jobs = 0
        for index, size in enumerate(STAR_TABLE + RANDOM_SIZES):
            key = KEYS[index % len(KEYS)]
            plain = random.Random(size).randbytes(size)
            twins.clear()
            twins.put("plain", plain, mtime)
            for arguments in (["e", "plain", "encrypted", key], ["d", "encrypted", "decrypted", key]):
                jobs += 1
                difference = twins.run(arguments)
                if difference:
                    failures.append(f"{size} bytes, {arguments[0]}: {difference}")
            files = snapshot(twins.folders["native"])
            if files.get("decrypted", (None,))[0] != plain:
                failures.append(f"{size} bytes: decrypting did not give the plain file back")
        for arguments, typed, locale in DIALOGUES:
            twins.clear()
            twins.put("plain", random.Random(1).randbytes(30000), mtime)
            jobs += 1
            difference = twins.run(arguments, typed, locale)
            if difference:
                failures.append(f"{arguments!r} typing {typed!r} {locale}: {difference}")
    return failures, f"{jobs} jobs on both processors, {len(failures)} differences"


if __name__ == "__main__":
    run_comparison(compare, "native")
