#!/usr/bin/env python3
"""Builds the game's sound effects and music from text recipes.

Reads assets/sounds/recipes.json and writes one mono 16-bit WAV per recipe
beside it (assets/sounds/<id>.wav). Only the standard library is used and
all randomness comes from a seed per sound, so the same recipes always give
the same bytes.

    python3 scripts/soundgen.py            # regenerate every sound
    python3 scripts/soundgen.py popUp bomb # regenerate only these
    python3 scripts/soundgen.py --check    # exit 1 when a committed file differs

Recipe format (all times in seconds unless a sequence gives beats):

    "id": {
      "length": 0.4,            # total length; later audio is cut off
      "peak": 0.8,              # loudest sample after mixing, 0..1
      "loop": false,            # true: audio past the end wraps to the start
      "bpm": 60,                # beat length for sequences (60 = 1 s a beat)
      "layers": [ ... ]
    }

Layer types:
  tone      wave|partials, freq, to (exponential glide), start, dur, gain,
            env, vibrato [rate Hz, depth semitones], tremolo [rate Hz, depth 0..1],
            lowpass, highpass (Hz, or [from, to] to sweep over the layer)
  noise     start, dur, gain, env, tremolo, lowpass, highpass, order (1 or 2)
  chord     notes ["C4", "E4", ...] plus the tone fields
  sequence  notes "E5:1 G5:0.5 R:0.5 C4+E4+G4:2" (name:beats, R = rest,
            + joins a chord), legato (share of each step that sounds), plus
            the tone fields
  scatter   layer (any layer), count, start, spread (seconds), freq [lo, hi]
            (optional random pitch for tone layers), gains [lo, hi]
            (random gain factor for each copy)
  repeat    layer, count, every (seconds), decay (gain factor per step),
            rise (semitones added per step)

env: {"attack": s, "decay": s (time constant), "sustain": 0..1, "release": s}
"""

import argparse
import copy
import json
import math
import os
import random
import struct
import sys
import tempfile
import wave
import zlib

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUND_DIR = os.path.join(ROOT, "assets", "sounds")
RECIPES = os.path.join(SOUND_DIR, "recipes.json")

NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class RecipeError(Exception):
    pass


def note_freq(name):
    """Frequency in Hz of a note name such as "A4", "C#5" or "Bb3"."""
    try:
        step = NOTE_STEPS[name[0].upper()]
        rest = name[1:]
        if rest[:1] == "#":
            step += 1
            rest = rest[1:]
        elif rest[:1] == "b":
            step -= 1
            rest = rest[1:]
        octave = int(rest)
    except (KeyError, ValueError, IndexError):
        raise RecipeError("bad note name %r" % name)
    midi = 12 * (octave + 1) + step
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def freq_of(value):
    return note_freq(value) if isinstance(value, str) else float(value)


def wave_sample(kind, phase):
    p = phase - math.floor(phase)
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "triangle":
        return 1.0 - 4.0 * abs(p - 0.5)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "saw":
        return 2.0 * p - 1.0
    raise RecipeError("unknown wave %r" % kind)


def envelope(env, t, gate):
    """Gain at time t of a note held for `gate` seconds."""
    attack = env.get("attack", 0.005)
    decay = env.get("decay", 0.0)
    sustain = env.get("sustain", 1.0)
    release = env.get("release", 0.02)

    def held(u):
        if u < attack:
            return u / attack
        if decay <= 0:
            return sustain
        return sustain + (1.0 - sustain) * math.exp(-(u - attack) / decay)

    if t < gate:
        return held(t)
    if release <= 0:
        return 0.0
    return held(gate) * max(0.0, 1.0 - (t - gate) / release)


def sweep_value(value, frac):
    if isinstance(value, list):
        lo, hi = float(value[0]), float(value[1])
        return lo * (hi / lo) ** frac
    return float(value)


class OnePole:
    """First-order filter; cheap and smooth enough for noise shaping."""

    def __init__(self):
        self.low = 0.0

    def lowpass(self, x, cutoff):
        a = 1.0 - math.exp(-2 * math.pi * min(cutoff, RATE * 0.45) / RATE)
        self.low += a * (x - self.low)
        return self.low


