"""The five chapter backgrounds, each painted as three layers the size of the whole map.

back: sky, far ridges, mist and the scenery behind the floor (opaque everywhere).
ground: the walkable floor and the strip in front of it (opaque below its uneven far edge).
decor: things standing on the floor's far edge and tufts at its front (transparent elsewhere).
Section borders (896 and 1792) get a landmark so the player sees a new stretch begin.
"""
import math

import layout
import paint
from themes import INK, PAPER, mix, shade

W, H = layout.WIDTH, layout.HEIGHT
GT = H - layout.GROUND_TOP  # the ground's far edge in cairo's y-down space
BORDERS = [layout.SECTION * k for k in range(1, layout.SECTIONS)]


def _far_layers(ctx, rng, t, sharp, heights=(150, 110, 70), snow=None):
    top, bottom = t["sky"]
    paint.sky(ctx, W, GT + 40, top, bottom)
    sx, sy, sr = t["sun_at"]
    paint.glow_disc(ctx, W * sx, H * sy, sr, t["sun"])
    paint.clouds(ctx, rng, W, 30, GT - 190, mix(bottom, (1, 1, 1), 0.5), 0.35, 14)
    bases = [GT - 70, GT - 35, GT - 5]
    for k, (colour, height) in enumerate(zip(t["ridges"], heights)):
        points = paint.skyline(rng, W, bases[k], height, sharp=sharp, detail=1.0 + 0.3 * k)
        paint.ridge(ctx, points, H, colour)
        if snow is not None and k < 2:
            paint.snow_caps(ctx, points, H, snow, 26 + 8 * k, rng)
        paint.mist(ctx, W, bases[k] + 8, 26, t["mist"], 0.55 - 0.12 * k)


def _spread(rng, x0, x1, gap_min, gap_max, avoid=(), clearance=0):
    x = x0 + rng.uniform(0, gap_min)
    while x < x1:
        if all(abs(x - a) > clearance for a in avoid):
            yield x
        x += rng.uniform(gap_min, gap_max)


def bamboo_forest(back, ground, decor, rng, t):
    _far_layers(back, rng, t, sharp=False, heights=(120, 80, 50))
    stalks = t["stalk"]
    # Three depths of stalks: pale and thin far away, dark and outlined near the floor.
    for depth, (colour, width, gaps) in enumerate([(mix(stalks[0], t["mist"], 0.45), 7, (14, 30)),
                                                   (stalks[1], 10, (26, 60)),
                                                   (stalks[2], 14, (50, 120))]):
        leaf_colour = mix(t["leaf"], t["mist"], 0.5 - 0.25 * depth)
        for x in _spread(rng, -10, W + 10, *gaps, avoid=BORDERS, clearance=70 if depth == 2 else 0):
            paint.bamboo(back, rng, x, GT + 6 - 4 * depth, -20, width * rng.uniform(0.85, 1.15),
                         colour, leaf_colour, outline=depth == 2)
        paint.mist(back, W, GT - 40 + 12 * depth, 30, t["mist"], 0.3 - 0.08 * depth)
    for x, text in zip(BORDERS, ("竹林", "幽篁")):
        paint.stele(back, x, GT + 8, 46, 120, t["stone"], (0.72, 0.18, 0.14), text)
    paint.ground_base(ground, rng, W, GT, H, t["ground"][0], t["ground"][1], t["edge"])
    paint.strokes(ground, rng, W, GT + 10, H, shade(t["ground"][1], 0.8), 700, 16, 0.35)
    paint.speckle(ground, rng, W, GT + 8, H, t["stone"], 260, 5)
    # A worn footpath down the middle of the floor.
    paint.vgradient(ground, 0, GT + 70, W, GT + 150, [(0, t["ground"][0], 0), (0.5, shade(t["ground"][0], 1.12), 0.5),
                                                      (1, t["ground"][0], 0)])
    paint.front_shadow(ground, W, H - 60, H, 0.25)
    for x in _spread(rng, 0, W, 50, 140):
        paint.grass_tufts(decor, rng, x - 20, x + 20, GT + 6, t["edge"], 3, 14)
    for x in _spread(rng, 200, W, 260, 520, avoid=BORDERS, clearance=90):
        paint.rock(decor, rng, x, GT + 10, rng.uniform(30, 60), rng.uniform(14, 24), t["stone"])
    for x in _spread(rng, 0, W, 40, 90):
        paint.grass_tufts(decor, rng, x - 15, x + 15, H, shade(t["edge"], 0.8), 3, 16)


