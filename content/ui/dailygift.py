"""The daily gift panel."""

import draw as D
import palette as P
from registry import add


add("uiMenu", "Menu/Daily/normalBack.png", 24, 32,
    lambda c, w, h: (c.rectangle(0, 0, w, h), D.paint(c, D.vgrad(0, h, (0.36, 0.22, 0.16), (0.16, 0.1, 0.08))), c.fill()))
add("uiMenu", "Menu/Daily/finalBack.png", 24, 32,
    lambda c, w, h: (c.rectangle(0, 0, w, h), D.paint(c, D.vgrad(0, h, P.RED, P.RED_DARK)), c.fill()))


def today_frame(colour):
    def fn(ctx, w, h):
        for inset, alpha in ((2, 0.3), (5, 0.6), (8, 1.0)):
            D.rrect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, 10)
            D.fill_stroke(ctx, None, (*colour, alpha), 4)
    return fn


add("uiMenu", "Menu/Daily/normalFrame.png", 124, 164, today_frame(P.GOLD))
add("uiMenu", "Menu/Daily/finalFrame.png", 124, 164, today_frame(P.shade(P.GOLD, 0.4)))
add("uiMenu", "Menu/Daily/plus.png", 26, 26,
    lambda c, w, h: D.text(c, "+", w / 2, h / 2, 28, P.GOLD, P.INK, 4, face=D.SANS, bold=True))
add("uiMenu", "Menu/Daily/question.png", 26, 30,
    lambda c, w, h: D.text(c, "?", w / 2, h / 2, 28, P.GOLD, P.INK, 4, face=D.SANS, bold=True))
add("uiMenu", "Menu/Daily/song.png", 40, 40, lambda c, w, h: D.seal(c, w / 2, h / 2, 34, P.RED, "送", 22, rot=-0.1))
