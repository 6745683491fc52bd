"""Projectile skeletons: flying ones ("fly" looping, "explode", body box "bd") and the sky
strikes (a ground marker "loop" and falling "strike" animations whose "attack_begin" events
name boxes in slot "ba")."""
import math

import ink
from fx import FX, OUT, IN, IO, SNAP, disc, streak, ring, sparkle, bolt, crescent, smoke


def _flyer(name, core, glow_col, box, trail=None, spin=0, wobble=4.0):
    f = FX(name)
    f.image("core", *core)
    f.image("glow", 26, 26, disc(glow_col, 26))
    f.image("spark", 6, 6, sparkle(glow_col, 6))
    f.image("burst", 40, 40, ring(glow_col, 30, 7))
    glow = f.slot("glow", blend="additive", setup=True)
    c = f.slot("core", setup=True)
    trails = [f.slot("spark", blend="additive") for _ in range(4)]
    burst = f.slot("burst", blend="additive")
    f.box_slot("bd", setup="bd")
    f.s.rect_box("bd", "bd", *box)
    a = f.s.animation("fly")
    a.attachment(c, [(0, c)]).attachment(glow, [(0, glow)]).attachment(burst, [(0, None)])
    a.translate(c, [(0, 0, 0, IO), (0.2, 0, wobble, IO), (0.4, 0, 0, IO), (0.6, 0, -wobble, IO),
                    (0.8, 0, 0)])
    a.scale(glow, [(0, 1, 1, IO), (0.4, 1.25, 1.15, IO), (0.8, 1, 1)])
    if spin:
        a.rotate(c, [(0, 0), (0.4, spin / 2), (0.8, spin)])
    for i, slot in enumerate(trails):
        t0 = 0.2 * i
        f.particle(a, slot, t0, t0 + 0.4, (-6, (i % 2) * 6 - 3), (-40, (i % 2) * 10 - 5), 1.0, 0.3,
                   0, 90, (1, 0.8, 0))
    e = f.s.animation("explode")
    e.attachment(c, [(0, c), (0.08, None)]).attachment(glow, [(0, glow), (0.35, None)])
    e.scale(glow, [(0, 1, 1, OUT), (0.35, 2.6, 2.6)])
    e.color(glow, [(0, "ffffffff"), (0.35, "ffffff00")])
    e.scale(c, [(0, 1, 1), (0.08, 1.6, 1.6)])
    for slot in trails:
        f.hold(e, slot, 0.4)
    f.particle(e, burst, 0, 0.4, (0, 0), (0, 0), 0.3, 1.6, fade=(1, 0.8, 0))
    return f.build((-60, -40, 100, 80))


def ghostfire():
    def d(ctx):
        ink.glow(ctx, 0, -2, 16, "#60ffd0")
        ink.fill(ctx, ink.poly([(-9, -8), (9, -8), (11, 2), (-2, 16), (-6, 8), (-12, 0)], 0.6),
                 "#a0ffe0", 0.9)
        ink.fill(ctx, ink.ellipse(1, -3, 5, 4), "#ffffff", 0.95)
    return _flyer("ghostfire", (18, 18, d), "#40e0c0", (-12, -12, 12, 12))


def cursebolt():
    def d(ctx):
        ink.glow(ctx, 0, 0, 16, "#c040ff")
        ink.shape(ctx, ink.ellipse(0, 0, 8, 8), "#6a1a8a", lw=1.5)
        ink.stroke(ctx, ink.line([(-4, 4), (3, 2), (-2, -1), (4, -4)]), "#ff60c0", 1.4)
    return _flyer("cursebolt", (17, 17, d), "#b040ff", (-11, -11, 11, 11), spin=-360)


def windblade():
    return _flyer("windblade", (34, 30, crescent("#d8fff4", 28, 9)), "#a0ffe8", (-10, -26, 26, 26),
                  wobble=2)


def qiwave():
    def d(ctx):
        crescent("#ffe890", 36, 12)(ctx)
        ink.stroke(ctx, lambda c: c.arc(0, 0, 30, -0.9, 0.9), "#a0d8ff", 2.5, 0.9)
    return _flyer("qiwave", (42, 38, d), "#ffd060", (-14, -34, 34, 34), wobble=1.5)


def shockwave():
    """Rolls along the floor: dust and rock shards over a bright crescent."""
    def d(ctx):
        ctx.save()
        ctx.translate(0, 18)
        ctx.scale(1, 1.3)
        crescent("#ffc070", 26, 8)(ctx)
        ctx.restore()
        smoke("#c8a878", 14, 7)(ctx)
    return _flyer("shockwave", (30, 36, d), "#ffb050", (-16, -6, 26, 46), wobble=1)


def skymark():
    f = FX("skymark")

    def mark(ctx):
        ctx.save()
        ctx.scale(1, 0.42)
        for r, w, al in ((30, 3, 0.95), (20, 1.8, 0.8)):
            ink.stroke(ctx, lambda c, r=r: c.arc(0, 0, r, 0, 2 * math.pi), "#ff4030", w, al)
        for k in range(4):
            a = math.radians(90 * k)
            ink.stroke(ctx, ink.line([(math.cos(a) * 24, math.sin(a) * 24),
                                      (math.cos(a) * 36, math.sin(a) * 36)]), "#ff4030", 2.5, 0.9)
        ctx.restore()
    f.image("mark", 40, 18, mark)
    m = f.slot("mark", setup=True)
    a = f.s.animation("loop")
    a.attachment(m, [(0, m)])
    a.scale(m, [(0, 1, 1, IO), (0.3, 0.8, 0.8, IO), (0.6, 1, 1)])
    a.rotate(m, [(0, 0), (0.6, 0)])
    a.color(m, [(0, "ffffffff", IO), (0.3, "ffffff90", IO), (0.6, "ffffffff")])
    return f.build((-50, -20, 100, 40))


