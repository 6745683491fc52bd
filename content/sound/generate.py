#!/usr/bin/python3
"""Synthesises every sound effect and music loop of the game as Ogg Vorbis into DIR/sound/.

Effects: the common battle set in sound/common, menu sounds in sound/ui, the rest (and every mob
sound the tables name) in sound/. Music: sound/music/title_loop and one loop per "bgm" number the
level table uses. Each file is normalised to -3 dBFS and checked with sox for headroom after
encoding. A stamp of the sources and the name list skips the work when nothing changed.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import sys
import time

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))

import effects  # noqa: E402
import music  # noqa: E402
import synth  # noqa: E402
from soxtools import encode_ogg, normalise, sox_effects, stats  # noqa: E402
from table_names import table_names  # noqa: E402

PEAK_LIMIT_DB = -0.5  # after encoding; the files are made at -3 dBFS


def extra_sound_names(out):
    """Sound names other areas list in DIR/.names/*.json under "sounds"."""
    folder = os.path.join(out, ".names")
    names = set()
    if os.path.isdir(folder):
        for entry in sorted(os.listdir(folder)):
            if entry.endswith(".json"):
                with open(os.path.join(folder, entry), encoding="utf-8") as f:
                    data = json.load(f)
                if isinstance(data, dict):
                    names.update(str(n) for n in data.get("sounds", []))
    return names


def plan(out):
    found = table_names(out)
    wanted = set(effects.COMMON + effects.UI + effects.BATTLE) | set(found["sounds"]) | \
        extra_sound_names(out)
    jobs = []
    for name in sorted(wanted):
        folder = effects.recipe(name)[0]
        jobs.append(("effect", name, os.path.join("sound", folder, name + ".ogg") if folder
                     else os.path.join("sound", name + ".ogg")))
    for name in ["title_loop"] + [str(n) for n in found["music"]]:
        jobs.append(("music", name, os.path.join("sound", "music", name + ".ogg")))
    return jobs


def make(job, out):
    kind, name, relative = job
    start = time.time()
    path = os.path.join(out, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "music":
        samples = music.render(name)
        quality = 3
    else:
        _, recipe, chain = effects.recipe(name)
        rng = numpy.random.default_rng(sum(ord(c) * (i + 1) for i, c in enumerate(name)))
        samples = recipe(rng)
        # Leave room for the reverb tail before the room is added.
        samples = numpy.concatenate([samples, numpy.zeros(int(0.25 * 44100) if chain else 0)])
        if chain:
            samples = sox_effects(samples, chain)
        samples = normalise(synth.fade_edges(samples), -3.0)
        quality = 4
    encode_ogg(samples, path + ".tmp.ogg", quality)
    os.replace(path + ".tmp.ogg", path)
    level = stats(path)
    return relative, level, time.time() - start


def stamp_of(jobs):
    h = hashlib.sha256()
    for folder in (HERE, os.path.join(HERE, "..", "common")):
        for entry in sorted(os.listdir(folder)):
            if entry.endswith(".py"):
                with open(os.path.join(folder, entry), "rb") as f:
                    h.update(entry.encode() + f.read())
    h.update(json.dumps(jobs).encode())
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 2))
    parser.add_argument("--force", action="store_true", help="ignore the stamp")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    jobs = plan(out)
    stamp_path = os.path.join(out, ".stamps", "sound")
    stamp = stamp_of(jobs)
    if not args.force and os.path.exists(stamp_path) and \
            all(os.path.exists(os.path.join(out, j[2])) for j in jobs):
        with open(stamp_path, encoding="utf-8") as f:
            if f.read().strip() == stamp:
                print("sound: %d files up to date" % len(jobs))
                return 0
    start = time.time()
    problems = []
    # Music first: the longest jobs, so the pool ends evenly.
    ordered = sorted(jobs, key=lambda j: j[0] != "music")
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for relative, level, seconds in pool.map(make, ordered, [out] * len(ordered)):
            if level["peak_db"] > PEAK_LIMIT_DB or level["length"] <= 0:
                problems.append("%s: peak %.2f dBFS, length %.2f s" % (relative, level["peak_db"],
                                                                       level["length"]))
            print("sound: %-28s %6.2f s  peak %6.2f dB  rms %6.2f dB  (%.1f s)"
                  % (relative, level["length"], level["peak_db"], level["rms_db"], seconds))
    if problems:
        for p in problems:
            print("sound: level check failed: " + p, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(stamp_path), exist_ok=True)
    with open(stamp_path, "w", encoding="utf-8") as f:
        f.write(stamp + "\n")
    print("sound: %d files in %.1f s" % (len(jobs), time.time() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
