"""Pictograms drawn inside icons and buttons: weapons, robes, arts, currencies, boosts.

Each takes (ctx, cx, cy, s) and draws within an s x s box centred at (cx, cy).
"""
import math

import draw as D
from draw import P


def sword(ctx, cx, cy, s, blade=P.STEEL):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-math.pi / 4)
    L = s * 0.62
    D.poly(ctx, [(-s * 0.06, -L * 0.15), (-s * 0.06, -L), (0, -L - s * 0.1), (s * 0.06, -L), (s * 0.06, -L * 0.15)])
    D.fill_stroke(ctx, D.vgrad(-L, 0, P.shade(blade, 0.5), blade), P.INK, 2.0)
    D.rrect(ctx, -s * 0.2, -L * 0.16, s * 0.4, s * 0.08, 2)
    D.fill_stroke(ctx, P.GOLD, P.INK, 2.0)
    D.rrect(ctx, -s * 0.045, -L * 0.1, s * 0.09, s * 0.32, 2)
    D.fill_stroke(ctx, P.RED_DARK, P.INK, 2.0)
    D.circle(ctx, 0, s * 0.26, s * 0.06)
    D.fill_stroke(ctx, P.GOLD, P.INK, 1.6)
    ctx.restore()


def broadsword(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-math.pi / 4)
    L = s * 0.6
    ctx.move_to(-s * 0.07, -L * 0.12)
    ctx.line_to(-s * 0.08, -L * 0.95)
    ctx.curve_to(-s * 0.02, -L * 1.08, s * 0.16, -L * 1.0, s * 0.2, -L * 0.75)
    ctx.line_to(s * 0.1, -L * 0.12)
    ctx.close_path()
    D.fill_stroke(ctx, D.vgrad(-L, 0, P.shade(P.STEEL, 0.5), P.STEEL_DARK), P.INK, 2.0)
    D.circle(ctx, 0, -L * 0.12, s * 0.1)
    D.fill_stroke(ctx, P.GOLD, P.INK, 2.0)
    D.rrect(ctx, -s * 0.05, -L * 0.05, s * 0.1, s * 0.33, 2)
    D.fill_stroke(ctx, P.INK_SOFT, P.INK, 2.0)
    D.poly(ctx, [(0, s * 0.28), (-s * 0.1, s * 0.42), (s * 0.1, s * 0.42)])
    D.fill_stroke(ctx, P.RED, P.INK, 1.5)
    ctx.restore()


def staff(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-math.pi / 4)
    L = s * 0.5
    D.rrect(ctx, -s * 0.05, -L, s * 0.1, 2 * L, s * 0.05)
    D.fill_stroke(ctx, D.vgrad(-L, L, (0.72, 0.46, 0.24), (0.45, 0.26, 0.12)), P.INK, 2.0)
    for y in (-L * 0.85, -L * 0.6, L * 0.6, L * 0.85):
        D.rrect(ctx, -s * 0.07, y - s * 0.03, s * 0.14, s * 0.06, 1.5)
        D.fill_stroke(ctx, P.GOLD, P.INK, 1.4)
    ctx.restore()


