"""Projectile skeletons: flying ones ("fly" looping, "explode", body box "bd") and the sky
strikes (a ground marker "loop" and falling "strike" animations whose "attack_begin" events
name boxes in slot "ba")."""
import math

import ink
from fx import (FX, OUT, IN, IO, SNAP, disc, droplet, streak, ring, sparkle, bolt, crescent, smoke,
                swirl)


def _flyer(name, core, glow_col, box, boom, trail=None, spin=0, wobble=4.0):
    """A flying projectile; boom(f) draws its own explosion: it makes the "burst" image and any
    more parts it needs and returns the function that keys them into "explode"."""
    f = FX(name)
    f.image("core", *core)
    f.image("glow", 26, 26, disc(glow_col, 26))
    f.image("spark", 6, 6, sparkle(glow_col, 6))
    key_boom, extra = boom(f)
    glow = f.slot("glow", blend="additive", setup=True)
    c = f.slot("core", setup=True)
    trails = [f.slot("spark", blend="additive") for _ in range(4)]
    burst = f.slot("burst", blend="additive")
    f.box_slot("bd", setup="bd")
    f.s.rect_box("bd", "bd", *box)
    # the explosion's own parts come after the older slots so their names stay put
    parts = extra()
    a = f.s.animation("fly")
    a.attachment(c, [(0, c)]).attachment(glow, [(0, glow)]).attachment(burst, [(0, None)])
    for slot in parts:
        f.hold(a, slot, 0.8)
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
    e.attachment(c, [(0, c), (0.08, None)]).attachment(glow, [(0, glow), (0.3, None)])
    e.scale(glow, [(0, 1, 1, OUT), (0.3, 2.2, 2.2)])
    e.color(glow, [(0, "ffffffff"), (0.3, "ffffff00")])
    e.scale(c, [(0, 1, 1), (0.08, 1.6, 1.6)])
    for slot in trails:
        f.hold(e, slot, 0.4)
    key_boom(e, burst, parts)
    return f.build((-60, -40, 100, 80))


def _radial(n, rng, spread=(0, 360), jitter=12):
    """n angles (radians) spread over a range, each nudged a little."""
    a0, a1 = spread
    step = (a1 - a0) / n
    return [math.radians(a0 + step * (i + 0.5) + rng.uniform(-jitter, jitter)) for i in range(n)]


def flame_tongue(color, core):
    """A licking flame pointing up (+y) from its base."""
    def d(ctx):
        ink.glow(ctx, 0, -2, 10, color, 0.55)
        ink.shape(ctx, ink.poly([(-5.5, -8), (5.5, -8), (6.5, -1), (2, 7), (0.5, 14), (-2.5, 6),
                                 (-6.5, -1)], 0.6), color, light=False, lw=1.0,
                  ink=ink.darker(color, 0.55))
        ink.fill(ctx, ink.poly([(-3, -6.5), (3, -6.5), (0.5, 4)], 0.6), core, 0.9)
    return d


def boom_flame(color, core):
    """Ghost fire: the flame tears into tongues licking outward and up, embers drifting away."""
    def boom(f):
        def burst(ctx):
            ink.glow(ctx, 0, 0, 30, color, 0.8)
            ink.shape(ctx, ink.star(0, 0, 24, 11, 7, 8), color, light=False, lw=1.2,
                      ink=ink.darker(color, 0.55))
            ink.fill(ctx, ink.star(0, 0, 15, 7, 7, 8), core, 0.95)
        f.image("burst", 32, 32, burst)
        f.image("tongue", 9, 16, flame_tongue(color, core))
        f.image("ember", 4, 4, sparkle(core, 4))

        def extra():
            return [f.slot("tongue") for _ in range(7)] + [f.slot("ember") for _ in range(6)]

        def key(e, burst_s, parts):
            f.particle(e, burst_s, 0, 0.22, (0, 0), (0, 4), 0.4, 1.25, 0, 25, (1, 0.9, 0),
                       curve=SNAP)
            tongues, embers = parts[:7], parts[7:]
            # most tongues go up: fire rises
            for slot, ang in zip(tongues, _radial(7, f.rng, (-10, 190))):
                d = f.rng.uniform(20, 30)
                t0 = f.rng.uniform(0, 0.04)
                end = (math.cos(ang) * d, math.sin(ang) * d + 10)
                f.particle(e, slot, t0, t0 + 0.38, (0, 0), end,
                           0.5, 1.15, math.degrees(ang) - 90, math.degrees(ang) - 90, (1, 1, 0),
                           sx=(0.4, 0.7), curve=OUT)
            for i, slot in enumerate(embers):
                x = f.rng.uniform(-22, 22)
                t0 = 0.08 + 0.03 * i
                f.particle(e, slot, t0, t0 + 0.45, (x * 0.4, 4), (x, 34 + f.rng.uniform(0, 14)),
                           1.0, 0.4, 0, 180, (1, 1, 0), curve=OUT)
        return key, extra
    return boom


