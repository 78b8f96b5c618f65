#!/usr/bin/env python3
"""Composes and renders the music loops and the sound effects of Nine Chests.

The pieces are data (tools/music/pieces.json: key, mode, tempo, metre, instruments, the chords of
each section and the order of the sections); this tool turns each into notes (melodies grown from
a seeded motif over the chords, accompaniment, bass and drums in the piece's styles), writes them
as a standard MIDI file (tools/music/midi/), and renders that with FluidSynth and the General MIDI
SoundFont into assets/audio as OGG Vorbis, brought to one loudness with sox. The effects are short
note lists (tools/music/effects.json) rendered the same way.

  tools/make_music.py                 compose and render everything, write sounds.json
  tools/make_music.py NAME...         only these records (bgm03, coin, ...)
  tools/make_music.py --check [NAME]  the MIDI of every piece and effect matches the committed
                                      files, and NAME (default bgm02 and coin) renders to the
                                      committed OGG byte for byte; writes nothing

A loop is seamless: the notes are rendered twice in a row and the second pass is kept, so the
reverb tail of the loop's end sounds under its start, exactly as it does when the player loops.
Everything is fixed for identical output: seeded melodies, no dither, 44.1 kHz, a fixed Ogg
serial number per file and the encoder's own tags only.

Needs: python3, fluidsynth, fluid-soundfont-gm, sox, vorbis-tools (oggenc).
"""

import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MUSIC = os.path.join(HERE, "music")
MIDI_DIR = os.path.join(MUSIC, "midi")
AUDIO = os.path.join(ROOT, "assets", "audio")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

RATE = 44100
TPQ = 480  # MIDI ticks per beat
MUSIC_QUALITY = 3
EFFECT_QUALITY = 4
MUSIC_LOUDNESS_DB = -20.0  # weighted RMS (about LUFS) that every loop is brought to
MUSIC_PEAK_DB = -1.5  # sample-peak ceiling, room for the encoder's overshoot
EFFECT_PEAK_DB = -1.0
TAIL_SECONDS = 4.0  # rendered after the last note, so reverb can ring out
MIN_LOOP_SECONDS, MAX_LOOP_SECONDS = 60, 120  # long enough not to wear, short enough to stay small

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
}
NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
ROMAN = {"i": 0, "ii": 1, "iii": 2, "iv": 3, "v": 4, "vi": 5, "vii": 6}

# Rhythms of one bar in eighths; a negative length is a rest.
RHYTHMS = {
    4: [[2, 2, 2, 2], [2, 1, 1, 2, 2], [1, 1, 2, 1, 1, 2], [3, 1, 2, 2], [2, 2, 1, 1, 2], [3, 1, 3, 1],
        [2, 1, 1, 4], [1, 1, 1, 1, 2, 2], [4, 2, 2], [2, 2, 3, -1], [3, 1, 2, -2]],
    3: [[2, 2, 2], [2, 1, 1, 2], [3, 1, 2], [1, 1, 2, 2], [4, 2], [2, 1, 1, 1, 1]],
}
CADENCES = {4: [[2, 2, 4], [3, 1, 4], [4, 4], [2, 6]], 3: [[2, 4], [6], [3, 3]]}
STEPS = [-2, -1, -1, -1, -1, 0, 1, 1, 1, 1, 2, 2, -3]

