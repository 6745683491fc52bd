"""Battle effects: blood, healing, level-up, spawn smoke, hit sparks and the skill effects."""
import math

import ink
from fx import FX, OUT, IN, IO, SNAP, disc, droplet, streak, ring, sparkle, bolt, smoke, swirl

BLOOD = ink.shared("RED", "#c8281e")


def blood():
    f = FX("blood")
    f.image("drop", 9, 5.5, droplet(BLOOD))
    f.image("splat", 14, 14, disc("#b01818", 14))
    # drops, spread and life per size; even "tiny" must read on a phone
    sizes = {"tiny": (4, 0.85, 0.3), "small": (6, 1.05, 0.36), "mid": (9, 1.3, 0.44),
             "big": (12, 1.65, 0.52)}
    drops = [f.slot("drop") for _ in range(12)]
    splats = [f.slot("splat", blend="normal") for _ in range(2)]
    for size, (n, k, dur) in sizes.items():
        for v in range(2):
            a = f.s.animation("%s%d" % (size, v))
            rng = f.rng
            for i, slot in enumerate(drops):
                if i >= n:
                    f.hold(a, slot, dur)
                    continue
                ang = math.radians(rng.uniform(-50, 60) + (25 if v else 0))
                dist = rng.uniform(18, 40) * k
                t0 = rng.uniform(0, 0.05)
                end = (math.cos(ang) * dist, math.sin(ang) * dist * 0.6 - 18 * k)
                mid = (end[0] * 0.55, math.sin(ang) * dist * 0.6 + 6 * k)
                f.particle(a, slot, t0, t0 + dur, (0, 0), end, 0.7 * k, 0.35 * k,
                           math.degrees(ang), math.degrees(ang) - 60, (1, 1, 0), mid=mid, curve=OUT)
            for j, slot in enumerate(splats):
                if size == "tiny" or j > (size == "big"):
                    f.hold(a, slot, dur)
                    continue
                f.particle(a, slot, 0, dur * 0.8, (4 * j, 0), (10 + 6 * j, -4), 0.3 * k, 0.9 * k,
                           0, 0, (0.9, 0.6, 0), curve=OUT)
    return f.build((-40, -40, 100, 80))


def heal():
    f = FX("heal")
    for name, col in (("hp", "#ff5a5a"), ("sp", "#5ab0ff")):
        f.image(name + "_ring", 34, 34, ring(col, 26, 6))
        f.image(name + "_spark", 8, 8, sparkle(col, 8))
        f.image(name + "_glow", 30, 30, disc(col, 30))
    slots = {}
    for name in ("hp", "sp"):
        slots[name] = ([f.slot(name + "_ring", y=10, blend="additive"),
                        f.slot(name + "_glow", y=50, blend="additive")] +
                       [f.slot(name + "_spark", blend="additive") for _ in range(8)])
    for name in ("hp", "sp"):
        a = f.s.animation(name)
        for other, sl in slots.items():
            if other != name:
                for slot in sl:
                    f.hold(a, slot, 1.0)
        ring_s, glow_s, *sparks = slots[name]
        f.particle(a, ring_s, 0, 0.8, (0, 8), (0, 12), 0.25, 0.45, fade=(1, 0.8, 0), sx=(0.6, 1.3))
        f.particle(a, glow_s, 0, 0.9, (0, 45), (0, 60), 0.6, 1.1, fade=(0.1, 0.45, 0), curve=IO)
        for i, slot in enumerate(sparks):
            x = -22 + 44 * (i / 7.0) + f.rng.uniform(-4, 4)
            t0 = 0.05 * i
            f.particle(a, slot, t0, t0 + 0.7, (x, 10), (x * 0.6, 95 + 10 * (i % 3)), 0.6, 1.0,
                       0, 180, (0, 1, 0), curve=IO)
    return f.build((-50, 0, 100, 130))


