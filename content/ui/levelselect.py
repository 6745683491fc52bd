"""The level-select screen: the chapter scene pictures, level and story backs, mode tabs."""

import random

import draw as D
import palette as P
from registry import add, frame
from menus import selection_halo


SCENES = ["bamboo", "village", "temple", "snow", "palace"]


def scene_picture(kind, seed):
    """A chapter vignette on a hanging-scroll card, 128 x 240."""
    def fn(ctx, w, h):
        rnd = random.Random(seed)
        D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
        sky = {"bamboo": (0.85, 0.92, 0.8), "village": (0.98, 0.86, 0.7), "temple": (0.75, 0.7, 0.8),
               "snow": (0.86, 0.92, 0.98), "palace": (0.98, 0.78, 0.6)}[kind]
        D.paint(ctx, D.vgrad(0, h, P.shade(sky, 0.3), P.shade(sky, -0.15)))
        ctx.fill()
        ctx.save()
        D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
        ctx.clip()
        if kind == "snow":
            for i, col in enumerate((P.STEEL, P.STEEL_DARK)):
                D.poly(ctx, [(-20, h), (w * 0.3 + i * 30, 70 + i * 40), (w + 20, h)])
                D.fill_stroke(ctx, col, None)
                D.poly(ctx, [(w * 0.3 + i * 30 - 16, 100 + i * 40), (w * 0.3 + i * 30, 70 + i * 40),
                             (w * 0.3 + i * 30 + 16, 100 + i * 40)])
                D.fill_stroke(ctx, P.WHITE, None)
            for _ in range(40):
                D.circle(ctx, rnd.random() * w, rnd.random() * h, 1 + rnd.random() * 1.5)
                ctx.set_source_rgba(1, 1, 1, 0.9)
                ctx.fill()
        else:
            for i in range(3):  # layered hills
                col = P.mix(sky, P.INK_SOFT, 0.25 + 0.25 * i)
                ctx.move_to(0, h)
                y = 120 + i * 30
                ctx.line_to(0, y)
                for k in range(5):
                    ctx.curve_to(k * w / 4 + 10, y - 20 - rnd.random() * 30, k * w / 4 + 20, y, (k + 1) * w / 4, y)
                ctx.line_to(w, h)
                ctx.close_path()
                D.fill_stroke(ctx, col, None)
        if kind == "bamboo":
            for i in range(6):
                x = 10 + i * 22 + rnd.random() * 6
                ctx.rectangle(x, 0, 5, h)
                D.fill_stroke(ctx, P.mix(P.JADE, P.JADE_DARK, rnd.random()), P.INK, 1.2)
                for y in range(20, h, 40):
                    ctx.move_to(x - 1, y)
                    ctx.line_to(x + 6, y)
                    D.fill_stroke(ctx, None, P.INK, 1.5)
                    ctx.move_to(x + 5, y)
                    ctx.curve_to(x + 12, y - 6, x + 18, y - 4, x + 22, y - 2)
                    D.fill_stroke(ctx, None, P.JADE_DARK, 2.5)
        elif kind == "village":
            for i, x in enumerate((20, 70)):
                ctx.rectangle(x, 150 - i * 12, 40, 40)
                D.fill_stroke(ctx, P.PAPER_DARK, P.INK, 1.8)
                D.poly(ctx, [(x - 8, 152 - i * 12), (x + 20, 128 - i * 12), (x + 48, 152 - i * 12)])
                D.fill_stroke(ctx, P.INK_SOFT, P.INK, 1.8)
        elif kind == "temple":
            ctx.rectangle(34, 120, 60, 70)
            D.fill_stroke(ctx, P.RED_DARK, P.INK, 2)
            for y in (120, 90):
                D.poly(ctx, [(18, y), (w / 2, y - 26), (w - 18, y)])
                D.fill_stroke(ctx, P.INK_SOFT, P.INK, 2)
            D.circle(ctx, 96, 50, 14)
            ctx.set_source_rgba(0.9, 0.9, 0.75, 0.9)
            ctx.fill()
        elif kind == "palace":
            ctx.rectangle(20, 130, 88, 60)
            D.fill_stroke(ctx, P.RED, P.INK, 2)
            for y, ww in ((130, 110), (96, 80)):
                D.poly(ctx, [(w / 2 - ww / 2, y), (w / 2 - ww / 2 + 12, y - 18), (w / 2 + ww / 2 - 12, y - 18),
                             (w / 2 + ww / 2, y)])
                D.fill_stroke(ctx, P.GOLD, P.INK, 2)
            D.circle(ctx, 30, 40, 16)
            ctx.set_source_rgba(*P.RED, 0.8)
            ctx.fill()
        # a lone swordsman silhouette on the path
        fx, fy = w / 2 + rnd.uniform(-20, 20), h - 40
        ctx.set_source_rgb(*P.INK)
        D.circle(ctx, fx, fy - 34, 5)
        ctx.fill()
        D.poly(ctx, [(fx - 8, fy), (fx - 5, fy - 28), (fx + 5, fy - 28), (fx + 9, fy)])
        ctx.fill()
        ctx.move_to(fx + 4, fy - 26)
        ctx.line_to(fx + 22, fy - 44)
        ctx.set_line_width(1.8)
        ctx.stroke()
        ctx.restore()
        D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
        D.fill_stroke(ctx, None, P.INK, 3)
    return fn


