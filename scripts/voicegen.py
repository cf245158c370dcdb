#!/usr/bin/env python3
"""Speaks the game's lines into small WAV files with a speech synthesiser.

The lines are the table of the VoiceLines component in
assets/scenes/pieces/Voice.json: each entry pairs a text the child sees with
the sound id of its clip ("voice/well-done" is assets/sounds/voice/well-done.wav).
The game plays the committed files and never needs the synthesiser.

    python3 scripts/voicegen.py            # speak every line of the table
    python3 scripts/voicegen.py --check    # exit 1 when the files do not match the table

Speaking needs flite (Debian package "flite", voice "slt": a clear, warm
female voice). Every clip is trimmed of leading and trailing silence,
normalised and written as 16 kHz mono 16-bit PCM. Beside the clips,
made-from.json records the text and the voice each clip was made from; the
check compares it and the files with the table, so it runs without flite.
"""

import argparse
import array
import json
import os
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

# A little slower and a little higher than the voice's default: for small ears.
FLITE_ARGS = ["-voice", "slt", "--setf", "duration_stretch=1.15", "--setf", "int_f0_target_mean=205"]
VOICE_NAME = "flite " + " ".join(FLITE_ARGS)
RATE = 16000
PEAK = 0.89
SILENCE = 300          # samples quieter than this count as silence
PAD = int(0.04 * RATE)  # silence kept before and after the words


class TableError(Exception):
    pass


def load_lines(path):
    """The (text, clip id) pairs of the table, checked for shape and duplicates."""
    with open(path, encoding="utf-8") as f:
        text = "\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//"))
    doc = json.loads(text)
    found = [c for c in doc.get("object", {}).get("components", []) if c.get("kind") == "VoiceLines"]
    if len(found) != 1:
        raise TableError("%s: expected one VoiceLines component" % path)
    lines, texts, clips = [], set(), set()
    for i, entry in enumerate(found[0].get("lines", [])):
        t, clip = entry.get("text"), entry.get("clip")
        if not isinstance(t, str) or not t or not isinstance(clip, str) or not clip.startswith("voice/"):
            raise TableError("%s: line %d needs a text and a clip \"voice/...\"" % (path, i))
        if t in texts or clip in clips:
            raise TableError("%s: line %d (%r) repeats a text or a clip" % (path, i, t))
        texts.add(t)
        clips.add(clip)
        lines.append((t, clip))
    return lines


def clip_path(clip):
    return os.path.join(SOUNDS, *clip.split("/")) + ".wav"


def tidy(samples):
    """Trims silence at both ends and scales the loudest sample to PEAK."""
    loud = [i for i, s in enumerate(samples) if abs(s) > SILENCE]
    if not loud:
        raise TableError("the synthesiser gave silence")
    start, end = max(0, loud[0] - PAD), min(len(samples), loud[-1] + PAD)
    part = samples[start:end]
    gain = PEAK * 32767 / max(abs(s) for s in part)
    return array.array("h", (max(-32768, min(32767, int(round(s * gain)))) for s in part))


def speak(text, out):
    if not shutil.which("flite"):
        raise TableError("flite is not installed (apt-get install flite)")
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run(["flite"] + FLITE_ARGS + ["-t", text, "-o", raw], check=True)
        with wave.open(raw, "rb") as w:
            if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
                raise TableError("flite gave an unexpected format for %r" % text)
            samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    samples = tidy(samples)
    if sys.byteorder == "big":
        samples.byteswap()
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def generate(lines):
    made = {}
    for text, clip in lines:
        speak(text, clip_path(clip))
        made[clip] = {"text": text, "voice": VOICE_NAME}
    # Clips of lines no longer in the table go.
    wanted = {os.path.normpath(clip_path(c)) for _, c in lines}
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
    for text, clip in lines:
        path = clip_path(clip)
        if not os.path.exists(path):
            bad.append("%s.wav is missing (line %r)" % (clip, text))
            continue
        with wave.open(path, "rb") as w:
            if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() not in (16000, 22050):
                bad.append("%s.wav is not 16 or 22 kHz mono 16-bit" % clip)
            elif w.getnframes() == 0:
                bad.append("%s.wav is empty" % clip)
        entry = made.get(clip, {})
        if entry.get("text") != text or entry.get("voice") != VOICE_NAME:
            bad.append("%s.wav was not made from %r with the current voice" % (clip, text))
    wanted = {os.path.basename(clip_path(c)) for _, c in lines}
    for name in sorted(os.listdir(VOICE_DIR)):
        if name.endswith(".wav") and name not in wanted:
            bad.append("voice/%s belongs to no line" % name)
    for line in bad:
        print(line)
    print("%d passed, %d failed" % (max(0, len(lines) - len(bad)), len(bad)))
    return 1 if bad else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare the committed clips with the table")
    args = parser.parse_args(argv)
    try:
        lines = load_lines(TABLE)
        return check(lines) if args.check else generate(lines) or 0
    except (TableError, OSError, ValueError, subprocess.CalledProcessError) as e:
        print("voicegen: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
