"""Reads the built UI back: the UI packages the game loads and the frames of their sheets."""
import io
import json
import os
import re
import zipfile

from PIL import Image

FRAME = re.compile(r"<key>([^<]+)</key>\s*<dict>\s*<key>frame</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}")


def plist_crops(sheet, text):
    """(frame name, picture) of every frame a plist places on its sheet image."""
    out = []
    for m in FRAME.finditer(text):
        x, y, w, h = (int(m.group(k)) for k in range(2, 6))
        out.append((m.group(1), sheet.crop((x, y, x + w, y + h))))
    return out


def package_frames(path):
    """(frame name, picture) of every sheet of a UI package in sheet order, and the sheet count."""
    stem = os.path.basename(path)[:-4]
    out, i = [], 0
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        while "%s%d.png" % (stem, i) in names and "%s%d.plist" % (stem, i) in names:
            sheet = Image.open(io.BytesIO(z.read("%s%d.png" % (stem, i)))).convert("RGBA")
            out += plist_crops(sheet, z.read("%s%d.plist" % (stem, i)).decode("utf-8"))
            i += 1
    return out, i


def ui_packages(assets):
    """Paths of the UI packages the game loads: "start" at launch, then preload entry 3."""
    paths = [os.path.join(assets, "welcome", "start.zol")]
    with open(os.path.join(assets, "data", "preLoad.json"), encoding="utf-8") as f:
        entries = {e["id"]: e["file"] for e in reversed(json.load(f))}  # the first of an id wins
    return paths + [os.path.join(assets, "ui", n + ".zol") for n in entries.get(3, "").split("|") if n]
