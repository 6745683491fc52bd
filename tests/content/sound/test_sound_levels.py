#!/usr/bin/python3
"""Levels and character of the built sounds, decoded by sox: nothing clipped or silent, effects
that start and stop without a click, music that loops without one, swings that whoosh and hits
that thump. Exits 77 (skipped) when the sounds are not built."""
import os
import subprocess
import sys
import unittest

import numpy

RATE = 44100
ASSETS = os.environ.get("ZOL_ASSET_DIR", "")
SOUND = os.path.join(ASSETS, "sound")


def decode(path, channels=None):
    """Samples in -1..1, shape (n, channels), at 44.1 kHz."""
    args = ["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-r", str(RATE)]
    if channels:
        args += ["-c", str(channels)]
    info = subprocess.run(["soxi", "-c", path], capture_output=True, text=True, check=True).stdout
    raw = subprocess.run(args + ["-"], capture_output=True, check=True).stdout
    return numpy.frombuffer(raw, "<i2").astype(numpy.float64).reshape(-1, channels or int(info)) / 32768.0


def db(x):
    return 20 * numpy.log10(max(float(x), 1e-12))


def spectrum_shape(mono):
    """(flatness of the 200 Hz..8 kHz band, share of the energy below 250 Hz)."""
    power = numpy.abs(numpy.fft.rfft(mono * numpy.hanning(len(mono)))) ** 2 + 1e-20
    freq = numpy.fft.rfftfreq(len(mono), 1.0 / RATE)
    band = power[(freq > 200) & (freq < 8000)]
    return float(numpy.exp(numpy.log(band).mean()) / band.mean()), float(power[freq < 250].sum() / power.sum())


def built_sounds():
    found = []
    for dirpath, _, files in os.walk(SOUND):
        for name in sorted(files):
            if name.endswith(".ogg"):
                found.append(os.path.relpath(os.path.join(dirpath, name), SOUND).replace(os.sep, "/"))
    return sorted(found)


class SoundLevels(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = built_sounds()
        cls.samples = {rel: decode(os.path.join(SOUND, rel)) for rel in cls.files}

    def effects(self):
        return [rel for rel in self.files if not rel.startswith("music/")]

    def test_every_file_has_headroom_and_is_heard(self):
        self.assertGreater(len(self.files), 40)
        for rel, x in self.samples.items():
            with self.subTest(rel):
                peak = numpy.abs(x).max()
                self.assertLess(db(peak), -0.3, "peak at full scale: clipped")
                self.assertEqual(int((numpy.abs(x) >= 0.999).sum()), 0, "clipped samples")
                self.assertGreater(db(numpy.sqrt((x ** 2).mean())), -40, "too quiet to hear")
                self.assertLess(abs(float(x.mean())), 0.01, "DC offset")

    def test_effects_start_and_stop_without_a_click(self):
        for rel in self.effects():
            x = self.samples[rel]
            with self.subTest(rel):
                self.assertTrue(0.03 < len(x) / RATE < 4.0, "an effect lasts %.2f s" % (len(x) / RATE))
                self.assertLess(numpy.abs(x[0]).max(), 0.05, "starts on a step")
                self.assertLess(numpy.abs(x[-int(0.005 * RATE):]).max(), 0.01, "stops before it has died away")

    def test_music_loops_without_a_click_or_a_gap(self):
        tracks = [rel for rel in self.files if rel.startswith("music/")]
        self.assertIn("music/title_loop.ogg", tracks)
        for rel in tracks:
            x = self.samples[rel]
            with self.subTest(rel):
                self.assertGreater(len(x) / RATE, 20, "a loop this short repeats too often")
                steps = numpy.abs(numpy.diff(x, axis=0))
                seam = numpy.abs(x[0] - x[-1])
                # the jump from the last sample back to the first is no bigger than the music's own steps
                self.assertTrue((seam <= numpy.percentile(steps, 99.9, axis=0)).all(),
                                "seam %s against steps %s" % (seam, numpy.percentile(steps, 99.9, axis=0)))
                tail = x[-int(0.5 * RATE):]
                self.assertGreater(db(numpy.sqrt((tail ** 2).mean())), -45, "silence before the loop restarts")

    def test_swings_whoosh_and_hits_thump(self):
        swings = ["common/swing%d.ogg" % i for i in range(1, 9)] + ["common/slash.ogg", "common/spin.ogg"]
        hits = ["common/hit%d.ogg" % i for i in range(1, 5)] + ["common/fall.ogg"]
        for rel in swings + hits:
            self.assertIn(rel, self.samples)
            flatness, low = spectrum_shape(self.samples[rel].mean(axis=1))
            with self.subTest(rel):
                if rel in swings:  # air: broadband noise, next to no body
                    self.assertGreater(flatness, 0.15)
                    self.assertLess(low, 0.1)
                else:  # body: most of the energy below 250 Hz
                    self.assertGreater(low, 0.7)


if __name__ == "__main__":
    if not ASSETS or not os.path.isdir(SOUND) or not built_sounds():
        print("sounds are not built (ZOL_ASSET_DIR/sound is missing)")
        sys.exit(77)
    unittest.main()
