#!/usr/bin/python3
"""Writes each notification that an application shows to a file, as "pid<TAB>words" lines:
what a screen reader speaks whatever holds the focus. The first line, "ready", says that
the listener is registered; start it before the application, which learns at its start
which events are listened to."""
import sys

import pyatspi


def main():
    out = open(sys.argv[1], "w", buffering=1)

    def shown(event):
        try:
            source = event.source
            source.clear_cache()  # the name it had when last read is gone
            if event.detail1 == 1 and source.getRoleName() == "notification":
                # As Orca presents it: its name, then the labels inside it.
                labels = [child for child in source if child is not None and
                          child.getRoleName() in ("label", "static")]
                for child in labels:
                    child.clear_cache()
                heard = " ".join(filter(None, [source.name, *(c.name for c in labels)]))
                out.write(f"{source.get_process_id()}\t{heard}\n")
        except Exception as error:  # an application gone in between: nothing was heard
            print(f"listen_accessible: {error}", file=sys.stderr)

    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    out.write("ready\n")
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
