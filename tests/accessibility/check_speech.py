#!/usr/bin/python3
"""Checks that Debian's voice for each language (espeak-ng, which speech-dispatcher and so
Orca use) reads every name the calculator gives assistive technology as words: no
character is named as a letter ("Chinese letter"), and in a script written without spaces
no character is silently dropped, as the Japanese voice drops kanji.
Usage: check_speech.py TS-FILE ..."""
import concurrent.futures
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET

VOICES = {"en": "en-us", "de": "de", "es": "es", "fr": "fr", "ja": "ja", "zh_Hans": "cmn"}
WITHOUT_SPACES = {"ja", "zh_Hans"}
# A character the voice cannot read is named by its script ("_zh": "Chinese") and the
# word for letter ("_?A").
NAMED_AS_LETTER = re.compile(r"Found: '_(\?A|[a-z]{2,3})'")


def espeak(voice, text, trace=False):
    flag = "-X" if trace else "-x"
    run = subprocess.run(["espeak-ng", "-q", flag, "-v", voice, text],
                         capture_output=True, text=True, check=True)
    return run.stdout


def faults(language, name):
    voice = VOICES[language]
    found = []
    if NAMED_AS_LETTER.search(espeak(voice, name, trace=True)):
        found.append("a character is named as a letter")
    if language in WITHOUT_SPACES:
        whole = espeak(voice, name)
        for i, c in enumerate(name):
            if c.isspace() or unicodedata.category(c).startswith("P"):
                continue
            if espeak(voice, name[:i] + name[i + 1:]) == whole:
                found.append(f"{c} is not read")
    return found


def main():
    names = {}
    for path in sys.argv[1:]:
        root = ET.parse(path).getroot()
        language = root.get("language")
        for message in root.iter("message"):
            names.setdefault("en", set()).add(message.findtext("source"))
            names.setdefault(language, set()).add(message.findtext("translation"))
    rows = [(language, name) for language, words in sorted(names.items()) for name in sorted(words)]
    with concurrent.futures.ThreadPoolExecutor() as pool:
        results = list(pool.map(lambda row: faults(*row), rows))
    status = 0
    for (language, name), found in zip(rows, results):
        for fault in found:
            print(f"{language} ({VOICES[language]}): {name!r}: {fault}", file=sys.stderr)
            status = 1
    if status == 0:
        print(f"check_speech: {len(rows)} names in {len(names)} languages read as words")
    return status


if __name__ == "__main__":
    sys.exit(main())
