#!/usr/bin/python3
"""Tables a run of scripts/orca_speech.sh from its folder: for each result, what Orca said
(its key echo left out), what the voice got from speech-dispatcher and says (espeak-ng's
phonemes), what the braille line showed, and whether the result was heard as its spoken
form alone, once it reached the voice, and brailled as written; then the same for the
steps on the display (focus, flat review, Where Am I, the title) and the overflow.
Usage: orca_results.py RUN-FOLDER SPOKEN-TEXT-TOOL LOCALE VOICE"""
import html
import re
import subprocess
import sys

ORCA = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - (SPEECH OUTPUT|BRAILLE LINE): *'(.*?)' *(?:\[.*)?$")
SPEECHD = re.compile(r"^\[\w+ +\w+ +\d+ (\d\d:\d\d:\d\d) \d+ : (\d+)\].*"
                     r"Command sent to output module: \|<speak>(.*)</speak>\|")
STEP = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) ==== (.*)$")
SHOWN_STEPS = ("Tab on to the display", "Flat review", "Where Am I", "The window's title",
               "Overflow")


def Seconds(time):
    h, m, s = time.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


class Clock:
    """Seconds since the midnight before a run's start, from one log's times in their
    order: a run may go past midnight."""

    def __init__(self, start):
        self.days, self.last = 0, start

    def __call__(self, time):
        seconds = Seconds(time)
        if seconds + 12 * 3600 < self.last:
            self.days += 1
        self.last = seconds
        return self.days * 86400 + seconds


def timeline(folder, voice):
    """(time, kind, text) of every step, utterance, braille line and voice text."""
    events = []
    with open(f"{folder}/steps", encoding="utf-8") as f:
        start = Seconds(f.read(15))
    orca, speechd, marks = Clock(start - 600), Clock(start - 600), Clock(start - 600)
    with open(f"{folder}/orca.log", encoding="utf-8", errors="replace") as f:
        for line in f:
            if m := ORCA.match(re.sub(r"\{'established'.*", "", line.rstrip("\n"))):
                kind = "said" if m.group(2) == "SPEECH OUTPUT" else "braille"
                events.append((orca(m.group(1)), kind, m.group(3)))
    with open(f"{folder}/speechd-log/speech-dispatcher.log", encoding="utf-8",
              errors="replace") as f:
        for line in f:
            if m := SPEECHD.match(line):
                text = html.unescape(re.sub(r"<[^>]*>", "", m.group(3)))
                events.append((speechd(f"{m.group(1)}.{int(m.group(2)):06d}"), "voice", text))
    with open(f"{folder}/steps", encoding="utf-8") as f:
        for line in f:
            if m := STEP.match(line.rstrip("\n")):
                events.append((marks(m.group(1)), "step", m.group(2)))
    events.sort(key=lambda e: e[0])
    steps, echo = [], set()
    for _, kind, text in events:
        if kind == "said" and text.endswith(" "):
            # Key echo ends in a space ("return "); Orca's own words do not. The voice may
            # get it after the next step has begun.
            echo.add(text.strip())
        elif kind == "step":
            steps.append((text, {"said": [], "voice": [], "braille": []}))
        elif steps:
            steps[-1][1][kind].append(text)
    for _, parts in steps:
        voiced = []
        for text in parts["voice"]:
            if text.strip() in echo:
                continue
            phonemes = subprocess.run(["espeak-ng", "-q", "-x", "-v", voice, text],
                                      capture_output=True, text=True).stdout
            voiced.append(f"{text.strip()} [{' '.join(phonemes.split())}]")
        parts["voice"] = voiced
    return steps


def show(title, parts):
    print(f"==== {title}")
    for kind in ("said", "voice", "braille"):
        print(f"    {kind}: {parts[kind]}")


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    folder, tool, locale, voice = sys.argv[1:]
    steps = timeline(folder, voice)
    results = [(t, p) for t, p in steps if t.startswith("result: ")]
    told = subprocess.run([tool, locale, *(t.split(" = ")[-1] for t, _ in results)],
                          capture_output=True, text=True, check=True).stdout.splitlines()
    heard_right = brailled_right = 0
    print(f"==== the results under {locale}")
    for (title, parts), row in zip(results, told):
        shown, spoken = row.split("\t")
        written = shown.replace("-", "\u2212")
        # Said alone, and passed on to the voice once (not cut off by the next key).
        heard = ([s.removesuffix(".") for s in parts["said"]] == [spoken] and
                 len(parts["voice"]) == 1)
        brailled = written in parts["braille"]
        heard_right += heard
        brailled_right += brailled
        print(f"{shown}: {'heard right' if heard else 'NOT HEARD RIGHT'}, "
              f"{'brailled as written' if brailled else 'NOT BRAILLED AS WRITTEN'}")
        print(f"    said: {parts['said']}\n    voice: {parts['voice']}\n"
              f"    braille: {parts['braille'][:1]}")
    print(f"heard right {heard_right} of {len(results)}, brailled as written "
          f"{brailled_right} of {len(results)}")
    for title, parts in steps:
        if title.startswith(SHOWN_STEPS):
            show(title, parts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
