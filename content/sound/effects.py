"""Recipes of the sound effects: each name -> (folder, function(rng) -> mono samples, sox effects).

Swings are band-passed noise whose band sweeps up and down with a quick swell; hits are a
falling low sine plus a noise click; voices are a gliding saw through two vowel formants; UI
sounds are short wooden clicks and bell tones from the pentatonic scale.
"""
import numpy

import synth
from synth import RATE

COMMON = ["slash", "spin", "stab"] + ["swing%d" % i for i in range(1, 9)] + \
    ["swingVH5", "swingVH6", "swingVH7"] + ["swingVL%d" % i for i in range(1, 5)] + \
    ["jiangshi_atk", "jiangshi_die", "jiangshi_hit"] + ["hit%d" % i for i in range(1, 5)] + \
    ["fall", "role_levelup"]
UI = ["levelup", "switch", "scroll", "confirm", "countDown"]
BATTLE = ["pickup"]

ROOM = ["reverb", "18", "50", "40"]  # a small room for the fight sounds
DRY = []


def whoosh(rng, length, low, high, peak_at=0.45, colour="pink"):
    """Noise through a band that sweeps from low to high and back as the blade passes."""
    src = synth.noise(length, rng, colour)
    bands = [(low * (high / low) ** (k / 4.0)) for k in range(5)]
    filtered = [synth.bandpass(src, f * 0.6, f * 1.6) for f in bands]
    t = synth.seconds(length) / length
    # Position of the band over time: up to the top at the swell, then back down.
    pos = numpy.where(t < peak_at, t / peak_at, 1 - (t - peak_at) / (1 - peak_at) * 0.6) * 4
    out = numpy.zeros_like(t)
    for k, band in enumerate(filtered):
        out += band * numpy.clip(1 - numpy.abs(pos - k), 0, 1)
    swell = numpy.exp(-((t - peak_at) / 0.2) ** 2)
    return out * swell * synth.envelope(length, 0.01, length, curve=1.0)


def thump(rng, length=0.35, f0=140, f1=45, click=0.5, crack=0.3):
    body = synth.sweep(length, f0, f1) * synth.envelope(length, 0.002, length * 0.5, curve=5)
    knock = synth.bandpass(synth.noise(0.04, rng), 300, 2500) * synth.envelope(0.04, 0.0005, 0.03)
    snap = synth.bandpass(synth.noise(0.08, rng), 1500, 6000) * synth.envelope(0.08, 0.0005, 0.05, 6)
    out = body
    synth.mix_into(out, knock, 0, click)
    synth.mix_into(out, snap, 0, crack)
    return out


def voice(rng, length, f0, f1, formants, breath=0.15, vibrato=0.02):
    """A shout: gliding saw through vowel formants, with breath noise and a quick onset."""
    t = synth.seconds(length)
    frac = t / length
    contour = f0 + (f1 - f0) * frac ** 0.7
    contour *= 1 + vibrato * numpy.sin(2 * numpy.pi * 6 * t)
    phase = 2 * numpy.pi * numpy.cumsum(contour) / RATE
    src = synth.oscillator(phase, "saw") + breath * synth.noise(length, rng)
    out = numpy.zeros_like(t)
    for centre, width, gain in formants:
        out += gain * synth.bandpass(src, centre - width / 2, centre + width / 2)
    return out * synth.envelope(length, 0.02, length * 0.7, curve=3)


VOWEL_A = [(800, 300, 1.0), (1250, 300, 0.6), (2600, 500, 0.15)]
VOWEL_O = [(480, 200, 1.0), (850, 250, 0.5), (2500, 500, 0.08)]
VOWEL_U = [(320, 160, 1.0), (750, 200, 0.4)]


def bell(freq, length, bright=1.0):
    return synth.tone(length, freq, partials=((1, 1.0), (2.0, 0.35 * bright), (3.01, 0.15 * bright),
                                              (4.2, 0.06 * bright)), decay=length * 0.6)


