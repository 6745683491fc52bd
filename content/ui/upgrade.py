"""The upgrade screen: its tabs, name backs, level-up button, max stamp and guide tabs."""

import draw as D
import glyphs as G
import palette as P
from registry import add, frame


for name, word in (("backBing", "兵"), ("backJI", "技"), ("backJia", "甲")):
    def page_bg(ctx, w, h, word=word, seed=len(name)):
        D.panel(ctx, 2, 2, w - 4, h - 4, 10, P.PAPER, seed=seed)
        D.text(ctx, word, w / 2, h / 2, 220, (*P.PAPER_SHADE, 0.35), None)
        ctx.save()
        ctx.translate(w - 40, 40)
        D.seal(ctx, 0, 0, 40, P.RED, word, 26, rot=0.1)
        ctx.restore()
    add("uiMenu", "Menu/Level/%s.png" % name, 300, 330, page_bg)


@frame("uiMenu", "Menu/Level/mainBack.png", 256, 176)
def _level_main(ctx, w, h):  # shown at scale 2
    D.panel(ctx, 1, 1, w - 2, h - 2, 6, P.PAPER_LIGHT, inner=P.GOLD_DARK, seed=5, lw=1.6)


@frame("uiMenu", "Menu/Level/tabBack.png", 58, 152)
def _level_tabs(ctx, w, h):  # shown at scale 2
    D.rrect(ctx, 1, 1, w - 2, h - 2, 5)
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.INK_SOFT, 0.2), P.INK), P.GOLD_DARK, 1.2)


@frame("uiMenu", "Menu/Level/nameBack.png", 220, 40)
def _name_back(ctx, w, h):
    D.brush_band(ctx, 0, 3, w, h - 6, P.RED_DARK, 61, 0.95)


@frame("uiMenu", "Menu/Level/btnBack.png", 196, 72)
def _btn_back(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 16)
    D.fill_stroke(ctx, (0.1, 0.08, 0.07, 0.6), P.GOLD_DARK, 2)


@frame("uiMenu", "Menu/Level/btnLevelUp.png", 160, 54)
def _btn_levelup(ctx, w, h):
    D.button(ctx, 3, 3, w - 6, h - 6, P.RED, r=16)
    for x in (16, w - 16):
        D.poly(ctx, [(x, h / 2 - 7), (x + 6, h / 2 - 1), (x, h / 2 + 5), (x - 6, h / 2 - 1)])
        D.fill_stroke(ctx, P.GOLD, P.INK, 1.4)


@frame("uiMenu", "Menu/Level/levelStamp.png", 130, 64)
def _max_stamp(ctx, w, h):
    D.rrect(ctx, 4, 4, w - 8, h - 8, 8)
    D.fill_stroke(ctx, None, P.RED, 4)
    D.text(ctx, "满级", w / 2, h / 2, 34, P.RED, P.PAPER_LIGHT, 3)


@frame("uiMenu", "Menu/Level/arrow.png", 44, 32)
def _level_arrow(ctx, w, h):
    D.chevron(ctx, w / 2, h / 2, w - 8, h - 6, P.JADE)


@frame("uiMenu", "Menu/Level/tabGuide.png", 60, 100)
def _tab_guide(ctx, w, h):
    # joins the upper tab to the panel: a bracket from the upper left down to the right middle
    for colour, width in ((P.INK, 8), (P.GOLD, 4)):
        ctx.move_to(4, 35)
        ctx.curve_to(34, 35, 24, h - 22, w - 12, h - 22)
        D.fill_stroke(ctx, None, colour, width)
    D.poly(ctx, [(w - 16, h - 31), (w - 2, h - 22), (w - 16, h - 13)])
    D.fill_stroke(ctx, P.GOLD, P.INK, 2)


@frame("uiMenu", "Menu/Level/tabGuideMid.png", 60, 24)
def _tab_guide_mid(ctx, w, h):
    for colour, width in ((P.INK, 8), (P.GOLD, 4)):
        ctx.move_to(4, h / 2)
        ctx.line_to(w - 12, h / 2)
        D.fill_stroke(ctx, None, colour, width)
    D.poly(ctx, [(w - 16, h / 2 - 9), (w - 2, h / 2), (w - 16, h / 2 + 9)])
    D.fill_stroke(ctx, P.GOLD, P.INK, 2)


LEVEL_TABS = [("Weapon", "兵器", P.RED, G.broadsword), ("Skill", "武学", P.INDIGO, G.qiwave),
              ("Fashion", "衣装", P.JADE, lambda c, x, y, s: G.robe(c, x, y, s, P.PAPER_LIGHT, P.RED))]
for key, word, col, gl in LEVEL_TABS:
    # These tabs always show the down picture behind the up one (the middle one sits between,
    # covered) and mark the chosen page by tinting the unchosen ones gray: so the up picture
    # carries the full colour and the down one is the plate it stands on.
    def page_tab(ctx, w, h, col=col, gl=gl, muted=False):
        D.button(ctx, 6, 4, w - 12, h - 8, P.mix(col, P.STEEL_DARK, 0.6) if muted else col, r=12)
        gl(ctx, w / 2, h / 2 - 8, 38)

    def page_plate(ctx, w, h):
        D.rrect(ctx, 2, 1, w - 4, h - 2, 15)
        D.fill_stroke(ctx, (*P.INK, 0.85), P.GOLD_DARK, 2)
    add("uiMenu", "Menu/Level/tab%sUp.png" % key, 96, 80, page_tab)
    add("uiMenu", "Menu/Level/tab%sDown.png" % key, 96, 80, page_plate)
    add("uiMenu", "Menu/Level/tab%sOut.png" % key, 96, 80, lambda c, w, h, f=page_tab: f(c, w, h, muted=True))
    add("uiMenu", "Menu/Level/tab%sLabel.png" % key, 70, 28,
        lambda c, w, h, word=word: D.text(c, word, w / 2, h / 2, 20, P.PAPER_LIGHT, P.INK, 3.5))
