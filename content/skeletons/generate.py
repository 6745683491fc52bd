#!/usr/bin/python3
"""Builds every skeleton package of the game: the hero, the enemies, props, effects, projectiles
and titles, drawn and animated by code. Writes DIR/player, DIR/mob, DIR/reactor, DIR/effect,
DIR/welcome, DIR/ui/Main and DIR/.preload/skeletons.json. Contact sheets drawn by the game's
runtime come from previews.py (the build's skeleton_previews target)."""
import argparse
import json
import os
import sys
import time
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import package  # noqa: E402

# (folder, name, module, builder); each builder returns (skeleton, images, bounds).
JOBS = [
    ("player", "main", "hero", "build"),
    ("mob", "jiangshi", "jiangshi", "jiangshi"),
    ("mob", "bandit", "bandit", "bandit"),
    ("mob", "wolf", "wolf", "wolf"),
    ("mob", "imp", "imp", "imp"),
    ("mob", "witch", "witch", "witch"),
    ("mob", "cyanwolf", "wolf", "cyanwolf"),
    ("mob", "scarecrow", "scarecrow", "scarecrow"),
    ("mob", "paper", "paper", "paper"),
    ("mob", "chief", "chief", "chief"),
    ("reactor", "barrel", "props", "barrel"),
    ("welcome", "welcome", "titles", "welcome"),
    ("ui/Main", "back", "titles", "back"),
]
JOBS += [("effect", n, "effects", "build_named") for n in __import__("effects").JOBS]
JOBS += [("effect", n, "projectiles", "build_named") for n in __import__("projectiles").JOBS]

# Effect packages every battle preloads: the game's own effects, every hit spark, every act effect
# and the sky strikes, which all appear mid-fight; flying projectiles load on first use.
PRELOAD_EFFECTS = ["blood", "heal", "upgrade", "afi_smoke", "hit_slash", "hit_heavy", "hit_magic",
                   "eff_whirl", "eff_qi", "eff_thunder", "eff_revive", "eff_summon", "skymark",
                   "thunder", "firefall"]
PRELOAD_MOBS = [j[1] for j in JOBS if j[0] == "mob"]


def run(job, out):
    folder, name, module, builder = job
    mod = __import__(module)
    skel, images, bounds = getattr(mod, builder)(*([name] if builder.endswith("_named") else []))
    loose = folder.startswith("ui")
    return package.write(os.path.join(out, folder), name, skel, images, bounds, loose=loose)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--out", required=True)
    p.add_argument("--only", nargs="*", help="build only these skeletons")
    a = p.parse_args()
    out = os.path.abspath(a.out)
    start = time.time()
    jobs = [j for j in JOBS if not a.only or j[1] in a.only]
    with ProcessPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        paths = list(pool.map(run, jobs, [out] * len(jobs)))
    os.makedirs(os.path.join(out, ".preload"), exist_ok=True)
    with open(os.path.join(out, ".preload", "skeletons.json"), "w", encoding="utf-8") as f:
        json.dump({"1": PRELOAD_EFFECTS, "2": PRELOAD_MOBS}, f)
    print("skeletons: %d packages in %.1f s" % (len(paths), time.time() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
