#!/usr/bin/python3
"""Checks that what the calculator tells a screen reader is heard as words, on the path a
listener's speech takes: Orca hands the text to speech-dispatcher, whose punctuation and
symbol tables rewrite it ("4,5" becomes "4 ,5"), and the voice, espeak-ng, reads the
result. The check runs a private speech-dispatcher with its espeak-ng module (nothing is
played) and reads in its log what the voice gets, then asks espeak-ng what it says for it.
 - Every name: no symbol is read out as a word ("dash"), no character is named as a
   letter ("Chinese letter"), and in a script written without spaces no character is
   silently dropped, as the Japanese voice drops kanji.
 - Numbers as results and the history line tell them: the decimal separator and the minus
   are heard, i.e. the voice says something else once they are taken out.
Usage: check_speech.py SPOKEN-TEXT-TOOL TS-FILE ..."""
import concurrent.futures
import difflib
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unicodedata
import xml.etree.ElementTree as ET

# Each language: the espeak-ng voice that judges it, the language speech-dispatcher is told
# (as Orca tells it), and a locale whose number format it checks. Mandarin is judged in
# espeak-ng's cmn-latn-pinyin voice: Debian's default for it, cmn, reads every hanzi as
# English pinyin ("jia one"), a fault of that voice that no wording can mend.
LANGUAGES = {
    "en": ("en-us", "en", "en_US"),
    "de": ("de", "de", "de_DE"),
    "es": ("es", "es", "es_ES"),
    "fr": ("fr-fr", "fr", "fr_FR"),
    "ja": ("ja", "ja", "ja_JP"),
    "zh_Hans": ("cmn-latn-pinyin", "zh-cn", "zh_CN"),
}
WITHOUT_SPACES = {"ja", "zh_Hans"}
# Written with "." for the locale's separator; the first teaches what the separator sounds
# like.
NUMBERS = ["4.5", "-0.25", "1E-5", "1.5E20", "3 - 12 = -9", "1.5 + 3 = 4.5"]
# A character the voice cannot read is named by its script ("_zh": "Chinese") and the
# word for letter ("_?A").
NAMED_AS_LETTER = re.compile(r"Found: '_(\?A|[a-z]{2,3})'")
SENT = re.compile(r"Command sent to output module: \|<speak>(.*?)</speak>\|", re.S)


def espeak(voice, text, trace=False):
    flag = "-X" if trace else "-x"
    run = subprocess.run(["espeak-ng", "-q", flag, "-v", voice, text],
                         capture_output=True, text=True, check=True)
    return run.stdout


