#!/usr/bin/python3
"""Presses buttons of one application by their accessible names, in the order given, through
the first action of each, as a screen reader's user does. Exits 1 if a name is not found."""
import sys

from accessible_app import find_application


def buttons(node, found):
    try:
        if node.getRoleName() == "push button":
            found.setdefault(node.name, node)
    except Exception:
        return
    for child in node:
        if child is not None:
            buttons(child, found)


def main():
    pid, names = int(sys.argv[1]), sys.argv[2:]
    app = find_application(pid)
    if app is None:
        print(f"no application with pid {pid}", file=sys.stderr)
        return 1
    found = {}
    buttons(app, found)
    for name in names:
        if name not in found:
            print(f"no button named {name!r}", file=sys.stderr)
            return 1
        found[name].queryAction().doAction(0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
