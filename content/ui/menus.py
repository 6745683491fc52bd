"""What every menu screen shares: the guide hand, help, arrows, the main tabs, the nine-slice frame
and close buttons."""

import math

import draw as D
import glyphs as G
import palette as P
from registry import add, frame


@frame("uiMenu", "Menu/hand.png", 64, 76)
def _hand(ctx, w, h):
    # points down-left: the tip is the picture's lower left
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.pi * 1.15)
    D.rrect(ctx, -7, -34, 14, 34, 7)  # index finger
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2.5)
    D.rrect(ctx, -16, -6, 34, 36, 12)  # palm
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2.5)
    for i in range(3):
        ctx.move_to(-2 + i * 7, -4)
        ctx.line_to(-2 + i * 7, 8)
        D.fill_stroke(ctx, None, P.PAPER_SHADE, 1.5)
    D.rrect(ctx, -14, 28, 30, 10, 3)
    D.fill_stroke(ctx, P.RED, P.INK, 2)
    ctx.restore()


@frame("uiMenu", "Menu/help.png", 56, 56)
def _help(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 24, P.INDIGO)
    D.text(ctx, "?", w / 2, h / 2, 30, P.PAPER_LIGHT, P.INK, 3, face=D.SANS, bold=True)


def big_arrow(left):
    def fn(ctx, w, h):
        D.chevron(ctx, w / 2, h / 2, w - 10, h - 10, P.GOLD, left=left, lw=3)
    return fn


add("uiMenu", "Menu/right.png", 50, 90, big_arrow(False))
add("uiMenu", "Menu/left.png", 50, 90, big_arrow(True))

MAIN_TABS = [("Battle", "战斗", P.RED), ("Level", "修炼", P.JADE), ("Jianghu", "江湖", P.INDIGO),
             ("Char", "角色", P.PURPLE)]


def main_tab(colour, emblem):
    def fn(ctx, w, h):
        D.button(ctx, 4, 8, w - 8, h - 12, colour, r=14)
        emblem(ctx, w / 2, h / 2 - 4, 34)
    return fn


EMBLEMS = {
    "Battle": lambda c, x, y, s: G.sword(c, x, y, s),
    "Level": lambda c, x, y, s: G.whirl(c, x, y, s),
    "Jianghu": lambda c, x, y, s: D.text(c, "侠", x, y, s * 0.9, P.PAPER_LIGHT, P.INK, 3),
    "Char": lambda c, x, y, s: G.robe(c, x, y, s, P.PAPER_LIGHT, P.RED),
}
for key, word, col in MAIN_TABS:
    add("uiMenu", "Menu/tab%s.png" % key, 130, 72, main_tab(col, EMBLEMS[key]))
    add("uiMenu", "Menu/label%s.png" % key, 96, 34,
        lambda c, w, h, word=word: D.text(c, word, w / 2, h / 2, 26, P.PAPER_LIGHT, P.INK, 4))


def selection_halo(ctx, w, h, body_w, body_h, r, pointer=None, dy=0.0):
    """The selected look of a select button: drawn behind the normal picture (both centred on the
    button; the normal picture's body is body_w x body_h, dy below the middle), so only what lies
    outside the body shows: a glow, a gold rim hugging the body and, when asked, a pointer on
    the "left" or at the "top"."""
    cx, cy = w / 2, h / 2 + dy
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(w / 2, h / 2)
    D.circle(ctx, 0, 0, 1)
    ctx.restore()
    ctx.set_source(D.rgrad(cx, cy, w / 2, [(0, P.GOLD, 0.0), (0.55, P.GOLD, 0.65), (1, P.GOLD, 0.0)]))
    ctx.fill()
    x, y = cx - body_w / 2 - 5, cy - body_h / 2 - 5
    for colour, width in ((P.INK, 7.5), (P.GOLD, 4.0), (P.PAPER_LIGHT, 1.2)):
        D.rrect(ctx, x, y, body_w + 10, body_h + 10, r + 5)
        D.fill_stroke(ctx, None, colour, width)
    if pointer == "left":
        D.poly(ctx, [(x - 2, cy - 9), (x - 13, cy), (x - 2, cy + 9)])
        D.fill_stroke(ctx, P.GOLD, P.INK, 2)
    elif pointer == "top":
        D.poly(ctx, [(cx - 9, y - 1), (cx, y - 10), (cx + 9, y - 1)])
        D.fill_stroke(ctx, P.RED, P.INK, 2)


# the tab body is 122 x 60 of its 130 x 72 picture, 2 below its middle; the halo adds 10 a side
add("uiMenu", "Menu/tabBack.png", 150, 92, lambda c, w, h: selection_halo(c, w, h, 122, 60, 14, "top", dy=2))


@frame("uiMenu", "Menu/frame.png", 60, 60)
def _frame9(ctx, w, h):
    # a nine-slice border: corners 20 x 20, clear centre
    D.rrect(ctx, 3, 3, w - 6, h - 6, 8)
    D.fill_stroke(ctx, None, P.INK, 6)
    D.rrect(ctx, 3, 3, w - 6, h - 6, 8)
    D.fill_stroke(ctx, None, P.GOLD, 3)
    D.rrect(ctx, 8, 8, w - 16, h - 16, 5)
    D.fill_stroke(ctx, None, P.RED, 1.5)
    for cx, cy in ((8, 8), (w - 8, 8), (8, h - 8), (w - 8, h - 8)):
        D.poly(ctx, [(cx, cy - 5), (cx + 5, cy), (cx, cy + 5), (cx - 5, cy)])
        D.fill_stroke(ctx, P.RED, P.INK, 1.5)


@frame("uiMenu", "Menu/Sales/close.png", 48, 48)
def _close(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 21, P.RED)
    for a in (1, -1):
        ctx.move_to(w / 2 - 8, h / 2 - 8 * a)
        ctx.line_to(w / 2 + 8, h / 2 + 8 * a)
        D.fill_stroke(ctx, None, P.PAPER_LIGHT, 4)


@frame("uiMenu", "sound.png", 72, 72)
def _sound(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 32, P.JADE)
    D.poly(ctx, [(20, 30), (28, 30), (38, 20), (38, 52), (28, 42), (20, 42)])
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2)
    for r in (8, 14):
        ctx.arc(40, 36, r, -0.8, 0.8)
        D.fill_stroke(ctx, None, P.PAPER_LIGHT, 2.5)


@frame("uiMenu", "cross.png", 36, 36)
def _cross(ctx, w, h):
    for a in (1, -1):
        ctx.move_to(6, h / 2 - 12 * a)
        ctx.line_to(w - 6, h / 2 + 12 * a)
        D.fill_stroke(ctx, None, P.INK, 8)
        ctx.move_to(6, h / 2 - 12 * a)
        ctx.line_to(w - 6, h / 2 + 12 * a)
        D.fill_stroke(ctx, None, P.RED, 4.5)
