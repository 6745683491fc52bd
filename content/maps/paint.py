"""Brushes for the map backgrounds: skies, ridges, mist, plants, buildings, grounds (pycairo).

Everything draws in cairo's space (origin top-left, y down) on surfaces the size of the whole map.
Far things are flat tones that fade into the sky; near things get the dark ink outline and a
two-tone shade, like the units that fight in front of them.
"""
import math

import cairo

from themes import INK, mix, shade


def fill_rgb(ctx, colour, alpha=1.0):
    ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)


def ink(ctx, width=2.0, alpha=1.0):
    ctx.set_source_rgba(INK[0], INK[1], INK[2], alpha)
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)


def fill_and_ink(ctx, colour, width=2.0, alpha=1.0):
    fill_rgb(ctx, colour, alpha)
    ctx.fill_preserve()
    ink(ctx, width)
    ctx.stroke()


def vgradient(ctx, x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for at, colour, alpha in stops:
        g.add_color_stop_rgba(at, colour[0], colour[1], colour[2], alpha)
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source(g)
    ctx.fill()


def sky(ctx, width, bottom, top_colour, bottom_colour):
    vgradient(ctx, 0, 0, width, bottom, [(0, top_colour, 1), (1, bottom_colour, 1)])


def glow_disc(ctx, x, y, r, colour, glow=3.0):
    g = cairo.RadialGradient(x, y, r * 0.8, x, y, r * glow)
    g.add_color_stop_rgba(0, colour[0], colour[1], colour[2], 0.55)
    g.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0.0)
    ctx.arc(x, y, r * glow, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    fill_rgb(ctx, colour)
    ctx.fill()


def skyline(rng, width, base, height, step=8, sharp=False, detail=1.0):
    """Heights of a ridge along x: a sum of waves with random phases; sharp folds them into peaks."""
    waves = [(1 / 900.0, 1.0), (1 / 380.0, 0.55), (1 / 150.0, 0.22 * detail), (1 / 60.0, 0.08 * detail)]
    phases = [rng.uniform(0, 2 * math.pi) for _ in waves]
    total = sum(a for _, a in waves)
    points = []
    for x in range(-step, width + 2 * step, step):
        v = 0.0
        for (f, a), p in zip(waves, phases):
            s = math.sin(x * f * 2 * math.pi + p)
            v += a * ((1 - abs(s)) * 2 - 1 if sharp and f < 1 / 200.0 else s)
        points.append((x, base - height * (0.5 + 0.5 * v / total)))
    return points


def ridge(ctx, points, bottom, colour, alpha=1.0):
    ctx.move_to(points[0][0], bottom)
    for x, y in points:
        ctx.line_to(x, y)
    ctx.line_to(points[-1][0], bottom)
    ctx.close_path()
    fill_rgb(ctx, colour, alpha)
    ctx.fill()


def snow_caps(ctx, points, bottom, snow, depth, rng):
    """White above a jagged line that follows the ridge down from its peaks."""
    ctx.save()
    ctx.move_to(points[0][0], bottom)
    for x, y in points:
        ctx.line_to(x, y)
    ctx.line_to(points[-1][0], bottom)
    ctx.close_path()
    ctx.clip()
    top = min(y for _, y in points)
    line = [(x, top + depth + rng.uniform(-10, 10) + (y - top) * 0.35) for x, y in points]
    ctx.move_to(points[0][0], 0)
    for x, y in line:
        ctx.line_to(x, y)
    ctx.line_to(points[-1][0], 0)
    ctx.close_path()
    fill_rgb(ctx, snow, 0.95)
    ctx.fill()
    ctx.restore()


def mist(ctx, width, y, thickness, colour, alpha):
    vgradient(ctx, 0, y - thickness, width, y + thickness,
              [(0, colour, 0), (0.5, colour, alpha), (1, colour, 0)])


def clouds(ctx, rng, width, top, bottom, colour, alpha, count):
    for _ in range(count):
        x, y = rng.uniform(0, width), rng.uniform(top, bottom)
        w = rng.uniform(80, 200)
        for k in range(5):
            cx = x + (k - 2) * w * 0.22 + rng.uniform(-8, 8)
            r = w * (0.18 - abs(k - 2) * 0.03)
            ctx.save()
            ctx.translate(cx, y)
            ctx.scale(1.0, 0.45)
            ctx.arc(0, 0, r, 0, 2 * math.pi)
            ctx.restore()
            fill_rgb(ctx, colour, alpha)
            ctx.fill()


# Plants -------------------------------------------------------------------------------------------

def leaf(ctx, x, y, angle, length, width, colour, outline):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.move_to(0, 0)
    ctx.curve_to(length * 0.3, -width, length * 0.7, -width * 0.6, length, 0)
    ctx.curve_to(length * 0.7, width * 0.6, length * 0.3, width, 0, 0)
    ctx.close_path()
    fill_rgb(ctx, colour)
    if outline:
        ctx.fill_preserve()
        ink(ctx, 1.0, 0.8)
        ctx.stroke()
    else:
        ctx.fill()
    ctx.restore()


def bamboo(ctx, rng, x, bottom, top, width, colour, leaf_colour, outline):
    """A stalk with nodes from bottom up to top (above the picture's edge is fine), leaning a little."""
    lean = rng.uniform(-0.04, 0.04)
    y = bottom
    while y > top:
        seg = rng.uniform(38, 62) * (width / 12.0) ** 0.3
        y0, y1 = y, max(top, y - seg)
        x0, x1 = x + (bottom - y0) * lean, x + (bottom - y1) * lean
        ctx.move_to(x0 - width / 2, y0)
        ctx.line_to(x1 - width / 2, y1 + 2)
        ctx.line_to(x1 + width / 2, y1 + 2)
        ctx.line_to(x0 + width / 2, y0)
        ctx.close_path()
        g = cairo.LinearGradient(x0 - width / 2, 0, x0 + width / 2, 0)
        g.add_color_stop_rgb(0, *shade(colour, 0.75))
        g.add_color_stop_rgb(0.35, *shade(colour, 1.25))
        g.add_color_stop_rgb(1, *shade(colour, 0.7))
        ctx.set_source(g)
        if outline:
            ctx.fill_preserve()
            ink(ctx, 1.5)
            ctx.stroke()
        else:
            ctx.fill()
        # The node: a dark band with a light lip above it.
        ctx.rectangle(x1 - width / 2 - 1, y1, width + 2, 3)
        fill_rgb(ctx, shade(colour, 0.55))
        ctx.fill()
        ctx.rectangle(x1 - width / 2, y1 + 3, width, 2)
        fill_rgb(ctx, shade(colour, 1.35))
        ctx.fill()
        if rng.random() < 0.45 and y1 < bottom - 60:
            side = rng.choice((-1, 1))
            for k in range(rng.randint(2, 4)):
                a = (0.35 + 0.25 * k) * (1 if side > 0 else -1)
                angle = a if side > 0 else math.pi + a
                leaf(ctx, x1 + side * width / 2, y1 + 2, angle + rng.uniform(-0.15, 0.15),
                     width * rng.uniform(2.6, 3.6), width * 0.45, leaf_colour, outline)
        y = y1


def grass_tufts(ctx, rng, x0, x1, y, colour, count, height=10.0):
    for _ in range(count):
        x = rng.uniform(x0, x1)
        h = rng.uniform(0.5, 1.0) * height
        for k in range(rng.randint(3, 6)):
            dx = rng.uniform(-0.6, 0.6) * h
            ctx.move_to(x + k - 2, y)
            ctx.curve_to(x + k - 2, y - h * 0.5, x + dx, y - h * 0.8, x + dx * 1.2, y - h)
        ctx.set_source_rgb(*shade(colour, rng.uniform(0.8, 1.15)))
        ctx.set_line_width(1.4)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()


def pine(ctx, rng, x, bottom, height, colour, snow_colour, outline=True):
    trunk_w = height * 0.06
    ctx.rectangle(x - trunk_w / 2, bottom - height * 0.25, trunk_w, height * 0.25)
    fill_and_ink(ctx, (0.35, 0.25, 0.18), 1.5) if outline else (fill_rgb(ctx, (0.35, 0.25, 0.18)),
                                                                 ctx.fill())
    tiers = 4
    for t in range(tiers):
        frac = t / float(tiers)
        w = height * (0.42 - 0.08 * t)
        base = bottom - height * (0.18 + 0.2 * t)
        tip = base - height * 0.34

        def tier_path(dy):
            ctx.move_to(x - w / 2, base + dy)
            ctx.curve_to(x - w * 0.3, base - 6 + dy, x - w * 0.1, tip + 10 + dy, x, tip + dy)
            ctx.curve_to(x + w * 0.1, tip + 10 + dy, x + w * 0.3, base - 6 + dy, x + w / 2, base + dy)
            ctx.curve_to(x + w * 0.2, base + 5 + dy, x - w * 0.2, base + 5 + dy, x - w / 2, base + dy)
            ctx.close_path()

        green = shade(colour, 0.9 + 0.1 * frac)
        tier_path(0)
        if snow_colour is not None:
            # Snow lies along the upper edges: the tier in white, then the tier again a little lower
            # in green, both inside the tier's outline.
            ctx.save()
            ctx.clip_preserve()
            fill_rgb(ctx, snow_colour)
            ctx.fill()
            ctx.translate(x, 0)
            ctx.scale(0.8, 1.0)
            ctx.translate(-x, 0)
            tier_path(max(4.0, height * 0.06))
            fill_rgb(ctx, green)
            ctx.fill()
            ctx.restore()
        else:
            fill_rgb(ctx, green)
            ctx.fill()
        if outline:
            tier_path(0)
            ink(ctx, 1.5)
            ctx.stroke()


def rock(ctx, rng, x, y, w, h, colour, outline=True):
    points = []
    n = 7
    for k in range(n + 1):
        a = math.pi + math.pi * k / n
        r = rng.uniform(0.8, 1.05)
        points.append((x + math.cos(a) * w / 2 * r, y + math.sin(a) * h * r))
    ctx.move_to(x - w / 2, y)
    for px, py in points:
        ctx.line_to(px, py)
    ctx.line_to(x + w / 2, y)
    ctx.close_path()
    g = cairo.LinearGradient(x - w / 2, y - h, x + w / 2, y)
    g.add_color_stop_rgb(0, *shade(colour, 1.2))
    g.add_color_stop_rgb(1, *shade(colour, 0.75))
    ctx.set_source(g)
    if outline:
        ctx.fill_preserve()
        ink(ctx, 1.6)
        ctx.stroke()
    else:
        ctx.fill()


# Buildings ----------------------------------------------------------------------------------------

def curved_roof(ctx, x, y, w, h, colour, overhang=0.14, lift=0.35):
    """A sloping roof from eave line y up by h, with upturned eave ends; returns the ridge y."""
    o = w * overhang
    left, right = x - o, x + w + o
    top = y - h
    ctx.move_to(left - o * 0.4, y - h * lift)
    ctx.curve_to(left + o * 0.3, y + 2, left + o, y, left + o * 1.6, y)
    ctx.line_to(right - o * 1.6, y)
    ctx.curve_to(right - o, y, right - o * 0.3, y + 2, right + o * 0.4, y - h * lift)
    ctx.curve_to(right - o * 0.6, top + h * 0.5, x + w * 0.85, top, x + w * 0.8, top)
    ctx.line_to(x + w * 0.2, top)
    ctx.curve_to(x + w * 0.15, top, left + o * 0.6, top + h * 0.5, left - o * 0.4, y - h * lift)
    ctx.close_path()
    g = cairo.LinearGradient(0, top, 0, y)
    g.add_color_stop_rgb(0, *shade(colour, 1.15))
    g.add_color_stop_rgb(1, *shade(colour, 0.8))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    # Rows of tiles: thin dark ribs down the slope.
    step = 7
    for k in range(int((right - left) / step) + 1):
        rx = left + k * step
        ctx.move_to(rx, top)
        ctx.line_to(rx + (rx - (x + w / 2)) * 0.12, y + 2)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.restore()
    ink(ctx, 2.0)
    ctx.stroke()
    # The ridge beam with flared ends.
    ctx.move_to(x + w * 0.16, top - 5)
    ctx.line_to(x + w * 0.84, top - 5)
    ctx.line_to(x + w * 0.88, top - 11)
    ctx.line_to(x + w * 0.86, top + 2)
    ctx.line_to(x + w * 0.14, top + 2)
    ctx.line_to(x + w * 0.12, top - 11)
    ctx.close_path()
    fill_and_ink(ctx, shade(colour, 0.7), 1.5)
    return top


def lattice_window(ctx, x, y, w, h, frame, paper):
    ctx.rectangle(x, y, w, h)
    fill_and_ink(ctx, paper, 1.5)
    ctx.set_source_rgb(*frame)
    ctx.set_line_width(1.2)
    for k in range(1, 4):
        ctx.move_to(x + w * k / 4.0, y)
        ctx.line_to(x + w * k / 4.0, y + h)
        ctx.move_to(x, y + h * k / 4.0)
        ctx.line_to(x + w, y + h * k / 4.0)
    ctx.stroke()


def house(ctx, rng, x, base, w, h, wall, wood, roof, lantern=None):
    ctx.rectangle(x, base - h, w, h)
    fill_and_ink(ctx, wall)
    # Timber frame.
    for px in (x, x + w * 0.5 - 3, x + w - 6):
        ctx.rectangle(px, base - h, 6, h)
        fill_and_ink(ctx, wood, 1.2)
    ctx.rectangle(x, base - h, w, 7)
    fill_and_ink(ctx, wood, 1.2)
    door_w = w * 0.22
    ctx.rectangle(x + w * 0.5 + 6, base - h * 0.62, door_w, h * 0.62)
    fill_and_ink(ctx, shade(wood, 0.8), 1.5)
    lattice_window(ctx, x + w * 0.12, base - h * 0.7, w * 0.26, h * 0.34, wood, shade(wall, 1.1))
    curved_roof(ctx, x, base - h + 4, w, h * 0.62, roof)
    if lantern is not None:
        lantern_at(ctx, x + w * 0.5 + 6 + door_w + 12, base - h * 0.75, lantern)


def lantern_at(ctx, x, y, colour):
    ctx.move_to(x, y - 14)
    ctx.line_to(x, y - 8)
    ink(ctx, 1.5)
    ctx.stroke()
    g = cairo.RadialGradient(x, y, 2, x, y, 30)
    g.add_color_stop_rgba(0, 1.0, 0.85, 0.5, 0.45)
    g.add_color_stop_rgba(1, 1.0, 0.85, 0.5, 0.0)
    ctx.arc(x, y, 30, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1.0, 1.25)
    ctx.arc(0, 0, 8, 0, 2 * math.pi)
    ctx.restore()
    fill_and_ink(ctx, colour, 1.5)
    ctx.rectangle(x - 4, y - 12, 8, 3)
    ctx.rectangle(x - 4, y + 9, 8, 3)
    fill_rgb(ctx, INK)
    ctx.fill()


def pillar_row(ctx, x0, x1, top, bottom, count, colour, width=12):
    for k in range(count):
        px = x0 + (x1 - x0) * k / float(max(1, count - 1)) - width / 2
        ctx.rectangle(px, top, width, bottom - top)
        g = cairo.LinearGradient(px, 0, px + width, 0)
        g.add_color_stop_rgb(0, *shade(colour, 0.7))
        g.add_color_stop_rgb(0.4, *shade(colour, 1.2))
        g.add_color_stop_rgb(1, *shade(colour, 0.65))
        ctx.set_source(g)
        ctx.fill_preserve()
        ink(ctx, 1.5)
        ctx.stroke()


def hall(ctx, rng, x, base, w, h, pillar, wall, roof, stone, tiers=2):
    """A temple or palace hall on a stone platform, with one or two eaves."""
    ctx.rectangle(x - 16, base - 18, w + 32, 18)
    fill_and_ink(ctx, stone)
    for k in range(3):
        ctx.rectangle(x + w * 0.4 - k * 6, base - 6 * (k + 1), w * 0.2 + k * 12, 6)
        fill_and_ink(ctx, shade(stone, 1.1 - 0.05 * k), 1.2)
    body_top = base - 18 - h
    ctx.rectangle(x, body_top, w, h)
    fill_and_ink(ctx, wall)
    for k in range(4):
        lattice_window(ctx, x + 14 + k * (w - 28) / 4.0 + 6, body_top + h * 0.25, (w - 28) / 4.0 - 12,
                       h * 0.5, shade(pillar, 0.7), shade(wall, 1.1))
    pillar_row(ctx, x + 6, x + w - 6, body_top, base - 18, 5, pillar)
    ctx.rectangle(x - 4, body_top - 8, w + 8, 10)
    fill_and_ink(ctx, shade(pillar, 0.8), 1.5)
    top = curved_roof(ctx, x - 6, body_top - 6, w + 12, h * 0.55, roof, overhang=0.12)
    if tiers > 1:
        ctx.rectangle(x + w * 0.2, top - h * 0.3, w * 0.6, h * 0.3 + 2)
        fill_and_ink(ctx, wall)
        pillar_row(ctx, x + w * 0.22, x + w * 0.78, top - h * 0.3, top + 2, 4, pillar, 9)
        curved_roof(ctx, x + w * 0.16, top - h * 0.3, w * 0.68, h * 0.42, roof, overhang=0.16)


def archway(ctx, x, base, w, h, pillar, beam, roof, text=""):
    """A memorial archway: two posts, a lintel and a small roof."""
    for px in (x, x + w - 14):
        ctx.rectangle(px, base - h, 14, h)
        fill_and_ink(ctx, pillar)
        ctx.rectangle(px - 6, base - 16, 26, 16)
        fill_and_ink(ctx, (0.55, 0.53, 0.5), 1.5)
    ctx.rectangle(x - 10, base - h + 10, w + 20, 14)
    fill_and_ink(ctx, beam)
    ctx.rectangle(x + w * 0.3, base - h + 24, w * 0.4, 22)
    fill_and_ink(ctx, shade(beam, 0.7), 1.5)
    ctx.rectangle(x + w * 0.34, base - h + 28, w * 0.32, 14)
    fill_rgb(ctx, (0.92, 0.78, 0.35))
    ctx.fill()
    if text:
        brush_text(ctx, text, x + w / 2, base - h + 35, 13, INK)
    curved_roof(ctx, x - 8, base - h + 10, w + 16, 34, roof, overhang=0.1)


FONT_FACE = "AR PL UKai CN"  # the brush face the game's own font file carries


def brush_text(ctx, text, x, y, size, colour, vertical=False):
    """Text in the game's brush face, centred on (x, y); vertical stacks the characters."""
    ctx.select_font_face(FONT_FACE)
    ctx.set_font_size(size)
    fill_rgb(ctx, colour)
    if vertical:
        top = y - size * len(text) / 2.0
        for k, ch in enumerate(text):
            e = ctx.text_extents(ch)
            ctx.move_to(x - e.x_advance / 2.0, top + size * (k + 0.85))
            ctx.show_text(ch)
    else:
        e = ctx.text_extents(text)
        ctx.move_to(x - e.x_advance / 2.0, y + size * 0.35)
        ctx.show_text(text)


def stele(ctx, x, base, w, h, stone, mark, text, cap=None):
    ctx.rectangle(x - w / 2 - 8, base - 14, w + 16, 14)
    fill_and_ink(ctx, shade(stone, 0.85))
    ctx.move_to(x - w / 2, base - 14)
    ctx.line_to(x - w / 2, base - h + 12)
    ctx.curve_to(x - w / 2, base - h, x + w / 2, base - h, x + w / 2, base - h + 12)
    ctx.line_to(x + w / 2, base - 14)
    ctx.close_path()
    fill_and_ink(ctx, stone)
    # Carved characters, filled with red.
    brush_text(ctx, text, x, base - 14 - (h - 14) / 2.0, min(w * 0.7, (h - 30) / len(text)), mark,
               vertical=True)
    if cap is not None:
        ctx.move_to(x - w / 2 - 3, base - h + 14)
        ctx.curve_to(x - w / 2, base - h - 6, x + w / 2, base - h - 6, x + w / 2 + 3, base - h + 14)
        ctx.curve_to(x, base - h + 6, x, base - h + 10, x - w / 2 - 3, base - h + 14)
        fill_rgb(ctx, cap)
        ctx.fill()


def stone_lantern(ctx, x, base, h, stone, light):
    w = h * 0.35
    ctx.rectangle(x - w * 0.6, base - h * 0.12, w * 1.2, h * 0.12)
    fill_and_ink(ctx, stone, 1.5)
    ctx.rectangle(x - w * 0.15, base - h * 0.55, w * 0.3, h * 0.43)
    fill_and_ink(ctx, stone, 1.5)
    ctx.rectangle(x - w * 0.45, base - h * 0.8, w * 0.9, h * 0.25)
    fill_and_ink(ctx, stone, 1.5)
    ctx.rectangle(x - w * 0.22, base - h * 0.76, w * 0.44, h * 0.16)
    fill_rgb(ctx, light)
    ctx.fill()
    ctx.move_to(x - w * 0.75, base - h * 0.8)
    ctx.line_to(x, base - h)
    ctx.line_to(x + w * 0.75, base - h * 0.8)
    ctx.close_path()
    fill_and_ink(ctx, shade(stone, 0.85), 1.5)


def fence(ctx, x0, x1, base, h, wood):
    ctx.rectangle(x0, base - h * 0.75, x1 - x0, 4)
    ctx.rectangle(x0, base - h * 0.35, x1 - x0, 4)
    fill_and_ink(ctx, wood, 1.2)
    x = x0
    while x < x1:
        ctx.rectangle(x, base - h, 5, h)
        fill_and_ink(ctx, shade(wood, 1.1), 1.2)
        x += 22


def banner(ctx, x, base, h, pole, cloth):
    ctx.rectangle(x - 2, base - h, 4, h)
    fill_and_ink(ctx, pole, 1.2)
    ctx.move_to(x + 2, base - h + 6)
    ctx.line_to(x + 26, base - h + 6)
    ctx.line_to(x + 26, base - h + 70)
    ctx.line_to(x + 14, base - h + 60)
    ctx.line_to(x + 2, base - h + 70)
    ctx.close_path()
    fill_and_ink(ctx, cloth, 1.5)


def dead_tree(ctx, rng, x, base, h, colour):
    def branch(px, py, angle, length, width, depth):
        ex, ey = px + math.cos(angle) * length, py + math.sin(angle) * length
        ctx.move_to(px, py)
        ctx.curve_to(px + (ex - px) * 0.3 + rng.uniform(-6, 6), py + (ey - py) * 0.3,
                     px + (ex - px) * 0.7, py + (ey - py) * 0.7 + rng.uniform(-6, 6), ex, ey)
        ctx.set_line_width(width)
        ctx.set_source_rgb(*colour)
        ctx.stroke()
        if depth > 0:
            for turn in (-0.5, 0.45):
                branch(ex, ey, angle + turn + rng.uniform(-0.2, 0.2), length * 0.68, width * 0.6,
                       depth - 1)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    branch(x, base, -math.pi / 2 + rng.uniform(-0.1, 0.1), h * 0.4, h * 0.07, 4)


# Grounds ------------------------------------------------------------------------------------------

def ground_shape(ctx, rng, width, top, bottom, bumpiness):
    """The ground's outline: a soft, uneven far edge."""
    ctx.move_to(0, bottom)
    x = 0
    ctx.line_to(0, top)
    while x < width:
        step = rng.uniform(20, 50)
        ctx.curve_to(x + step * 0.3, top - rng.uniform(0, bumpiness), x + step * 0.7,
                     top + rng.uniform(-bumpiness, bumpiness) * 0.5, x + step, top)
        x += step
    ctx.line_to(width, bottom)
    ctx.close_path()


def ground_base(ctx, rng, width, top, bottom, far, near, edge, bumpiness=6.0):
    ground_shape(ctx, rng, width, top, bottom, bumpiness)
    g = cairo.LinearGradient(0, top, 0, bottom)
    g.add_color_stop_rgb(0, *far)
    g.add_color_stop_rgb(1, *near)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    # The far edge: a band of the edge tone (grass, snow, kerb) that fades into the floor.
    vgradient(ctx, 0, top - bumpiness, width, top + 16, [(0, edge, 1), (0.6, edge, 0.7), (1, edge, 0)])
    ctx.restore()


def speckle(ctx, rng, width, top, bottom, colour, count, size):
    """Pebbles and clods, flatter and smaller towards the back."""
    for _ in range(count):
        y = top + (bottom - top) * math.sqrt(rng.random())
        depth = (y - top) / float(bottom - top)
        x = rng.uniform(0, width)
        r = size * (0.4 + 0.8 * depth) * rng.uniform(0.5, 1.2)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.0, 0.4 + 0.2 * depth)
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        ctx.restore()
        fill_rgb(ctx, shade(colour, rng.uniform(0.85, 1.15)), rng.uniform(0.4, 0.8))
        ctx.fill()


