#!/usr/bin/python3
"""A screen reader that takes keypad Enter for a command of its own and answers for it only
after DELAY seconds, as Orca does when it speaks the command's words first on a busy
machine; every other key it lets through at once. Writes "ready" once its listener is
registered, then a line for each key press it is offered: "taken KEYSYM" or "passed KEYSYM".
Usage: late_reader.py LOG DELAY"""
import sys
import time

import pyatspi

KP_ENTER = 0xFF8D


def main():
    out = open(sys.argv[1], "w", buffering=1)
    delay = float(sys.argv[2])

    def offered(key):
        taken = key.id == KP_ENTER
        if key.type == pyatspi.KEY_PRESSED_EVENT:
            out.write(f"{'taken' if taken else 'passed'} {key.id:#x}\n")
        if taken:
            time.sleep(delay)
        return taken

    # Every modifier state, both press and release, as Orca listens.
    pyatspi.Registry.registerKeystrokeListener(
        offered, mask=list(range(256)),
        kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
        synchronous=True, preemptive=True)
    out.write("ready\n")
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
