#!/usr/bin/env python3
"""Files that one system's kelvorn encrypts, the other system's kelvorn decrypts.

    CrossSystemRoundTrip.py LINUX_PROGRAM WINDOWS_COMMAND...

WINDOWS_COMMAND is kelvorn.exe with whatever runs it (Wine). Both programs encrypt the same
files under the same keys: the encrypted files and the console output must be equal byte for
byte, and each program must decrypt the other's file back to the plain bytes. Exits with 77
(skipped) when the Linux program has not been built.
"""
import os
import random
import subprocess
import tempfile

from ProgramComparison import run_comparison

# Lengths around the 8-byte block and the 8192-byte piece, each with one of the keys: 1 byte,
# 56 bytes, and one with blanks. Then keys of characters, which stand for their cp932 bytes on
# Linux (in a UTF-8 locale) and on a Windows whose ANSI code page is 932 or lacks them: Wine
# takes its code page from the locale named (ja_JP: 932, en_US: 1252). Every run costs a start
# of Wine, so the list is short.
CASES = [(0, "k", None), (7, "K" * 56, None), (8, "a key with blanks", None), (13, "k", None),
         (8193, "K" * 56, None), (100003, "a key with blanks", None),
         (1000, "\u79d8\u5bc6", "ja_JP.UTF-8"), (1000, "\u79d8\u5bc6", "en_US.UTF-8"),
         (17, "\u2170\u4e28\u301c", "ja_JP.UTF-8"), (17, "caf\u00e9", "ja_JP.UTF-8")]


def run(command, folder, locale=None):
    environment = dict(os.environ, LC_ALL=locale) if locale else None
    finished = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=False, env=environment)
    return finished.returncode, finished.stdout


OUTPUTS = ["linux.enc", "windows.enc", "linux.dec", "windows.dec"]


def read(path):
    """The file's bytes; None when it is missing."""
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return None


def compare(linux, windows):
    failures = []
    with tempfile.TemporaryDirectory(prefix="kelvorn-cross-") as folder:
        for size, key, windows_locale in CASES:
            case = f"{size} bytes, key {key!r}" + (f" in {windows_locale}" if windows_locale else "")
            plain = random.Random(size).randbytes(size)
            for name in OUTPUTS:  # a file left from the case before must not pass for this one's
                if os.path.exists(os.path.join(folder, name)):
                    os.remove(os.path.join(folder, name))
            with open(os.path.join(folder, "plain"), "wb") as file:
                file.write(plain)
            linux_run = run([linux, "e", "plain", "linux.enc", key], folder, "C.UTF-8")
            windows_run = run(windows + ["e", "plain", "windows.enc", key], folder, windows_locale)
            if linux_run != windows_run or linux_run[0] != 0:
                failures.append(f"{case}: encrypting gave {linux_run!r} on Linux, {windows_run!r} on Windows")
            encrypted = read(os.path.join(folder, "linux.enc"))
            if encrypted is None or encrypted != read(os.path.join(folder, "windows.enc")):
                failures.append(f"{case}: the encrypted files differ")
            run(windows + ["d", "linux.enc", "windows.dec", key], folder, windows_locale)
            run([linux, "d", "windows.enc", "linux.dec", key], folder, "C.UTF-8")
            for made_by, name in (("Windows", "windows.dec"), ("Linux", "linux.dec")):
                if read(os.path.join(folder, name)) != plain:
                    failures.append(f"{case}: {made_by} did not decrypt the other's file")
    return failures, f"{len(CASES)} cases, {len(failures)} failures"


if __name__ == "__main__":
    run_comparison(compare, "Linux")