def _strike(name, image_fn, hits, dur):
    f = FX(name)
    f.box_slot("ba")
    for i, (t0, t1, rect) in enumerate(hits):
        f.s.rect_box("ba", "%s%d" % (name, i), *rect)
    slots = image_fn(f)
    a = f.s.animation("strike")
    for fn in slots:
        fn(a)
    att = [(0, None)]
    for i, (t0, t1, rect) in enumerate(hits):
        a.event(t0, "attack_begin", string="%s%d" % (name, i))
        a.event(t1, "attack_end", string="%s%d" % (name, i))
        att += [(t0, "%s%d" % (name, i)), (t1, None)]
    a.attachment("ba", att)
    a.event(hits[0][0], "camera_shake_medium_y", float_value=0.3)
    # the end of the animation
    a.rotate("root", [(0, 0), (dur, 0)])
    return f.build((-60, 0, 120, 420))


def thunder():
    def images(f):
        f.image("bolt", 22, 210, bolt("#c0d8ff", 420, 11, 5))
        f.image("bolt2", 22, 210, bolt("#c0d8ff", 420, 12, 4))
        f.image("flash", 50, 50, disc("#e8f0ff", 50))
        f.image("ring", 50, 22, lambda ctx: (ctx.save(), ctx.scale(1, 0.42),
                                             ring("#a0c8ff", 40, 7)(ctx), ctx.restore()))
        b1 = f.slot("bolt", blend="additive")
        b2 = f.slot("bolt2", blend="additive")
        fl = f.slot("flash", blend="additive")
        rg = f.slot("ring", blend="additive")
        return [lambda a: f.particle(a, b1, 0.0, 0.25, (0, 205), (0, 205), 1, 1, 0, 0, (1, 1, 0.2),
                                     sx=(1.5, 0.8), curve=SNAP),
                lambda a: f.particle(a, b2, 0.22, 0.45, (4, 205), (4, 205), 1, 1, 0, 0, (1, 1, 0),
                                     sx=(1.3, 0.6), curve=SNAP),
                lambda a: f.particle(a, fl, 0.0, 0.5, (0, 20), (0, 20), 0.6, 1.6, fade=(1, 0.6, 0)),
                lambda a: f.particle(a, rg, 0.02, 0.55, (0, 0), (0, 0), 0.4, 2.2, fade=(1, 0.8, 0))]
    return _strike("thunder", images, [(0.02, 0.12, (-35, 0, 35, 120)), (0.24, 0.34, (-40, 0, 40, 120))],
                   0.6)


def firefall():
    def images(f):
        def ball(ctx):
            # a burning rock with its flame streaming up behind the fall
            ink.glow(ctx, 0, -6, 32, "#ff8020")
            ink.fill(ctx, ink.poly([(-15, -4), (15, -4), (6, 30), (0, 50), (-5, 28)], 0.5), "#ff7a20", 0.75)
            ink.fill(ctx, ink.poly([(-9, -4), (9, -4), (2, 30)], 0.5), "#ffc040", 0.85)
            ink.shape(ctx, ink.ellipse(0, -8, 11, 10), "#5a3424", lw=1.6)
            ink.fill(ctx, ink.ellipse(-2, -6, 7, 6), "#ffd060", 0.9)
        f.image("ball", 34, 56, ball)
        f.image("boom", 44, 44, disc("#ff9a30", 44))
        f.image("ring", 50, 22, lambda ctx: (ctx.save(), ctx.scale(1, 0.42),
                                             ring("#ffb050", 40, 7)(ctx), ctx.restore()))
        for i in range(3):
            f.image("ember%d" % i, 12, 10, smoke(["#5a4a40", "#7a5a40", "#4a3a34"][i], 10, i))
        b = f.slot("ball", blend="additive")
        boom = f.slot("boom", blend="additive")
        rg = f.slot("ring", blend="additive")
        embers = [f.slot("ember%d" % (i % 3)) for i in range(5)]
        out = [lambda a: f.particle(a, b, 0.0, 0.3, (0, 380), (0, 16), 1.1, 1.5, 0, 0, (1, 1, 1),
                                    curve=IN),
               lambda a: f.particle(a, boom, 0.3, 0.7, (0, 20), (0, 36), 0.6, 1.8, fade=(1, 0.8, 0)),
               lambda a: f.particle(a, rg, 0.3, 0.75, (0, 0), (0, 0), 0.4, 2.4, fade=(1, 0.8, 0))]
        for i, e in enumerate(embers):
            x = -40 + 20 * i
            out.append(lambda a, e=e, x=x: f.particle(a, e, 0.32, 0.9, (x * 0.3, 6), (x, 30 + (x % 3) * 6),
                                                      0.5, 1.3, 0, 90, (1, 0.8, 0)))
        return out
    return _strike("firefall", images, [(0.3, 0.42, (-42, 0, 42, 90))], 0.9)


JOBS = ["ghostfire", "cursebolt", "windblade", "shockwave", "qiwave", "skymark", "thunder",
        "firefall"]


def build_named(name):
    return globals()[name]()