def apply_filters(samples, layer):
    order = int(layer.get("order", 1))
    n = len(samples)
    if "lowpass" in layer:
        for _ in range(order):
            f = OnePole()
            for i in range(n):
                samples[i] = f.lowpass(samples[i], sweep_value(layer["lowpass"], i / max(1, n - 1)))
    if "highpass" in layer:
        for _ in range(order):
            f = OnePole()
            for i in range(n):
                x = samples[i]
                samples[i] = x - f.lowpass(x, sweep_value(layer["highpass"], i / max(1, n - 1)))
    return samples


def render_tone(layer, freq, dur, rng):
    env = layer.get("env", {})
    total = dur + env.get("release", 0.02)
    n = int(total * RATE)
    to = freq_of(layer["to"]) if "to" in layer else freq
    partials = layer.get("partials")
    kind = layer.get("wave", "sine")
    vib = layer.get("vibrato")
    trem = layer.get("tremolo")
    out = [0.0] * n
    phases = [0.0] * (len(partials) if partials else 1)
    for i in range(n):
        t = i / RATE
        frac = min(1.0, t / dur) if dur > 0 else 1.0
        f = freq * (to / freq) ** frac
        if vib:
            f *= 2 ** (vib[1] * math.sin(2 * math.pi * vib[0] * t) / 12.0)
        if partials:
            s = 0.0
            for k, (ratio, g) in enumerate(partials):
                phases[k] += f * ratio / RATE
                s += g * math.sin(2 * math.pi * phases[k])
        else:
            phases[0] += f / RATE
            s = wave_sample(kind, phases[0])
        a = envelope(env, t, dur)
        if trem:
            a *= 1.0 - trem[1] * 0.5 * (1.0 + math.sin(2 * math.pi * trem[0] * t))
        out[i] = s * a
    return apply_filters(out, layer)


def render_noise(layer, rng):
    env = layer.get("env", {})
    dur = float(layer["dur"])
    n = int((dur + env.get("release", 0.02)) * RATE)
    trem = layer.get("tremolo")
    raw = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    raw = apply_filters(raw, layer)
    for i in range(n):
        t = i / RATE
        a = envelope(env, t, dur)
        if trem:
            a *= 1.0 - trem[1] * 0.5 * (1.0 + math.sin(2 * math.pi * trem[0] * t))
        raw[i] *= a
    return raw


def mix(buf, samples, start, gain):
    offset = int(round(start * RATE))
    for i, s in enumerate(samples):
        j = offset + i
        if j >= len(buf):
            buf.extend([0.0] * (j - len(buf) + 1))
        buf[j] += s * gain


def parse_sequence(text):
    steps = []
    for token in text.split():
        name, _, beats = token.partition(":")
        if not beats:
            raise RecipeError("sequence step %r needs :beats" % token)
        notes = [] if name.upper() == "R" else [note_freq(x) for x in name.split("+")]
        steps.append((notes, float(beats)))
    return steps


def render_layer(buf, layer, recipe, rng, where):
    kind = layer.get("type")
    start = float(layer.get("start", 0.0))
    gain = float(layer.get("gain", 1.0))
    if kind == "tone":
        mix(buf, render_tone(layer, freq_of(layer["freq"]), float(layer["dur"]), rng), start, gain)
    elif kind == "noise":
        mix(buf, render_noise(layer, rng), start, gain)
    elif kind == "chord":
        for name in layer["notes"]:
            mix(buf, render_tone(layer, freq_of(name), float(layer["dur"]), rng), start, gain / len(layer["notes"]) ** 0.5)
    elif kind == "sequence":
        beat = 60.0 / float(recipe.get("bpm", 60))
        legato = float(layer.get("legato", 0.9))
        t = start
        for notes, beats in parse_sequence(layer["notes"]):
            for f in notes:
                mix(buf, render_tone(layer, f, beats * beat * legato, rng), t, gain / len(notes) ** 0.5)
            t += beats * beat
    elif kind == "scatter":
        inner = layer["layer"]
        spread = float(layer["spread"])
        for _ in range(int(layer["count"])):
            one = copy.deepcopy(inner)
            one["start"] = start + rng.uniform(0.0, spread)
            if "freq" in layer:
                lo, hi = layer["freq"]
                ratio = rng.uniform(0.0, 1.0)
                base = freq_of(lo) * (freq_of(hi) / freq_of(lo)) ** ratio
                if "to" in one:
                    one["to"] = freq_of(one["to"]) / freq_of(one["freq"]) * base
                one["freq"] = base
            one["gain"] = inner.get("gain", 1.0) * gain
            if "gains" in layer:
                one["gain"] *= rng.uniform(*layer["gains"])
            render_layer(buf, one, recipe, rng, where)
    elif kind == "repeat":
        inner = layer["layer"]
        every = float(layer["every"])
        decay = float(layer.get("decay", 1.0))
        rise = float(layer.get("rise", 0.0))
        for k in range(int(layer["count"])):
            one = copy.deepcopy(inner)
            one["start"] = start + inner.get("start", 0.0) + k * every
            one["gain"] = inner.get("gain", 1.0) * gain * decay ** k
            if rise and "freq" in one:
                shift = 2 ** (rise * k / 12.0)
                one["freq"] = freq_of(one["freq"]) * shift
                if "to" in one:
                    one["to"] = freq_of(one["to"]) * shift
            render_layer(buf, one, recipe, rng, where)
    else:
        raise RecipeError("%s: unknown layer type %r" % (where, kind))


