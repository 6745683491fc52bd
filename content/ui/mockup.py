#!/usr/bin/python3
"""Lays the built UI pictures out as the screens place them (menu, battle HUD, victory panel) on an
800 x 480 canvas, so the set can be judged together at phone size.

Usage: mockup.py --assets DIR --out DIR
"""
import argparse
import os

from PIL import Image

from builtui import package_frames, ui_packages

W, H = 800, 480


def load_frames(assets):
    frames = {}
    for path in ui_packages(assets):
        frames.update(package_frames(path)[0])
    return frames


class Screen:
    def __init__(self, frames, assets):
        self.frames, self.assets = frames, assets
        self.img = Image.new("RGBA", (W, H), (40, 40, 40, 255))

    def put(self, name, x, y, scale=1.0, sx=1, sy=1, opacity=255, file=False, tint=None):
        """Centre of the picture at design point (x, y), y up; tint multiplies the colour."""
        im = Image.open(os.path.join(self.assets, "ui", name)).convert("RGBA") if file else self.frames[name]
        if tint:
            r, g, b, a = im.split()
            im = Image.merge("RGBA", [c.point(lambda v, k=k: v * k // 255) for c, k in zip((r, g, b), tint)] + [a])
        w, h = max(1, int(im.width * scale)), max(1, int(im.height * scale))
        im = im.resize((w, h), Image.LANCZOS)
        if sx < 0:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        if sy < 0:
            im = im.transpose(Image.FLIP_TOP_BOTTOM)
        if opacity < 255:
            a = im.getchannel("A").point(lambda v: v * opacity // 255)
            im.putalpha(a)
        self.img.alpha_composite(im, (int(round(x - w / 2)), int(round(H - y - h / 2))))

    def bar(self, x, y, w, h, colour, frac=1.0):
        bar = Image.new("RGBA", (max(1, int(w * frac)), h), colour)
        self.img.alpha_composite(bar, (int(x - w / 2), int(H - y - h / 2)))


def menu(s):
    cx, cy = W / 2, H / 2
    s.put("Main/mainBack.jpg", cx, cy + 28, file=True)
    up = Image.open(os.path.join(s.assets, "ui", "Main/upper.png"))
    un = Image.open(os.path.join(s.assets, "ui", "Main/under.png"))
    s.put("Main/upper.png", cx, cy + 240 - up.height / 2, file=True)
    s.put("Main/under.png", cx, cy + un.height / 2 - 240, file=True)
    s.put("Menu/right.png", W - 25, cy + 30)
    s.put("Menu/left.png", 25, cy + 30)
    for i, key in enumerate(("Story", "Hard", "Nightmare")):
        # a select button: the selected picture behind the normal one, both shown when selected
        if i == 0:
            s.put("Menu/Battle/tab%sBack.png" % key, W - 55, cy + 35 + 100 - 100 * i)
        s.put("Menu/Battle/tab%s.png" % key, W - 55, cy + 35 + 100 - 100 * i, opacity=255 if i == 0 else 170)
    for i in range(5):
        x = cx - 297 + 132 * i + 20
        s.put("Menu/Battle/low.png", x, cy - 105 + 10)
        s.put("Menu/Battle/%d.png" % i, x, cy + 10 + 120 - 60)
        s.put("Menu/Battle/labelBack.png", x + 46, cy + 20, opacity=200)
        if i < 2:
            s.put("Menu/Battle/Grade/%d.png" % i, x, cy - 125 + 10)
    s.put("Menu/Battle/down.png", cx - 297 + 132 * 2 + 20, cy + 10)
    s.put("Menu/Battle/normal.png", cx - 297 + 132 * 2 + 20, cy + 10)
    s.put("Menu/Battle/storyBack.png", cx + 20, cy + 130)
    for x, key in ((0, "money"), (90, "iron1"), (170, "iron2"), (247, "soul1"), (320, "soul2")):
        s.put("Icon/%s.png" % key, cx - 130 + x, H - 20, scale=0.5)
    for tab, x in (("Battle", -267), ("Level", -122), ("Jianghu", 23), ("Char", 168)):
        if tab == "Battle":
            s.put("Menu/tabBack.png", cx + x, cy - 188)
        s.put("Menu/tab%s.png" % tab, cx + x, cy - 188)
        s.put("Menu/label%s.png" % tab, cx + x + 50, cy - 188 - 25)
    s.put("Battle/dgnDoubleBack.png", W - 130, H - 26)
    s.put("Menu/help.png", W - 130, H - 26)
    s.put("Battle/arrow.png", W - 40, H - 20, scale=0.5, sx=-1)


def battle(s):
    s.img.paste((150, 170, 140, 255), (0, 0, W, H))
    s.put("Battle/shadow.png", 300, 120)
    s.put("Battle/shadow.png", 520, 130)
    s.put("Battle/ring.png", 520, 130, sy=1, scale=1.0)
    # hero panel at left-top + (132, -46)
    px, py = 132, H - 46
    s.put("Battle/heroBloodBack.png", px + 23, py - 12.3)
    s.bar(px + 28, py - 8, 178, 16, (217, 26, 97, 255), 0.8)
    s.bar(px + 11, py - 20.5, 174, 10, (51, 217, 255, 255), 0.6)
    s.put("Battle/heroInfoBack.png", px, py)
    for i, key in enumerate(("tExp", "dAttack", "dRecover")):
        s.put("Icon/%s.png" % key, px - 36 + 25 * i, py - 43, scale=0.4)
    # mob bar at right-top - (193, 63)
    mx, my = W - 193, H - 63
    s.put("Battle/mobBloodBack.png", mx, my)
    s.bar(mx + 17, my, 355, 21, (179, 0, 0, 255), 0.55)
    for x, key in ((0, "money"), (80, "iron1"), (150, "soul1")):
        s.put("Icon/%s.png" % key, W / 2 + 180 + x, H / 2 + 215, scale=0.5)
    s.put("Input/padBack.png", 110, 110, opacity=100)
    s.put("Input/padStick.png", 125, 100)
    s.put("Input/btnAttack.png", W - 80, 80)
    for (dx, dy), key in zip(((-178, 55), (-150, 140), (-65, 175)), ("sk1", "sk2", "sk3")):
        s.put("Input/btnSkill.png", W + dx + 5, dy - 4)
        s.put("Icon/%s.png" % key, W + dx, dy)
    for x, key, sc, op in ((-90, "wp3s", 0.6, 100), (-55, "wp2s", 0.75, 100), (0, "wp1s", 1.0, 255)):
        s.put("Icon/%s.png" % key, W - 290 + x, 55, scale=sc, opacity=op)
    s.put("Battle/pause.png", 50, H / 2 + 120)
    s.put("Battle/arrow.png", W - 80, H - 200, sx=-1)
    s.put("Battle/go.png", W - 80 - 25, H - 200 + 5)
    s.put("Battle/bossWarning.png", W / 2, H - 150)


def victory(s):
    s.img.paste((20, 20, 25, 255), (0, 0, W, H))
    cx, cy = W / 2, H / 2
    s.put("Result/blackBack.png", cx - 5, cy + 120, scale=2)
    s.put("Result/titleSuccess.png", cx + 15, cy + 122)
    s.put("Result/scoreBack.png", cx + 200, cy)
    s.put("Result/0.png", cx + 200, cy)
    for y in (40, 5, -30, -65):
        s.put("Result/labelBack.png", cx - 35, cy + y)
    for x in (-150, -50, 50, 150):
        s.put("Result/tClose.png" if x != 50 else "Result/tOpen.png", cx + x, cy - 130)
    s.put("Icon/weaponIconUp.png", cx - 295, cy)
    s.put("Icon/money.png", cx - 295, cy)
    s.put("Menu/Level/btnBack.png", cx - 295, cy - 80)
    s.put("Menu/Level/btnLevelUp.png", cx - 295, cy - 80)


def upgrade(s):
    cx, cy = W / 2, H / 2
    s.put("Main/mainBack.jpg", cx, cy + 28, file=True)
    s.put("Menu/Level/backBing.png", cx - 170, cy + 2)
    s.put("Menu/Level/tabBack.png", cx - 315, cy - 10, scale=2)
    s.put("Menu/Level/mainBack.png", cx + 95, cy - 7, scale=2)
    s.put("Menu/Level/tabGuide.png", cx - 220, cy + 65)
    for i, (key, y) in enumerate((("Weapon", 80), ("Skill", -5), ("Fashion", -90))):
        # down behind up, the unchosen pages tinted gray
        tint = None if i == 0 else (166, 166, 166)
        for part in ("Down", "Up", "Label"):
            dx, dy = (5, -27) if part == "Label" else (0, 0)
            s.put("Menu/Level/tab%s%s.png" % (key, part), cx - 306 + dx, cy + y + dy, tint=tint)
    for i, x in enumerate((-30, 95, 220)):
        if i == 0:
            s.put("Icon/lightDiamond.png", cx + x, cy + 115)
        s.put("Icon/wp%d.png" % (i + 1), cx + x, cy + 115, scale=0.7)
    s.put("Menu/Level/nameBack.png", cx + 95, cy + 40)
    s.put("Menu/Level/arrow.png", cx + 90, cy - 20)
    s.put("Menu/Level/btnBack.png", cx + 200, cy - 125)
    s.put("Menu/Level/btnLevelUp.png", cx + 200, cy - 125)
    for y, key in ((-115, "money"), (-135, "iron1"), (-155, "iron2")):
        s.put("Icon/%s.png" % key, cx - 18, cy + y, scale=0.5)
    s.put("Char/girl.png", 120, 150, file=True)


def render(assets, out):
    """Writes screen_NAME.png at the design size and screen_NAME@2x.png magnified with linear
    filtering, as the GPU shows the 1x pictures on a 1600 x 960 screen; returns the paths."""
    frames = load_frames(assets)
    os.makedirs(out, exist_ok=True)
    paths = []
    for name, fn in (("menu", menu), ("battle", battle), ("victory", victory), ("upgrade", upgrade)):
        s = Screen(frames, assets)
        fn(s)
        image = s.img.convert("RGB")
        for suffix, picture in (("", image), ("@2x", image.resize((2 * W, 2 * H), Image.BILINEAR))):
            paths.append(os.path.join(out, "screen_%s%s.png" % (name, suffix)))
            picture.save(paths[-1])
    return paths


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    render(args.assets, args.out)


if __name__ == "__main__":
    main()
