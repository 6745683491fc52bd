#!/usr/bin/python3
"""Contact sheets of skeleton packages: poses every animation at a few moments and draws them in
rows, with the body box (green) and live attack boxes (red). A quick look without the game."""
import argparse
import io
import json
import math
import os
import zipfile

import cairo


def parse_atlas(text, pages):
    regions = {}
    page = None
    cur = None
    for raw in text.splitlines():
        line = raw.strip()
        if not line:
            page = None
            continue
        if page is None:
            page = pages[line]
            continue
        if ":" not in line:
            cur = line
            regions[cur] = {"page": page}
            continue
        k, v = [s.strip() for s in line.split(":", 1)]
        if cur is not None and k in ("xy", "size"):
            regions[cur][k] = [int(x) for x in v.split(",")]
    out = {}
    for name, r in regions.items():
        if "xy" not in r:
            continue
        x, y = r["xy"]
        w, h = r["size"]
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        ctx = cairo.Context(surf)
        ctx.set_source_surface(r["page"], -x, -y)
        ctx.paint()
        out[name] = surf
    return out


def load(path):
    """A skeleton package (or loose NAME.json beside NAME.atlas): returns (doc, regions)."""
    name = os.path.splitext(os.path.basename(path))[0]
    if path.endswith(".json"):
        folder = os.path.dirname(path)
        doc = json.load(open(path, encoding="utf-8"))
        text = open(os.path.join(folder, name + ".atlas"), encoding="utf-8").read()
        pages = {}
        for line in text.splitlines():
            if line.strip().endswith(".png") and ":" not in line:
                pages[line.strip()] = cairo.ImageSurface.create_from_png(
                    os.path.join(folder, line.strip()))
        return doc, parse_atlas(text, pages)
    with zipfile.ZipFile(path) as z:
        doc = json.loads(z.read(name + ".json"))
        text = z.read(name + ".atlas").decode()
        pages = {}
        for line in text.splitlines():
            if line.strip().endswith(".png") and ":" not in line:
                pages[line.strip()] = cairo.ImageSurface.create_from_png(
                    io.BytesIO(z.read(line.strip())))
    return doc, parse_atlas(text, pages)


def _bezier(key, p):
    cx1, cy1 = key.get("curve", 0), key.get("c2", 0)
    cx2, cy2 = key.get("c3", 1), key.get("c4", 1)
    lo, hi = 0.0, 1.0
    for _ in range(20):
        t = (lo + hi) / 2
        x = 3 * (1 - t) ** 2 * t * cx1 + 3 * (1 - t) * t * t * cx2 + t ** 3
        if x < p:
            lo = t
        else:
            hi = t
    t = (lo + hi) / 2
    return 3 * (1 - t) ** 2 * t * cy1 + 3 * (1 - t) * t * t * cy2 + t ** 3


def sample(keys, time, fields, defaults):
    if not keys or time < keys[0]["time"]:
        return defaults
    for i in range(len(keys) - 1):
        a, b = keys[i], keys[i + 1]
        if a["time"] <= time < b["time"]:
            p = (time - a["time"]) / (b["time"] - a["time"])
            c = a.get("curve")
            if c == "stepped":
                p = 0.0
            elif isinstance(c, (int, float)):
                p = _bezier(a, p)
            return [a.get(f, d) + (b.get(f, d) - a.get(f, d)) * p for f, d in zip(fields, defaults)]
    return [keys[-1].get(f, d) for f, d in zip(fields, defaults)]


def hexcolor(c):
    return [int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4, 6)]


