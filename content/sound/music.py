"""Looping pentatonic tracks: plucked-string melody, optional flute, drone, hand drums.

Every track is rendered as one loop whose note tails wrap into its start, with a drone whose
frequencies make whole cycles over the loop, so the last sample leads straight into the first.
Reverb runs over the loop with its own last seconds in front, so its tail wraps the same way.
"""
import math
import random

import numpy

import synth
from soxtools import normalise, sox_effects
from synth import RATE

GONG = [0, 2, 4, 7, 9]     # major pentatonic
YU = [0, 3, 5, 7, 10]      # minor pentatonic

# name -> key root (MIDI), mode, tempo, drum style, flute, mood words for the reader.
TRACKS = {
    "title_loop": dict(root=55, mode=GONG, bpm=80, drums="calm", flute=True),   # G, wide and calm
    "1": dict(root=62, mode=GONG, bpm=84, drums="calm", flute=True),            # bamboo forest, D
    "2": dict(root=55, mode=GONG, bpm=100, drums="lively", flute=False),        # village, G
    "3": dict(root=52, mode=YU, bpm=70, drums="sparse", flute=True),            # haunted temple, E
    "4": dict(root=57, mode=YU, bpm=78, drums="calm", flute=True),              # snow, A
    "5": dict(root=60, mode=GONG, bpm=90, drums="stately", flute=False),        # palace, C
    "6": dict(root=52, mode=YU, bpm=132, drums="battle", flute=False),          # boss, E
    "7": dict(root=50, mode=YU, bpm=112, drums="lively", flute=False),          # dungeon, D
    "8": dict(root=57, mode=YU, bpm=120, drums="battle", flute=True),           # duel, A
    "9": dict(root=53, mode=GONG, bpm=126, drums="lively", flute=False),        # bonus, F
}
BARS = 16
REVERB_TAIL = 4.0  # seconds

# Rhythms of one bar in eighth notes: (start, length) pairs.
RHYTHMS = {
    "calm": [[(0, 3), (3, 1), (4, 4)], [(0, 2), (2, 2), (4, 2), (6, 2)], [(0, 4), (4, 2), (6, 2)],
             [(0, 1), (1, 1), (2, 2), (4, 4)]],
    "busy": [[(0, 1), (1, 1), (2, 1), (3, 1), (4, 2), (6, 2)], [(0, 2), (2, 1), (3, 1), (4, 2), (6, 1), (7, 1)],
             [(0, 1), (1, 1), (2, 2), (4, 1), (5, 1), (6, 2)], [(0, 3), (3, 1), (4, 1), (5, 1), (6, 2)]],
}

DRUMS = {  # (low drum eighths, slap eighths) of a bar
    "sparse": ([0], [6]),
    "calm": ([0, 5], [4]),
    "stately": ([0, 4], [2, 6, 7]),
    "lively": ([0, 3, 4], [2, 6]),
    "battle": ([0, 2, 3, 4, 6], [1, 2, 5, 6, 7]),
}


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


