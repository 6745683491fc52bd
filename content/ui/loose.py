"""The loose images: digit strips, the menu backdrop and bars, the warning overlay, portraits,
icons, projectile images and the studio logo."""

import math
import random

import draw as D
import palette as P
import portraits


def digit_strip(chars, cw, chh, size, face=D.SANS):
    pic = D.Pic(cw * len(chars), chh)
    for i, ch in enumerate(chars):
        D.text(pic.ctx, ch, i * cw + cw / 2, chh / 2, size, P.WHITE, P.INK, size / 7, face=face, bold=True)
    return pic.image()


def loose_images(rendered):
    """rendered: package -> {frame name: image}; icons and portraits are also loose files."""
    out = {}
    out["ui/Number/damage.png"] = digit_strip("0123456789", 70, 90, 84)
    out["ui/Number/system.png"] = digit_strip("./0123456789", 16, 20, 19)
    pic = D.Pic(130, 64)
    D.text(pic.ctx, "连击", 65, 32, 50, D.vgrad(8, 56, P.shade(P.GOLD, 0.5), P.RED), P.INK, 6)
    out["ui/Number/combo.png"] = pic.image()
    out["ui/Main/mainBack.jpg"] = main_back().convert("RGB")
    out["ui/Main/upper.png"] = bar_image(800, 56, top=True)
    out["ui/Main/under.png"] = bar_image(800, 110, top=False)
    pic = D.Pic(800, 480)
    warning_full(pic.ctx, 800, 480)
    # The game mirrors one corner piece into all four corners: the frame's top-left quarter.
    out["ui/Screen/warning.png"] = pic.image().crop((0, 0, 400, 240))
    for key in portraits.CAST:
        out["ui/Char/%s.png" % key] = rendered["uiChar"]["Char/%s.png" % key]
    for name, image in rendered["uiIcon"].items():
        out["ui/" + name] = image
    for name, fn, w, h in PROJECTILES:
        pic = D.Pic(w, h)
        fn(pic.ctx, w, h)
        out["effect/projectile/%s.png" % name] = pic.image()
    out["welcome/plumaLogo.png"] = logo()
    return out


def warning_full(ctx, w, h):
    import cairo
    for side in range(4):
        if side == 0:
            g = cairo.LinearGradient(0, 0, 0, 90)
        elif side == 1:
            g = cairo.LinearGradient(0, h, 0, h - 90)
        elif side == 2:
            g = cairo.LinearGradient(0, 0, 120, 0)
        else:
            g = cairo.LinearGradient(w, 0, w - 120, 0)
        g.add_color_stop_rgba(0, 0.85, 0.04, 0.04, 0.75)
        g.add_color_stop_rgba(1, 0.85, 0.04, 0.04, 0.0)
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(g)
        ctx.fill()


def main_back():
    w, h = 800, 480
    pic = D.Pic(w, h)
    ctx = pic.ctx
    ctx.rectangle(0, 0, w, h)
    D.paint(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK))
    ctx.fill()
    D.paper_fibres(ctx, 0, 0, w, h, 3, 0.12)
    rnd = random.Random(8)
    for layer in range(4):  # ink-wash ranges, lighter far away
        col = P.mix(P.PAPER_DARK, P.INK, 0.2 + 0.2 * layer)
        y = 200 + layer * 55
        ctx.move_to(0, h)
        ctx.line_to(0, y)
        x = 0
        while x < w:
            step = rnd.uniform(60, 140)
            peak = y - rnd.uniform(20, 110 - layer * 15)
            ctx.curve_to(x + step * 0.3, peak, x + step * 0.6, peak, x + step, y + rnd.uniform(-10, 20))
            x += step
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source_rgba(*col, 0.55 + 0.1 * layer)
        ctx.fill()
    for _ in range(5):  # birds
        bx, by = rnd.uniform(150, 500), rnd.uniform(60, 150)
        ctx.move_to(bx - 8, by)
        ctx.curve_to(bx - 4, by - 5, bx - 1, by - 3, bx, by)
        ctx.curve_to(bx + 1, by - 3, bx + 4, by - 5, bx + 8, by)
        D.fill_stroke(ctx, None, P.INK, 1.5)
    return pic.image()