def robe(ctx, cx, cy, s, colour, trim=P.GOLD, extra=None):
    w, h = s * 0.8, s * 0.8
    x0, y0 = cx - w / 2, cy - h / 2
    pts = [(cx - w * 0.18, y0), (cx + w * 0.18, y0), (x0 + w, y0 + h * 0.22), (x0 + w * 0.88, y0 + h * 0.45),
           (cx + w * 0.3, y0 + h * 0.36), (cx + w * 0.34, y0 + h), (cx - w * 0.34, y0 + h),
           (cx - w * 0.3, y0 + h * 0.36), (x0 + w * 0.12, y0 + h * 0.45), (x0, y0 + h * 0.22)]
    D.poly(ctx, pts)
    D.fill_stroke(ctx, D.vgrad(y0, y0 + h, P.shade(colour, 0.3), P.shade(colour, -0.3)), P.INK, 2.2)
    ctx.move_to(cx - w * 0.18, y0)
    ctx.line_to(cx + w * 0.06, y0 + h * 0.5)
    ctx.line_to(cx + w * 0.18, y0)
    D.fill_stroke(ctx, None, trim, 2.6)
    D.rrect(ctx, cx - w * 0.33, y0 + h * 0.5, w * 0.66, h * 0.09, 1)
    D.fill_stroke(ctx, trim, P.INK, 1.5)
    if extra == "flame":
        for dx in (-0.18, 0.0, 0.18):
            fx = cx + dx * w
            ctx.move_to(fx - 4, y0 + h)
            ctx.curve_to(fx - 5, y0 + h * 0.8, fx + 2, y0 + h * 0.78, fx, y0 + h * 0.66)
            ctx.curve_to(fx + 6, y0 + h * 0.8, fx + 5, y0 + h * 0.9, fx + 4, y0 + h)
            D.fill_stroke(ctx, P.GOLD, P.RED_DARK, 1.2)
    elif extra == "armour":
        for i in range(3):
            yy = y0 + h * (0.68 + 0.1 * i)
            ctx.move_to(cx - w * 0.3, yy)
            ctx.line_to(cx + w * 0.3, yy)
            D.fill_stroke(ctx, None, P.STEEL_DARK, 2.0)
        for sx in (-1, 1):
            D.circle(ctx, cx + sx * w * 0.36, y0 + h * 0.22, s * 0.1)
            D.fill_stroke(ctx, P.STEEL, P.INK, 1.8)


def whirl(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    for i, c in enumerate((P.SKY, P.WHITE, P.GOLD)):
        ctx.save()
        ctx.rotate(i * 2 * math.pi / 3)
        ctx.move_to(0, 0)
        ctx.curve_to(s * 0.1, -s * 0.3, s * 0.35, -s * 0.3, s * 0.42, -s * 0.05)
        ctx.curve_to(s * 0.3, -s * 0.18, s * 0.15, -s * 0.15, 0, 0)
        D.fill_stroke(ctx, c, P.INK, 1.6)
        ctx.restore()
    D.circle(ctx, 0, 0, s * 0.08)
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 1.5)
    ctx.restore()


def qiwave(ctx, cx, cy, s):
    for i, a in enumerate((1.0, 0.75, 0.5)):
        x = cx - s * 0.25 + i * s * 0.18
        ctx.move_to(x, cy - s * 0.38)
        ctx.curve_to(x + s * 0.28, cy - s * 0.2, x + s * 0.28, cy + s * 0.2, x, cy + s * 0.38)
        ctx.curve_to(x + s * 0.14, cy + s * 0.16, x + s * 0.14, cy - s * 0.16, x, cy - s * 0.38)
        D.fill_stroke(ctx, P.mix(P.SKY, P.WHITE, 0.3 * i) + (a,), P.INK, 1.6)


def thunder(ctx, cx, cy, s):
    pts = [(0.08, -0.45), (-0.22, 0.05), (-0.02, 0.05), (-0.12, 0.45), (0.24, -0.08), (0.04, -0.08), (0.16, -0.45)]
    D.poly(ctx, [(cx + x * s, cy + y * s) for x, y in pts])
    D.fill_stroke(ctx, D.vgrad(cy - s / 2, cy + s / 2, P.PAPER_LIGHT, P.GOLD), P.INK, 2.0)


def coin(ctx, cx, cy, s):
    D.circle(ctx, cx, cy, s * 0.42)
    D.fill_stroke(ctx, D.rgrad(cx - s * 0.1, cy - s * 0.15, s * 0.6,
                               [(0, P.shade(P.GOLD, 0.5), 1), (1, P.GOLD_DARK, 1)]), P.INK, 2.0)
    D.rrect(ctx, cx - s * 0.11, cy - s * 0.11, s * 0.22, s * 0.22, 1)
    D.fill_stroke(ctx, P.INK_SOFT, P.GOLD_DARK, 1.5)


