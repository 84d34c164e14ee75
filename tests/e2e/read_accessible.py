#!/usr/bin/python3
"""Prints what a screen reader finds in one application: role, name and text of each node."""
import sys

import pyatspi


def walk(node, out):
    try:
        role, name = node.getRoleName(), node.name or ""
    except Exception:
        return
    text = ""
    try:
        t = node.queryText()
        text = t.getText(0, t.characterCount)
    except Exception:
        pass
    out.append(f"{role}\t{name}\t{text}")
    for child in node:
        if child is not None:
            walk(child, out)


def main():
    pid = int(sys.argv[1])
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        out = []
        walk(app, out)
        print("\n".join(out))
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
