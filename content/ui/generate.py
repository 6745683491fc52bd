#!/usr/bin/python3
"""Builds the UI pictures: the sprite-sheet packages (NAME.zol), the "slash" frame animation and
the loose images (digit strips, menu backdrop and bars, warning overlay, portraits, icons,
projectile images, the studio logo). Also makes every asset folder the game searches.

Usage: generate.py --out DIR (previews.py draws contact sheets of the result)
"""
import argparse
import importlib
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))

import draw as D  # noqa: E402
import menuback  # noqa: E402
import registry  # noqa: E402
import sheets  # noqa: E402
from loose import loose_images  # noqa: E402
from slash import slash_frame  # noqa: E402

# One module per screen; importing it registers its frames, in the order the sheets pack them.
SCREENS = ["welcome", "icons", "hud", "result", "menus", "levelselect", "upgrade", "character", "martial",
           "dailygift"]
for screen in SCREENS:
    importlib.import_module(screen)

SEARCH_FOLDERS = ["welcome", "map", "ui", "data", "player", "effect", "shader", "mob", "frame", "fonts",
                  "sound", "sound/common", "sound/ui", "reactor"]

# Menu packages, loaded before the first menu or battle, in this order.
MENU_PACKAGES = ["uiIcon", "uiMenu", "uiBattle", "uiChar"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    start = time.time()
    for folder in SEARCH_FOLDERS:
        os.makedirs(os.path.join(out, folder), exist_ok=True)

    packages = {"start": "welcome"}
    packages.update({name: "ui" for name in MENU_PACKAGES})
    rendered = {}
    for package, folder in packages.items():
        images = [(name, maker()) for name, maker in registry.frames(package)]
        rendered[package] = dict(images)
        path = os.path.join(out, folder, package + ".zol")
        sheets.write_package(path, package, images)  # rewritten whole, so no stale sheet survives

    slash = []
    for i in range(6):
        pic = D.Pic(160, 160)
        slash_frame(i)(pic.ctx, 160, 160)
        slash.append(("slash%d.png" % i, pic.image()))
    # frame animations live in the "frame" search folder
    sheets.write_loose_sheet(os.path.join(out, "frame"), "slash", slash)

    loose = loose_images(rendered)
    for rel, img in loose.items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # Every image is PNG data, the ".jpg" backdrop too: the engine decodes PNG only, and the
        # name is the one the menu asks for.
        img.save(path, "PNG", compress_level=sheets.PNG_LEVEL)

    # The menu's day/night skeleton; the page also sits at the ui root for loaders that look a page
    # up by its bare name rather than beside the atlas.
    text, atlas, page = menuback.build()
    with open(os.path.join(out, "ui", "Main", "back.json"), "w", encoding="utf-8") as f:
        f.write(text)
    with open(os.path.join(out, "ui", "Main", "back.atlas"), "w", encoding="utf-8") as f:
        f.write(atlas)
    page.save(os.path.join(out, "ui", "Main", menuback.PAGE), "PNG", compress_level=sheets.PNG_LEVEL)
    page.save(os.path.join(out, "ui", menuback.PAGE), "PNG", compress_level=sheets.PNG_LEVEL)

    os.makedirs(os.path.join(out, ".preload"), exist_ok=True)
    with open(os.path.join(out, ".preload", "ui.json"), "w", encoding="utf-8") as f:
        json.dump({"3": MENU_PACKAGES}, f)
    print("ui: %d packages, %d loose images in %.1f s" % (len(packages) + 1, len(loose), time.time() - start))


if __name__ == "__main__":
    main()