def boom_curse(color, dark):
    """Curse bolt: a dark ink blot splashes out, drops arc and fall, a wisp of curse smoke
    curls up."""
    def boom(f):
        rng = f.rng
        pts = []
        for i in range(14):
            a = 2 * math.pi * i / 14
            r = (22 if i % 2 == 0 else 13) * rng.uniform(0.8, 1.15)
            pts.append((math.cos(a) * r, math.sin(a) * r))

        def burst(ctx):
            ink.shape(ctx, ink.poly(pts, 0.7), dark, light=False, lw=1.4,
                      ink=ink.darker(dark, 0.6))
            ink.fill(ctx, ink.ellipse(0, 0, 9, 9), color, 0.9)
            ink.stroke(ctx, ink.line([(-5, 5), (3, 2), (-2, -1), (5, -5)]), "#ffb0e0", 1.4)
        f.image("burst", 26, 26, burst)
        f.image("drop", 9, 5.5, droplet(color))
        f.image("wisp", 12, 11, smoke(dark, 10, 21))

        def extra():
            return [f.slot("drop") for _ in range(8)] + [f.slot("wisp") for _ in range(2)]

        def key(e, burst_s, parts):
            e.color(burst_s, [(0, "ffffffff"), (0.25, "ffffffff"), (0.5, "ffffff00")])
            e.scale(burst_s, [(0, 0.3, 0.3, SNAP), (0.08, 1.25, 1.1, OUT), (0.5, 1.45, 1.2)])
            e.rotate(burst_s, [(0, 0), (0.5, -20)])
            e.translate(burst_s, [(0, 0, 0), (0.5, 0, -2)])
            e.attachment(burst_s, [(0, burst_s), (0.5, None)])
            drops, wisps = parts[:8], parts[8:]
            for slot, ang in zip(drops, _radial(8, rng)):
                d = rng.uniform(26, 40)
                end = (math.cos(ang) * d, math.sin(ang) * d * 0.7 - 22)
                mid = (end[0] * 0.6, math.sin(ang) * d * 0.7 + 8)
                f.particle(e, slot, 0.02, 0.45, (0, 0), end, 1.1, 0.5, math.degrees(ang),
                           math.degrees(ang) - 70, (1, 1, 0.1), mid=mid, curve=OUT)
            for i, slot in enumerate(wisps):
                x = -6 + 12 * i
                f.particle(e, slot, 0.1 + 0.06 * i, 0.55 + 0.06 * i, (x, 4), (x * 2, 32), 0.4, 1.2,
                           0, 70 * (1 if i else -1), (0.9, 0.7, 0), curve=OUT)
        return key, extra
    return boom


def boom_wind(color):
    """Wind blade: the blade shears into a cross of quick slashes and torn gusts."""
    def boom(f):
        def burst(ctx):
            for ang in (35, -35):
                ctx.save()
                ctx.rotate(math.radians(ang))
                streak(color, 28, 7)(ctx)
                ctx.restore()
        f.image("burst", 30, 30, burst)
        f.image("slash", 34, 6, streak(color, 34, 7))
        f.image("gust", 20, 9, swirl(color, 16, 6, 2.5))

        def extra():
            return [f.slot("slash") for _ in range(4)] + [f.slot("gust") for _ in range(2)]

        def key(e, burst_s, parts):
            f.particle(e, burst_s, 0, 0.16, (0, 0), (4, 0), 0.5, 1.2, 0, 10, (1, 1, 0), curve=SNAP)
            slashes, gusts = parts[:4], parts[4:]
            # the cuts overlap, so at any moment two or three of them cross
            for i, (slot, ang) in enumerate(zip(slashes, (65, -25, 20, -60))):
                t0 = 0.02 + 0.035 * i
                off = (f.rng.uniform(-7, 7), f.rng.uniform(-7, 7))
                cut = math.radians(ang)
                dx, dy = math.cos(cut), math.sin(cut)
                f.particle(e, slot, t0, t0 + 0.24, (off[0] - dx * 12, off[1] - dy * 12),
                           (off[0] + dx * 14, off[1] + dy * 14), 1.1, 0.6,
                           ang, ang, (1, 1, 0), sx=(0.3, 1.6), curve=SNAP)
            for i, slot in enumerate(gusts):
                side = 1 if i else -1
                y = -6 + 12 * i
                f.particle(e, slot, 0.08, 0.45, (side * 4, y), (side * 30, y + 8 * side), 0.7, 1.3,
                           0, -10 * side, (0.9, 0.8, 0), sx=(side * 0.7, side * 1.6), curve=OUT)
        return key, extra
    return boom