# Drum patterns: GM key -> (step, velocity) on a grid of four steps a beat.
DRUMS = {
    "light": {36: [(0, 70), (8, 60)], 37: [(4, 50), (12, 50)], 42: [(s, 38 + 10 * (s % 4 == 0)) for s in range(0, 16, 2)]},
    "shaker": {36: [(0, 60)], 70: [(s, 30 + 14 * (s % 4 == 2)) for s in range(0, 16, 2)], 75: [(6, 40), (12, 36)]},
    "calypso": {36: [(0, 70), (6, 50), (8, 66)], 63: [(4, 50), (12, 50)], 62: [(6, 44), (14, 44)],
                64: [(10, 48)], 69: [(s, 26 + 10 * (s % 2 == 0)) for s in range(16)]},
    "tribal": {36: [(0, 72), (10, 58)], 60: [(2, 50), (6, 44), (11, 48), (14, 44)], 61: [(4, 54), (12, 54)],
               64: [(8, 50)], 54: [(4, 36), (12, 36)]},
    "march": {36: [(0, 70), (8, 66)], 38: [(4, 52), (12, 52), (14, 34), (15, 40)],
              42: [(s, 34) for s in range(0, 16, 2)]},
    "electro": {36: [(0, 66), (4, 52), (8, 66), (12, 52)], 39: [(4, 44), (12, 44)],
                42: [(s, 34) for s in range(2, 16, 4)], 44: [(s, 24) for s in range(0, 16, 4)]},
    "waltz": {36: [(0, 62)], 42: [(4, 34), (8, 34)], 81: [(0, 28)]},
    "bells": {81: [(0, 34)], 80: [(4, 22), (8, 22)], 69: [(s, 18) for s in range(2, 12, 2)]},
    "woodblock": {36: [(0, 60), (8, 52)], 76: [(4, 46), (12, 46)], 77: [(6, 34), (14, 34)], 75: [(10, 30)]},
}


class Notes:
    """Notes of a piece in ticks: (start, length, channel, key, velocity)."""

    def __init__(self):
        self.items = []

    def add(self, start, length, ch, key, vel):
        if length > 0 and 0 <= key <= 127:
            self.items.append((int(start), int(length), ch, int(key), max(1, min(127, int(vel)))))


# --- harmony and melody --------------------------------------------------------------------------