def bar_image(w, h, top):
    pic = D.Pic(w, h)
    ctx = pic.ctx
    y0 = 0 if top else 14
    body_h = h - 14
    ctx.rectangle(0, y0, w, body_h)
    D.paint(ctx, D.vgrad(y0, y0 + body_h, P.shade(P.INK_SOFT, 0.1), P.INK) if top
            else D.vgrad(y0, y0 + body_h, P.INK, P.shade(P.INK_SOFT, 0.1)))
    ctx.fill()
    edge = y0 + body_h if top else y0
    ctx.move_to(0, edge)
    ctx.line_to(w, edge)
    D.fill_stroke(ctx, None, P.GOLD, 3)
    # a cloud-scroll trim along the edge
    for x in range(20, w, 80):
        cy = edge + (6 if top else -6)
        ctx.arc(x, cy, 6, 0, 2 * math.pi)
        D.fill_stroke(ctx, P.RED_DARK, P.GOLD, 1.5)
    return pic.image()


def _knife(ctx, w, h):
    D.poly(ctx, [(4, h / 2 - 3), (w - 16, h / 2 - 4), (w - 2, h / 2), (w - 16, h / 2 + 4), (4, h / 2 + 3)])
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.STEEL, 0.4), P.STEEL_DARK), P.INK, 1.8)
    D.rrect(ctx, 1, h / 2 - 4, 12, 8, 2)
    D.fill_stroke(ctx, P.RED_DARK, P.INK, 1.5)


def _arrow(ctx, w, h, fire=False):
    if fire:
        for k, (col, a) in enumerate(((P.RED, 0.8), (P.GOLD, 0.9))):
            ctx.move_to(w - 20, h / 2)
            ctx.curve_to(w - 34, h / 2 - 9 + k * 3, 20, h / 2 - 6 + k * 2, 2, h / 2)
            ctx.curve_to(20, h / 2 + 6 - k * 2, w - 34, h / 2 + 9 - k * 3, w - 20, h / 2)
            ctx.set_source_rgba(*col, a)
            ctx.fill()
    ctx.move_to(8, h / 2)
    ctx.line_to(w - 12, h / 2)
    D.fill_stroke(ctx, None, P.INK, 3.5)
    ctx.move_to(8, h / 2)
    ctx.line_to(w - 12, h / 2)
    D.fill_stroke(ctx, None, (0.7, 0.5, 0.3), 1.8)
    D.poly(ctx, [(w - 14, h / 2 - 5), (w - 1, h / 2), (w - 14, h / 2 + 5)])
    D.fill_stroke(ctx, P.STEEL, P.INK, 1.5)
    for dy in (-1, 1):
        D.poly(ctx, [(3, h / 2), (12, h / 2), (7, h / 2 + dy * 6), (1, h / 2 + dy * 6)])
        D.fill_stroke(ctx, P.RED if not fire else P.GOLD, P.INK, 1.2)


def _talisman(ctx, w, h):
    D.rrect(ctx, 3, 3, w - 6, h - 6, 2)
    D.fill_stroke(ctx, (0.98, 0.86, 0.35), P.INK, 1.8)
    ctx.move_to(8, h / 2)
    for k in range(4):
        ctx.curve_to(10 + k * 7, h / 2 - 5, 13 + k * 7, h / 2 + 5, 15 + k * 7, h / 2)
    D.fill_stroke(ctx, None, P.RED, 1.8)


PROJECTILES = [("knife", _knife, 44, 14), ("arrow", _arrow, 56, 14),
               ("firearrow", lambda c, w, h: _arrow(c, w, h, True), 60, 22), ("talisman", _talisman, 44, 22)]


def logo():
    w, h = 400, 220
    pic = D.Pic(w, h)
    ctx = pic.ctx
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgb(*P.PAPER_LIGHT)
    ctx.fill()
    cx, cy = w / 2, 82
    ctx.move_to(cx - 120, cy + 40)
    ctx.curve_to(cx - 60, cy + 10, cx + 10, cy + 30, cx + 110, cy - 30)
    D.fill_stroke(ctx, None, P.INK, 5)
    for k, (px, py) in enumerate(((cx - 60, cy + 16), (cx + 10, cy + 12), (cx + 70, cy - 10))):
        for petal in range(5):
            a = petal * 2 * math.pi / 5 + k
            D.circle(ctx, px + 11 * math.cos(a), py + 11 * math.sin(a), 9)
            D.fill_stroke(ctx, (0.92, 0.45, 0.55), P.RED_DARK, 1.5)
        D.circle(ctx, px, py, 4)
        D.fill_stroke(ctx, P.GOLD, None)
    D.text(ctx, "PLUMA", cx, 160, 48, P.INK, None, face="DejaVu Serif", bold=True)
    D.text(ctx, "G A M E S", cx, 196, 16, P.RED_DARK, None, face="DejaVu Serif")
    return pic.image()