def render(name, recipe):
    """Returns the 16-bit PCM frames of one recipe."""
    length = float(recipe["length"])
    n = int(round(length * RATE))
    rng = random.Random(zlib.crc32(name.encode("utf-8")) ^ int(recipe.get("seed", 0)))
    buf = [0.0] * n
    for index, layer in enumerate(recipe["layers"]):
        try:
            render_layer(buf, layer, recipe, rng, "%s layer %d" % (name, index))
        except KeyError as missing:
            raise RecipeError("%s layer %d: missing field %s" % (name, index, missing))
    if recipe.get("loop"):
        # Tails that ring past the end are folded onto the start so the loop has no seam.
        for i in range(n, len(buf)):
            buf[i % n] += buf[i]
    del buf[n:]
    if not recipe.get("loop"):
        fade = min(n, int(0.005 * RATE))
        for i in range(fade):
            buf[n - 1 - i] *= i / fade
    loudest = max((abs(s) for s in buf), default=0.0)
    scale = float(recipe.get("peak", 0.8)) / loudest if loudest > 0 else 0.0
    frames = bytearray()
    for s in buf:
        v = int(round(s * scale * 32767))
        frames += struct.pack("<h", max(-32768, min(32767, v)))
    return bytes(frames)


def write_wav(path, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def load_recipes(path):
    with open(path, "r", encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, dict) or not isinstance(data.get("sounds"), dict):
        raise RecipeError("%s: expected an object with \"sounds\"" % path)
    return data["sounds"]


def generate(recipes, names, out_dir):
    for name in names:
        if name not in recipes:
            raise RecipeError("no recipe named %r" % name)
        write_wav(os.path.join(out_dir, name + ".wav"), render(name, recipes[name]))


def check(recipes, sound_dir):
    """Regenerates into a temporary folder and compares byte for byte."""
    bad = []
    with tempfile.TemporaryDirectory() as tmp:
        generate(recipes, sorted(recipes), tmp)
        for name in sorted(recipes):
            committed = os.path.join(sound_dir, name + ".wav")
            with open(os.path.join(tmp, name + ".wav"), "rb") as f:
                fresh = f.read()
            if not os.path.exists(committed):
                bad.append("%s.wav is missing" % name)
                continue
            with open(committed, "rb") as f:
                if f.read() != fresh:
                    bad.append("%s.wav differs from its recipe" % name)
    for line in bad:
        print(line)
    print("%d passed, %d failed" % (len(recipes) - len(bad), len(bad)))
    return 1 if bad else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="recipes to build (default: all)")
    parser.add_argument("--check", action="store_true", help="compare committed files with fresh output")
    parser.add_argument("--recipes", default=RECIPES)
    parser.add_argument("--out", default=None, help="output folder (default: beside the recipes)")
    args = parser.parse_args(argv)
    out_dir = args.out or os.path.dirname(os.path.abspath(args.recipes))
    try:
        recipes = load_recipes(args.recipes)
        if args.check:
            return check(recipes, out_dir)
        generate(recipes, args.names or sorted(recipes), out_dir)
    except (RecipeError, OSError, ValueError, TypeError) as e:
        print("soundgen: %s" % e, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
