"""Item, skill, weapon, costume, currency and boost icons, and the portrait frames."""

import draw as D
import glyphs as G
import palette as P
import portraits
from registry import add, add_image, frame


def icon_disc(colour, glyph, r=None):
    def fn(ctx, w, h):
        rr = r or min(w, h) / 2 - 2
        D.disc(ctx, w / 2, h / 2, rr, colour)
        glyph(ctx, w / 2, h / 2, rr * 1.5)
    return fn


SKILLS = [(P.INDIGO, G.whirl), (P.JADE, G.qiwave), (P.PURPLE, G.thunder)]
for i, (col, gl) in enumerate(SKILLS):
    add("uiIcon", "Icon/sk%d.png" % (i + 1), 64, 64, icon_disc(col, gl))

WEAPONS = [lambda c, x, y, s: G.sword(c, x, y, s), G.broadsword, G.staff]
for i, gl in enumerate(WEAPONS):
    add("uiIcon", "Icon/wp%ds.png" % (i + 1), 60, 60, icon_disc((P.RED, P.INDIGO, P.JADE)[i], gl))

    def big_weapon(ctx, w, h, gl=gl, i=i):
        cx, cy = w / 2, h / 2
        D.poly(ctx, [(cx, 6), (w - 6, cy), (cx, h - 6), (6, cy)])
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        D.poly(ctx, [(cx, 14), (w - 14, cy), (cx, h - 14), (14, cy)])
        D.fill_stroke(ctx, None, (P.RED, P.INDIGO, P.JADE)[i], 2.5)
        gl(ctx, cx, cy, w * 0.72)
    add("uiIcon", "Icon/wp%d.png" % (i + 1), 120, 120, big_weapon)

ROBES = [(P.JADE, None), (P.RED, "flame"), (P.STEEL_DARK, "armour")]
for i, (col, extra) in enumerate(ROBES):
    def fs(ctx, w, h, col=col, extra=extra):
        D.rrect(ctx, 5, 5, w - 10, h - 10, 10)
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        G.robe(ctx, w / 2, h / 2 + 2, w * 0.86, col, extra=extra)
    add("uiIcon", "Icon/fs%d.png" % (i + 1), 90, 90, fs)

for i, col in enumerate((P.INDIGO, P.JADE, P.PURPLE)):
    def sk_up(ctx, w, h, col=col):
        D.circle(ctx, w / 2, h / 2, w / 2 - 3)
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        D.circle(ctx, w / 2, h / 2, w / 2 - 9)
        D.fill_stroke(ctx, None, col, 3)
    add("uiIcon", "Icon/skillIconUp%d.png" % i, 100, 100, sk_up)

    def wp_up(ctx, w, h, col=col):
        D.rrect(ctx, 3, 3, w - 6, h - 6, 12)
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        D.rrect(ctx, 9, 9, w - 18, h - 18, 8)
        D.fill_stroke(ctx, None, (P.JADE, P.RED, P.STEEL_DARK)[[P.INDIGO, P.JADE, P.PURPLE].index(col)], 3)
    add("uiIcon", "Icon/weaponIconUp%d.png" % i, 100, 100, wp_up)


@frame("uiIcon", "Icon/weaponIconUp.png", 90, 90)
def _slot(ctx, w, h):
    D.rrect(ctx, 4, 4, w - 8, h - 8, 12)
    D.fill_stroke(ctx, (0.1, 0.08, 0.07, 0.55), P.GOLD, 3)
    D.rrect(ctx, 10, 10, w - 20, h - 20, 8)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 1.5)


def light(shape):
    def fn(ctx, w, h):
        cx, cy = w / 2, h / 2
        for width, alpha in ((14, 0.25), (8, 0.5), (4, 1.0)):
            shape(ctx, w, h)
            ctx.set_source_rgba(*P.GOLD, alpha)
            ctx.set_line_width(width)
            ctx.stroke()
        shape(ctx, w, h)
        ctx.set_source_rgba(*P.PAPER_LIGHT, 0.9)
        ctx.set_line_width(1.5)
        ctx.stroke()
        D.glow(ctx, cx, cy, w / 2, P.GOLD, 0.18)
    return fn


add("uiIcon", "Icon/lightDiamond.png", 128, 128,
    light(lambda c, w, h: D.poly(c, [(w / 2, 8), (w - 8, h / 2), (w / 2, h - 8), (8, h / 2)])))
add("uiIcon", "Icon/lightCircle.png", 112, 112, light(lambda c, w, h: D.circle(c, w / 2, h / 2, w / 2 - 8)))
add("uiIcon", "Icon/lightSqure.png", 112, 112, light(lambda c, w, h: D.rrect(c, 7, 7, w - 14, h - 14, 12)))

CURRENCY = {
    "money": lambda c, w, h: G.coin(c, w / 2, h / 2, w),
    "iron1": lambda c, w, h: G.ingot(c, w / 2, h / 2 + 3, w, P.STEEL),
    "iron2": lambda c, w, h: G.ingot(c, w / 2, h / 2 + 3, w, P.GOLD),
    "soul1": lambda c, w, h: G.soul(c, w / 2, h / 2, w, P.SKY),
    "soul2": lambda c, w, h: G.soul(c, w / 2, h / 2, w, P.PURPLE),
    "hpPotion": lambda c, w, h: G.potion(c, w / 2, h / 2 + 2, w, P.RED),
    "spPotion": lambda c, w, h: G.potion(c, w / 2, h / 2 + 2, w, P.INDIGO),
}
for key, fn in CURRENCY.items():
    add("uiIcon", "Icon/%s.png" % key, 48, 48, fn)


def boost(colour, factor, glyph):
    """The HUD shows these at 0.4 (about 22 points): the factor carries the meaning, large, over
    the boost's emblem; the disc colour tells the boosts apart."""
    def fn(ctx, w, h):
        D.disc(ctx, w / 2, h / 2, w / 2 - 2, colour, lw=3.5)
        glyph(ctx, w / 2 - 8, h / 2 - 6, w * 0.55)
        D.text(ctx, "\u00d7", w / 2 + 3, h / 2 + 9, 20, P.GOLD, P.INK, 5, face=D.SANS, bold=True)
        D.text(ctx, factor, w / 2 + 15, h / 2 + 6, 34, P.GOLD, P.INK, 6, face=D.SANS, bold=True)
    return fn


add("uiIcon", "Icon/tExp.png", 56, 56, boost(P.JADE, "3", lambda c, x, y, s: D.text(c, "经", x, y, s * 0.75)))
add("uiIcon", "Icon/dAttack.png", 56, 56, boost(P.RED, "2", lambda c, x, y, s: G.sword(c, x, y, s)))
add("uiIcon", "Icon/dRecover.png", 56, 56, boost(P.INDIGO, "2", lambda c, x, y, s: G.soul(c, x, y, s * 0.9, P.SKY)))


# Portrait frames too, for screens that show them as sprite frames.
for key in portraits.CAST:
    add_image("uiChar", "Char/%s.png" % key, lambda key=key: portraits.portrait(key))