def upgrade():
    f = FX("upgrade")
    f.image("pillar", 24, 70, lambda ctx: (ctx.save(), ctx.scale(0.3, 1), ink.glow(ctx, 0, 0, 70, "#ffd75a"),
                                            ctx.restore()))
    f.image("ring", 40, 40, ring("#ffd75a", 32, 6))
    f.image("star", 9, 9, sparkle("#fff0a0", 9))
    pillar = f.slot("pillar", y=60, blend="additive")
    rings = [f.slot("ring", blend="additive") for _ in range(3)]
    stars = [f.slot("star", blend="additive") for _ in range(10)]
    a = f.s.animation("animation")
    f.particle(a, pillar, 0, 1.2, (0, 50), (0, 70), 0.6, 1.2, fade=(0, 0.7, 0), sx=(0.2, 1.2),
               curve=IO)
    for i, slot in enumerate(rings):
        t0 = 0.15 * i
        f.particle(a, slot, t0, t0 + 0.8, (0, 5), (0, 5 + 40 * i), 0.2, 0.4, fade=(1, 0.9, 0),
                   sx=(0.6, 1.5))
    for i, slot in enumerate(stars):
        x = f.rng.uniform(-30, 30)
        t0 = 0.3 + 0.06 * i
        f.particle(a, slot, t0, t0 + 0.8, (x, 20), (x * 1.3, 120 + f.rng.uniform(0, 20)), 0.5, 1.1,
                   0, 270, (0, 1, 0), curve=OUT)
    return f.build((-60, 0, 120, 150))


def afi_smoke():
    f = FX("afi_smoke")
    for i in range(3):
        f.image("puff%d" % i, 22, 20, smoke(["#d8d2c4", "#c4bcac", "#e6e0d4"][i], 20, i))
    puffs = [f.slot("puff%d" % (i % 3)) for i in range(7)]
    a = f.s.animation("normal")
    for i, slot in enumerate(puffs):
        ang = math.pi * i / 6
        x = math.cos(ang) * 36
        t0 = 0.03 * i
        f.particle(a, slot, t0, t0 + 0.75, (x * 0.3, 8), (x, 18 + 14 * math.sin(ang)), 0.5, 1.4,
                   f.rng.uniform(0, 90), f.rng.uniform(90, 180), (1, 0.9, 0), curve=OUT)
    return f.build((-60, 0, 120, 80))


def hit_spark(name):
    f = FX(name)
    a_ = None
    if name == "hit_slash":
        f.image("slash", 40, 8, streak("#fff6d0", 40, 10))
        f.image("spark", 6, 6, sparkle("#ffe890", 6))
        main = f.slot("slash", blend="additive")
        sparks = [f.slot("spark", blend="additive") for _ in range(5)]
        a_ = f.s.animation("a0")
        f.particle(a_, main, 0, 0.22, (-10, 0), (8, 0), 0.6, 1.0, -25, -35, (1, 1, 0), sx=(0.3, 1.6),
                   curve=SNAP)
        for i, slot in enumerate(sparks):
            ang = math.radians(-60 + 30 * i)
            f.particle(a_, slot, 0.02, 0.3, (0, 0), (math.cos(ang) * 26, math.sin(ang) * 26),
                       1.0, 0.3, 0, 90, (1, 1, 0))
    elif name == "hit_heavy":
        f.image("burst", 26, 26, lambda ctx: (ink.glow(ctx, 0, 0, 26, "#ffb040"),
                                               ink.fill(ctx, ink.star(0, 0, 22, 7, 8), "#fff4c0", 0.95)))
        f.image("ring", 28, 28, ring("#ffe0a0", 22, 4))
        burst = f.slot("burst", blend="additive")
        rg = f.slot("ring", blend="additive")
        a_ = f.s.animation("a0")
        f.particle(a_, burst, 0, 0.25, (0, 0), (0, 0), 0.5, 1.3, 0, 30, (1, 0.9, 0), curve=SNAP)
        f.particle(a_, rg, 0.02, 0.3, (0, 0), (0, 0), 0.4, 1.8, fade=(1, 0.7, 0))
    else:
        f.image("burst", 26, 26, lambda ctx: (ink.glow(ctx, 0, 0, 26, "#a070ff"),
                                               ink.fill(ctx, ink.star(0, 0, 24, 4, 6), "#f0e0ff", 0.95)))
        f.image("orb", 6, 6, sparkle("#c0a0ff", 6))
        burst = f.slot("burst", blend="additive")
        orbs = [f.slot("orb", blend="additive") for _ in range(6)]
        a_ = f.s.animation("a0")
        f.particle(a_, burst, 0, 0.3, (0, 0), (0, 0), 0.4, 1.4, 0, -60, (1, 0.9, 0), curve=SNAP)
        for i, slot in enumerate(orbs):
            ang = math.radians(60 * i + 15)
            f.particle(a_, slot, 0.02, 0.35, (0, 0), (math.cos(ang) * 30, math.sin(ang) * 30),
                       1.0, 0.4, 0, 0, (1, 1, 0))
    return f.build((-50, -50, 100, 100))