def mountain_village(back, ground, decor, rng, t):
    _far_layers(back, rng, t, sharp=True, heights=(170, 120, 80))
    # Distant roofs on the lowest ridge.
    for x in _spread(rng, 0, W, 60, 160):
        w = rng.uniform(40, 70)
        paint.fill_rgb(back, mix(t["roof"], t["mist"], 0.55))
        back.rectangle(x, GT - 40, w, 24)
        back.fill()
        back.move_to(x - 8, GT - 40)
        back.line_to(x + w / 2, GT - 58)
        back.line_to(x + w + 8, GT - 40)
        back.close_path()
        back.fill()
    paint.mist(back, W, GT - 20, 24, t["mist"], 0.5)
    x = 40
    while x < W - 100:
        if any(abs(x + 80 - b) < 150 for b in BORDERS):
            x += 140
            continue
        w, h = rng.uniform(150, 210), rng.uniform(90, 120)
        paint.house(back, rng, x, GT + 4, w, h, t["wall"], t["wood"], t["roof"],
                    t["lantern"] if rng.random() < 0.6 else None)
        gap = rng.uniform(60, 140)
        paint.fence(back, x + w + 16, x + w + gap - 10, GT + 4, 34, t["wood"])
        x += w + gap
    for b, text in zip(BORDERS, ("山村", "太平")):
        paint.archway(back, b - 75, GT + 6, 150, 170, t["wood"], shade(t["lantern"], 0.8), t["roof"], text)
    paint.ground_base(ground, rng, W, GT, H, t["ground"][0], t["ground"][1], t["edge"], 4)
    paint.strokes(ground, rng, W, GT + 6, H, shade(t["ground"][1], 0.75), 900, 18, 0.3)
    paint.speckle(ground, rng, W, GT + 6, H, t["stone"], 420, 6)
    # Cart ruts along the road.
    for y in (GT + 95, GT + 120):
        paint.vgradient(ground, 0, y - 3, W, y + 3, [(0, t["ground"][1], 0), (0.5, t["ground"][1], 0.45),
                                                     (1, t["ground"][1], 0)])
    paint.front_shadow(ground, W, H - 60, H, 0.25)
    for x in _spread(rng, 100, W, 220, 420, avoid=BORDERS, clearance=110):
        kind = rng.random()
        if kind < 0.5:
            _crates(decor, rng, x, GT + 12, t["wood"])
        else:
            paint.rock(decor, rng, x, GT + 12, rng.uniform(30, 50), rng.uniform(12, 20), t["stone"])
    for x in _spread(rng, 0, W, 60, 160):
        paint.grass_tufts(decor, rng, x - 15, x + 15, H, t["edge"], 3, 14)


def _crates(ctx, rng, x, base, wood):
    for k, (dx, dy, s) in enumerate([(0, 0, 30), (32, 0, 30), (14, -30, 28)][:rng.randint(1, 3)]):
        ctx.rectangle(x + dx, base - s + dy, s, s)
        paint.fill_and_ink(ctx, shade(wood, 1.35 - 0.1 * k), 1.8)
        ctx.move_to(x + dx + 3, base - s + dy + 3)
        ctx.line_to(x + dx + s - 3, base + dy - 3)
        paint.ink(ctx, 1.2, 0.7)
        ctx.stroke()


