#!/usr/bin/env python3
"""Speaks the game's lines into small WAV files with a speech synthesiser.

The lines are the table of the VoiceLines component in
assets/scenes/pieces/Voice.json: each entry pairs a text the child sees with
the sound id of its clip ("voice/well-done" is assets/sounds/voice/well-done.wav).
A line may also give "say": the words the synthesiser is given when the text
reads badly aloud ("FRUITS/VEGETABLES", capitals read letter by letter).
The game plays the committed files and never needs the synthesiser.

    python3 scripts/voicegen.py            # speak every line of the table
    python3 scripts/voicegen.py --check    # exit 1 when the files do not match the table
    python3 scripts/voicegen.py --measure  # how well a recogniser understands each line
    python3 scripts/voicegen.py --measure --voice rms --set duration_stretch=1.1
    python3 scripts/voicegen.py --candidates  # the mean word error rate of each setting tried
    python3 scripts/voicegen.py --measure --text "Hooray!" --text "Hip hip hooray!"  # try wordings

Speaking needs flite (Debian package "flite"). Every clip is trimmed of
leading and trailing silence, brought to one loudness (LOUDNESS, measured
as in ITU-R BS.1770: K-weighted, gated mean square, so a short "No" sounds
as loud as a long instruction) and written as 16 kHz mono 16-bit PCM.
Beside the clips, made-from.json records the text and the voice each clip
was made from; the check compares it and the files with the table, so it
runs without flite.

The measure speaks every line with the given voice into a temporary
folder, lets a speech recogniser (Debian packages "pocketsphinx" and
"pocketsphinx-en-us") write down what it hears, and prints the word error
rate of each line against the words said and their mean. The recogniser
is no child, and it favours low voices, so a setting is chosen by the
measure and by ear together.
"""

import argparse
import array
import concurrent.futures
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "assets", "scenes", "pieces", "Voice.json")
SOUNDS = os.path.join(ROOT, "assets", "sounds")
VOICE_DIR = os.path.join(SOUNDS, "voice")
MADE_FROM = os.path.join(VOICE_DIR, "made-from.json")

# The voice of the clips, chosen with --candidates and by ear (see CANDIDATES): slt, a
# clear female voice, raised from about 167 Hz to about 200 Hz, friendlier for small ears
# (the recogniser scores pitches from 170 to 205 alike). Its own pace: slowing it down
# stretches the consonants too, and every stretched setting scored worse than the same
# voice unstretched (most on the lines before their rewording: 0.43 against 0.35).
VOICE = "slt"
SETTINGS = {"int_f0_target_mean": 205}
LOUDNESS = -15.0       # loudness of every clip, LUFS (BS.1770, full scale = 0): a little over the music
RATE = 16000
PEAK = 0.89            # no sample louder than this share of full scale
SILENCE = 300          # samples quieter than this count as silence
PAD = int(0.04 * RATE)  # silence kept before and after the words


class TableError(Exception):
    pass


def flite_args(voice, settings):
    args = ["-voice", voice]
    for key in sorted(settings):
        args += ["--setf", "%s=%g" % (key, settings[key])]
    return args


def voice_name(voice=VOICE, settings=SETTINGS):
    """What made-from.json records of the voice: the synthesiser's arguments and the loudness."""
    return "flite %s, %g LUFS" % (" ".join(flite_args(voice, settings)), LOUDNESS)


