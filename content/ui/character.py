"""The character screen: its frame and row backs."""

import draw as D
import palette as P
from registry import add, frame


@frame("uiMenu", "Menu/Level/frameBack.png", 300, 400)
def _char_frame(ctx, w, h):
    # left column: the stat sheet on paper; right: a window where the hero portrait shows through
    ctx.save()
    ctx.set_fill_rule(1)
    D.rrect(ctx, 2, 2, w - 4, h - 4, 12)
    D.rrect(ctx, 118, 14, w - 132, 300, 10)
    D.paint(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK))
    ctx.fill()
    ctx.restore()
    D.paper_fibres(ctx, 2, 2, w - 4, h - 4, 9)
    D.rrect(ctx, 2, 2, w - 4, h - 4, 12)
    D.fill_stroke(ctx, None, P.INK, 3)
    D.rrect(ctx, 118, 14, w - 132, 300, 10)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 3)
    for y in range(60, 340, 36):
        ctx.move_to(16, y)
        ctx.line_to(106, y)
        D.fill_stroke(ctx, None, (*P.PAPER_SHADE, 0.8), 1)
    D.seal(ctx, 60, 30, 34, P.RED, "侠", 22, rot=-0.08)


@frame("uiMenu", "Menu/Level/tabBackLittle.png", 390, 120)
def _row_back(ctx, w, h):
    D.panel(ctx, 2, 2, w - 4, h - 4, 10, P.PAPER_DARK, seed=13)


for key, word in (("Wp", "兵器"), ("Fs", "衣装")):
    def row_title(ctx, w, h, word=word):
        D.rrect(ctx, 8, 10, 34, h - 20, 4)
        D.fill_stroke(ctx, P.RED_DARK, P.INK, 2)
        D.text(ctx, word, 25, h / 2, 20, P.GOLD, P.INK, 3, vertical=True)
    add("uiMenu", "Menu/Level/tab%s.png" % key, 390, 120, row_title)