def haunted_temple(back, ground, decor, rng, t):
    _far_layers(back, rng, t, sharp=True, heights=(160, 110, 70))
    for x in _spread(rng, 0, W, 70, 200):
        paint.dead_tree(back, rng, x, GT - 10, rng.uniform(90, 150), mix(t["ridges"][2], INK, 0.5))
    paint.mist(back, W, GT - 30, 40, t["mist"], 0.35)
    halls = [(120, 430), (1010, 620), (2010, 500)]
    for x, w in halls:
        paint.hall(back, rng, x, GT + 6, w, 100, t["pillar"], t["wall"], t["roof"], t["stone"], tiers=2)
    # Low walls between the halls.
    for (x0, w0), (x1, _) in zip(halls, halls[1:] + [(W + 40, 0)]):
        a, b = x0 + w0 + 40, x1 - 40
        if b > a:
            back.rectangle(a, GT - 60, b - a, 64)
            paint.fill_and_ink(back, shade(t["wall"], 0.8))
            back.rectangle(a - 6, GT - 70, b - a + 12, 12)
            paint.fill_and_ink(back, t["roof"])
    paint.mist(back, W, GT - 4, 22, t["mist"], 0.25)
    paint.ground_base(ground, rng, W, GT, H, t["ground"][0], t["ground"][1], t["edge"], 2)
    paint.flagstones(ground, rng, W, GT + 6, H, t["ground"][0], shade(t["ground"][1], 0.7))
    paint.front_shadow(ground, W, GT + 6, H, 0.35)
    # Ghost-fire glows drifting over the floor's far edge.
    for x in _spread(rng, 60, W, 240, 420):
        paint.glow_disc(decor, x, GT - rng.uniform(10, 60), 4, t["glow"], glow=5)
    for x in _spread(rng, 60, W, 300, 520, avoid=BORDERS, clearance=60):
        paint.stone_lantern(decor, x, GT + 14, 70, t["stone"], (1.0, 0.85, 0.5))
    for b, text in zip(BORDERS, ("古刹", "禅院")):
        paint.archway(decor, b - 70, GT + 14, 140, 180, t["pillar"], shade(t["pillar"], 0.8), t["roof"],
                      text)


def snowy_mountains(back, ground, decor, rng, t):
    _far_layers(back, rng, t, sharp=True, heights=(200, 140, 90), snow=t["snow"])
    for depth in range(2):
        colour = mix(t["pine"], t["mist"], 0.55 - 0.3 * depth)
        for x in _spread(rng, -20, W + 20, 24 + 30 * depth, 70 + 60 * depth, avoid=BORDERS,
                         clearance=70 * depth):
            h = rng.uniform(70, 110) * (1 + 0.5 * depth)
            paint.pine(back, rng, x, GT + 2 - 26 * (1 - depth), h, colour,
                       mix(t["snow"], t["mist"], 0.3 - 0.3 * depth), outline=depth == 1)
        paint.mist(back, W, GT - 30 + 20 * depth, 26, t["mist"], 0.35)
    for b, text in zip(BORDERS, ("雪岭", "寒关")):
        paint.stele(back, b, GT + 8, 44, 110, t["stone"], (0.7, 0.2, 0.16), text, cap=t["snow"])
    paint.ground_base(ground, rng, W, GT, H, t["ground"][0], t["ground"][1], t["edge"], 8)
    # Soft drifts: long pale swells with blue shadows under them.
    for _ in range(40):
        x, y = rng.uniform(0, W), GT + 20 + (H - GT - 20) * rng.random()
        w = rng.uniform(120, 320)
        ground.save()
        ground.translate(x, y)
        ground.scale(1.0, 0.09)
        ground.arc(0, 0, w / 2, 0, 2 * math.pi)
        ground.restore()
        paint.fill_rgb(ground, t["shadow"], 0.25)
        ground.fill()
    paint.speckle(ground, rng, W, GT + 10, H, t["shadow"], 160, 4)
    paint.front_shadow(ground, W, H - 60, H, 0.15)
    for x in _spread(rng, 150, W, 240, 480, avoid=BORDERS, clearance=90):
        paint.rock(decor, rng, x, GT + 10, rng.uniform(34, 60), rng.uniform(14, 22), t["stone"])
        decor.save()
        decor.translate(x, GT + 10 - 16)
        decor.scale(1.0, 0.35)
        decor.arc(0, 0, 18, 0, 2 * math.pi)
        decor.restore()
        paint.fill_rgb(decor, t["snow"])
        decor.fill()