def load_lines(path):
    """The (text, clip id, words said) of the table, checked for shape and duplicates."""
    with open(path, encoding="utf-8") as f:
        text = "\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//"))
    doc = json.loads(text)
    found = [c for c in doc.get("object", {}).get("components", []) if c.get("kind") == "VoiceLines"]
    if len(found) != 1:
        raise TableError("%s: expected one VoiceLines component" % path)
    lines, texts, clips = [], set(), set()
    for i, entry in enumerate(found[0].get("lines", [])):
        t, clip, say = entry.get("text"), entry.get("clip"), entry.get("say", entry.get("text"))
        if not isinstance(t, str) or not t or not isinstance(clip, str) or not clip.startswith("voice/"):
            raise TableError("%s: line %d needs a text and a clip \"voice/...\"" % (path, i))
        if not isinstance(say, str) or not say:
            raise TableError("%s: line %d (%r) has an empty \"say\"" % (path, i, t))
        if t in texts or clip in clips:
            raise TableError("%s: line %d (%r) repeats a text or a clip" % (path, i, t))
        texts.add(t)
        clips.add(clip)
        lines.append((t, clip, say))
    return lines


def clip_path(clip):
    return os.path.join(SOUNDS, *clip.split("/")) + ".wav"


def _biquad(x, b, a):
    y, x1, x2, y1, y2 = [0.0] * len(x), 0.0, 0.0, 0.0, 0.0
    for i, v in enumerate(x):
        out = b[0] * v + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def _k_weighting(rate):
    """The two filters of BS.1770 (a high shelf for the head, a low cut) at any sample rate."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    low_cut = ([1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf, low_cut


def loudness(samples, rate=RATE):
    """Loudness in LUFS of 16-bit samples (BS.1770: K-weighted mean square over 400 ms
    blocks, 75 % overlap, blocks under -70 LUFS and then 10 LU under the mean left out).
    A clip shorter than a block is one block. Silence gives -inf."""
    x = [s / 32768.0 for s in samples]
    for b, a in _k_weighting(rate):
        x = _biquad(x, b, a)
    block, step = int(0.4 * rate), int(0.1 * rate)
    if len(x) <= block:
        powers = [sum(v * v for v in x) / max(1, len(x))]
    else:
        powers = [sum(v * v for v in x[i:i + block]) / block for i in range(0, len(x) - block + 1, step)]

    def lufs(p):
        return -0.691 + 10 * math.log10(p) if p > 0 else -math.inf

    kept = [p for p in powers if lufs(p) > -70]
    if not kept:
        return -math.inf
    gate = lufs(sum(kept) / len(kept)) - 10
    kept = [p for p in kept if lufs(p) > gate]
    return lufs(sum(kept) / len(kept))


def tidy(samples, target=LOUDNESS, name="a clip"):
    """Trims silence at both ends and brings the clip to the target loudness; a clip whose
    peaks would pass PEAK is turned down until they do not (and reported)."""
    loud = [i for i, s in enumerate(samples) if abs(s) > SILENCE]
    if not loud:
        raise TableError("the synthesiser gave silence")
    start, end = max(0, loud[0] - PAD), min(len(samples), loud[-1] + PAD)
    part = samples[start:end]
    gain = 10 ** ((target - loudness(part)) / 20)
    top = PEAK * 32767 / max(abs(s) for s in part)
    if gain > top:
        print("voicegen: %s is %.1f dB under the loudness so that it does not clip" % (name, 20 * math.log10(gain / top)),
              file=sys.stderr)
        gain = top
    return array.array("h", (max(-32768, min(32767, int(round(s * gain)))) for s in part))


def speak(text, out, voice=VOICE, settings=SETTINGS):
    if not shutil.which("flite"):
        raise TableError("flite is not installed (apt-get install flite)")
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run(["flite"] + flite_args(voice, settings) + ["-t", text, "-o", raw], check=True)
        with wave.open(raw, "rb") as w:
            if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
                raise TableError("flite gave an unexpected format for %r" % text)
            samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    samples = tidy(samples, name=repr(text))
    if sys.byteorder == "big":
        samples.byteswap()
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def made_from(text, say):
    """What made-from.json records of a clip: its text, the words said when they differ, the voice."""
    entry = {"text": text, "voice": voice_name()}
    if say != text:
        entry["say"] = say
    return entry


def generate(lines):
    made = {}
    for text, clip, say in lines:
        speak(say, clip_path(clip))
        made[clip] = made_from(text, say)
    # Clips of lines no longer in the table go.
    wanted = {os.path.normpath(clip_path(c)) for _, c, _ in lines}
    for name in os.listdir(VOICE_DIR):
        path = os.path.normpath(os.path.join(VOICE_DIR, name))
        if name.endswith(".wav") and path not in wanted:
            os.remove(path)
    with open(MADE_FROM, "w", encoding="utf-8") as f:
        json.dump(made, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write("\n")
    print("%d lines spoken" % len(lines))


def check(lines):
    bad = []
    try:
        with open(MADE_FROM, encoding="utf-8") as f:
            made = json.load(f)
    except (OSError, ValueError):
        made = {}
        bad.append("made-from.json is missing or unreadable")
    for text, clip, say in lines:
        path = clip_path(clip)
        if not os.path.exists(path):
            bad.append("%s.wav is missing (line %r)" % (clip, text))
            continue
        with wave.open(path, "rb") as w:
            if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() not in (16000, 22050):
                bad.append("%s.wav is not 16 or 22 kHz mono 16-bit" % clip)
            elif w.getnframes() == 0:
                bad.append("%s.wav is empty" % clip)
        if made.get(clip, {}) != made_from(text, say):
            bad.append("%s.wav was not made from %r with the current voice" % (clip, say))
    wanted = {os.path.basename(clip_path(c)) for _, c, _ in lines}
    for name in sorted(os.listdir(VOICE_DIR)):
        if name.endswith(".wav") and name not in wanted:
            bad.append("voice/%s belongs to no line" % name)
    for line in bad:
        print(line)
    print("%d passed, %d failed" % (max(0, len(lines) - len(bad)), len(bad)))
    return 1 if bad else 0


# Settings tried with --candidates: (name, voice, settings). Judged by the mean word
# error rate and by ear; the chosen one is VOICE and SETTINGS above. On the 89 lines of
# the table when it was chosen: slt f0 205 and f0 170 0.29; slt, f0 185, stretch 1.05 or
# 1.1 0.30; rms 0.32 (stretch 1.1: 0.31); stretch 1.15 f0 205 0.32; stretch 1.1 f0 185 0.35;
# awb 0.44; kal16 0.46.
CANDIDATES = [
    ("slt, stretch 1.15, f0 205", "slt", {"duration_stretch": 1.15, "int_f0_target_mean": 205}),
    ("slt", "slt", {}),
    ("slt, f0 205", "slt", {"int_f0_target_mean": 205}),
    ("slt, f0 170", "slt", {"int_f0_target_mean": 170}),
    ("slt, f0 185", "slt", {"int_f0_target_mean": 185}),
    ("slt, stretch 1.05, f0 185", "slt", {"duration_stretch": 1.05, "int_f0_target_mean": 185}),
    ("slt, stretch 1.1", "slt", {"duration_stretch": 1.1}),
    ("slt, stretch 1.1, f0 185", "slt", {"duration_stretch": 1.1, "int_f0_target_mean": 185}),
    ("rms", "rms", {}),
    ("rms, stretch 1.1", "rms", {"duration_stretch": 1.1}),
    ("awb", "awb", {}),
    ("kal16", "kal16", {}),
]

_ONES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
         "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"]
_TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]


def number_words(n):
    """The words of a number under a hundred, as a recogniser writes them ("21" is "twenty one")."""
    if n < 20:
        return [_ONES[n]]
    return [_TENS[n // 10]] + ([_ONES[n % 10]] if n % 10 else [])


def words(text):
    """The words of a text as the recogniser writes them: lower case, no punctuation
    but the apostrophe inside a word, hyphens as spaces, numbers spelt out."""
    out = []
    for token in re.findall(r"[a-z0-9]+(?:'[a-z]+)*", text.lower().replace("\u2019", "'")):
        if token.isdigit() and int(token) < 100:
            out += number_words(int(token))
        else:
            out.append(token)
    return out


def word_error_rate(said, heard):
    """Word error rate of what was heard against what was said: the fewest words to
    replace, insert or drop to turn one into the other, over the words said."""
    ref, hyp = words(said), words(heard)
    if not ref:
        raise ValueError("nothing was said to compare with")
    row = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(hyp, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (r != h))
    return row[-1] / len(ref)


RECOGNISER = "pocketsphinx_continuous"
LEAD = int(0.3 * RATE)  # silence the recogniser hears around a clip, as a child hears it in a quiet room


def recognise(path):
    """What the recogniser hears in a 16 kHz clip, in its own words."""
    if not shutil.which(RECOGNISER):
        raise TableError("%s is not installed (apt-get install pocketsphinx pocketsphinx-en-us)" % RECOGNISER)
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
    with tempfile.TemporaryDirectory() as tmp:
        padded = os.path.join(tmp, "padded.wav")
        with wave.open(padded, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(2 * LEAD) + frames + bytes(2 * LEAD))
        done = subprocess.run([RECOGNISER, "-infile", padded, "-logfn", os.devnull],
                              check=True, capture_output=True, text=True)
    return " ".join(done.stdout.split())


def measure(lines, voice, settings, jobs, quiet=False):
    """Speaks every line with a voice into a temporary folder and scores what the
    recogniser hears; prints a row per line and returns the mean word error rate."""
    with tempfile.TemporaryDirectory() as tmp:
        def one(index_line):
            index, (text, clip, say) = index_line
            out = os.path.join(tmp, "%03d.wav" % index)
            speak(say, out, voice, settings)
            heard = recognise(out)
            return text, say, heard, word_error_rate(say, heard)

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            rows = list(pool.map(one, enumerate(lines)))
    if not quiet:
        for text, say, heard, rate in rows:
            print("%5.2f  %-45s heard: %s" % (rate, say, heard or "(nothing)"))
    mean = sum(r[3] for r in rows) / len(rows)
    print("%5.2f  mean word error rate, %d lines, flite %s" % (mean, len(rows), " ".join(flite_args(voice, settings))))
    return mean


def parse_settings(pairs):
    settings = {}
    for pair in pairs:
        key, eq, value = pair.partition("=")
        try:
            settings[key] = float(value)
        except ValueError:
            eq = ""
        if not eq or not key:
            raise TableError("--set wants name=number, got %r" % pair)
    return settings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare the committed clips with the table")
    parser.add_argument("--measure", action="store_true", help="word error rate of each line by speech recognition")
    parser.add_argument("--candidates", action="store_true", help="mean word error rate of every setting in CANDIDATES")
    parser.add_argument("--voice", default=None, help="flite voice to measure (default: %s)" % VOICE)
    parser.add_argument("--set", action="append", default=[], metavar="NAME=NUMBER",
                        help="flite setting to measure, e.g. duration_stretch=1.1 (with --voice: only these)")
    parser.add_argument("--text", action="append", default=[],
                        help="with --measure or --candidates: score this wording instead of the table")
    parser.add_argument("--jobs", type=int, default=max(1, min(8, os.cpu_count() or 1)))
    args = parser.parse_args(argv)
    try:
        lines = load_lines(TABLE)
        if args.text:
            lines = [(t, "voice/try-%d" % i, t) for i, t in enumerate(args.text)]
        if args.candidates:
            table = [(name, measure(lines, voice, settings, args.jobs, quiet=True)) for name, voice, settings in CANDIDATES]
            print()
            for name, mean in table:
                print("%5.2f  %s" % (mean, name))
            return 0
        if args.measure:
            settings = parse_settings(args.set)
            if args.voice is None:
                settings = dict(SETTINGS, **settings)
            measure(lines, args.voice or VOICE, settings, args.jobs)
            return 0
        return check(lines) if args.check else generate(lines) or 0
    except (TableError, OSError, ValueError, subprocess.CalledProcessError) as e:
        print("voicegen: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