def eff_whirl():
    f = FX("eff_whirl")
    f.image("gust", 58, 22, swirl("#bfe8ff", 50, 16, 5))
    f.image("dust", 14, 12, smoke("#d8cbb0", 12, 3))
    gusts = [f.slot("gust", y=30 + 18 * i, blend="additive") for i in range(3)]
    dust = [f.slot("dust") for _ in range(4)]
    a = f.s.animation("play")
    for i, slot in enumerate(gusts):
        t0 = 0.1 + 0.05 * i
        a.translate(slot, [(0, 0, 30 + 18 * i), (1.0, 20, 34 + 18 * i)])
        keys = [(0, 1, 1)]
        for k in range(8):
            keys.append((t0 + 0.11 * k, (-1 if k % 2 == 0 else 1) * (0.8 + 0.05 * i), 1, IO))
        a.scale(slot, keys)
        a.color(slot, [(0, "ffffff00"), (t0, "ffffff00"), (t0 + 0.1, "ffffffe0"), (0.85, "ffffffe0"),
                       (1.0, "ffffff00")])
        a.attachment(slot, [(0, slot), (1.0, None)])
    for i, slot in enumerate(dust):
        x = -40 + 27 * i
        f.particle(a, slot, 0.1 + 0.12 * i, 0.7 + 0.12 * i, (x, 4), (x * 1.3, 14), 0.6, 1.4,
                   0, 60, (0.8, 0.6, 0))
    e = f.s.animation("end")
    for i, slot in enumerate(gusts):
        f.particle(e, slot, 0.05 * i, 0.6 + 0.05 * i, (0, 20 + 10 * i), (10, 80 + 30 * i), 0.6, 1.1,
                   0, 0, (0.9, 0.9, 0), sx=(-0.6, 1.3))
    for slot in dust:
        f.hold(e, slot, 0.6)
    return f.build((-80, 0, 160, 160))


def eff_qi():
    f = FX("eff_qi")
    f.image("orb", 22, 22, disc("#8fd0ff", 22))
    f.image("mote", 5, 5, sparkle("#d8f0ff", 5))
    f.image("ring", 26, 26, ring("#8fd0ff", 20, 4))
    orb = f.slot("orb", x=20, y=60, blend="additive")
    rg = f.slot("ring", x=20, y=60, blend="additive")
    motes = [f.slot("mote", blend="additive") for _ in range(10)]
    a = f.s.animation("charge")
    f.particle(a, orb, 0, 0.55, (20, 60), (30, 60), 0.3, 1.2, fade=(0.4, 1, 0.9), curve=IN)
    f.particle(a, rg, 0.3, 0.6, (30, 60), (30, 60), 1.6, 0.3, fade=(0, 0.9, 0.6), curve=IN)
    for i, slot in enumerate(motes):
        ang = math.radians(36 * i)
        t0 = 0.03 * i
        f.particle(a, slot, t0, t0 + 0.4, (30 + math.cos(ang) * 50, 60 + math.sin(ang) * 40),
                   (30, 60), 0.6, 1.2, 0, 180, (0, 1, 0.5), curve=IN)
    return f.build((-40, 0, 140, 120))


def eff_thunder():
    f = FX("eff_thunder")
    for i in range(4):
        f.image("bolt%d" % i, 22, 210, bolt("#b0d0ff", 420, i))
    f.image("flash", 60, 60, disc("#e0ecff", 60))
    f.image("ring", 60, 30, lambda ctx: (ctx.save(), ctx.scale(1, 0.45), ring("#a0c8ff", 50, 8)(ctx),
                                         ctx.restore()))
    bolts = [f.slot("bolt%d" % (i % 4), blend="additive") for i in range(6)]
    flash = f.slot("flash", y=80, blend="additive")
    rg = f.slot("ring", blend="additive")
    a = f.s.animation("play")
    for i, slot in enumerate(bolts):
        x = -330 + 130 * i + f.rng.uniform(-30, 30)
        t0 = 0.55 + (0.07 * i if i < 3 else 0.3 + 0.06 * (i - 3))
        f.particle(a, slot, t0, t0 + 0.22, (x, 210), (x, 210), 1.0, 1.0, 0, 0, (1, 1, 0),
                   sx=(1.4, 0.6), curve=SNAP)
    f.particle(a, flash, 0.55, 1.2, (0, 80), (0, 80), 2.0, 5.0, fade=(0.5, 0.25, 0))
    f.particle(a, rg, 0.88, 1.3, (0, 0), (0, 0), 0.5, 4.0, fade=(1, 0.8, 0), sx=(0.5, 6))
    e = f.s.animation("end")
    for i, slot in enumerate(bolts):
        x = -40 + 16 * i
        t0 = 0.3 + 0.03 * i
        f.particle(e, slot, t0, t0 + 0.3, (x, 210), (x, 210), 1.0, 1.0, 0, 0, (1, 1, 0),
                   sx=(2.2, 1.0), curve=SNAP)
    f.particle(e, flash, 0.3, 1.0, (0, 60), (0, 60), 3.0, 7.0, fade=(0.6, 0.3, 0))
    f.particle(e, rg, 0.45, 1.0, (0, 0), (0, 0), 0.5, 5.0, fade=(1, 0.8, 0), sx=(0.5, 8))
    return f.build((-420, 0, 840, 440))


