#!/usr/bin/env python3
"""kelvorn.exe at a console, under Wine on a pseudo-terminal, in a Western and a Japanese locale.

Wine gives a program started on a terminal a console of its own, and shows what the program
writes there in the terminal's character set (UTF-8). So what arrives must read as the
characters themselves: the Japanese messages and the colon of the mode prompt, and names
outside the code pages as they were typed. Answers typed at the console are characters too:
a name outside the ANSI code page names its own file, a line longer than one read of the
console arrives whole, a text longer than one write leaves whole, and a typed key gives the same file as the same key on the command line. A window that Explorer did not open gets no closing prompt.

    ConsoleTest.py EMULATOR... KELVORN_EXE
"""
import os
import pty
import re
import fcntl
import select
import struct
import sys
import tempfile
import termios
import time

PROMPT_ENDS = ("quit):", "Quit )\uff1a")
CLOSING_PROMPT = "Press Enter to close this window."


def screen_text(raw):
    """The terminal's text without Wine's cursor controls; a cursor step right is a blank."""
    text = raw.decode("utf-8", "replace")
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)
    return text.replace("\r", "")


def run_on_terminal(command, folder, answers, locale):
    """Runs command on a pseudo-terminal in folder, typing each answer (then Enter) once the
    next prompt shows. Returns the screen's text and the exit status."""
    pid, terminal = pty.fork()
    if pid == 0:
        # Wide enough that no line of the test wraps: Wine redraws a wrapped line with cursor
        # moves that a plain reading of the stream cannot follow.
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 10000, 0, 0))
        os.chdir(folder)
        os.environ["LC_ALL"] = locale
        os.execvp(command[0], command)
    raw = b""
    pending = list(answers)
    typed = 0
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], 0.2)
        if ready:
            try:
                data = os.read(terminal, 4096)
            except OSError:  # the program has ended and the terminal is gone
                break
            if not data:
                break
            raw += data
            continue
        shown = screen_text(raw)
        if pending and sum(shown.count(end) for end in PROMPT_ENDS) > typed:
            os.write(terminal, (pending.pop(0) + "\r").encode("utf-8"))
            typed += 1
    else:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    os.close(terminal)
    return screen_text(raw), os.waitstatus_to_exitcode(status)


failures = []


def check(condition, what, screen=""):
    if not condition:
        failures.append(what + ("\n    screen: " + repr(screen) if screen else ""))


def in_order(text, parts):
    position = 0
    for part in parts:
        position = text.find(part, position)
        if position < 0:
            return False
        position += len(part)
    return True


def main():
    emulator, program = sys.argv[1:-1], sys.argv[-1]
    plain = bytes(range(256)) * 4
    for locale in ("en_US.UTF-8", "ja_JP.UTF-8"):
        with tempfile.TemporaryDirectory() as folder:
            def path(name):
                return os.path.join(folder, name)

            def run(arguments, answers=()):
                screen, status = run_on_terminal(emulator + [program] + arguments, folder, answers, locale)
                check(CLOSING_PROMPT not in screen, f"{locale} {arguments}: a closing prompt outside Explorer", screen)
                return screen, status

            for name in ("\ud55c\u00e9.txt", "a.txt"):
                with open(path(name), "wb") as file:
                    file.write(plain if name != "a.txt" else b"twin")
            key = "p\u00e4ss \u79d8\u5bc6"

            screen, status = run(["e"], ["\ud55c\u00e9.txt", "\u00fc\ud55c.bin", key])
            check(status == 0, f"{locale}: typed names and key, status {status}", screen)
            check(in_order(screen, ["input file", "\ud55c\u00e9.txt", "output file", "\u00fc\ud55c.bin",
                                    "key", key, "|------------------------|", "*"]),
                  f"{locale}: typed answers and the bar are not shown as typed", screen)
            screen, status = run(["e", "\ud55c\u00e9.txt", "command line.bin", key])
            check(status == 0, f"{locale}: names and key on the command line, status {status}", screen)
            typed_file = open(path("\u00fc\ud55c.bin"), "rb").read() if os.path.exists(path("\u00fc\ud55c.bin")) else None
            check(typed_file is not None and typed_file == open(path("command line.bin"), "rb").read(),
                  f"{locale}: a typed key or name gives another file than the command line")
            check(open(path("a.txt"), "rb").read() == b"twin", f"{locale}: the twin a.txt was touched")

            screen, status = run(["e", "\ud55c\u00e9.txt", "missing\\\u00e9\ud55c\u79d8.bin", "key"])
            check(status == 1, f"{locale}: a failed create, status {status}", screen)
            check(in_order(screen, ["\u30d5\u30a1\u30a4\u30eb missing\\\u00e9\ud55c\u79d8.bin "
                                    "\u3092\u4f5c\u6210\u3067\u304d\u307e\u305b\u3093"]),
                  f"{locale}: the create message with its name does not read as characters", screen)

            # A typed line longer than one read of the console, with a pair of surrogates across
            # the edge of the first read (1024 units), naming a file past MAX_PATH.
            folders = os.path.join(*(letter * 200 for letter in "vwxyz"))
            long_name = os.path.join(folders, "u" * 18 + "\U0001f600\u00e9.txt").replace("/", "\\")
            os.makedirs(path(folders))
            with open(path(long_name.replace("\\", "/")), "wb") as file:
                file.write(plain)
            screen, status = run(["e"], [long_name, "long.bin", key])
            check(status == 0, f"{locale}: a long typed name, status {status}", screen)
            check(os.path.exists(path("long.bin")) and open(path("long.bin"), "rb").read() == typed_file,
                  f"{locale}: a long typed name did not give the file of the same bytes")

            # A name longer than one write to the console (8192 units) leaves whole, in order.
            # (Wine's terminal console shows a character beyond U+FFFF as two replacement
            # characters however it is written, so the cut between pieces is tested as a unit.)
            screen, status = run(["e", "x" * 8191 + "\u00e9\ud55c" + "y" * 100, "out", "key"])
            flat = screen.replace("\n", "")
            check(status == 1, f"{locale}: a long missing name, status {status}", screen[-400:])
            check("input file " + "x" * 8191 + "\u00e9\ud55c" + "y" * 100 + " not found" in flat,
                  f"{locale}: a long name did not arrive whole", screen[-400:])

            screen, status = run([], ["q"])
            check(status == 0, f"{locale}: q at the mode prompt, status {status}", screen)
            check("command ( E: Encryption  D: Decryption  Q: Quit )\uff1a" in screen,
                  f"{locale}: the mode prompt's colon does not read as a full-width colon", screen)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