def woodblock(rng, freq, length=0.08):
    body = synth.tone(length, freq, partials=((1, 1.0), (2.7, 0.3)), decay=length * 0.4, attack=0.0005)
    tick = synth.bandpass(synth.noise(0.01, rng), 2000, 8000) * synth.envelope(0.01, 0.0002, 0.008)
    synth.mix_into(body, tick, 0, 0.4)
    return body


PENTA = [0, 2, 4, 7, 9]


def note(semitones, base=523.25):
    return base * 2 ** (semitones / 12.0)


def arpeggio(steps, spacing, length, bright=1.0, base=523.25):
    out = synth.silence(spacing * len(steps) + length)
    for k, s in enumerate(steps):
        synth.mix_into(out, bell(note(s, base), length, bright), k * spacing * RATE, 1.0 / (1 + 0.1 * k))
    return out


def _swing(i):
    # Eight swings: lighter and quicker for low numbers, broader and lower for high ones.
    def make(rng):
        length = 0.22 + 0.03 * (i % 4) + 0.04 * (i > 4)
        low = 300 + 60 * ((i * 3) % 5)
        high = 2600 + 500 * (i % 3) - 300 * (i > 4)
        return whoosh(rng, length, low, high, peak_at=0.35 + 0.03 * (i % 3))
    return make


def _hit(i):
    def make(rng):
        return thump(rng, 0.28 + 0.04 * i, 150 + 20 * (i % 2), 40 + 5 * i, click=0.5 + 0.1 * i,
                     crack=0.25 + 0.1 * (i % 3))
    return make


def _voice_light(i):
    def make(rng):
        f0 = 230 + 18 * i
        return voice(rng, 0.22 + 0.02 * i, f0, f0 * 0.8, VOWEL_A if i % 2 else VOWEL_O)
    return make


def _voice_heavy(i):
    def make(rng):
        f0 = 200 + 12 * (i - 5)
        long_ = voice(rng, 0.5 + 0.05 * (i - 5), f0 * 1.1, f0 * 0.7, VOWEL_A, breath=0.25)
        return long_
    return make


def slash(rng):
    out = whoosh(rng, 0.3, 500, 4200, peak_at=0.3)
    ring = synth.tone(0.35, 2350, partials=((1, 1.0), (1.33, 0.6), (2.1, 0.3)), decay=0.12)
    synth.mix_into(out, ring, int(0.08 * RATE), 0.18)
    return out


def spin(rng):
    length = 0.6
    out = whoosh(rng, length, 350, 2400, peak_at=0.5)
    t = synth.seconds(length)
    return out * (0.55 + 0.45 * numpy.sin(2 * numpy.pi * 11 * t) ** 2)


def stab(rng):
    out = whoosh(rng, 0.16, 900, 5000, peak_at=0.55, colour="white")
    synth.mix_into(out, thump(rng, 0.18, 220, 90, click=0.7, crack=0.4), int(0.09 * RATE), 0.5)
    return out


def jiangshi_atk(rng):
    # A throaty growl with a rattle.
    out = voice(rng, 0.55, 95, 80, VOWEL_O, breath=0.5, vibrato=0.06)
    t = synth.seconds(0.55)
    return out * (0.6 + 0.4 * numpy.sign(numpy.sin(2 * numpy.pi * 24 * t)) * 0.5 + 0.2)


def jiangshi_die(rng):
    out = voice(rng, 1.1, 130, 55, VOWEL_U, breath=0.45, vibrato=0.05)
    synth.mix_into(out, thump(rng, 0.4, 90, 40, 0.6, 0.2), int(0.8 * RATE), 0.7)
    return out


def jiangshi_hit(rng):
    out = thump(rng, 0.3, 120, 50, 0.6, 0.3)
    synth.mix_into(out, voice(rng, 0.2, 110, 90, VOWEL_O, breath=0.5), int(0.02 * RATE), 0.5)
    return out