class SpeechDispatcher:
    """A private speech-dispatcher, spoken to in its own protocol (SSIP) as Orca speaks to
    it: SSML, punctuation "most"."""

    def __init__(self, folder):
        conf = os.path.join(folder, "conf")
        shutil.copytree("/etc/speech-dispatcher", conf)
        path = os.path.join(conf, "speechd.conf")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = re.sub(r"(?m)^LogLevel .*$", "LogLevel 5", text)
        text = re.sub(r"(?m)^#?\s*DefaultModule .*$", "DefaultModule espeak-ng", text)
        text = re.sub(r"(?m)^#?\s*AudioOutputMethod .*$", 'AudioOutputMethod "libao"', text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        home = os.path.join(folder, "home")
        os.makedirs(home)
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")  # the sound goes nowhere
        logs = os.path.join(folder, "logs")
        os.makedirs(logs)
        self.log = os.path.join(logs, "speech-dispatcher.log")
        self.read, self.unread = 0, ""
        address = os.path.join(folder, "speechd.sock")
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=folder)
        self.server = subprocess.Popen(
            ["speech-dispatcher", "-s", "-C", conf, "-L", logs, "-S", address, "-t", "0"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(address):
            if self.server.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("speech-dispatcher did not start")
            time.sleep(0.05)
        self.client = socket.socket(socket.AF_UNIX)
        self.client.connect(address)
        self.replies = self.client.makefile("r", encoding="utf-8", newline="\r\n")
        for command in ["SET self CLIENT_NAME user:check_speech:main", "SET self SSML_MODE on",
                        "SET self PUNCTUATION most"]:
            self.command(command)
        self.language = None

    def command(self, line):
        self.client.sendall(line.encode() + b"\r\n")
        while True:
            reply = self.replies.readline()
            if not reply:
                raise RuntimeError("speech-dispatcher closed the connection")
            if reply[3:4] == " ":
                if not reply.startswith("2"):
                    raise RuntimeError(f"speech-dispatcher: {line}: {reply.strip()}")
                return reply

    def sent(self):
        """The texts sent to the voice since the last call (the log is read once)."""
        with open(self.log, "rb") as f:
            f.seek(self.read)
            self.unread += f.read().decode("utf-8", errors="replace")
            self.read = f.tell()
        found = []
        for match in SENT.finditer(self.unread):
            found.append(match.group(1))
            end = match.end()
        if found:
            self.unread = self.unread[end:]
        return found

    def voice_text(self, language, text):
        """What the voice gets for text, spoken in language."""
        if language != self.language:
            self.command(f"SET self LANGUAGE {language}")
            self.language = language
        self.sent()
        escaped = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        self.command("SPEAK")
        self.command(f"<speak>{escaped}</speak>\r\n.")
        deadline = time.monotonic() + 10
        while not (sent := self.sent()):
            if time.monotonic() > deadline:
                raise RuntimeError(f"speech-dispatcher never passed on {text!r}")
            time.sleep(0.01)
        # Not stopped: a stop that the server carries out after the next text has reached
        # the module drops that text instead, and the null sound driver costs no time.
        got = sent[0]
        got = re.sub(r"<[^>]*>", "", got)
        return got.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")

    def close(self):
        self.client.close()
        self.server.terminate()
        # Its voice module may still be busy with the last text on a loaded machine: what was
        # heard is already read, so a server slow to go is ended, not a failure.
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


def name_faults(language, name, heard):
    voice = LANGUAGES[language][0]
    found = []
    # speech-dispatcher spells out a symbol it will not leave to the voice ("dash" for the
    # hyphen of "Floating-point", "マル" for "。"): a word the name does not have.
    for word in heard.split():
        if word.strip(".") and word.strip(".") not in name:
            found.append(f"speech-dispatcher reads a symbol as {word!r}")
    if NAMED_AS_LETTER.search(espeak(voice, heard, trace=True)):
        found.append(f"a character is named as a letter in {heard!r}")
    if language in WITHOUT_SPACES:
        whole = espeak(voice, name)
        for i, c in enumerate(name):
            if c.isspace() or unicodedata.category(c).startswith("P"):
                continue
            if espeak(voice, name[:i] + name[i + 1:]) == whole:
                found.append(f"{c} is not read")
    return found


def sounds(voice, text):
    """The voice's phonemes for text, without what varies with a sound's neighbours
    (stress, Mandarin tones) and without pauses and spaces."""
    return re.sub(r"[',0-9 \n]|_[!|:]", "", espeak(voice, text))


def inserted(longer, shorter):
    """What longer has that shorter lacks, in one piece."""
    match = difflib.SequenceMatcher(None, shorter, longer, autojunk=False)
    parts = [longer[j1:j2] for tag, _, _, j1, j2 in match.get_opcodes() if tag != "equal"]
    return max(parts, key=len, default="")


def number_faults(row):
    """Where the voice does not say the decimal separator or the minus of a number. A
    dropped separator can change how the digits after it are read ("0 ,25" is "zéro deux
    cinq", "0 25" is "zéro vingt-cinq"), so what the voice says for it is learnt from 4.5
    against its bare digits and must be heard in every number that shows a separator. The
    minus may be said in more than one way ("负", "減號"), so it need only change what the
    voice says."""
    language, separator, numbers, bare = row
    voice = LANGUAGES[language][0]
    first, _, got_first, _ = numbers[0]
    point = inserted(sounds(voice, got_first), sounds(voice, bare))
    found = [] if point else [f"{first!r}: the decimal separator is not heard"]
    for shown, told, got, unsigned in numbers:
        heard = sounds(voice, got)
        lost = []
        if point and separator in shown and point not in heard:
            lost.append("the decimal separator")
        if unsigned is not None and heard == sounds(voice, unsigned):
            lost.append("the minus")
        for what in lost:
            found.append(f"{shown!r} told as {told!r}, which the voice gets as {got!r}: "
                         f"{what} is not heard")
    return found


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    tool, paths = sys.argv[1], sys.argv[2:]
    names = {}
    for path in paths:
        root = ET.parse(path).getroot()
        language = root.get("language")
        for context in root.iter("context"):
            # The words of number text are heard in the numbers, not alone.
            if context.findtext("name") == "calc::SpokenText":
                continue
            for message in context.iter("message"):
                names.setdefault("en", set()).add(message.findtext("source"))
                names.setdefault(language, set()).add(message.findtext("translation"))
    unknown = sorted(set(names) - set(LANGUAGES))
    if unknown:
        print(f"check_speech: no voice known for {', '.join(unknown)}: add the language to "
              "LANGUAGES in tests/accessibility/check_speech.py", file=sys.stderr)
        return 1
    status = 0

    def fault(language, what):
        nonlocal status
        print(f"{language} ({LANGUAGES[language][0]}): {what}", file=sys.stderr)
        status = 1

    def heard(language):
        """Each name and number of language as the voice gets it, from a speech-dispatcher
        of its own, so that the languages run side by side."""
        voice, spoken_language, locale = LANGUAGES[language]
        told = subprocess.run([tool, locale, *NUMBERS, ".", "-"], capture_output=True,
                              text=True, check=True).stdout.splitlines()
        *pairs, (separator, _), (_, minus) = [line.split("\t") for line in told]
        rows, numbers = [], []
        with tempfile.TemporaryDirectory() as folder:
            speechd = SpeechDispatcher(folder)
            try:
                for name in sorted(names[language]):
                    rows.append((language, name, speechd.voice_text(spoken_language, name)))
                for shown, said in pairs:
                    # The minus, and what the voice gets once it is taken out.
                    unsigned = re.sub(r"\s+", " ", said.replace(minus, " ")).strip()
                    numbers.append((shown, said, speechd.voice_text(spoken_language, said),
                                    speechd.voice_text(spoken_language, unsigned)
                                    if "-" in shown else None))
                bare = speechd.voice_text(spoken_language, "4 5")
            finally:
                speechd.close()
        return rows, (language, separator, numbers, bare)

    with concurrent.futures.ThreadPoolExecutor() as pool:
        rows, numbers = [], []
        for language_rows, language_numbers in pool.map(heard, sorted(names)):
            rows += language_rows
            numbers.append(language_numbers)
        results = list(pool.map(lambda row: name_faults(*row), rows))
        sounds = list(pool.map(number_faults, numbers))
    for (language, name, _), found in zip(rows, results):
        for what in found:
            fault(language, f"{name!r}: {what}")
    for (language, *_), found in zip(numbers, sounds):
        for what in found:
            fault(language, what)
    checked = sum(len(n[2]) for n in numbers)
    if status == 0:
        print(f"check_speech: {len(rows)} names in {len(names)} languages read as words, "
              f"{checked} numbers heard with their separator and minus, through speech-dispatcher")
    return status


if __name__ == "__main__":
    sys.exit(main())
