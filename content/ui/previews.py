#!/usr/bin/python3
"""Contact sheets of the built UI: every frame of every UI package the game loads, labelled, the
loose images and the frame animations, and the screen mock-ups at the 800 x 480 design size and
magnified twice as a 1600 x 960 screen shows them. Reads the built assets, not the generator, so
what it shows is what the game loads.

Usage: previews.py --assets DIR --out DIR
"""
import argparse
import os
import re

from PIL import Image, ImageDraw, ImageFont

import mockup
from builtui import package_frames, plist_crops, ui_packages

WIDTH = 1600
GROUND = (62, 60, 66, 255)
CHECKER = ((92, 90, 98, 255), (112, 110, 118, 255))
LABEL = (235, 232, 225, 255)


def _font(size):
    try:
        return ImageFont.truetype("DejaVuSans.ttf", size)
    except OSError:
        return ImageFont.load_default()


def checker(w, h, cell=8):
    img = Image.new("RGBA", (w, h), CHECKER[0])
    draw = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, 2 * cell):
            draw.rectangle((x, y, x + cell - 1, y + cell - 1), fill=CHECKER[1])
    return img


def grid(title, items, path, width=WIDTH):
    """Labelled cells, largest first, flowing in rows; each picture on a checker ground at 1x."""
    font, head = _font(11), _font(15)
    pad, label_h = 8, 14
    cells = []
    for name, img in sorted(items, key=lambda it: (-it[1].height, it[0])):
        label = name if len(name) <= 26 else "..." + name[-23:]
        cw = max(img.width, int(font.getlength(label))) + pad
        cells.append((label, img, cw, img.height + label_h + pad))
    places, x, y, row = [], pad, 30, 0
    for label, img, cw, ch in cells:
        if x + cw > width and x > pad:
            x, y, row = pad, y + row, 0
        places.append((label, img, x, y, cw))
        x += cw
        row = max(row, ch)
    out = Image.new("RGBA", (width, y + row + pad), GROUND)
    draw = ImageDraw.Draw(out)
    draw.text((pad, 6), title, fill=LABEL, font=head)
    for label, img, px, py, cw in places:
        ox = px + (cw - pad - img.width) // 2
        out.alpha_composite(Image.alpha_composite(checker(img.width, img.height), img), (ox, py))
        draw.text((px, py + img.height + 1), label, fill=LABEL, font=font)
    out.convert("RGB").save(path)


def loose_images(assets):
    items = []
    for folder in ("ui", "welcome", "effect"):
        for dirpath, _, files in sorted(os.walk(os.path.join(assets, folder))):
            for fname in sorted(files):
                rel = os.path.relpath(os.path.join(dirpath, fname), os.path.join(assets, folder))
                picture = fname.endswith((".png", ".jpg"))
                # skip the icons (the uiIcon sheet shows them) and the skeleton page at the ui root
                if picture and not rel.startswith("Icon/") and ("/" in rel or folder == "welcome"):
                    items.append((rel, Image.open(os.path.join(dirpath, fname)).convert("RGBA")))
    return items


def frame_animation(assets, name):
    folder = os.path.join(assets, "frame")
    with open(os.path.join(folder, name + ".plist"), encoding="utf-8") as f:
        frames = plist_crops(Image.open(os.path.join(folder, name + ".png")).convert("RGBA"), f.read())
    return sorted(frames, key=lambda f: int(re.sub(r"\D", "", f[0]) or 0))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    written = []
    for path in ui_packages(args.assets):
        frames, count = package_frames(path)
        stem = os.path.basename(path)[:-4]
        target = os.path.join(args.out, stem + ".png")
        grid("%s.zol: %d frames in %d sheets" % (stem, len(frames), count), frames, target)
        written.append(target)
    target = os.path.join(args.out, "loose.png")
    grid("loose images (icons are shown with uiIcon)", loose_images(args.assets), target)
    written.append(target)
    target = os.path.join(args.out, "slash.png")
    grid("frame/slash.plist", frame_animation(args.assets, "slash"), target)
    written.append(target)
    written += mockup.render(args.assets, args.out)
    for path in written:
        print("ui previews: %s" % path)


if __name__ == "__main__":
    main()
