"""What the comparisons of an emulated kelvorn with the native Linux one share.

Each is started as SCRIPT NATIVE_PROGRAM EMULATED_COMMAND..., where the emulated command is the
program with whatever runs it (Wine, qemu), and exits with 77 (skipped) when the native program
has not been built, 1 when it found a failure, and 0 otherwise.
"""
import os
import sys

SKIPPED = 77


def run_comparison(compare, native_name):
    """Calls compare(native, emulated), which returns its failures and a summary, and exits."""
    native, emulated = os.path.abspath(sys.argv[1]), sys.argv[2:]
    if not os.access(native, os.X_OK):
        print(f"no {native_name} program at {native}: build the release preset first")
        sys.exit(SKIPPED)
    failures, summary = compare(native, emulated)
    for failure in failures:
        print(failure)
    print(summary)
    sys.exit(1 if failures else 0)
