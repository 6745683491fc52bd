"""Speaker portraits: half-length busts built from one head-and-shoulders rig with per-character
hair, colours and props, so the cast reads as one family of drawings."""
import math

import draw as D
from draw import P

CAST = {
    "hero": dict(skin=P.SKIN, hair=P.INK, robe=P.JADE, trim=P.GOLD, style="topknot", band=P.RED),
    "girl": dict(skin=P.SKIN, hair=(0.18, 0.1, 0.08), robe=(0.88, 0.42, 0.48), trim=P.PAPER_LIGHT,
                 style="buns", band=P.GOLD),
    "heroine": dict(skin=P.SKIN, hair=(0.1, 0.08, 0.12), robe=P.INDIGO, trim=P.PAPER_LIGHT,
                    style="long", band=P.JADE),
    "boss1": dict(skin=(0.86, 0.74, 0.72), hair=(0.35, 0.02, 0.04), robe=P.RED_DARK, trim=P.INK,
                  style="wild", band=None, eyes=P.RED, horns=(0.2, 0.1, 0.1)),
    "boss2": dict(skin=(0.84, 0.62, 0.45), hair=(0.15, 0.1, 0.06), robe=(0.5, 0.33, 0.18), trim=P.STEEL,
                  style="scarf", band=P.RED_DARK, beard=True),
    "boss3": dict(skin=(0.93, 0.86, 0.88), hair=(0.12, 0.05, 0.15), robe=P.PURPLE, trim=P.GOLD,
                  style="crown", band=P.GOLD, eyes=P.PURPLE),
    "boss4": dict(skin=(0.93, 0.52, 0.32), hair=(0.2, 0.05, 0.02), robe=(0.75, 0.35, 0.1), trim=P.GOLD,
                  style="imp", band=P.GOLD, eyes=P.GOLD, horns=P.PAPER_LIGHT),
}

W, H = 240, 300


