"""Titles: the welcome screen's animated title ("welcome") and the menu's day and night
background overlay ("Main/back": "day", "night")."""
import math

import cairo

import ink
from fx import FX, OUT, IO, SNAP, disc, sparkle, smoke

TITLE = "江湖"
FONT = "AR PL UKai CN"


def _glyph(ch, size, color):
    def d(ctx):
        ctx.save()
        ctx.scale(1, -1)  # the art is drawn y up; text needs y down
        ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(size)
        xb, yb, w, h, _, _ = ctx.text_extents(ch)
        ctx.move_to(-xb - w / 2, -yb - h / 2)
        ctx.text_path(ch)
        ctx.set_line_width(size * 0.09)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ink.set_color(ctx, "#fff4dc")
        ctx.stroke_preserve()
        ink.set_color(ctx, color)
        ctx.fill()
        ctx.restore()
    return d


def welcome():
    f = FX("welcome")

    def brush(ctx):
        ctx.save()
        # one vermilion sweep of a dry brush: dense in the middle, ragged at the ends
        for i in range(30):
            y = -32 + i * 2.2
            x0 = -232 + 16 * math.sin(i * 1.7) + 10 * abs(i - 15) ** 0.8
            x1 = 232 - 20 * math.cos(i * 1.3) - 12 * abs(i - 15) ** 0.8
            w = 2.8 + (i % 3)
            ink.stroke(ctx, ink.line([(x0, y), (x1, y + 6 * math.sin(i))]),
                       "#b3261c" if i % 4 else "#8e1c14", w, 0.7 + 0.3 * math.sin(i * 0.9) ** 2)
        ctx.restore()

    def seal(ctx):
        ink.shape(ctx, ink.poly([(-20, -20), (20, -20), (20, 20), (-20, 20)], 0.15), "#c8281e",
                  light=False, lw=1.5)
        _glyph("侠", 30, "#fff4dc")(ctx)

    f.image("brush", 240, 36, brush)
    f.image("g0", 70, 70, _glyph(TITLE[0], 120, "#2a1d17"))
    f.image("g1", 70, 70, _glyph(TITLE[1], 120, "#2a1d17"))
    f.image("seal", 22, 22, seal)
    f.image("petal", 6, 4, lambda ctx: ink.shape(ctx, ink.ellipse(0, 0, 5, 2.8), "#f08aa0", lw=0.8))
    f.image("glow", 60, 60, disc("#ffd890", 60))
    glow = f.slot("glow", blend="additive")
    br = f.slot("brush")
    g0 = f.slot("g0")
    g1 = f.slot("g1")
    sl = f.slot("seal")
    petals = [f.slot("petal") for _ in range(10)]
    a = f.s.animation("welcome")
    end = 3.2
    f.particle(a, glow, 0.0, end, (0, 20), (0, 20), 2.0, 4.0, fade=(0, 0.5, 0.35), curve=IO)
    a.translate(br, [(0, 0, 0), (0.1, 0, 0, OUT), (end, 0, 0)])
    a.scale(br, [(0, 0.01, 1), (0.1, 0.01, 1, OUT), (0.7, 1, 1), (end, 1, 1)])
    a.color(br, [(0.1, "ffffff00"), (0.3, "ffffffff"), (end, "ffffffff")])
    a.attachment(br, [(0, None), (0.1, br)])
    for i, (slot, x, t0) in enumerate(((g0, -72, 0.6), (g1, 72, 0.95))):
        a.translate(slot, [(0, x, 30), (t0, x, 30, OUT), (t0 + 0.35, x, 10), (end, x, 10)])
        a.scale(slot, [(0, 2.2, 2.2), (t0, 2.2, 2.2, SNAP), (t0 + 0.3, 1, 1, OUT), (t0 + 0.45, 1.06, 1.06),
                       (t0 + 0.6, 1, 1), (end, 1, 1)])
        a.color(slot, [(t0, "ffffff00"), (t0 + 0.2, "ffffffff"), (end, "ffffffff")])
        a.attachment(slot, [(0, None), (t0, slot)])
    a.translate(sl, [(0, 158, -40), (end, 158, -40)])
    a.scale(sl, [(0, 3, 3), (1.5, 3, 3, SNAP), (1.7, 0.9, 0.9, OUT), (1.8, 1, 1), (end, 1, 1)])
    a.color(sl, [(1.5, "ffffff00"), (1.62, "ffffffff"), (end, "ffffffff")])
    a.attachment(sl, [(0, None), (1.5, sl)])
    for i, slot in enumerate(petals):
        x = -260 + 52 * i
        t0 = 0.8 + 0.17 * i
        f.particle(a, slot, t0, t0 + 2.2, (x, 120), (x + 80, -110), 1.0, 0.8, 0, 540,
                   (0, 1, 0.6), curve=IO, mid=(x + 20, 10))
    return f.build((-260, -120, 520, 240))


