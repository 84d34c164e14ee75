#!/usr/bin/python3
"""Writes each notification that an application shows to a file, as "pid<TAB>heard<TAB>
brailled" lines: what a screen reader speaks and brailles whatever holds the focus. The first line, "ready", says that
the listener is registered; start it before the application, which learns at its start
which events are listened to."""
import sys

import pyatspi


def in_status_bar(node):
    node = node.parent
    while node is not None:
        if node.getRoleName() == "status bar":
            return True
        node = node.parent
    return False


def text(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return ""


def main():
    out = open(sys.argv[1], "w", buffering=1)

    def shown(event):
        try:
            source = event.source
            source.clear_cache()  # the name it had when last read is gone
            if event.detail1 == 1 and source.getRoleName() == "notification":
                # As Orca 43 presents it: it speaks the role (not for a notification in
                # a status bar), the name, then the labels' names; it brailles the labels,
                # each by its name or else its text.
                labels = [child for child in source if child is not None and
                          child.getRoleName() in ("label", "static")]
                for child in labels:
                    child.clear_cache()
                role = "" if in_status_bar(source) else source.getRoleName()
                heard = " ".join(filter(None, [role, source.name, *(c.name for c in labels)]))
                brailled = "".join(c.name or text(c) for c in labels)
                out.write(f"{source.get_process_id()}\t{heard}\t{brailled}\n")
        except Exception as error:  # an application gone in between: nothing was heard
            print(f"listen_accessible: {error}", file=sys.stderr)

    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    out.write("ready\n")
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
