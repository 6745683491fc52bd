"""The menu's day/night backdrop animation "Main/back": a skeleton (JSON + atlas + one page) with
the clips "day" (the sun crosses the sky, clouds drift) and "night" (the moon crosses, the sky
darkens). The painted hills stay in "Main/mainBack.jpg" beneath it.
"""
import json
import math

import draw as D
from draw import P
import sheets

PAGE = "back.png"
DURATION = 4.0
REGIONS = {"sun": (96, 96), "moon": (84, 84), "cloud": (168, 64), "shade": (16, 16)}


def _sun(ctx, w, h):
    D.glow(ctx, w / 2, h / 2, w / 2, P.GOLD, 0.5)
    D.circle(ctx, w / 2, h / 2, 30)
    D.fill_stroke(ctx, D.rgrad(w / 2 - 8, h / 2 - 8, 40, [(0, P.shade(P.RED, 0.3), 1), (1, P.RED, 1)]), None)


def _moon(ctx, w, h):
    D.glow(ctx, w / 2, h / 2, w / 2, P.PAPER_LIGHT, 0.4)
    D.circle(ctx, w / 2, h / 2, 26)
    D.fill_stroke(ctx, P.PAPER_LIGHT, None)
    D.circle(ctx, w / 2 + 10, h / 2 - 6, 22)
    ctx.set_source_rgba(*P.PAPER_DARK, 0.35)
    ctx.fill()


def _cloud(ctx, w, h):
    # an auspicious cloud: three curls on a flat base, ink outline
    ctx.move_to(10, h - 12)
    ctx.curve_to(10, h - 34, 38, h - 40, 50, h - 30)
    ctx.curve_to(56, h - 58, 100, h - 62, 108, h - 34)
    ctx.curve_to(120, h - 48, 150, h - 44, 156, h - 22)
    ctx.curve_to(160, h - 14, 156, h - 12, 150, h - 12)
    ctx.close_path()
    D.fill_stroke(ctx, (*P.PAPER_LIGHT, 0.95), (*P.INK_SOFT, 0.8), 2)
    for cx, cy, r in ((40, h - 24, 8), (84, h - 36, 11), (132, h - 24, 7)):
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, math.pi * 0.2, math.pi * 1.8)
        D.fill_stroke(ctx, None, (*P.PAPER_SHADE, 0.8), 1.5)


def _shade(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


DRAW = {"sun": _sun, "moon": _moon, "cloud": _cloud, "shade": _shade}


def _arc(x0, x1, y0, top, steps=8):
    """Translate keys along a flattened arc over the clip."""
    keys = []
    for i in range(steps + 1):
        t = i / steps
        keys.append({"time": round(t * DURATION, 3), "x": round(x0 + (x1 - x0) * t, 1),
                     "y": round(y0 + (top - y0) * math.sin(math.pi * t), 1)})
    return keys


def _fade(colour, peak_alpha, rest_alpha="00"):
    return [{"time": 0, "color": colour + rest_alpha}, {"time": 0.6, "color": colour + peak_alpha},
            {"time": DURATION - 0.6, "color": colour + peak_alpha}, {"time": DURATION, "color": colour + rest_alpha}]


def skeleton_json():
    bones = [{"name": "root"}, {"name": "sky", "parent": "root"},
             {"name": "cloud1", "parent": "root", "x": -220, "y": 120},
             {"name": "cloud2", "parent": "root", "x": 160, "y": 70, "scaleX": 0.75, "scaleY": 0.75}]
    slots = [{"name": "shade", "bone": "root", "attachment": "shade", "color": "1b2a5a00"},
             {"name": "sun", "bone": "sky", "attachment": "sun"},
             {"name": "moon", "bone": "sky", "attachment": "moon", "color": "ffffff00"},
             {"name": "cloud1", "bone": "cloud1", "attachment": "cloud"},
             {"name": "cloud2", "bone": "cloud2", "attachment": "cloud"}]
    attachments = {
        "shade": {"shade": {"width": 840, "height": 520}},
        "sun": {"sun": {"width": REGIONS["sun"][0], "height": REGIONS["sun"][1]}},
        "moon": {"moon": {"width": REGIONS["moon"][0], "height": REGIONS["moon"][1]}},
        "cloud1": {"cloud": {"width": REGIONS["cloud"][0], "height": REGIONS["cloud"][1]}},
        "cloud2": {"cloud": {"width": REGIONS["cloud"][0], "height": REGIONS["cloud"][1]}},
    }
    drift = [{"time": 0, "x": 0}, {"time": DURATION, "x": 60}]
    day = {"bones": {"sky": {"translate": _arc(-330, 330, -40, 140)}, "cloud1": {"translate": drift},
                     "cloud2": {"translate": [{"time": 0, "x": 0}, {"time": DURATION, "x": 40}]}},
           "slots": {"sun": {"color": _fade("ffffff", "ff")}, "moon": {"color": [{"time": 0, "color": "ffffff00"}]},
                     "shade": {"color": [{"time": 0, "color": "1b2a5a00"}]}}}
    night = {"bones": {"sky": {"translate": _arc(-330, 330, -40, 120)},
                       "cloud1": {"translate": [{"time": 0, "x": 60}, {"time": DURATION, "x": 0}]},
                       "cloud2": {"translate": [{"time": 0, "x": 40}, {"time": DURATION, "x": 0}]}},
             "slots": {"moon": {"color": _fade("ffffff", "ff")}, "sun": {"color": [{"time": 0, "color": "ffffff00"}]},
                       "shade": {"color": _fade("1b2a5a", "70")}}}
    return {"skeleton": {"hash": "menuback", "spine": "3.8.99", "width": 800, "height": 480, "images": ""},
            "bones": bones, "slots": slots, "skins": [{"name": "default", "attachments": attachments}],
            "animations": {"day": day, "night": night}}


def build():
    """(json text, atlas text, page image)."""
    images = []
    for name, (w, h) in REGIONS.items():
        pic = D.Pic(w, h)
        DRAW[name](pic.ctx, w, h)
        images.append((name, pic.image()))
    sheet = sheets.pack(images, 512)[0]
    lines = [PAGE, "size: %d,%d" % sheet.image.size, "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name in sorted(sheet.frames):
        x, y, w, h = sheet.frames[name]
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    return json.dumps(skeleton_json(), indent=1), "\n".join(lines) + "\n", sheet.image