def portrait(key):
    c = CAST[key]
    pic = D.Pic(W, H)
    ctx = pic.ctx
    cx = W / 2
    hy = 118  # head centre
    # back hair
    if c["style"] == "long":
        D.rrect(ctx, cx - 52, hy - 50, 104, 190, 40)
        D.fill_stroke(ctx, c["hair"], P.INK)
    if c["style"] == "wild":
        pts = []
        for i in range(19):
            a = math.pi * (0.95 + 1.1 * i / 18)
            r = 70 if i % 2 == 0 else 52
            pts.append((cx + r * math.cos(a), hy + 10 + r * math.sin(a)))
        pts += [(cx + 62, hy + 90), (cx - 62, hy + 90)]
        D.poly(ctx, pts)
        D.fill_stroke(ctx, c["hair"], P.INK)
    # shoulders and robe
    ctx.move_to(cx - 112, H)
    ctx.curve_to(cx - 108, 228, cx - 70, 205, cx - 26, 196)
    ctx.line_to(cx + 26, 196)
    ctx.curve_to(cx + 70, 205, cx + 108, 228, cx + 112, H)
    ctx.close_path()
    D.fill_stroke(ctx, D.vgrad(196, H, P.shade(c["robe"], 0.2), P.shade(c["robe"], -0.35)), P.INK, 3)
    # collar
    ctx.move_to(cx - 30, 198)
    ctx.line_to(cx + 8, 262)
    ctx.line_to(cx + 30, 198)
    D.fill_stroke(ctx, None, c["trim"], 7)
    ctx.move_to(cx - 30, 198)
    ctx.line_to(cx + 8, 262)
    ctx.line_to(cx + 30, 198)
    D.fill_stroke(ctx, None, P.INK, 1.2)
    # neck
    D.rrect(ctx, cx - 15, hy + 40, 30, 44, 8)
    D.fill_stroke(ctx, P.shade(c["skin"], -0.12), P.INK, 2.5)
    # face
    ctx.save()
    ctx.translate(cx, hy)
    ctx.scale(1.0, 1.18)
    D.circle(ctx, 0, 0, 46)
    ctx.restore()
    D.fill_stroke(ctx, D.rgrad(cx - 12, hy - 16, 70, [(0, P.shade(c["skin"], 0.2), 1), (1, P.shade(c["skin"], -0.12), 1)]),
                  P.INK, 3)
    # ears
    for sx in (-1, 1):
        ctx.save()
        ctx.translate(cx + sx * 46, hy + 4)
        ctx.scale(0.6, 1)
        D.circle(ctx, 0, 0, 10)
        ctx.restore()
        D.fill_stroke(ctx, c["skin"], P.INK, 2)
    # eyes
    eye = c.get("eyes", P.INK)
    for sx in (-1, 1):
        ex = cx + sx * 18
        ctx.move_to(ex - 10, hy + 2)
        ctx.curve_to(ex - 4, hy - 5, ex + 4, hy - 5, ex + 10, hy + 2)
        ctx.curve_to(ex + 4, hy + 6, ex - 4, hy + 6, ex - 10, hy + 2)
        D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2)
        D.circle(ctx, ex, hy + 1, 4)
        D.fill_stroke(ctx, eye, None)
        D.circle(ctx, ex + 1.2, hy - 0.5, 1.2)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
        # brows: sharp for the fighters and bosses
        fierce = key.startswith("boss") or key == "hero"
        ctx.move_to(ex - sx * 12, hy - 12 + (0 if not fierce else 3))
        ctx.line_to(ex + sx * 11, hy - 14 - (4 if fierce else 0))
        D.fill_stroke(ctx, None, c["hair"] if not fierce else P.INK, 4 if fierce else 3)
    # nose and mouth
    ctx.move_to(cx - 2, hy + 10)
    ctx.line_to(cx + 2, hy + 22)
    ctx.line_to(cx - 3, hy + 24)
    D.fill_stroke(ctx, None, P.shade(c["skin"], -0.4), 1.6)
    if key.startswith("boss"):
        ctx.move_to(cx - 13, hy + 36)
        ctx.curve_to(cx - 5, hy + 32, cx + 5, hy + 32, cx + 13, hy + 36)
    else:
        ctx.move_to(cx - 10, hy + 33)
        ctx.curve_to(cx - 4, hy + 38, cx + 4, hy + 38, cx + 10, hy + 33)
    D.fill_stroke(ctx, None, P.RED_DARK, 2.2)
    if c["style"] in ("girl", "buns") or key in ("girl", "heroine", "boss3"):
        for sx in (-1, 1):
            D.circle(ctx, cx + sx * 28, hy + 20, 7)
            ctx.set_source_rgba(*P.RED, 0.25)
            ctx.fill()
    if c.get("beard"):
        ctx.move_to(cx - 40, hy + 18)
        ctx.curve_to(cx - 36, hy + 70, cx + 36, hy + 70, cx + 40, hy + 18)
        ctx.curve_to(cx + 22, hy + 40, cx - 22, hy + 40, cx - 40, hy + 18)
        D.fill_stroke(ctx, c["hair"], P.INK, 2.5)
        ctx.move_to(cx - 14, hy + 38)
        ctx.line_to(cx + 14, hy + 38)
        D.fill_stroke(ctx, None, P.RED_DARK, 2)
        ctx.move_to(cx + 24, hy - 20)
        ctx.line_to(cx + 34, hy + 10)
        D.fill_stroke(ctx, None, P.RED_DARK, 2.2)
    # front hair by style
    hair = c["hair"]
    st = c["style"]
    ctx.move_to(cx - 50, hy + 4)
    ctx.curve_to(cx - 60, hy - 86, cx + 60, hy - 86, cx + 50, hy + 4)
    ctx.curve_to(cx + 42, hy - 24, cx + 14, hy - 34, cx - 2, hy - 26)
    ctx.curve_to(cx - 20, hy - 36, cx - 44, hy - 22, cx - 50, hy + 4)
    if st != "scarf":
        D.fill_stroke(ctx, hair, P.INK, 3)
    else:
        ctx.new_path()
    if st == "topknot":
        D.circle(ctx, cx, hy - 62, 16)
        D.fill_stroke(ctx, hair, P.INK, 3)
        D.rrect(ctx, cx - 48, hy - 34, 96, 10, 4)
        D.fill_stroke(ctx, c["band"], P.INK, 2)
        ctx.move_to(cx + 44, hy - 30)
        ctx.curve_to(cx + 70, hy - 20, cx + 70, hy + 10, cx + 84, hy + 22)
        D.fill_stroke(ctx, None, c["band"], 5)
    elif st == "buns":
        for sx in (-1, 1):
            D.circle(ctx, cx + sx * 40, hy - 48, 18)
            D.fill_stroke(ctx, hair, P.INK, 3)
            D.circle(ctx, cx + sx * 40, hy - 48, 19)
            D.fill_stroke(ctx, None, c["band"], 2)
    elif st == "long":
        ctx.move_to(cx + 20, hy - 50)
        ctx.line_to(cx + 52, hy - 64)
        D.fill_stroke(ctx, None, P.GOLD, 3)
        D.circle(ctx, cx + 52, hy - 64, 5)
        D.fill_stroke(ctx, c["band"], P.INK, 1.5)
    elif st == "scarf":
        ctx.move_to(cx - 52, hy - 4)
        ctx.curve_to(cx - 56, hy - 72, cx + 56, hy - 72, cx + 52, hy - 4)
        ctx.line_to(cx + 46, hy - 20)
        ctx.curve_to(cx + 20, hy - 30, cx - 20, hy - 30, cx - 46, hy - 20)
        ctx.close_path()
        D.fill_stroke(ctx, c["band"], P.INK, 3)
        ctx.move_to(cx + 48, hy - 18)
        ctx.curve_to(cx + 70, hy - 10, cx + 76, hy + 20, cx + 70, hy + 40)
        D.fill_stroke(ctx, None, c["band"], 8)
    elif st == "crown":
        D.poly(ctx, [(cx - 40, hy - 44), (cx - 34, hy - 88), (cx - 14, hy - 60), (cx, hy - 100), (cx + 14, hy - 60),
                     (cx + 34, hy - 88), (cx + 40, hy - 44)])
        D.fill_stroke(ctx, D.vgrad(hy - 100, hy - 44, P.shade(P.GOLD, 0.4), P.GOLD_DARK), P.INK, 2.5)
        D.circle(ctx, cx, hy - 58, 6)
        D.fill_stroke(ctx, P.PURPLE, P.INK, 1.5)
    elif st == "imp":
        D.rrect(ctx, cx - 30, hy - 62, 60, 16, 4)
        D.fill_stroke(ctx, P.GOLD, P.INK, 2.5)
    if c.get("horns"):
        for sx in (-1, 1):
            ctx.move_to(cx + sx * 26, hy - 44)
            ctx.curve_to(cx + sx * 40, hy - 70, cx + sx * 56, hy - 80, cx + sx * 60, hy - 96)
            ctx.curve_to(cx + sx * 50, hy - 74, cx + sx * 40, hy - 60, cx + sx * 40, hy - 38)
            D.fill_stroke(ctx, c["horns"], P.INK, 2.5)
    return pic.image()