class Track:
    def __init__(self, name, spec):
        self.name = name
        self.spec = spec
        self.rng = random.Random("music-" + name)
        self.nrng = numpy.random.default_rng(sum(map(ord, name)) * 7 + 3)
        self.eighth = 30.0 / spec["bpm"]
        self.length = int(round(BARS * 8 * self.eighth * RATE))
        self.left = numpy.zeros(self.length)
        self.right = numpy.zeros(self.length)
        self._plucks = {}

    def at(self, eighths):
        return int(round(eighths * self.eighth * RATE))

    def add(self, sound, eighths, gain, pan):
        """pan -1 (left) .. 1 (right), equal power."""
        angle = (pan + 1) * math.pi / 4
        synth.mix_into(self.left, sound, self.at(eighths), gain * math.cos(angle), wrap=True)
        synth.mix_into(self.right, sound, self.at(eighths), gain * math.sin(angle), wrap=True)

    def scale_note(self, index):
        mode = self.spec["mode"]
        octave, degree = divmod(index, len(mode))
        return self.spec["root"] + 12 * octave + mode[degree]

    # Instruments ----------------------------------------------------------------------------
    def pluck(self, midi, length):
        key = (midi, round(length, 2))
        if key not in self._plucks:
            s = synth.pluck(length, midi_hz(midi), self.nrng, brightness=0.55, decay=0.997)
            body = synth.lowpass(s, 5000)
            self._plucks[key] = body
        return self._plucks[key]

    def flute(self, midi, length):
        f = midi_hz(midi + 12)
        t = synth.seconds(length)
        vib = 1 + 0.006 * numpy.sin(2 * math.pi * 5.2 * t) * numpy.clip(t / 0.3, 0, 1)
        phase = 2 * math.pi * numpy.cumsum(f * vib) / RATE
        body = numpy.sin(phase) + 0.25 * numpy.sin(2 * phase) + 0.08 * numpy.sin(3 * phase)
        breath = synth.bandpass(synth.noise(length, self.nrng), f * 0.8, f * 2.5) * 0.35
        env = synth.envelope(length, 0.07, 0.25, curve=4, hold=max(0.0, length - 0.32))
        return (body + breath) * env

    def low_drum(self):
        body = synth.sweep(0.35, 120, 58) * synth.envelope(0.35, 0.002, 0.22, curve=4)
        knock = synth.bandpass(synth.noise(0.03, self.nrng), 200, 1800) * synth.envelope(0.03, 0.0005, 0.02)
        synth.mix_into(body, knock, 0, 0.5)
        return body

    def slap(self):
        skin = synth.bandpass(synth.noise(0.09, self.nrng), 700, 5000) * synth.envelope(0.09, 0.0005, 0.05, 6)
        ring = synth.tone(0.09, 330, decay=0.04, attack=0.0005)
        return skin * 0.8 + ring * 0.5

    def gong(self):
        length = 3.5
        partials = ((1, 1.0), (1.483, 0.6), (1.932, 0.45), (2.546, 0.3), (3.04, 0.2))
        tone_ = synth.tone(length, 98, partials=partials, decay=length, attack=0.01, vibrato=0.003, vib_rate=3)
        return tone_ * numpy.exp(-synth.seconds(length) * 1.2)

    # Composition ------------------------------------------------------------------------------
    def melody(self):
        """Sixteen bars: A, A', B (higher), A'' ending on the tonic. Notes as (eighth, length, midi)."""
        busy = self.spec["bpm"] >= 100
        pool = RHYTHMS["busy" if busy else "calm"]
        size = len(self.spec["mode"])

        def phrase(start_index, bars, end_index):
            notes = []
            index = start_index
            for bar in range(bars):
                rhythm = self.rng.choice(pool)
                for k, (pos, length) in enumerate(rhythm):
                    last = bar == bars - 1 and k == len(rhythm) - 1
                    if last:
                        index = end_index
                    else:
                        index += self.rng.choice([-2, -1, -1, 1, 1, 2, 0])
                        index = max(size - 2, min(3 * size, index))
                    notes.append((bar * 8 + pos, length, self.scale_note(index)))
            return notes

        def with_ending(part, end_start):
            # The first three bars again, then a fresh last bar that comes home to the tonic.
            return [n for n in part if n[0] < 24] + [(24 + p, l, m) for p, l, m in phrase(end_start, 1, size)]

        a = phrase(size, 4, size + 3)
        a2 = with_ending(a, size + 1)
        b = phrase(2 * size, 4, size + 4)
        a3 = with_ending(a, size + 2)
        out = []
        for offset, part in ((0, a), (32, a2), (64, b), (96, a3)):
            out += [(offset + p, l, m) for p, l, m in part]
        return out

    def render(self):
        spec = self.spec
        notes = self.melody()
        for pos, length, midi in notes:
            dur = length * self.eighth
            self.add(self.pluck(midi, max(0.6, dur * 1.6)), pos, 0.55, -0.35)
            if spec["flute"] and 64 <= pos < 96:
                self.add(self.flute(midi, dur), pos, 0.32, 0.4)
        # Bass plucks on the bar's first and fifth eighth: root, fifth, sixth, fifth by bar.
        roots = [0, 0, 3, 4] if spec["mode"] is GONG else [0, 0, 2, 3]
        for bar in range(BARS):
            degree = roots[(bar // 2) % 4]
            bass = self.scale_note(degree) - 24
            self.add(self.pluck(bass, 1.2), bar * 8, 0.5, 0.0)
            self.add(self.pluck(bass + (7 if degree == 0 else 0), 0.9), bar * 8 + 4, 0.35, 0.1)
        self.drone()
        self.drums()
        stereo = numpy.stack([self.left, self.right], axis=1)
        return self.finish(stereo)

    def drone(self):
        loop_seconds = self.length / float(RATE)
        t = numpy.arange(self.length) / float(RATE)
        root = midi_hz(self.spec["root"] - 24)
        out = numpy.zeros(self.length)
        for ratio, gain in ((1.0, 0.5), (1.5, 0.3), (2.0, 0.18), (3.0, 0.06)):
            # Whole cycles over the loop, so the drone is seamless (the detune is far below a cent).
            f = round(root * ratio * loop_seconds) / loop_seconds
            out += gain * numpy.sin(2 * math.pi * f * t)
        swell_rate = max(1, round(loop_seconds / 8.0)) / loop_seconds
        out *= 0.75 + 0.25 * numpy.sin(2 * math.pi * swell_rate * t)
        self.left += out * 0.16
        self.right += out * 0.16

    def drums(self):
        lows, slaps = DRUMS[self.spec["drums"]]
        low, slap = self.low_drum(), self.slap()
        for bar in range(BARS):
            for e in lows:
                self.add(low, bar * 8 + e, 0.7 if e == 0 else 0.5, -0.1)
            for e in slaps:
                self.add(slap, bar * 8 + e, 0.35 + 0.1 * self.rng.random(), 0.25)
        if self.spec["drums"] in ("battle", "stately", "sparse"):
            gong = self.gong()
            for bar in range(0, BARS, 8 if self.spec["drums"] != "battle" else 4):
                self.add(gong, bar * 8, 0.35, 0.0)

    def finish(self, stereo):
        n = self.length
        # The loop's last seconds run through the reverb first, so the loop's start carries the
        # tail of its end (the reverb dies away well within them).
        lead = min(n, int(REVERB_TAIL * RATE))
        wet = sox_effects(numpy.concatenate([stereo[n - lead:], stereo]), ["reverb", "35", "50", "80", "100", "10"])
        middle = wet[lead:lead + n]
        # Decaying drum sines leave a DC offset; a constant shift keeps the loop seamless.
        return normalise(middle - middle.mean(axis=0), -3.0)


def render(name):
    return Track(name, TRACKS.get(name, _spec_for(name))).render()


def _spec_for(name):
    """A bgm number the table adds later gets a track in the manner of its neighbours."""
    seed = random.Random("spec-" + name)
    base = dict(TRACKS[seed.choice(["1", "2", "4", "5", "7", "9"])])
    base["root"] = 50 + seed.randrange(12)
    return base
