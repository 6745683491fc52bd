#!/usr/bin/python3
"""Contact sheets of every built skeleton, drawn by the game's own runtime through skelview:
OUT/NAME.png holds a row per animation; skinned skeletons also get OUT/NAME@SKIN.png of their
idle and first attack for every skin."""
import argparse
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate  # noqa: E402


def packages(assets):
    """(name, path, skins) of every skeleton the generator builds and the assets hold."""
    out = []
    for folder, name, _, _ in generate.JOBS:
        loose = folder.startswith("ui")
        path = os.path.join(assets, folder, name + (".json" if loose else ".zol"))
        if os.path.exists(path):
            out.append((name, path))
    return out


def listing(skelview, path):
    text = subprocess.run([skelview, path, "--list"], check=True, capture_output=True, text=True).stdout
    skins, anims = [], []
    for line in text.splitlines():
        if line.startswith("skins"):
            skins = [s for s in line.split(":", 1)[1].split() if s != "default"]
        elif line.startswith("  "):
            anims.append(line.split()[0])
    return skins, anims


def sheets(skelview, name, path, out, frames):
    skins, anims = listing(skelview, path)
    made = []
    first = skins[0] if skins else None
    cmd = [skelview, path, "--sheet", os.path.join(out, name + ".png"), "--frames", str(frames)]
    subprocess.run(cmd + (["--skin", first] if first else []), check=True, capture_output=True)
    made.append(name + ".png")
    attack = next((a for a in anims if a not in STATES), None)
    for skin in skins[1:] if len(skins) > 1 else []:
        for anim in ["idle"] + ([attack] if attack else []):
            if anim not in anims:
                continue
            file = "%s@%s_%s.png" % (name, skin, anim)
            subprocess.run([skelview, path, "--sheet", os.path.join(out, file), "--frames", str(frames),
                            "--skin", skin, "--animation", anim], check=True, capture_output=True)
            made.append(file)
    return made


STATES = {"idle", "walk", "hit", "hit0", "hit1", "fell", "lie", "rise", "die", "jump_pre", "jump_up",
          "jump_down", "land", "provoke", "blink"}


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--skelview", required=True)
    p.add_argument("--assets", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--frames", type=int, default=8)
    p.add_argument("--only", nargs="*")
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    start = time.time()
    jobs = [j for j in packages(a.assets) if not a.only or j[0] in a.only]
    with ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        made = list(pool.map(lambda j: sheets(a.skelview, j[0], j[1], a.out, a.frames), jobs))
    count = sum(len(m) for m in made)
    print("previews: %d sheets of %d skeletons in %s (%.1f s)" % (count, len(jobs), a.out,
                                                                  time.time() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
