"""The battle result: win and lose banners, grades, score backs and chests."""

import draw as D
import glyphs as G
import palette as P
from registry import add, frame


def banner(colour, seed):
    def fn(ctx, w, h):
        D.brush_band(ctx, 2, 4, w - 4, h - 8, colour, seed, 0.95)
        D.brush_band(ctx, 30, h - 14, w - 60, 5, P.GOLD, seed + 1, 0.7)
        D.brush_band(ctx, 60, 9, w - 120, 3, P.GOLD, seed + 2, 0.5)
    return fn


add("uiBattle", "Result/blackBack.png", 400, 64, banner(P.INK, 21))
add("uiBattle", "Result/redBack.png", 400, 64, banner(P.RED_DARK, 22))


@frame("uiBattle", "Result/titleSuccess.png", 220, 90)
def _win(ctx, w, h):
    D.text(ctx, "胜利", w / 2, h / 2, 72, D.vgrad(10, 80, P.shade(P.GOLD, 0.5), P.GOLD_DARK), P.INK, 7)


@frame("uiBattle", "Result/titleFailed.png", 220, 90)
def _lose(ctx, w, h):
    D.text(ctx, "失败", w / 2, h / 2, 72, D.vgrad(10, 80, P.STEEL, P.STEEL_DARK), P.INK, 7)


GRADES = ["S", "A", "B", "C"]
GRADE_COLOURS = [P.RED, P.GOLD_DARK, P.JADE, P.INDIGO]
for gi, (letter, col) in enumerate(zip(GRADES, GRADE_COLOURS)):
    def stamp(ctx, w, h, letter=letter, col=col, gi=gi):
        cx, cy = w / 2, h / 2
        r = w / 2 - 4
        D.circle(ctx, cx, cy, r)
        D.fill_stroke(ctx, None, col, max(3, w / 22))
        D.circle(ctx, cx, cy, r * 0.8)
        D.fill_stroke(ctx, None, col, max(1.5, w / 60))
        D.text(ctx, letter, cx, cy, w * 0.58, col, P.PAPER_LIGHT, max(2, w / 30), face=D.SANS, bold=True)
    add("uiBattle", "Result/%d.png" % gi, 130, 130, stamp)
    add("uiMenu", "Menu/Battle/Grade/%d.png" % gi, 56, 56, stamp)


@frame("uiBattle", "Result/scoreBack.png", 170, 170)
def _score_back(ctx, w, h):
    D.glow(ctx, w / 2, h / 2, w / 2, P.GOLD, 0.5)
    D.circle(ctx, w / 2, h / 2, 68)
    D.fill_stroke(ctx, D.rgrad(w / 2, h / 2, 70, [(0, P.PAPER_LIGHT, 0.95), (1, P.PAPER_DARK, 0.95)]), P.INK, 3)
    D.circle(ctx, w / 2, h / 2, 62)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 1.5)


@frame("uiBattle", "Result/labelBack.png", 260, 34)
def _label_back(ctx, w, h):
    D.brush_band(ctx, 0, 2, w, h - 4, P.INK, 31, 0.7)
    ctx.move_to(14, h - 4)
    ctx.line_to(w - 14, h - 4)
    D.fill_stroke(ctx, None, (*P.GOLD, 0.7), 1.2)


def chest(opened):
    def fn(ctx, w, h):
        body = (0.62, 0.32, 0.14)
        D.rrect(ctx, 8, 30, w - 16, h - 36, 4)
        D.fill_stroke(ctx, D.vgrad(30, h, P.shade(body, 0.2), P.shade(body, -0.3)), P.INK, 2.5)
        if opened:
            D.glow(ctx, w / 2, 30, 34, P.GOLD, 0.95)
            D.poly(ctx, [(10, 30), (w - 10, 30), (w - 2, 4), (18, 8)])
            D.fill_stroke(ctx, P.shade(body, 0.1), P.INK, 2.5)
            G.coin(ctx, w / 2 - 10, 30, 18)
            G.coin(ctx, w / 2 + 8, 28, 16)
        else:
            D.rrect(ctx, 6, 12, w - 12, 22, 8)
            D.fill_stroke(ctx, D.vgrad(12, 34, P.shade(body, 0.3), body), P.INK, 2.5)
        for x in (16, w - 22):
            ctx.rectangle(x, 30, 6, h - 36)
            D.fill_stroke(ctx, P.GOLD, P.INK, 1.5)
        D.rrect(ctx, w / 2 - 7, 26, 14, 16, 3)
        D.fill_stroke(ctx, P.GOLD, P.INK, 2)
    return fn


add("uiBattle", "Result/tClose.png", 84, 72, chest(False))
add("uiBattle", "Result/tOpen.png", 84, 72, chest(True))