def back():
    """The menu's living sky over its painted background: in "day" the sun crosses, clouds drift
    and birds pass; in "night" a blue veil falls, the moon rises and stars and lanterns glow."""
    f = FX("back")
    f.image("sun", 40, 40, lambda ctx: (ink.glow(ctx, 0, 0, 40, "#ffd070"),
                                         ink.fill(ctx, ink.ellipse(0, 0, 16, 16), "#fff0c0")))
    f.image("moon", 34, 34, lambda ctx: (ink.glow(ctx, 0, 0, 34, "#c8d8ff", 0.6),
                                          ink.fill(ctx, ink.ellipse(0, 0, 14, 14), "#f4f0e0"),
                                          ink.fill(ctx, ink.ellipse(6, 4, 11, 11), "#c8d0e8", 0.5)))
    for i in range(3):
        f.image("cloud%d" % i, 60, 20, smoke(["#fffaf0", "#f4ecdc", "#fff4e4"][i], 40, 20 + i))
    f.image("bird", 8, 4, lambda ctx: ink.stroke(ctx, ink.line([(-7, 2), (0, -1), (7, 2)]), "#2a1d17", 1.6))
    f.image("star", 5, 5, sparkle("#fff8d0", 5))
    f.image("lantern", 10, 14, lambda ctx: (ink.glow(ctx, 0, 0, 14, "#ff9040", 0.7),
                                             ink.shape(ctx, ink.ellipse(0, 0, 6, 8), "#d8322a", lw=1.2)))
    f.image("veil", 4, 4, lambda ctx: ink.fill(ctx, ink.poly([(-4, -4), (4, -4), (4, 4), (-4, 4)]),
                                               "#1a2448"))
    veil = f.slot("veil")
    f.s.skins["default"][veil][veil].update({"width": 900, "height": 560})
    sun = f.slot("sun", blend="additive")
    moon = f.slot("moon")
    clouds = [f.slot("cloud%d" % (i % 3)) for i in range(4)]
    birds = [f.slot("bird") for _ in range(3)]
    stars = [f.slot("star", blend="additive") for _ in range(12)]
    lanterns = [f.slot("lantern", blend="additive") for _ in range(4)]
    dur = 4.0
    day = f.s.animation("day")
    f.particle(day, sun, 0, dur, (-360, 120), (360, 120), 1, 1, fade=(0.6, 1, 0.6), mid=(0, 210),
               curve=IO)
    for i, slot in enumerate(clouds):
        y = 150 + 30 * (i % 2)
        x0 = -420 + 230 * i
        f.particle(day, slot, 0, dur, (x0, y), (x0 + 160, y + 6), 1 + 0.2 * (i % 2), 1.1,
                   fade=(0.9, 0.9, 0.9), curve=None)
    for i, slot in enumerate(birds):
        t0 = 0.8 + 0.25 * i
        f.particle(day, slot, t0, t0 + 2.0, (-420, 170 + 12 * i), (420, 190 - 8 * i), 1, 1,
                   fade=(1, 1, 1), curve=None, mid=(0, 200 + 10 * i), sx=(1, 1))
    for slot in stars + lanterns + [veil, moon]:
        f.hold(day, slot, dur)
    night = f.s.animation("night")
    f.particle(night, veil, 0, dur, (0, 0), (0, 0), 1, 1, fade=(0, 0.45, 0), curve=IO)
    f.particle(night, moon, 0, dur, (-340, 110), (340, 110), 1, 1, fade=(0, 1, 0), mid=(0, 190),
               curve=IO)
    for i, slot in enumerate(stars):
        x = -380 + 68 * i + f.rng.uniform(-20, 20)
        y = 130 + f.rng.uniform(0, 90)
        t0 = 0.3 + 0.1 * (i % 5)
        f.particle(night, slot, t0, dur - 0.2, (x, y), (x, y), 0.6, 1.0, 0, 180, (0, 1, 0), curve=IO)
    for i, slot in enumerate(lanterns):
        x = -300 + 200 * i
        f.particle(night, slot, 0.5 + 0.2 * i, dur - 0.3, (x, -150), (x + 20, -140), 1, 1,
                   fade=(0, 1, 0), curve=IO, mid=(x + 8, -136))
    for slot in clouds + birds + [sun]:
        f.hold(night, slot, dur)
    return f.build((-400, -240, 800, 480))