def ingot(ctx, cx, cy, s, colour):
    w, h = s * 0.8, s * 0.45
    ctx.move_to(cx - w / 2, cy - h * 0.3)
    ctx.curve_to(cx - w * 0.25, cy - h * 0.1, cx + w * 0.25, cy - h * 0.1, cx + w / 2, cy - h * 0.3)
    ctx.line_to(cx + w * 0.36, cy + h * 0.6)
    ctx.line_to(cx - w * 0.36, cy + h * 0.6)
    ctx.close_path()
    D.fill_stroke(ctx, D.vgrad(cy - h, cy + h, P.shade(colour, 0.45), P.shade(colour, -0.3)), P.INK, 2.0)
    D.poly(ctx, [(cx - w * 0.22, cy - h * 0.2), (cx - w * 0.14, cy - h * 0.75), (cx + w * 0.14, cy - h * 0.75),
                 (cx + w * 0.22, cy - h * 0.2)])
    D.fill_stroke(ctx, P.shade(colour, 0.25), P.INK, 2.0)


def soul(ctx, cx, cy, s, colour):
    ctx.move_to(cx, cy + s * 0.42)
    ctx.curve_to(cx - s * 0.42, cy + s * 0.4, cx - s * 0.36, cy - s * 0.1, cx - s * 0.05, cy - s * 0.45)
    ctx.curve_to(cx - s * 0.05, cy - s * 0.15, cx + s * 0.15, cy - s * 0.2, cx + s * 0.12, cy - s * 0.35)
    ctx.curve_to(cx + s * 0.42, cy - s * 0.05, cx + s * 0.4, cy + s * 0.4, cx, cy + s * 0.42)
    D.fill_stroke(ctx, D.rgrad(cx, cy + s * 0.15, s * 0.5, [(0, P.WHITE, 1), (0.35, P.shade(colour, 0.3), 1),
                                                            (1, colour, 1)]), P.INK, 2.0)


def potion(ctx, cx, cy, s, colour):
    D.circle(ctx, cx, cy + s * 0.1, s * 0.3)
    ctx.rectangle(cx - s * 0.09, cy - s * 0.38, s * 0.18, s * 0.22)
    D.fill_stroke(ctx, P.mix(P.SKY, P.WHITE, 0.6) + (0.9,), P.INK, 2.0)
    ctx.save()
    D.circle(ctx, cx, cy + s * 0.1, s * 0.3 - 2)
    ctx.clip()
    ctx.rectangle(cx - s * 0.4, cy + s * 0.02, s * 0.8, s * 0.5)
    D.paint(ctx, D.vgrad(cy, cy + s * 0.4, P.shade(colour, 0.3), P.shade(colour, -0.3)))
    ctx.fill()
    ctx.restore()
    D.rrect(ctx, cx - s * 0.12, cy - s * 0.46, s * 0.24, s * 0.1, 1.5)
    D.fill_stroke(ctx, (0.6, 0.4, 0.2), P.INK, 1.6)
    D.circle(ctx, cx - s * 0.1, cy, s * 0.06)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()


def fist(ctx, cx, cy, s):
    D.rrect(ctx, cx - s * 0.3, cy - s * 0.22, s * 0.6, s * 0.44, s * 0.12)
    D.fill_stroke(ctx, P.SKIN, P.INK, 2.2)
    for i in range(3):
        x = cx - s * 0.15 + i * s * 0.15
        ctx.move_to(x, cy - s * 0.22)
        ctx.line_to(x, cy - s * 0.05)
        D.fill_stroke(ctx, None, P.INK, 1.6)
    D.rrect(ctx, cx - s * 0.3, cy + s * 0.12, s * 0.6, s * 0.18, 3)
    D.fill_stroke(ctx, P.RED, P.INK, 2.0)