def palace(back, ground, decor, rng, t):
    _far_layers(back, rng, t, sharp=False, heights=(90, 70, 40))
    # Far roofs of the inner courts.
    for x in _spread(rng, 0, W, 120, 260):
        w = rng.uniform(120, 220)
        paint.fill_rgb(back, mix(t["roof_dark"], t["mist"], 0.5))
        back.move_to(x - 14, GT - 110)
        back.curve_to(x + w * 0.2, GT - 118, x + w * 0.3, GT - 140, x + w / 2, GT - 142)
        back.curve_to(x + w * 0.7, GT - 140, x + w * 0.8, GT - 118, x + w + 14, GT - 110)
        back.close_path()
        back.fill()
        back.rectangle(x, GT - 112, w, 60)
        paint.fill_rgb(back, mix(t["wall"], t["mist"], 0.5))
        back.fill()
    paint.mist(back, W, GT - 60, 30, t["mist"], 0.45)
    # The long red wall with its golden coping, broken by a gate hall at the middle section.
    back.rectangle(0, GT - 90, W, 96)
    paint.fill_and_ink(back, t["wall"])
    back.rectangle(-4, GT - 104, W + 8, 16)
    paint.fill_and_ink(back, t["roof"])
    for x in range(0, W, 10):
        back.move_to(x, GT - 104)
        back.line_to(x + 2, GT - 88)
    paint.fill_rgb(back, t["roof_dark"], 0.6)
    back.set_line_width(1.2)
    back.stroke()
    paint.hall(back, rng, 1150, GT + 6, 390, 105, t["pillar"], shade(t["wall"], 1.2), t["roof"],
               t["stone"], tiers=2)
    paint.hall(back, rng, 2230, GT + 6, 250, 85, t["pillar"], shade(t["wall"], 1.2), t["roof"],
               t["stone"], tiers=1)
    for x in range(120, 1000, 190):
        paint.lantern_at(back, x, GT - 60, t["banner"])
    for x in _spread(rng, 40, W, 170, 260, avoid=[1345, 2355] + BORDERS, clearance=200):
        paint.banner(back, x, GT + 4, 150, (0.3, 0.2, 0.15), t["banner"])
    paint.ground_base(ground, rng, W, GT, H, t["ground"][0], t["ground"][1], t["edge"], 1)
    paint.flagstones(ground, rng, W, GT + 4, H, t["stone"], shade(t["ground"][1], 0.75))
    # The imperial way: a band of lighter stone across the court.
    paint.vgradient(ground, 0, GT + 60, W, GT + 130, [(0, PAPER, 0), (0.5, PAPER, 0.25), (1, PAPER, 0)])
    paint.front_shadow(ground, W, GT + 4, H, 0.3)
    for x in _spread(rng, 80, W, 280, 460, avoid=BORDERS + [1345, 2355], clearance=200):
        _bronze_urn(decor, x, GT + 12, t)
    for b, text in zip(BORDERS, ("皇城", "御苑")):
        paint.archway(decor, b - 80, GT + 14, 160, 190, t["pillar"], shade(t["wall"], 0.8), t["roof"],
                      text)


def _bronze_urn(ctx, x, base, t):
    bronze = (0.45, 0.38, 0.25)
    ctx.rectangle(x - 24, base - 10, 48, 10)
    paint.fill_and_ink(ctx, t["stone"], 1.5)
    ctx.move_to(x - 20, base - 10)
    ctx.curve_to(x - 30, base - 40, x - 18, base - 56, x - 14, base - 56)
    ctx.line_to(x + 14, base - 56)
    ctx.curve_to(x + 18, base - 56, x + 30, base - 40, x + 20, base - 10)
    ctx.close_path()
    paint.fill_and_ink(ctx, bronze, 2)
    ctx.rectangle(x - 18, base - 62, 36, 6)
    paint.fill_and_ink(ctx, shade(bronze, 1.2), 1.5)


PAINTERS = {
    "bamboo": bamboo_forest,
    "village": mountain_village,
    "temple": haunted_temple,
    "snow": snowy_mountains,
    "palace": palace,
}