def fall(rng):
    out = thump(rng, 0.45, 90, 38, click=0.8, crack=0.15)
    dust = synth.lowpass(synth.noise(0.4, rng, "brown"), 900) * synth.envelope(0.4, 0.005, 0.3)
    synth.mix_into(out, dust, 0, 0.6)
    synth.mix_into(out, thump(rng, 0.2, 80, 45, 0.4, 0.05), int(0.18 * RATE), 0.35)
    return out


def role_levelup(rng):
    out = arpeggio([0, 4, 7, 12, 16, 19, 24], 0.07, 0.9, base=392.0)
    shimmer = synth.highpass(synth.noise(1.2, rng), 6000) * synth.envelope(1.2, 0.3, 0.8) * 0.08
    synth.mix_into(out, shimmer, 0)
    return out


def levelup(rng):
    return arpeggio([0, 4, 7, 12], 0.06, 0.6, base=523.25)


def switch(rng):
    out = synth.silence(0.1)  # room for the second knock's tail, which would be cut off mid-ring
    synth.mix_into(out, woodblock(rng, 900, 0.06), 0)
    synth.mix_into(out, woodblock(rng, 1350, 0.05), int(0.045 * RATE), 0.6)
    return out


def scroll(rng):
    out = whoosh(rng, 0.18, 1500, 6000, peak_at=0.5, colour="white")
    return out * 0.6


def confirm(rng):
    out = synth.silence(0.45)
    synth.mix_into(out, bell(note(7), 0.3), 0)
    synth.mix_into(out, bell(note(14), 0.35), int(0.08 * RATE), 0.8)
    return out


def pickup(rng):
    out = synth.silence(0.3)
    synth.mix_into(out, bell(note(16, 523.25), 0.15, 1.4), 0)
    synth.mix_into(out, bell(note(23, 523.25), 0.2, 1.4), int(0.07 * RATE))
    return out


def count_down(rng):
    return woodblock(rng, 1250, 0.1)


def growl(rng):
    """Fallback for a mob cry the tables name but no recipe covers."""
    return voice(rng, 0.45, 110, 85, VOWEL_O, breath=0.4, vibrato=0.05)


RECIPES = {"slash": ("common", slash, ROOM), "spin": ("common", spin, ROOM),
           "stab": ("common", stab, ROOM),
           "jiangshi_atk": ("common", jiangshi_atk, ROOM), "jiangshi_die": ("common", jiangshi_die, ROOM),
           "jiangshi_hit": ("common", jiangshi_hit, ROOM), "fall": ("common", fall, ROOM),
           "role_levelup": ("common", role_levelup, ["reverb", "40", "50", "70"]),
           "levelup": ("ui", levelup, ["reverb", "30"]), "switch": ("ui", switch, DRY),
           "scroll": ("ui", scroll, DRY), "confirm": ("ui", confirm, ["reverb", "20"]),
           "countDown": ("ui", count_down, DRY), "pickup": ("", pickup, ["reverb", "15"])}
for _i in range(1, 9):
    RECIPES["swing%d" % _i] = ("common", _swing(_i), DRY)
for _i in range(1, 5):
    RECIPES["hit%d" % _i] = ("common", _hit(_i), ROOM)
    RECIPES["swingVL%d" % _i] = ("common", _voice_light(_i), ROOM)
for _i in range(5, 8):
    RECIPES["swingVH%d" % _i] = ("common", _voice_heavy(_i), ROOM)


def recipe(name):
    """The recipe of a name; names only the tables know fall back by their kind."""
    if name in RECIPES:
        return RECIPES[name]
    lowered = name.lower()
    if "swing" in lowered or "slash" in lowered:
        return ("", _swing(sum(map(ord, name)) % 8 + 1), DRY)
    if "hit" in lowered or "die" in lowered or "fall" in lowered:
        return ("", _hit(sum(map(ord, name)) % 4 + 1), ROOM)
    return ("", growl, ROOM)
