#!/usr/bin/python3
"""Prints what a screen reader finds in one application: role, name and text of each node."""
import sys

from accessible_app import find_application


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
    app = find_application(int(sys.argv[1]))
    if app is None:
        return 1
    out = []
    walk(app, out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
