#!/usr/bin/python3
"""Builds every asset of the game into one folder.

Each area of content is a folder here with a generate.py that takes --out DIR and writes its
assets under DIR (tables into data/, UI packages into ui/, skeletons into player/, mob/, ...).
An area that needs packages listed in "preLoad.json" writes DIR/.preload/AREA.json, a JSON
object mapping the entry id (as text) to a list of names; the lists are merged here, in area
order, into DIR/data/preLoad.json.
"""
import argparse
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Order matters only for the order of names inside a preload entry.
AREAS = ["tables", "fonts", "shaders", "ui", "maps", "sound", "skeletons"]


def merge_preload(out):
    merged = {}
    folder = os.path.join(out, ".preload")
    for area in AREAS:
        path = os.path.join(folder, area + ".json")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for key, names in json.load(f).items():
                entry = merged.setdefault(int(key), [])
                entry.extend(n for n in names if n not in entry)
    entries = [{"id": k, "file": "|".join(v)} for k, v in sorted(merged.items())]
    os.makedirs(os.path.join(out, "data"), exist_ok=True)
    with open(os.path.join(out, "data", "preLoad.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f, ensure_ascii=False, indent=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", nargs="*", help="build only these areas")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for area in AREAS:
        script = os.path.join(HERE, area, "generate.py")
        if not os.path.exists(script) or (args.only and area not in args.only):
            continue
        start = time.time()
        subprocess.run([sys.executable, script, "--out", out], check=True, cwd=os.path.join(HERE, area))
        print(f"content: {area} in {time.time() - start:.1f} s")
    merge_preload(out)


if __name__ == "__main__":
    main()