def eff_revive():
    f = FX("eff_revive")
    f.image("fire", 26, 34, lambda ctx: (ink.glow(ctx, 0, -6, 26, "#ff7a20"),
                                          ink.fill(ctx, ink.poly([(-10, -16), (10, -16), (3, 30)], 0.6),
                                                   "#ffd060", 0.9)))
    f.image("ring", 50, 50, ring("#ffb040", 42, 7))
    f.image("feather", 10, 4, streak("#ffe080", 10, 4))
    fires = [f.slot("fire", blend="additive") for _ in range(8)]
    rings = [f.slot("ring", blend="additive") for _ in range(2)]
    feathers = [f.slot("feather", blend="additive") for _ in range(10)]
    a = f.s.animation("play")
    for i, slot in enumerate(fires):
        x = -56 + 16 * i
        f.particle(a, slot, 0.3 + 0.03 * i, 1.1, (x, 0), (x * 1.2, 60 + 20 * (i % 3)), 0.6, 1.4,
                   0, 0, (0, 1, 0), curve=OUT)
    for i, slot in enumerate(rings):
        f.particle(a, slot, 0.6 + 0.12 * i, 1.2 + 0.12 * i, (0, 40), (0, 40), 0.3, 3.5,
                   fade=(1, 0.7, 0))
    for i, slot in enumerate(feathers):
        ang = math.radians(18 + 16 * i)
        f.particle(a, slot, 0.62, 1.3, (0, 50), (math.cos(ang) * 160, 50 + math.sin(ang) * 120),
                   1.0, 0.6, math.degrees(ang), math.degrees(ang), (1, 1, 0))
    return f.build((-200, 0, 400, 220))


def eff_summon():
    f = FX("eff_summon")

    def circle(ctx):
        ctx.save()
        ctx.scale(1, 0.4)
        ink.stroke(ctx, lambda c: c.arc(0, 0, 56, 0, 2 * math.pi), "#d040ff", 3, 0.9)
        ink.stroke(ctx, lambda c: c.arc(0, 0, 44, 0, 2 * math.pi), "#f0a0ff", 1.5, 0.9)
        pts = [(56 * math.cos(math.radians(90 + 144 * i)), 56 * math.sin(math.radians(90 + 144 * i)))
               for i in range(6)]
        ink.stroke(ctx, ink.line(pts), "#d040ff", 2, 0.8)
        ctx.restore()

    def talisman(ctx):
        ink.shape(ctx, ink.poly([(-4, -9), (4, -9), (4, 9), (-4, 9)]), "#f2d34a", light=False, lw=1)
        ink.stroke(ctx, ink.line([(0, 6), (-1.5, 1), (1.5, -2), (0, -6)]), "#b01c2c", 1.0)
    f.image("circle", 60, 26, circle)
    f.image("tali", 6, 11, talisman)
    f.image("glow", 40, 40, disc("#c060ff", 40))
    c = f.slot("circle", blend="additive")
    g = f.slot("glow", y=30, blend="additive")
    talis = [f.slot("tali") for _ in range(6)]
    a = f.s.animation("play")
    f.particle(a, c, 0, 1.2, (40, 0), (40, 0), 0.4, 1.2, 0, 0, (0.2, 1, 0), sx=(0.4, 1.2), curve=IO)
    f.particle(a, g, 0.3, 1.2, (40, 30), (40, 40), 0.6, 1.6, fade=(0, 0.8, 0))
    for i, slot in enumerate(talis):
        x = 40 + 40 * math.cos(math.radians(60 * i))
        f.particle(a, slot, 0.2 + 0.08 * i, 1.2, (x, 0), (x, 80 + 10 * (i % 2)), 1.0, 1.0,
                   0, 360 * (1 if i % 2 else -1), (0, 1, 0))
    return f.build((-40, 0, 160, 120))


JOBS = ["blood", "heal", "upgrade", "afi_smoke", "hit_slash", "hit_heavy", "hit_magic",
        "eff_whirl", "eff_qi", "eff_thunder", "eff_revive", "eff_summon"]


def build_named(name):
    if name.startswith("hit_"):
        return hit_spark(name)
    return globals()[name]()
