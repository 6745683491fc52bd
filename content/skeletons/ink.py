"""Ink-and-colour drawing: filled shapes with a two-tone shade, a highlight and a dark outline,
drawn in skeleton space (y up) at twice the design size."""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
try:  # the game's shared palette, where it exists
    import palette as _shared  # noqa: E402
except ImportError:  # pragma: no cover - the palette module is optional
    _shared = None

SCALE = 2.0
INK = "#2a1d17"


def rgb(c):
    if isinstance(c, tuple):
        return c
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (
        (int(c[6:8], 16) / 255.0,) if len(c) == 8 else (1.0,))


def shared(name, fallback):
    """A colour from the shared palette when it has one of that name."""
    if _shared is not None and hasattr(_shared, name):
        v = getattr(_shared, name)
        if isinstance(v, str):
            return v
        if isinstance(v, (tuple, list)) and len(v) >= 3:
            k = 255.0 if all(isinstance(x, float) and x <= 1.0 for x in v[:3]) else 1.0
            return "#%02x%02x%02x" % tuple(int(round(min(255, max(0, x * k)))) for x in v[:3])
    return fallback


INK = shared("INK", INK)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(4))


def darker(c, t=0.3):
    return mix(c, "#1a1010", t)


def lighter(c, t=0.35):
    return mix(c, "#fff8e8", t)


def set_color(ctx, c, alpha=1.0):
    r, g, b, a = rgb(c)
    ctx.set_source_rgba(r, g, b, a * alpha)


def shape(ctx, path, fill, shade=None, light=True, shade_dir=(-1.0, -1.0), depth=0.28, lw=2.0,
          ink=INK):
    """Draws the closed path made by path(ctx): base colour, a shade on the shade_dir side, a
    highlight rim on the opposite side and an ink outline (lw design units wide)."""
    shade = shade or darker(fill)
    ctx.save()
    ctx.new_path()
    path(ctx)
    x0, y0, x1, y1 = ctx.fill_extents()
    size = max(min(x1 - x0, y1 - y0), 1.0)
    ctx.clip()
    ctx.new_path()
    path(ctx)
    set_color(ctx, shade)
    ctx.fill()
    dx, dy = -shade_dir[0] * size * depth, -shade_dir[1] * size * depth
    ctx.save()
    ctx.translate(dx, dy)
    ctx.new_path()
    path(ctx)
    set_color(ctx, fill)
    ctx.fill()
    ctx.restore()
    if light:
        ctx.new_path()
        path(ctx)
        ctx.save()
        ctx.translate(-dx * 0.3, -dy * 0.3)
        path(ctx)
        ctx.restore()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        set_color(ctx, lighter(fill, 0.5), 0.6)
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    path(ctx)
    ctx.set_line_width(lw)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_color(ctx, ink)
    ctx.stroke()


def stroke(ctx, path, color=INK, lw=1.5, alpha=1.0):
    ctx.new_path()
    path(ctx)
    ctx.set_line_width(lw)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_color(ctx, color, alpha)
    ctx.stroke()


def fill(ctx, path, color, alpha=1.0):
    ctx.new_path()
    path(ctx)
    set_color(ctx, color, alpha)
    ctx.fill()


# --- paths -----------------------------------------------------------------------------------
def capsule(x0, y0, x1, y1, r0, r1=None):
    """A limb from (x0, y0) to (x1, y1), r0 wide at the start and r1 at the end."""
    r1 = r0 if r1 is None else r1

    def p(ctx):
        a = math.atan2(y1 - y0, x1 - x0)
        ctx.arc(x1, y1, r1, a - math.pi / 2, a + math.pi / 2)
        ctx.arc(x0, y0, r0, a + math.pi / 2, a + 3 * math.pi / 2)
        ctx.close_path()
    return p


def ellipse(cx, cy, rx, ry, rot=0.0):
    def p(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(rot))
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.close_path()
    return p


def poly(points, smooth=0.0):
    """A closed polygon; with smooth > 0 each corner is rounded off, `smooth` being the part of
    the half edges on either side that the curve takes (1: fully round)."""
    def p(ctx):
        n = len(points)
        if smooth <= 0:
            ctx.move_to(*points[0])
            for q in points[1:]:
                ctx.line_to(*q)
            ctx.close_path()
            return
        s = min(smooth, 1.0)
        mids = [((points[i][0] + points[(i + 1) % n][0]) / 2,
                 (points[i][1] + points[(i + 1) % n][1]) / 2) for i in range(n)]
        for i in range(n):
            c, m0, m1 = points[i], mids[i - 1], mids[i]
            a = (c[0] + (m0[0] - c[0]) * s, c[1] + (m0[1] - c[1]) * s)
            b = (c[0] + (m1[0] - c[0]) * s, c[1] + (m1[1] - c[1]) * s)
            if i == 0:
                ctx.move_to(*a)
            else:
                ctx.line_to(*a)
            # a quadratic bend with the corner as its control point
            ctx.curve_to(a[0] + (c[0] - a[0]) * 2 / 3, a[1] + (c[1] - a[1]) * 2 / 3,
                         b[0] + (c[0] - b[0]) * 2 / 3, b[1] + (c[1] - b[1]) * 2 / 3, *b)
        ctx.close_path()
    return p


def line(points):
    def p(ctx):
        ctx.move_to(*points[0])
        for q in points[1:]:
            ctx.line_to(*q)
    return p


def curve(p0, c0, c1, p1):
    def p(ctx):
        ctx.move_to(*p0)
        ctx.curve_to(*c0, *c1, *p1)
    return p


def star(cx, cy, r0, r1, n, rot=0.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot) + math.pi * i / n
        r = r0 if i % 2 == 0 else r1
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def glow(ctx, cx, cy, r, color, alpha=1.0):
    """A soft radial glow (for effects)."""
    c = rgb(color)
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, c[0], c[1], c[2], alpha)
    g.add_color_stop_rgba(0.45, c[0], c[1], c[2], alpha * 0.55)
    g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


class Art:
    """Renders parts into region images and adds their attachments to a skeleton."""

    def __init__(self, skel):
        self.skel = skel
        self.images = {}

    def render(self, path, bounds, draw):
        if path in self.images:
            return
        x0, y0, x1, y1 = bounds
        w = max(1, int(math.ceil((x1 - x0) * SCALE)))
        h = max(1, int(math.ceil((y1 - y0) * SCALE)))
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        ctx = cairo.Context(surf)
        ctx.translate(0, h)
        ctx.scale(SCALE, -SCALE)
        ctx.translate(-x0, -y0)
        draw(ctx)
        self.images[path] = surf

    def part(self, slot, key, path, bounds, draw, skin="default", world=True, rot=None,
             color=None):
        """Draws a part whose picture lies inside bounds (x0, y0, x1, y1) and attaches it."""
        self.render(path, bounds, draw)
        x0, y0, x1, y1 = bounds
        surf = self.images[path]
        w, h = surf.get_width() / SCALE, surf.get_height() / SCALE
        self.skel.region(slot, key, path, x0 + w / 2, y0 + h / 2, w, h, skin=skin, world=world,
                         rot=rot, color=color)

    def local_part(self, slot, key, path, half_w, half_h, draw, skin="default", cx=0.0, cy=0.0,
                   rot=0.0, color=None):
        """A part drawn around its own origin and placed at (cx, cy) in the slot bone's space."""
        self.render(path, (-half_w, -half_h, half_w, half_h), draw)
        surf = self.images[path]
        self.skel.region(slot, key, path, cx, cy, surf.get_width() / SCALE,
                         surf.get_height() / SCALE, skin=skin, world=False, rot=rot, color=color)
