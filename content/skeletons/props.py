"""Props: the breakable wine barrel ("barrel": "0-idle", "0-action", body box "bd")."""
import math

import ink
from ink import capsule, ellipse, poly, shape, stroke, line, darker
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
    idle = s.animation("0-idle")
    idle.rotate("body", [(0, 0), (2.0, 0)])
    idle.scale("body", [(0, 1, 1), (2.0, 1, 1)])
    idle.translate("lid", [(0, 0, 0), (2.0, 0, 0)])
    for slot in bits + dust:
        f.hold(idle, slot, 2.0)
    act = s.animation("0-action")
    act.scale("body", [(0, 1, 1, SNAP), (0.05, 1.12, 0.86, OUT), (0.16, 0.94, 1.06, IO),
                       (0.3, 1, 1)])
    act.rotate("body", [(0, 0, SNAP), (0.05, -6, OUT), (0.14, 4, IO), (0.24, -2, IO), (0.32, 0)])
    act.translate("lid", [(0, 0, 0, OUT), (0.08, 2, 8, IN), (0.2, 0, 0)])
    for i, slot in enumerate(bits):
        ang = math.radians(30 + 28 * i)
        f.particle(act, slot, 0.02, 0.4, (0, 38), (math.cos(ang) * 52, 38 + math.sin(ang) * 34 - 10),
                   1.0, 0.8, 0, 200 * (1 if i % 2 else -1), (1, 1, 0),
                   mid=(math.cos(ang) * 28, 38 + math.sin(ang) * 38))
    for i, slot in enumerate(dust):
        f.particle(act, slot, 0.02, 0.45, (-10 + 20 * i, 4), (-24 + 48 * i, 10), 0.5, 1.3, 0, 40,
                   (0.9, 0.6, 0))
    return f.build((-38, 0, 76, 76))