def pose(doc, anim, time):
    """World matrices of the bones and the current attachment and colour of each slot."""
    a = doc["animations"].get(anim, {}) if anim else {}
    world = {}
    for b in doc["bones"]:
        tl = a.get("bones", {}).get(b["name"], {})
        rot = b.get("rotation", 0) + sample(tl.get("rotate"), time, ["angle"], [0])[0]
        tx, ty = sample(tl.get("translate"), time, ["x", "y"], [0, 0])
        sx, sy = sample(tl.get("scale"), time, ["x", "y"], [1, 1])
        m = cairo.Matrix()
        m.translate(b.get("x", 0) + tx, b.get("y", 0) + ty)
        m.rotate(math.radians(rot))
        m.scale(b.get("scaleX", 1) * sx, b.get("scaleY", 1) * sy)
        if "parent" in b:
            m = m.multiply(world[b["parent"]])
        world[b["name"]] = m
    slots = []
    for s in doc["slots"]:
        tl = a.get("slots", {}).get(s["name"], {})
        att = s.get("attachment")
        for k in tl.get("attachment", []):
            if k["time"] <= time:
                att = k.get("name")
        col = hexcolor(s.get("color", "ffffffff"))
        ck = tl.get("color")
        if ck:
            prev = [k for k in ck if k["time"] <= time]
            nxt = [k for k in ck if k["time"] > time]
            if not prev:
                col = hexcolor(ck[0]["color"])
            elif not nxt or prev[-1].get("curve") == "stepped":
                col = hexcolor(prev[-1]["color"])
            else:
                k0, k1 = prev[-1], nxt[0]
                p = (time - k0["time"]) / (k1["time"] - k0["time"])
                c0, c1 = hexcolor(k0["color"]), hexcolor(k1["color"])
                col = [x + (y - x) * p for x, y in zip(c0, c1)]
        slots.append((s, att, col))
    return world, slots


def find_attachment(doc, skin, slot, name):
    for s in doc["skins"]:
        if s["name"] == skin and name in s["attachments"].get(slot, {}):
            return s["attachments"][slot][name]
    for s in doc["skins"]:
        if s["name"] == "default" and name in s["attachments"].get(slot, {}):
            return s["attachments"][slot][name]
    return None


def draw_pose(ctx, doc, regions, anim, time, skin, boxes=True):
    world, slots = pose(doc, anim, time)
    for s, att, col in slots:
        if not att:
            continue
        a = find_attachment(doc, skin, s["name"], att)
        if a is None:
            continue
        bone = world[s["bone"]]
        if a.get("type") == "boundingbox":
            if not boxes:
                continue
            v = a["vertices"]
            ctx.save()
            ctx.transform(bone)
            ctx.move_to(v[0], v[1])
            for i in range(2, len(v), 2):
                ctx.line_to(v[i], v[i + 1])
            ctx.close_path()
            ctx.restore()
            ctx.set_line_width(1)
            ctx.set_source_rgba(*((0.1, 0.8, 0.2, 0.8) if s["name"] == "bd" else (1, 0.1, 0.1, 0.9)))
            ctx.stroke()
            continue
        img = regions.get(a.get("path", att))
        if img is None:
            continue
        xx, yx, xy, yy = bone.xx, bone.yx, bone.xy, bone.yy
        if abs(xx * yy - xy * yx) < 1e-4:
            continue
        ctx.save()
        ctx.transform(bone)
        ctx.translate(a.get("x", 0), a.get("y", 0))
        ctx.rotate(math.radians(a.get("rotation", 0)))
        ctx.scale(a.get("scaleX", 1) * a["width"] / img.get_width(),
                  -a.get("scaleY", 1) * a["height"] / img.get_height())
        ctx.translate(-img.get_width() / 2, -img.get_height() / 2)
        ctx.set_source_surface(img, 0, 0)
        if s.get("blend") == "additive":
            ctx.set_operator(cairo.OPERATOR_ADD)
        ctx.paint_with_alpha(col[3])
        ctx.restore()


def duration(doc, anim):
    a = doc["animations"][anim]
    d = 0
    for group in ("bones", "slots"):
        for tl in a.get(group, {}).values():
            for keys in tl.values():
                d = max(d, keys[-1]["time"])
    for e in a.get("events", []):
        d = max(d, e["time"])
    return d


def framing(doc, cell):
    """Scale and origin (from the cell's left and bottom) that fit the skeleton's bounds."""
    sk = doc["skeleton"]
    x, y, w, h = sk["x"], sk["y"], sk["width"], sk["height"]
    k = min(1.0, (cell[0] - 8) / w, (cell[1] - 18) / h)
    return k, (-x * k + 4, -y * k + 4)


