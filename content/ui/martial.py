"""The martial-world screen: rank marks and tiers, achievements, stars and the page turner."""

import draw as D
import glyphs as G
import palette as P
from registry import add, frame


@frame("uiMenu", "Menu/Jianghu/middleLine.png", 10, 360)
def _middle_line(ctx, w, h):
    import cairo
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, *P.INK, 0)
    g.add_color_stop_rgba(0.5, *P.INK, 0.9)
    g.add_color_stop_rgba(1, *P.INK, 0)
    ctx.rectangle(3, 0, 4, h)
    ctx.set_source(g)
    ctx.fill()


for key, word in (("titleAchieve", "成就"), ("titleRank", "排行")):
    def title(ctx, w, h, word=word):
        D.brush_band(ctx, 0, 4, w, h - 8, P.RED_DARK, 71, 0.95)
        D.text(ctx, word, w / 2, h / 2, 28, P.GOLD, P.INK, 4)
    add("uiMenu", "Menu/Jianghu/%s.png" % key, 190, 46, title)


@frame("uiMenu", "Menu/Jianghu/turnArrow.png", 52, 36)
def _turn_arrow(ctx, w, h):  # points up; the lower copy is mirrored
    D.poly(ctx, [(w / 2, 4), (w - 6, h - 6), (6, h - 6)])
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.GOLD, 0.3), P.GOLD_DARK), P.INK, 2.5)


@frame("uiMenu", "Menu/Jianghu/selectedBack.png", 40, 24)
def _page_marker(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 8)
    D.fill_stroke(ctx, P.RED, P.GOLD, 2)


@frame("uiMenu", "Menu/Jianghu/rankMark.png", 84, 84)
def _rank_mark(ctx, w, h):
    D.seal(ctx, w / 2, h / 2, 68, P.RED, "榜", 42, rot=0.06)


@frame("uiMenu", "Menu/Jianghu/rankUpper.png", 300, 28)
def _rank_upper(ctx, w, h):
    ctx.move_to(10, h - 6)
    ctx.curve_to(w * 0.3, h - 6, w * 0.4, 6, w / 2, 6)
    ctx.curve_to(w * 0.6, 6, w * 0.7, h - 6, w - 10, h - 6)
    D.fill_stroke(ctx, None, P.INK, 5)
    ctx.move_to(10, h - 6)
    ctx.curve_to(w * 0.3, h - 6, w * 0.4, 6, w / 2, 6)
    ctx.curve_to(w * 0.6, 6, w * 0.7, h - 6, w - 10, h - 6)
    D.fill_stroke(ctx, None, P.GOLD, 2.5)
    D.poly(ctx, [(w / 2, 0), (w / 2 + 7, 7), (w / 2, 14), (w / 2 - 7, 7)])
    D.fill_stroke(ctx, P.RED, P.INK, 1.5)


@frame("uiMenu", "Menu/Jianghu/progressLine.png", 84, 10)
def _progress_line(ctx, w, h):
    D.rrect(ctx, 1, 2, w - 2, h - 4, 3)
    D.fill_stroke(ctx, P.GOLD, P.INK, 1.5)


@frame("uiMenu", "Menu/Jianghu/rankStartBack.png", 110, 110)
def _tier_back(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.star_path(ctx, cx, cy, 52, 40, 8)
    D.fill_stroke(ctx, D.rgrad(cx, cy, 52, [(0, P.PAPER_LIGHT, 1), (1, P.PAPER_DARK, 1)]), P.INK, 2.5)
    D.circle(ctx, cx, cy, 34)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 2)


@frame("uiMenu", "Menu/Jianghu/rankBattleFlash.png", 120, 120)
def _tier_flash(ctx, w, h):
    D.glow(ctx, w / 2, h / 2, w / 2, P.GOLD, 1.0)


TIERS = [("铜", (0.72, 0.45, 0.25)), ("银", P.STEEL), ("金", P.GOLD), ("玉", P.JADE), ("王", P.RED)]
for ti, (word, col) in enumerate(TIERS):
    def tier(ctx, w, h, word=word, col=col):
        D.disc(ctx, w / 2, h / 2, w / 2 - 3, col)
        D.text(ctx, word, w / 2, h / 2, 34, P.PAPER_LIGHT, P.INK, 4)
    add("uiMenu", "Menu/Jianghu/pvpLv/%d.png" % ti, 64, 64, tier)


@frame("uiMenu", "Menu/Jianghu/rankItemBack.png", 310, 40)
def _rank_item(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 8)
    D.fill_stroke(ctx, (0.12, 0.09, 0.08, 0.7), P.GOLD_DARK, 1.5)
    D.circle(ctx, 30, h / 2, 15)
    D.fill_stroke(ctx, (0.3, 0.2, 0.15, 0.9), P.GOLD_DARK, 1.5)


@frame("uiMenu", "Menu/Jianghu/achieveItemBack.png", 300, 56)
def _achieve_item(ctx, w, h):  # tinted black by the game: only its shape matters
    D.rrect(ctx, 2, 2, w - 4, h - 4, 10)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()


@frame("uiMenu", "Menu/Jianghu/achieveProgressBack.png", 124, 12)
def _achieve_progress(ctx, w, h):
    D.rrect(ctx, 1, 1, w - 2, h - 2, 5)
    D.fill_stroke(ctx, (0.2, 0.15, 0.12), P.GOLD_DARK, 1.2)


@frame("uiMenu", "Menu/Jianghu/starBack.png", 84, 32)
def _star_back(ctx, w, h):
    for x, y in ((w / 2 - 25, h / 2 + 2), (w / 2, h / 2 - 2), (w / 2 + 24, h / 2 + 2)):
        D.star_path(ctx, x, y, 12, 5)
        D.fill_stroke(ctx, (0.25, 0.2, 0.18, 0.9), P.INK, 1.5)


@frame("uiMenu", "Menu/Jianghu/star.png", 28, 28)
def _star(ctx, w, h):
    D.star_path(ctx, w / 2, h / 2 + 1, 13, 5.5)
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.GOLD, 0.4), P.GOLD_DARK), P.INK, 1.8)


def up_arrow(ctx, cx, cy, s):
    D.poly(ctx, [(cx, cy - s * 0.4), (cx + s * 0.32, cy), (cx + s * 0.12, cy), (cx + s * 0.12, cy + s * 0.38),
                 (cx - s * 0.12, cy + s * 0.38), (cx - s * 0.12, cy), (cx - s * 0.32, cy)])
    D.fill_stroke(ctx, D.vgrad(cy - s / 2, cy + s / 2, P.shade(P.GOLD, 0.4), P.GOLD_DARK), P.INK, 1.8)


MARKS = [("kill", P.RED, lambda c, x, y, s: G.sword(c, x, y, s)),
         ("feat", P.INDIGO, lambda c, x, y, s: G.whirl(c, x, y, s)),
         ("pick", P.GOLD_DARK, lambda c, x, y, s: G.coin(c, x, y, s)),
         ("up", P.JADE, lambda c, x, y, s: up_arrow(c, x, y, s)),
         ("challenge", P.PURPLE, lambda c, x, y, s: G.thunder(c, x, y, s))]
for mi, (_, col, gl) in enumerate(MARKS):
    def mark(ctx, w, h, col=col, gl=gl):
        D.disc(ctx, w / 2, h / 2, w / 2 - 2, col)
        gl(ctx, w / 2, h / 2, w * 0.7)
    add("uiMenu", "Menu/Jianghu/achieveMark/%d.png" % (mi + 1), 44, 44, mark)