def strokes(ctx, rng, width, top, bottom, colour, count, length, alpha):
    for _ in range(count):
        y = top + (bottom - top) * rng.random() ** 0.8
        depth = (y - top) / float(bottom - top)
        x = rng.uniform(0, width)
        l = length * (0.4 + 0.9 * depth) * rng.uniform(0.5, 1.3)
        ctx.move_to(x, y)
        ctx.line_to(x + l, y + rng.uniform(-1, 1))
        ctx.set_line_width(1.0 + 1.5 * depth)
        fill_rgb(ctx, colour, alpha)
        ctx.stroke()


def flagstones(ctx, rng, width, top, bottom, colour, joint, rows=7):
    """Rows of paving that grow towards the viewer; joints staggered row by row."""
    ys = [top]
    h = (bottom - top) * 0.07
    while ys[-1] < bottom and len(ys) < rows + 8:
        ys.append(ys[-1] + h)
        h *= 1.18
    for r in range(len(ys) - 1):
        y0, y1 = ys[r], ys[r + 1]
        depth = (y0 - top) / float(bottom - top)
        stone_w = 50 + 70 * depth
        x = -rng.uniform(0, stone_w)
        while x < width:
            w = stone_w * rng.uniform(0.8, 1.2)
            ctx.rectangle(x + 1, y0 + 1, w - 2, y1 - y0 - 2)
            fill_rgb(ctx, shade(colour, rng.uniform(0.9, 1.1)))
            ctx.fill()
            x += w
        ctx.move_to(0, y0)
        ctx.line_to(width, y0)
        ctx.set_line_width(1.0 + 1.5 * depth)
        fill_rgb(ctx, joint, 0.8)
        ctx.stroke()
    # The vertical joints.
    for r in range(len(ys) - 1):
        y0, y1 = ys[r], ys[r + 1]
        depth = (y0 - top) / float(bottom - top)
        stone_w = 50 + 70 * depth
        x = rng.uniform(0, stone_w)
        while x < width:
            ctx.move_to(x, y0)
            ctx.line_to(x, y1)
            x += stone_w * rng.uniform(0.8, 1.2)
        ctx.set_line_width(1.0 + 1.2 * depth)
        fill_rgb(ctx, joint, 0.7)
        ctx.stroke()


def front_shadow(ctx, width, top, bottom, alpha):
    """Darkens the nearest strip so the floor reads as receding."""
    vgradient(ctx, 0, top, width, bottom, [(0, (0, 0, 0), 0), (1, (0, 0, 0), alpha)])


def mix_colour(a, b, t):
    return mix(a, b, t)