for i, kind in enumerate(SCENES):
    add("uiMenu", "Menu/Battle/%d.png" % i, 128, 240, scene_picture(kind, 40 + i))


@frame("uiMenu", "Menu/Battle/low.png", 132, 150)
def _low(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 6)
    D.paint(ctx, D.vgrad(0, h, P.PAPER_SHADE, P.INK_SOFT))
    ctx.fill_preserve()
    D.fill_stroke(ctx, None, P.INK, 2.5)
    for y in (16, h - 16):
        ctx.move_to(10, y)
        ctx.line_to(w - 10, y)
        D.fill_stroke(ctx, None, P.GOLD_DARK, 2)


@frame("uiMenu", "Menu/Battle/labelBack.png", 34, 140)
def _level_name_back(ctx, w, h):
    D.rrect(ctx, 3, 6, w - 6, h - 12, 3)
    D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 2)
    for y in (4, h - 8):
        D.rrect(ctx, 0, y, w, 4, 2)
        D.fill_stroke(ctx, P.RED_DARK, P.INK, 1.2)


@frame("uiMenu", "Menu/Battle/storyBack.png", 280, 48)
def _story_back(ctx, w, h):
    D.brush_band(ctx, 0, 4, w, h - 8, P.PAPER_LIGHT, 51, 0.95)
    ctx.move_to(30, h - 8)
    ctx.line_to(w - 30, h - 8)
    D.fill_stroke(ctx, None, P.RED, 2)


@frame("uiMenu", "Menu/Battle/normal.png", 132, 370)
def _sel_front(ctx, w, h):
    D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
    D.fill_stroke(ctx, None, P.GOLD, 4)
    for cx, cy in ((6, 6), (w - 6, 6), (6, h - 6), (w - 6, h - 6)):
        D.poly(ctx, [(cx, cy - 7), (cx + 7, cy), (cx, cy + 7), (cx - 7, cy)])
        D.fill_stroke(ctx, P.RED, P.INK, 1.5)


@frame("uiMenu", "Menu/Battle/down.png", 132, 370)
def _sel_back(ctx, w, h):
    for inset, alpha in ((2, 0.25), (6, 0.45), (9, 0.8)):
        D.rrect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, 8)
        D.fill_stroke(ctx, None, (*P.GOLD, alpha), 6)


@frame("uiMenu", "Menu/Battle/verLine.png", 8, 370)
def _ver_line(ctx, w, h):
    ctx.rectangle(1, 0, w - 2, h)
    D.paint(ctx, D.vgrad(0, h, P.GOLD, P.GOLD, 0.0, 0.0))
    g = D.vgrad(0, h, P.GOLD, P.GOLD)
    import cairo
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, *P.GOLD, 0)
    g.add_color_stop_rgba(0.5, *P.PAPER_LIGHT, 1)
    g.add_color_stop_rgba(1, *P.GOLD, 0)
    ctx.set_source(g)
    ctx.fill()


MODE_TABS = [("Story", "剧情", P.RED), ("Hard", "困难", P.INDIGO), ("Nightmare", "噩梦", P.PURPLE)]
for key, word, col in MODE_TABS:
    # Both pictures show when selected, the normal one on top (at full opacity then, faded to
    # 170 otherwise), so the normal one carries the colour and the selected one is a halo.
    def mode_tab(ctx, w, h, word=word, col=col):
        D.button(ctx, 8, 6, w - 16, h - 10, col, r=10)
        D.text(ctx, word, w / 2, h / 2 - 2, 22, P.PAPER_LIGHT, P.INK, 4, vertical=True)
    add("uiMenu", "Menu/Battle/tab%s.png" % key, 72, 92, mode_tab)
    # the body is 56 x 82 of the 72 x 92 picture, at its middle
    add("uiMenu", "Menu/Battle/tab%sBack.png" % key, 98, 110,
        lambda c, w, h: selection_halo(c, w, h, 56, 82, 10, "left"))
