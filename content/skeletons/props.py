"""Props: the breakable wine barrel ("barrel": "0-idle", "0-action", body box "bd", and "0-break"
for the hit that breaks it)."""
import math

import ink
from ink import ellipse, poly, shape, stroke, line, darker
from fx import FX, OUT, IN, IO, SNAP, smoke

WOOD = "#a8663a"


def barrel():
    f = FX("barrel")
    s = f.s
    # waist-high beside the hero, so it reads as something to smash
    s.bone("body", "root", 0, 0, 0, world=False, scaleX=1.3, scaleY=1.3)
    s.bone("lid", "body", 0, 44, 0, world=False)

    def body(ctx):
        shape(ctx, poly([(-17, 0), (17, 0), (21, 20), (17, 42), (-17, 42), (-21, 20)], 0.5), WOOD,
              shade_dir=(-1, 0))
        for x in (-9, 0, 9):
            stroke(ctx, line([(x * 1.0, 2), (x * 1.15, 21), (x * 1.0, 40)]), darker(WOOD, 0.35), 1.1)
        for y in (7, 35):
            shape(ctx, poly([(-19, y - 2), (19, y - 2), (19.5, y + 2), (-19.5, y + 2)]), "#5a5e66",
                  lw=1.2)
        shape(ctx, poly([(-9, 17), (9, 17), (9, 27), (-9, 27)]), "#e8d8b0", lw=1.2)  # label
        stroke(ctx, line([(-3, 25), (3, 19)]), "#b01c2c", 1.6)
        stroke(ctx, line([(-3, 19), (3, 25)]), "#b01c2c", 1.6)

    def lid(ctx):
        shape(ctx, ellipse(0, 0, 17, 4.5), darker(WOOD, 0.1), lw=1.4)
        ink.fill(ctx, ellipse(0, 0, 12, 2.6), darker(WOOD, 0.3))

    def splinter(ctx):
        shape(ctx, poly([(-9, -2.5), (9, -1), (7, 2.8), (-9, 1.6)]), WOOD, lw=1.2, light=False)
    f.art.render("body", (-24, -2, 24, 44), body)
    f.art.render("lid", (-19, -6, 19, 6), lid)
    f.art.render("splinter", (-11, -4.5, 11, 4.5), splinter)
    f.image("dust", 14, 12, smoke("#d8cbb0", 12, 5))
    s.slot("body", "body", "body")
    s.slot("lid", "lid", "lid")
    img = f.art.images["body"]
    s.region("body", "body", "body", 0, 21, img.get_width() / 2, img.get_height() / 2, world=False)
    img = f.art.images["lid"]
    s.region("lid", "lid", "lid", 0, 0, img.get_width() / 2, img.get_height() / 2, world=False)
    bits = [f.slot("splinter", y=30) for _ in range(5)]
    dust = [f.slot("dust") for _ in range(2)]
    f.box_slot("bd", setup="bd")
    s.rect_box("bd", "bd", -26, 0, 26, 60)

    def crack(ctx):
        for lw, col in ((2.4, "#2a1d17"), (0.8, "#e8c890")):
            stroke(ctx, line([(2, 42), (-1, 34), (3, 27), (-2, 18), (1, 10)]), col, lw)
            stroke(ctx, line([(3, 27), (9, 23)]), col, lw * 0.8)
            stroke(ctx, line([(-1, 34), (-7, 31)]), col, lw * 0.8)

    def stave(ctx):
        shape(ctx, poly([(-3.6, -21), (3.6, -21), (4.6, 0), (3.6, 21), (-3.6, 21), (-4.6, 0)], 0.5),
              WOOD, shade_dir=(-1, 0), lw=1.2)
        for y in (-14, 14):
            ink.fill(ctx, poly([(-4.4, y - 2), (4.4, y - 2), (4.4, y + 2), (-4.4, y + 2)]),
                     "#5a5e66")

    def hoop(ctx):
        ink.stroke(ctx, lambda c: (c.save(), c.scale(1, 0.22), c.arc(0, 0, 19, 0, 2 * math.pi),
                                   c.restore()), "#2a1d17", 3.4)
        ink.stroke(ctx, lambda c: (c.save(), c.scale(1, 0.22), c.arc(0, 0, 19, 0, 2 * math.pi),
                                   c.restore()), "#8a8e96", 1.8)
    f.art.render("crack", (-10, 8, 12, 44), crack)
    f.image("stave", 6, 22.5, stave)
    f.image("hoop", 21, 6.5, hoop)
    f.image("cloud", 22, 20, smoke("#d8cbb0", 20, 9))
    s.slot("crack", "body")
    img = f.art.images["crack"]
    s.region("crack", "crack", "crack", 1, 26, img.get_width() / 2, img.get_height() / 2,
             world=False)
    # the breaking hit's pieces: the staves where they stand on the body, hoops, a dust cloud
    staves = [f.slot("stave", parent="body", x=-17.5 + 7 * i, y=21) for i in range(6)]
    hoops = [f.slot("hoop", parent="body", y=y) for y in (7, 35)]
    clouds = [f.slot("cloud") for _ in range(4)]
    pieces = staves + hoops + clouds

    idle = s.animation("0-idle")
    idle.rotate("body", [(0, 0), (2.0, 0)])
    idle.scale("body", [(0, 1, 1), (2.0, 1, 1)])
    idle.translate("lid", [(0, 0, 0), (2.0, 0, 0)])
    idle.attachment("body", [(0, "body")]).attachment("lid", [(0, "lid")])
    idle.attachment("crack", [(0, None)])
    for slot in bits + dust + pieces:
        f.hold(idle, slot, 2.0)

    # every hit that leaves it standing: a jolt, a crack that flashes open, chips and dust
    act = s.animation("0-action")
    act.scale("body", [(0, 1, 1, SNAP), (0.05, 1.12, 0.86, OUT), (0.16, 0.94, 1.06, IO),
                       (0.3, 1, 1)])
    act.rotate("body", [(0, 0, SNAP), (0.05, -6, OUT), (0.14, 4, IO), (0.24, -2, IO), (0.32, 0)])
    act.translate("lid", [(0, 0, 0, OUT), (0.08, 2, 8, IN), (0.2, 0, 0)])
    act.attachment("body", [(0, "body")]).attachment("lid", [(0, "lid")])
    act.attachment("crack", [(0, None), (0.03, "crack"), (0.45, None)])
    act.color("crack", [(0.03, "ffffffff"), (0.3, "ffffffff"), (0.45, "ffffff00")])
    for slot in pieces:
        f.hold(act, slot, 0.45)
    for i, slot in enumerate(bits[:3]):
        ang = math.radians(40 + 45 * i)
        f.particle(act, slot, 0.02, 0.38, (0, 38), (math.cos(ang) * 40, 30 + math.sin(ang) * 20),
                   0.7, 0.5, 0, 200 * (1 if i % 2 else -1), (1, 1, 0),
                   mid=(math.cos(ang) * 22, 38 + math.sin(ang) * 26))
    for slot in bits[3:]:
        f.hold(act, slot, 0.45)
    for i, slot in enumerate(dust):
        f.particle(act, slot, 0.02, 0.45, (-10 + 20 * i, 4), (-24 + 48 * i, 10), 0.5, 1.3, 0, 40,
                   (0.9, 0.6, 0))

    # the hit that breaks it: it bulges, then the staves burst out, the hoops drop and the lid
    # spins off inside a cloud of dust; nothing is left when the prop goes away
    brk = s.animation("0-break")
    brk.scale("body", [(0, 1, 1, SNAP), (0.06, 1.16, 0.84, OUT), (0.7, 1, 1)])
    brk.rotate("body", [(0, 0), (0.7, 0)])
    brk.attachment("body", [(0, "body"), (0.07, None)])
    brk.attachment("crack", [(0, "crack"), (0.07, None)])
    brk.translate("lid", [(0, 0, 0, SNAP), (0.07, 0, 4, OUT), (0.3, 14, 40, IN), (0.6, 22, 8)])
    brk.rotate("lid", [(0, 0), (0.07, 0, OUT), (0.6, -420)])
    brk.attachment("lid", [(0, "lid"), (0.6, None)])
    brk.color("lid", [(0, "ffffffff"), (0.45, "ffffffff"), (0.6, "ffffff00")])
    for i, slot in enumerate(staves):
        x = -17.5 + 7 * i
        side = -1 if x < 0 else 1
        out = x * 1.6 + side * rng_spread(i)
        up = 8 + 6 * (2.5 - abs(i - 2.5))
        f.particle(brk, slot, 0.06, 0.62, (x, 21), (out, -2 + 2 * (i % 2)), 1.0, 1.0, 0,
                   -side * (40 + 25 * (i % 3)), (1, 1, 0.4), mid=(x * 1.25 + side * 4, 21 + up),
                   curve=IO)
    for i, (slot, y) in enumerate(zip(hoops, (7, 35))):
        f.particle(brk, slot, 0.06, 0.6, (0, y), (10 - 20 * i, 1 + 2 * i), 1.0, 1.15, 0,
                   14 - 28 * i, (1, 1, 0.3), mid=(5 - 10 * i, y + 14 - 8 * i), curve=OUT)
    for i, slot in enumerate(bits):
        ang = math.radians(25 + 32 * i)
        f.particle(brk, slot, 0.06, 0.5, (0, 30), (math.cos(ang) * 70, 14 + math.sin(ang) * 30),
                   1.1, 0.8, 0, 300 * (1 if i % 2 else -1), (1, 1, 0),
                   mid=(math.cos(ang) * 36, 30 + math.sin(ang) * 44))
    for i, slot in enumerate(dust):
        f.particle(brk, slot, 0.05, 0.6, (-8 + 16 * i, 8), (-30 + 60 * i, 20), 0.8, 2.0, 0, 60,
                   (1, 0.8, 0))
    for i, slot in enumerate(clouds):
        x = (-18, 18, -6, 8)[i]
        t0 = 0.06 + 0.03 * i
        f.particle(brk, slot, t0, t0 + 0.6, (x * 0.4, 14 + 10 * (i // 2)),
                   (x * 2.2, 22 + 22 * (i // 2)), 0.5, 1.5, 0, 50 * (1 if x > 0 else -1),
                   (0.85, 0.7, 0), curve=OUT)
    return f.build((-38, 0, 76, 76))


def rng_spread(i):
    """How far past its own side each stave lands, fixed so the burst looks the same each time."""
    return (10, 16, 6, 8, 14, 11)[i]