class Key:
    def __init__(self, tonic, mode):
        self.tonic = NOTE_NAMES[tonic]
        self.scale = SCALES[mode]

    def pitch(self, pos, octave):
        """The MIDI key of scale position pos (0 = the tonic of that octave)."""
        return 12 * (octave + 1) + self.tonic + self.scale[pos % 7] + 12 * (pos // 7)

    def chord(self, symbol):
        """Scale degree and chord positions of a symbol such as "IV", "ii7" or "V"."""
        name = symbol.rstrip("7")
        degree = ROMAN[name.lower()]
        positions = [degree, degree + 2, degree + 4]
        if symbol.endswith("7"):
            positions.append(degree + 6)
        return degree, positions


def parse_bars(text):
    """ "I vi IV.V" -> [["I"], ["vi"], ["IV", "V"]]: one list of chords (equal shares) per bar."""
    return [bar.split(".") for bar in text.split()]


def chord_at(bar_chords, eighth, eighths_per_bar):
    share = eighths_per_bar / len(bar_chords)
    return bar_chords[min(len(bar_chords) - 1, int(eighth // share))]


def chord_tones(key, symbol):
    degree, positions = key.chord(symbol)
    return {p % 7 for p in positions}


def nearest_tone(pos, tones, prefer, lo, hi):
    best = None
    for d in sorted(range(-4, 5), key=lambda d: (abs(d), -d * prefer)):
        cand = pos + d
        if lo <= cand <= hi and cand % 7 in tones:
            best = cand
            break
    return best if best is not None else max(lo, min(hi, pos))


class Melody:
    """Grows a section's tune: two motif bars, the first again a step higher, and a cadence,
    twice over; the first half ends open, the second on the tonic."""

    def __init__(self, key, beats, rng, lo, hi, pentatonic):
        self.key = key
        self.eighths = 2 * beats
        self.rng = rng
        self.lo, self.hi = lo, hi
        self.pentatonic = pentatonic
        self.beats = beats

    def motif(self):
        rhythm = self.rng.choice(RHYTHMS[self.beats])
        steps = [self.rng.choice(STEPS) for _ in rhythm]
        return rhythm, steps

    def bar(self, rhythm, steps, chords, pos, final=None):
        notes = []
        t = 0
        for i, (length, step) in enumerate(zip(rhythm, steps)):
            if length < 0:
                t += -length
                continue
            symbol = chord_at(chords, t, self.eighths)
            tones = chord_tones(self.key, symbol)
            cand = pos + step
            # Away from the edges of the range, so a tune does not creep up or down for good.
            if cand < self.lo or cand > self.hi or (cand > self.hi - 2 and step > 0) or (cand < self.lo + 2 and step < 0):
                cand = pos - step
            last = i == len(rhythm) - 1 or all(x < 0 for x in rhythm[i + 1:])
            if last and final is not None:
                cand = nearest_tone(cand, final, 0, self.lo, self.hi)
            elif t == 0 or (t == self.eighths // 2 and self.beats == 4 and length >= 2):
                cand = nearest_tone(cand, tones, 1 if step >= 0 else -1, self.lo, self.hi)
            if self.pentatonic and cand % 7 in (3, 6) and not (last and final is not None):
                cand += 1 if cand + 1 <= self.hi else -1
            notes.append((t, length, cand))
            pos = cand
            t += length
        return notes, pos

    def section(self, bars):
        """[(bar index, start eighth, length eighths, scale position)] for the section's bars."""
        m1, m2 = self.motif(), self.motif()
        tonic = {0}
        out = []
        first = pos = self.rng.choice([2, 4, 7])
        n = len(bars)
        for b, chords in enumerate(bars):
            k = b % 4
            if b == n // 2:
                pos = first  # the answering half starts where the question did
            end_of_half = b == n // 2 - 1 or b == n - 1
            if end_of_half or k == 3:
                rhythm = self.rng.choice(CADENCES[self.beats])
                steps = [self.rng.choice(STEPS) for _ in rhythm]
                final = tonic if b == n - 1 else chord_tones(self.key, chords[-1])
            elif k == 0:
                rhythm, steps, final = m1[0], m1[1], None
            elif k == 1:
                rhythm, steps, final = m2[0], m2[1], None
            else:
                rhythm, steps, final = m1[0], [s for s in m1[1]], None
                pos = min(self.hi, pos + 1)
            notes, pos = self.bar(rhythm, steps, chords, pos, final)
            out += [(b, t, length, p) for t, length, p in notes]
        return out


# --- one piece ---------------------------------------------------------------------------------------

def voice(key, symbol, lo=55):
    """Close chord voicing in the octave from key lo up."""
    degree, positions = key.chord(symbol)
    keys = []
    for p in positions:
        k = key.pitch(p, 3)
        while k < lo:
            k += 12
        while k >= lo + 12:
            k -= 12
        keys.append(k)
    return sorted(keys)


def bass_root(key, symbol, lo=36):
    degree, _ = key.chord(symbol)
    k = key.pitch(degree, 2)
    while k < lo:
        k += 12
    while k >= lo + 12:
        k -= 12
    return k


def accompany(notes, ch, style, key, bar_chords, t0, bar_ticks, beats, vel, rng):
    step = TPQ // 4
    parts = len(bar_chords)
    for ci, symbol in enumerate(bar_chords):
        c0 = t0 + ci * bar_ticks // parts
        span = bar_ticks // parts
        chord = voice(key, symbol)
        spread = chord + [chord[0] + 12]
        jitter = lambda: vel + rng.randint(-5, 5)  # noqa: E731
        if style == "pad":
            for k in chord:
                notes.add(c0, span, ch, k, vel)
        elif style == "offbeat":
            for s in range(TPQ // 2, span, TPQ):
                for k in chord:
                    notes.add(c0 + s, TPQ * 0.4, ch, k, jitter())
        elif style in ("arp", "arp16"):
            unit = TPQ // 2 if style == "arp" else TPQ // 4
            order = [0, 1, 2, 3, 2, 1] if beats == 3 else [0, 1, 2, 3, 2, 1, 2, 1]
            for i, s in enumerate(range(0, span, unit)):
                notes.add(c0 + s, unit * 1.6, ch, spread[order[i % len(order)]], jitter() - 8 * (i % 2))
        elif style == "alberti":
            order = [0, 2, 1, 2]
            for i, s in enumerate(range(0, span, TPQ // 2)):
                notes.add(c0 + s, TPQ // 2, ch, chord[order[i % 4]], jitter() - 6 * (i % 2))
        elif style in ("waltz", "oompah"):
            start = TPQ
            gap = TPQ if style == "waltz" else 2 * TPQ
            for s in range(start, span, gap):
                for k in chord:
                    notes.add(c0 + s, TPQ * 0.6, ch, k, jitter())
        elif style == "strum":
            for s in (0, 4, 6, 10, 12, 14) if beats == 4 else (0, 4, 6, 8, 10):
                if s * step >= span:
                    continue
                up = s % 4 != 0
                strings = list(reversed(spread)) if up else spread
                for j, k in enumerate(strings):
                    notes.add(c0 + s * step + j * 12, step * 2, ch, k, jitter() - (12 if up else 0))
        else:
            raise ValueError("unknown accompaniment style " + style)


def bass_line(notes, ch, style, key, bar_chords, t0, bar_ticks, beats, vel):
    parts = len(bar_chords)
    for ci, symbol in enumerate(bar_chords):
        c0 = t0 + ci * bar_ticks // parts
        span = bar_ticks // parts
        root = bass_root(key, symbol)
        fifth = root + 7 if root + 7 <= 52 else root - 5
        if style == "root":
            notes.add(c0, span * 0.95, ch, root, vel)
        elif style == "root5":
            half = span // 2 if beats == 4 else span
            notes.add(c0, half * 0.9, ch, root, vel)
            if half < span:
                notes.add(c0 + half, half * 0.9, ch, fifth, vel - 8)
        elif style == "waltz":
            notes.add(c0, TPQ * 0.9, ch, root, vel)
            if span > 2 * TPQ:
                notes.add(c0 + 2 * TPQ, TPQ * 0.9, ch, fifth, vel - 12)
        elif style == "octave":
            for i, s in enumerate(range(0, span, TPQ // 2)):
                notes.add(c0 + s, TPQ * 0.4, ch, root + 12 * (i % 2), vel - 6 * (i % 2))
        else:
            raise ValueError("unknown bass style " + style)


def drum_bar(notes, style, t0, beats, vel_scale, fill):
    steps_per_bar = 4 * beats
    for key, hits in DRUMS[style].items():
        for s, v in hits:
            if s < steps_per_bar:
                notes.add(t0 + s * TPQ // 4, TPQ // 4, 9, key, v * vel_scale)
    if fill:
        for s in range(steps_per_bar - 4, steps_per_bar):
            notes.add(t0 + s * TPQ // 4, TPQ // 4, 9, 38 if style != "tribal" else 61, 36 + 8 * (s % 4))


def compose(piece):
    """The notes of one pass of the loop, its length in ticks, and the beats of a bar."""
    key = Key(piece["key"], piece["mode"])
    beats = piece["beats"]
    bar_ticks = beats * TPQ
    rng = random.Random(piece["seed"])
    lead_octave = piece.get("leadOctave", 5)
    lo, hi = piece.get("range", [-1, 10])
    notes = Notes()
    ins = piece["instruments"]
    sections = {name: parse_bars(text) for name, text in piece["sections"].items()}
    melodies = {}
    for name, bars in sections.items():
        if name not in ("intro", "outro"):
            melodies[name] = Melody(key, beats, rng, lo, hi, piece.get("pentatonic", False)).section(bars)

    total_bars = sum(len(sections[name]) for name in piece["form"])

    bar_index = 0
    occurrences = {}
    for name in piece["form"]:
        occurrences[name] = occurrence = occurrences.get(name, 0) + 1
        bars = sections[name]
        start = bar_index
        for b, chords in enumerate(bars):
            t0 = (start + b) * bar_ticks
            quiet = name in ("intro", "outro")
            for layer in ins["accompaniment"]:
                if quiet and layer.get("main", False):
                    continue
                accompany(notes, layer["channel"], layer["style"], key, chords, t0, bar_ticks, beats,
                          layer["velocity"] - (6 if quiet else 0), rng)
            bass = ins["bass"]
            bass_line(notes, bass["channel"], bass["style"], key, chords, t0, bar_ticks, beats,
                      bass["velocity"] - (8 if quiet else 0))
            drums = piece.get("drums")
            if drums:
                last_of_section = b == len(bars) - 1
                drum_bar(notes, drums, t0, beats, 0.7 if quiet else 1.0, last_of_section and name != "outro")
                if b == 0 and name == "B":
                    notes.add(t0, TPQ, 9, 49, 50)
            if name == "intro" and "intro" in ins:
                # The bell line of the intro: the chord's top note, answered by its lowest an octave up.
                intro = ins["intro"]
                top = voice(key, chords[0], 67)
                notes.add(t0, TPQ * 1.5, intro["channel"], top[-1], intro["velocity"])
                notes.add(t0 + bar_ticks // 2, TPQ * 1.5, intro["channel"], top[0] + 12, intro["velocity"] - 10)
        if name in melodies:
            lead = ins["lead"] if not (name == "B" and "leadB" in ins) else ins["leadB"]
            for b, t, length, pos in melodies[name]:
                t0 = (start + b) * bar_ticks + t * TPQ // 2
                k = key.pitch(pos, lead_octave)
                accent = 8 if t == 0 else 0
                notes.add(t0, length * TPQ // 2 * 0.92, lead["channel"], k, lead["velocity"] + accent +
                          rng.randint(-4, 4))
                if occurrence > 1 and "counter" in ins:
                    counter = ins["counter"]
                    notes.add(t0, length * TPQ // 2 * 0.92, counter["channel"], key.pitch(pos - 2, lead_octave)
                              + 12 * counter.get("octave", 0), counter["velocity"])
        bar_index += len(bars)
    return notes, total_bars * bar_ticks, beats


def channels(piece):
    out = {}
    ins = piece["instruments"]
    for role in ("lead", "leadB", "counter", "bass", "intro"):
        if role in ins:
            out[ins[role]["channel"]] = ins[role]
    for layer in ins["accompaniment"]:
        out[layer["channel"]] = layer
    return out


# --- MIDI --------------------------------------------------------------------------------------------

def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_file(items, setup, bpm, beats, loop_ticks, passes, reverb):
    """A format-0 MIDI file of the notes played passes times in a row, then TAIL_SECONDS of silence."""
    events = []  # (tick, order, bytes): note-offs before note-ons at the same tick
    tempo = round(60_000_000 / bpm)
    events.append((0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")))
    events.append((0, 0, bytes([0xFF, 0x58, 0x04, beats, 2, 24, 8])))
    for ch, c in sorted(setup.items()):
        if ch != 9:
            events.append((0, 1, bytes([0xC0 | ch, c["program"]])))
        events.append((0, 1, bytes([0xB0 | ch, 7, c.get("volume", 100)])))
        events.append((0, 1, bytes([0xB0 | ch, 10, c.get("pan", 64)])))
        events.append((0, 1, bytes([0xB0 | ch, 91, c.get("reverb", reverb)])))
        events.append((0, 1, bytes([0xB0 | ch, 93, c.get("chorus", 0)])))
    for p in range(passes):
        off = p * loop_ticks
        for start, length, ch, key, vel in items:
            end = min(start + length, loop_ticks)
            events.append((off + start, 3, bytes([0x90 | ch, key, vel])))
            events.append((off + end, 2, bytes([0x80 | ch, key, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    tail = round(TAIL_SECONDS * bpm / 60 * TPQ)
    track = bytearray()
    now = 0
    for tick, _, data in events:
        track += varlen(tick - now) + data
        now = tick
    track += varlen(passes * loop_ticks + tail - now) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPQ) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


# --- rendering -----------------------------------------------------------------------------------------

def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def synth(mid_path, wav_path):
    run(["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", "0.5", "-O", "float", "-T", "wav",
         "-o", "synth.cpu-cores=1", "-o", "synth.dynamic-sample-loading=0",
         "-F", wav_path, SOUNDFONT, mid_path])


def stats(wav, weighted):
    """Sample peak and RMS level in dB; weighted: with the loudness weighting of ITU BS.1770 (a
    38 Hz high-pass and a +4 dB shelf above about 1.7 kHz), which is LUFS up to a constant."""
    effects = ["highpass", "38", "treble", "4", "1681", "0.71q"] if weighted else []
    out = subprocess.run(["sox", wav, "-n"] + effects + ["stats"], check=True, capture_output=True,
                         text=True).stderr
    values = {}
    for line in out.splitlines():
        parts = line.split()
        if line.startswith("Pk lev dB"):
            values["peak"] = float(parts[3])
        elif line.startswith("RMS lev dB"):
            values["rms"] = float(parts[3])
    return values["peak"], values["rms"]


def level_gain(wav, target, ceiling):
    peak, _ = stats(wav, False)
    _, loud = stats(wav, True)
    return round(min(target - loud, ceiling - peak), 2)


def encode(wav, ogg, quality, serial):
    run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", ogg, wav])


def seconds_of(samples):
    return round(samples / RATE, 6)


def render_piece(piece, work, out_ogg):
    notes, loop_ticks, beats = compose(piece)
    mid = os.path.join(work, piece["name"] + "-render.mid")
    with open(mid, "wb") as f:
        f.write(midi_file(notes.items, channels(piece), piece["tempo"], beats, loop_ticks, 2, piece.get("reverb", 50)))
    raw = os.path.join(work, piece["name"] + "-raw.wav")
    synth(mid, raw)
    loop_samples = round(loop_ticks / TPQ * 60 / piece["tempo"] * RATE)
    cut = os.path.join(work, piece["name"] + "-cut.wav")
    mix = ["remix", "-"] if piece.get("mono", True) else []
    run(["sox", "-R", "-D", raw, "-b", "32", "-e", "floating-point", cut, "trim", "%ds" % loop_samples,
         "%ds" % loop_samples] + mix)
    gain = level_gain(cut, piece.get("loudness", MUSIC_LOUDNESS_DB), MUSIC_PEAK_DB)
    final = os.path.join(work, piece["name"] + ".wav")
    run(["sox", "-R", "-D", cut, "-b", "16", final, "gain", str(gain)])
    encode(final, out_ogg, MUSIC_QUALITY, 1000 + int(piece["name"][3:]))
    return seconds_of(loop_samples)


def effect_midi(effect):
    """One pass of an effect's notes at 120 beats a minute (a tick is 1/960 s)."""
    notes = Notes()
    setup = {}
    for i, layer in enumerate(effect["layers"]):
        ch = 9 if layer.get("drums") else i
        setup[ch] = layer
        for n in layer["notes"]:
            t, d, k = n[0], n[1], n[2]
            v = n[3] if len(n) > 3 else layer.get("velocity", 100)
            notes.add(round(t * 2 * TPQ), round(d * 2 * TPQ), ch, k, v)
    length = round(effect["seconds"] * 2 * TPQ) + 1
    return midi_file(notes.items, setup, 120, 4, length, 1, effect.get("reverb", 30))


def render_effect(name, effect, work, out_ogg, serial):
    mid = os.path.join(work, name + ".mid")
    with open(mid, "wb") as f:
        f.write(effect_midi(effect))
    raw = os.path.join(work, name + "-raw.wav")
    synth(mid, raw)
    samples = round(effect["seconds"] * RATE)
    fade = effect.get("fade", min(0.05, effect["seconds"] / 3))
    cut = os.path.join(work, name + "-cut.wav")
    run(["sox", "-R", "-D", raw, "-b", "32", "-e", "floating-point", cut, "trim", "0s", "%ds" % samples,
         "remix", "-", "fade", "t", "0", "%ds" % samples, "%ds" % round(fade * RATE)])
    gain = level_gain(cut, effect["loudness"], EFFECT_PEAK_DB)
    final = os.path.join(work, name + ".wav")
    run(["sox", "-R", "-D", cut, "-b", "16", final, "gain", str(gain)])
    encode(final, out_ogg, EFFECT_QUALITY, serial)
    return seconds_of(samples)


# --- the data and the commands ---------------------------------------------------------------------------

def load():
    with open(os.path.join(MUSIC, "pieces.json")) as f:
        pieces = json.load(f)["pieces"]
    with open(os.path.join(MUSIC, "effects.json")) as f:
        effects = json.load(f)["effects"]
    return pieces, effects


def piece_midi(piece):
    notes, loop_ticks, beats = compose(piece)
    return midi_file(notes.items, channels(piece), piece["tempo"], beats, loop_ticks, 1, piece.get("reverb", 50))


def sounds_json(lengths, effects, pieces):
    lines = ["{", '  "effects": {']
    for i, name in enumerate(effects):
        comma = "," if i < len(effects) - 1 else ""
        lines.append('    "%s": {"file": "%s.ogg", "seconds": %s}%s' % (name, name, repr(lengths[name]), comma))
    lines += ["  },", '  "music": {']
    for i, p in enumerate(pieces):
        comma = "," if i < len(pieces) - 1 else ""
        lines.append('    "%s": {"file": "%s.ogg", "seconds": %s}%s' % (p["name"], p["name"],
                                                                        repr(lengths[p["name"]]), comma))
    lines += ["  }", "}", ""]
    return "\n".join(lines)


def check_tools():
    missing = [t for t in ("fluidsynth", "sox", "oggenc") if not shutil.which(t)]
    if not os.path.exists(SOUNDFONT):
        missing.append(SOUNDFONT)
    if missing:
        sys.exit("make_music: missing " + ", ".join(missing))


def render(name, pieces, effects, work, out):
    names = list(effects)
    if name in effects:
        return render_effect(name, effects[name], work, out, 2000 + names.index(name))
    piece = next(p for p in pieces if p["name"] == name)
    return render_piece(piece, work, out)


def loop_seconds(piece):
    _, loop_ticks, _ = compose(piece)
    return seconds_of(round(loop_ticks / TPQ * 60 / piece["tempo"] * RATE))


def check(args):
    pieces, effects = load()
    failures = []
    with open(os.path.join(AUDIO, "sounds.json")) as f:
        listed = json.load(f)
    for p in pieces:
        seconds = loop_seconds(p)
        if not MIN_LOOP_SECONDS <= seconds <= MAX_LOOP_SECONDS:
            failures.append("%s lasts %.1f s, outside %d..%d" % (p["name"], seconds, MIN_LOOP_SECONDS,
                                                                 MAX_LOOP_SECONDS))
        if listed["music"].get(p["name"], {}).get("seconds") != seconds:
            failures.append("sounds.json does not give %s its length %s" % (p["name"], seconds))
    for name, e in effects.items():
        if listed["effects"].get(name, {}).get("seconds") != seconds_of(round(e["seconds"] * RATE)):
            failures.append("sounds.json does not give %s its length" % name)
    for p in pieces:
        path = os.path.join(MIDI_DIR, p["name"] + ".mid")
        if not os.path.exists(path) or open(path, "rb").read() != piece_midi(p):
            failures.append(path + " is not what the tool composes")
    for name, e in effects.items():
        path = os.path.join(MIDI_DIR, name + ".mid")
        if not os.path.exists(path) or open(path, "rb").read() != effect_midi(e):
            failures.append(path + " is not what the tool composes")
    check_tools()
    with tempfile.TemporaryDirectory(prefix="nc_music_") as work:
        for name in args or ["bgm02", "coin"]:
            out = os.path.join(work, name + ".ogg")
            render(name, pieces, effects, work, out)
            committed = os.path.join(AUDIO, name + ".ogg")
            if open(out, "rb").read() != open(committed, "rb").read():
                failures.append(committed + " is not what the tool renders")
    for f in failures:
        print("make_music: " + f, file=sys.stderr)
    print("make_music: %s" % ("FAILED" if failures else "up to date"))
    return 1 if failures else 0


def main(argv):
    if argv[1:2] == ["--check"]:
        return check(argv[2:])
    pieces, effects = load()
    wanted = argv[1:] or list(effects) + [p["name"] for p in pieces]
    check_tools()
    os.makedirs(MIDI_DIR, exist_ok=True)
    lengths = json.load(open(os.path.join(AUDIO, "sounds.json")))
    lengths = {**{k: v["seconds"] for k, v in lengths["effects"].items()},
               **{k: v["seconds"] for k, v in lengths["music"].items()}}
    with tempfile.TemporaryDirectory(prefix="nc_music_") as work:
        for name in wanted:
            if name in effects:
                data = effect_midi(effects[name])
            else:
                data = piece_midi(next(p for p in pieces if p["name"] == name))
            with open(os.path.join(MIDI_DIR, name + ".mid"), "wb") as f:
                f.write(data)
            lengths[name] = render(name, pieces, effects, work, os.path.join(AUDIO, name + ".ogg"))
            print("make_music: %s %.2f s" % (name, lengths[name]))
    with open(os.path.join(AUDIO, "sounds.json"), "w") as f:
        f.write(sounds_json(lengths, effects, pieces))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