def contact_sheet(path, out, skin=None, frames=6, cell=(150, 170), origin=None, scale=None):
    doc, regions = load(path)
    if scale is None:
        scale, origin = framing(doc, cell)
        origin = (origin[0] / scale, origin[1] / scale)
    anims = list(doc["animations"])
    # a mid-tone ground for effects (no body box), the paper tone for units
    unit = any(s["name"] == "bd" and s.get("attachment") for s in doc["slots"])
    bg = (0.98, 0.95, 0.88) if unit or "0-idle" in anims else (0.78, 0.72, 0.6)
    skins = [s["name"] for s in doc["skins"]]
    skin = skin or (skins[1] if len(skins) > 1 else "default")
    cw, ch = cell
    w, h = 110 + cw * frames, max(1, len(anims)) * ch
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.93, 0.89, 0.8)
    ctx.paint()
    for row, anim in enumerate(anims):
        d = duration(doc, anim)
        evs = doc["animations"][anim].get("events", [])
        ctx.set_source_rgb(0.2, 0.12, 0.1)
        ctx.select_font_face("sans")
        ctx.set_font_size(12)
        ctx.move_to(4, row * ch + 16)
        ctx.show_text(anim)
        ctx.set_font_size(9)
        ctx.move_to(4, row * ch + 30)
        ctx.show_text("%.2f s" % d)
        names = sorted({e["name"] for e in evs})
        for i, n in enumerate(names[:8]):
            ctx.move_to(4, row * ch + 44 + 11 * i)
            ctx.show_text(n)
        for f in range(frames):
            t = d * f / max(1, frames - 1)
            ctx.save()
            ctx.rectangle(110 + f * cw, row * ch, cw - 2, ch - 2)
            ctx.clip()
            ctx.set_source_rgb(*bg)
            ctx.paint()
            ctx.translate(110 + f * cw + origin[0] * scale, row * ch + ch - origin[1] * scale)
            ctx.scale(scale, -scale)
            ctx.set_source_rgba(0, 0, 0, 0.15)
            ctx.move_to(-50, 0)
            ctx.line_to(100, 0)
            ctx.set_line_width(1)
            ctx.stroke()
            draw_pose(ctx, doc, regions, anim, t, skin)
            ctx.restore()
            ctx.set_source_rgb(0.4, 0.3, 0.3)
            ctx.set_font_size(9)
            ctx.move_to(112 + f * cw, row * ch + 10)
            ctx.show_text("%.2f" % t)
    surf.write_to_png(out)


def skin_sheet(path, out, anim="idle", cell=(150, 170), origin=None, scale=1.0):
    doc, regions = load(path)
    k, origin = framing(doc, cell)
    origin = (origin[0] / k, origin[1] / k)
    skins = [s["name"] for s in doc["skins"]]
    cw, ch = int(cell[0] * scale), int(cell[1] * scale)
    scale *= k
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, cw * len(skins), ch + 16)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.98, 0.95, 0.88)
    ctx.paint()
    for i, s in enumerate(skins):
        ctx.save()
        ctx.translate(i * cw + origin[0] * scale, ch - origin[1] * scale)
        ctx.scale(scale, -scale)
        draw_pose(ctx, doc, regions, anim if anim in doc["animations"] else None, 0, s, boxes=False)
        ctx.restore()
        ctx.set_source_rgb(0.2, 0.1, 0.1)
        ctx.set_font_size(11)
        ctx.move_to(i * cw + 4, ch + 12)
        ctx.show_text(s)
    surf.write_to_png(out)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("package")
    p.add_argument("out")
    p.add_argument("--skin")
    p.add_argument("--skins", action="store_true", help="one idle pose per skin")
    p.add_argument("--scale", type=float, default=1.0)
    a = p.parse_args()
    if a.skins:
        skin_sheet(a.package, a.out, scale=a.scale)
    else:
        contact_sheet(a.package, a.out, a.skin, scale=a.scale)


if __name__ == "__main__":
    main()