def boom_ground(dust, rock):
    """Shockwave: the ground cracks open, rocks jump and dust rolls out along the floor."""
    def boom(f):
        rng = f.rng
        rays = []
        for i in range(9):
            a = math.pi * i / 8
            r = rng.uniform(24, 34)
            rays.append([(0, 0),
                         (math.cos(a) * r * 0.5, rng.uniform(-1, 1) + math.sin(a) * r * 0.12),
                         (math.cos(a) * r, math.sin(a) * r * 0.22)])

        def burst(ctx):
            ink.fill(ctx, ink.ellipse(0, 0, 30, 7), "#3a2a20", 0.55)
            for ray in rays:
                ink.stroke(ctx, ink.line(ray), "#2a1d17", 2.2)
                ink.stroke(ctx, ink.line(ray), "#ffb050", 0.8, 0.9)
        f.image("burst", 36, 12, burst)
        for i in range(2):
            f.image("rock%d" % i, 6, 6, lambda ctx, i=i: ink.shape(
                ctx, ink.poly([(-4.5, -3), (3, -4), (4.5, 1), (0, 4.5 - i), (-4, 2)], 0.2), rock,
                lw=1.0))
        f.image("dust", 14, 12, smoke(dust, 12, 31))

        def extra():
            rocks = [f.slot("rock%d" % (i % 2)) for i in range(5)]
            return rocks + [f.slot("dust") for _ in range(4)]

        def key(e, burst_s, parts):
            e.translate(burst_s, [(0, 0, -2)])
            e.scale(burst_s, [(0, 0.2, 0.4, SNAP), (0.08, 1.1, 1.0, OUT), (0.55, 1.3, 1.0)])
            e.color(burst_s, [(0, "ffffffff"), (0.3, "ffffffff"), (0.55, "ffffff00")])
            e.attachment(burst_s, [(0, burst_s), (0.55, None)])
            rocks, puffs = parts[:5], parts[5:]
            for i, slot in enumerate(rocks):
                x = -24 + 12 * i + rng.uniform(-3, 3)
                h = rng.uniform(26, 44)
                f.particle(e, slot, 0.02, 0.42, (x * 0.2, 2), (x * 1.3, -2), 1.0, 0.9, 0,
                           rng.uniform(-300, 300), (1, 1, 0.6), mid=(x * 0.9, h), curve=OUT)
            for i, slot in enumerate(puffs):
                side = -1 if i % 2 == 0 else 1
                t0 = 0.04 + 0.04 * (i // 2)
                f.particle(e, slot, t0, t0 + 0.5, (side * 6, 4), (side * (30 + 14 * (i // 2)), 10),
                           0.5, 1.5, 0, side * 60, (1, 0.8, 0), curve=OUT)
        return key, extra
    return boom


def boom_bloom(color, edge):
    """Qi wave: the wave opens into a lotus of light, its petals spreading and rising motes."""
    def boom(f):
        def petal(ctx):
            outline = [(0, -9), (4.5, -2), (3.5, 5), (0, 10), (-3.5, 5), (-4.5, -2)]
            ink.shape(ctx, ink.poly(outline, 0.7),
                      ink.lighter(color, 0.3), light=False, lw=1.0, ink=ink.darker(color, 0.5))
            ink.stroke(ctx, ink.line([(0, -6), (0, 7)]), edge, 1.1, 0.9)

        def burst(ctx):
            ink.glow(ctx, 0, 0, 28, color, 0.85)
            ink.stroke(ctx, lambda c: c.arc(0, 0, 15, 0, 2 * math.pi), edge, 1.6, 0.8)
            ink.fill(ctx, ink.star(0, 0, 10, 5, 8, 22), "#fffbe8", 0.95)
        f.image("burst", 30, 30, burst)
        f.image("petal", 6, 11, petal)
        f.image("mote", 4, 4, sparkle(edge, 4))

        def extra():
            return [f.slot("petal") for _ in range(8)] + [f.slot("mote") for _ in range(5)]

        def key(e, burst_s, parts):
            f.particle(e, burst_s, 0, 0.5, (0, 0), (0, 0), 0.3, 1.3, 0, 45, (1, 0.9, 0), curve=OUT)
            petals, motes = parts[:8], parts[8:]
            for i, slot in enumerate(petals):
                ang = math.radians(45 * i + 22.5)
                t0 = 0.03 + 0.015 * i
                f.particle(e, slot, t0, t0 + 0.45, (math.cos(ang) * 6, math.sin(ang) * 6),
                           (math.cos(ang) * 26, math.sin(ang) * 26), 0.4, 1.3,
                           math.degrees(ang) - 90, math.degrees(ang) - 60, (1, 1, 0), curve=OUT)
            for i, slot in enumerate(motes):
                x = -16 + 8 * i
                f.particle(e, slot, 0.12 + 0.04 * i, 0.62 + 0.04 * i, (x * 0.5, 0),
                           (x, 34 + 6 * (i % 2)), 1.0, 0.5, 0, 120, (0, 1, 0), curve=IO)
        return key, extra
    return boom


def ghostfire():
    def d(ctx):
        ink.glow(ctx, 0, -2, 16, "#60ffd0")
        ink.fill(ctx, ink.poly([(-9, -8), (9, -8), (11, 2), (-2, 16), (-6, 8), (-12, 0)], 0.6),
                 "#a0ffe0", 0.9)
        ink.fill(ctx, ink.ellipse(1, -3, 5, 4), "#ffffff", 0.95)
    return _flyer("ghostfire", (18, 18, d), "#40e0c0", (-12, -12, 12, 12),
                  boom_flame("#40e0c0", "#e0fff4"))


def cursebolt():
    def d(ctx):
        ink.glow(ctx, 0, 0, 16, "#c040ff")
        ink.shape(ctx, ink.ellipse(0, 0, 8, 8), "#6a1a8a", lw=1.5)
        ink.stroke(ctx, ink.line([(-4, 4), (3, 2), (-2, -1), (4, -4)]), "#ff60c0", 1.4)
    return _flyer("cursebolt", (17, 17, d), "#b040ff", (-11, -11, 11, 11),
                  boom_curse("#c040ff", "#4a1466"), spin=-360)


def windblade():
    return _flyer("windblade", (34, 30, crescent("#d8fff4", 28, 9)), "#a0ffe8", (-10, -26, 26, 26),
                  boom_wind("#d8fff4"), wobble=2)


def qiwave():
    def d(ctx):
        crescent("#ffe890", 36, 12)(ctx)
        ink.stroke(ctx, lambda c: c.arc(0, 0, 30, -0.9, 0.9), "#a0d8ff", 2.5, 0.9)
    return _flyer("qiwave", (42, 38, d), "#ffd060", (-14, -34, 34, 34),
                  boom_bloom("#ffd060", "#a0d8ff"), wobble=1.5)


def shockwave():
    """Rolls along the floor: dust and rock shards over a bright crescent."""
    def d(ctx):
        ctx.save()
        ctx.translate(0, 18)
        ctx.scale(1, 1.3)
        crescent("#ffc070", 26, 8)(ctx)
        ctx.restore()
        smoke("#c8a878", 14, 7)(ctx)
    return _flyer("shockwave", (30, 36, d), "#ffb050", (-16, -6, 26, 46),
                  boom_ground("#c8a878", "#8a7a6a"), wobble=1)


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


def _crackle(f):
    """Where the bolt lands: a scorch mark and sparks that skitter out along the ground."""
    def scorch(ctx):
        ctx.save()
        ctx.scale(1, 0.32)
        ink.glow(ctx, 0, 0, 34, "#2a2440", 0.8)
        for k in range(10):
            a = math.radians(36 * k + 9)
            r = 20 + 10 * (k % 2)
            ink.stroke(ctx, ink.line([(math.cos(a) * 8, math.sin(a) * 8),
                                      (math.cos(a) * r, math.sin(a) * r)]), "#1a1428", 2.6, 0.9)
        ctx.restore()

    def arc(ctx):
        pts = [(-12, 0), (-7, 3), (-3, -2), (2, 2.5), (6, -1.5), (12, 0.5)]
        for lw, col, al in ((4.5, "#5a78c0", 0.8), (2.2, "#c0d8ff", 1), (0.9, "#ffffff", 1)):
            ink.stroke(ctx, ink.line(pts), col, lw, al)
    f.image("scorch", 36, 12, scorch)
    f.image("arc", 14, 5, arc)
    mark = f.slot("scorch")
    arcs = [f.slot("arc", blend="additive") for _ in range(6)]
    out = [lambda a: f.particle(a, mark, 0.02, 0.6, (0, 0), (0, 0), 0.6, 1.1, fade=(1, 0.9, 0),
                                curve=SNAP)]
    for i, slot in enumerate(arcs):
        side = -1 if i % 2 == 0 else 1
        t0 = 0.03 + 0.07 * (i // 2) + (0.2 if i >= 4 else 0)
        dist = 28 + 14 * (i // 2)
        y = 4 + (i % 3) * 3
        out.append(lambda a, slot=slot, side=side, t0=t0, dist=dist, y=y: f.particle(
            a, slot, t0, t0 + 0.16, (side * 8, 3), (side * dist, y), 0.7, 1.0,
            side * 8, -side * 12, (1, 1, 0), sx=(side * 0.6, side * 1.1), curve=OUT))
    return out


def _eruption(f):
    """Where the fire rock lands: flame tongues burst up and rock bits fly."""
    f.image("tongue", 9, 16, flame_tongue("#ff7a20", "#ffe080"))
    f.image("chip", 5, 5, lambda ctx: ink.shape(
        ctx, ink.poly([(-3.5, -2.5), (3, -3), (3.5, 1.5), (-0.5, 3.5), (-3, 1.5)], 0.2), "#5a3424",
        lw=1.0))
    tongues = [f.slot("tongue") for _ in range(6)]
    chips = [f.slot("chip") for _ in range(5)]
    out = []
    for i, slot in enumerate(tongues):
        ang = math.radians(30 + 24 * i + f.rng.uniform(-6, 6))
        t0 = 0.3 + 0.02 * (i % 3)
        d = f.rng.uniform(36, 54)
        out.append(lambda a, slot=slot, ang=ang, t0=t0, d=d: f.particle(
            a, slot, t0, t0 + 0.42, (math.cos(ang) * 8, 6),
            (math.cos(ang) * d, 10 + math.sin(ang) * d),
            1.0, 2.3, math.degrees(ang) - 90, math.degrees(ang) - 90, (1, 1, 0), sx=(0.5, 0.9),
            curve=OUT))
    for i, slot in enumerate(chips):
        x = -36 + 18 * i
        out.append(lambda a, slot=slot, x=x: f.particle(
            a, slot, 0.31, 0.8, (x * 0.15, 8), (x * 1.4, 0), 1.0, 0.8, 0,
            400 * (1 if x > 0 else -1),
            (1, 1, 0.7), mid=(x * 0.8, 46 + abs(x) * 0.3), curve=OUT))
    return out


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
        return [lambda a: f.particle(a, b1, 0.0, 0.25, (0, 210), (0, 210), 1, 1, 0, 0, (1, 1, 0.2),
                                     sx=(1.5, 0.8), curve=SNAP),
                lambda a: f.particle(a, b2, 0.22, 0.45, (4, 210), (4, 210), 1, 1, 0, 0, (1, 1, 0),
                                     sx=(1.3, 0.6), curve=SNAP),
                lambda a: f.particle(a, fl, 0.0, 0.5, (0, 20), (0, 20), 0.6, 1.6, fade=(1, 0.6, 0)),
                lambda a: f.particle(a, rg, 0.02, 0.5, (0, 0), (0, 0), 0.4, 1.8, fade=(0.9, 0.5, 0))
                ] + _crackle(f)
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
               lambda a: f.particle(a, rg, 0.3, 0.6, (0, 0), (0, 0), 0.4, 1.7, fade=(0.8, 0.4, 0))]
        for i, e in enumerate(embers):
            x = -40 + 20 * i
            out.append(lambda a, e=e, x=x: f.particle(a, e, 0.32, 0.9, (x * 0.3, 6), (x, 30 + (x % 3) * 6),
                                                      0.5, 1.3, 0, 90, (1, 0.8, 0)))
        return out + _eruption(f)
    return _strike("firefall", images, [(0.3, 0.42, (-42, 0, 42, 90))], 0.9)


JOBS = ["ghostfire", "cursebolt", "windblade", "shockwave", "qiwave", "skymark", "thunder",
        "firefall"]


def build_named(name):
    return globals()[name]()
