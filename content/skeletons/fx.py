"""A small particle kit for effect skeletons: each particle is a bone with one slot whose
attachment shows only while an animation keys it; motion, spin, scale and fade are keyframes."""
import math
import random

import ink
from spine import Curve, Skeleton

OUT, IN, IO, SNAP = Curve.OUT, Curve.IN, Curve.INOUT, Curve.SNAP


class FX:
    def __init__(self, name):
        self.s = Skeleton(name)
        self.s.bone("root")
        self.art = ink.Art(self.s)
        self.count = 0
        self.rng = random.Random(name)

    def image(self, path, half_w, half_h, draw):
        self.art.render(path, (-half_w, -half_h, half_w, half_h), draw)
        return path

    def slot(self, path, parent="root", x=0.0, y=0.0, blend=None, setup=False, name=None):
        """A particle bone and slot holding the image `path` (attachment named after the slot)."""
        self.count += 1
        name = name or "p%d" % self.count
        self.s.bone(name, parent, x, y, 0, world=False)
        # Effects play over bright paper-toned scenes, where adding light washes out: every
        # sprite blends normally and carries its own colour and ink edge.
        self.s.slot(name, name, name if setup else None, blend=None)
        img = self.art.images[path]
        self.s.region(name, name, path, 0, 0, img.get_width() / ink.SCALE,
                      img.get_height() / ink.SCALE, world=False)
        return name

    def box_slot(self, name, bone="root", setup=None):
        self.s.slot(name, bone, setup)

    def particle(self, a, slot, t0, t1, p0=(0, 0), p1=(0, 0), s0=1.0, s1=1.0, r0=0.0, r1=0.0,
                 fade=(1.0, 1.0, 0.0), rgb="ffffff", curve=OUT, mid=None, sx=None):
        """Shows `slot` from t0 to t1, moving p0 -> (mid) -> p1, scaling s0 -> s1, turning r0 -> r1,
        alpha fade[0] at t0, fade[1] at the middle and fade[2] at t1."""
        tm = (t0 + t1) / 2
        keys_t = [(0, p0[0], p0[1])] if t0 > 0 else []
        if mid:
            keys_t += [(t0, p0[0], p0[1], curve), (tm, mid[0], mid[1], curve), (t1, p1[0], p1[1])]
        else:
            keys_t += [(t0, p0[0], p0[1], curve), (t1, p1[0], p1[1])]
        a.translate(slot, keys_t)
        sx0 = s0 if sx is None else sx[0]
        sx1 = s1 if sx is None else sx[1]
        a.scale(slot, ([(0, sx0, s0)] if t0 > 0 else []) + [(t0, sx0, s0, curve), (t1, sx1, s1)])
        a.rotate(slot, ([(0, r0)] if t0 > 0 else []) + [(t0, r0, curve), (t1, r1)])
        al = [int(max(0, min(1, f)) * 255) for f in fade]
        a.color(slot, [(t0, rgb + "%02x" % al[0]), (tm, rgb + "%02x" % al[1]),
                       (t1, rgb + "%02x" % al[2])])
        att = [(0, None), (t0, slot), (t1, None)] if t0 > 0 else [(0, slot), (t1, None)]
        a.attachment(slot, att)

    def hold(self, a, slot, t1):
        """Keeps a slot hidden for the whole animation (it belongs to another one)."""
        a.attachment(slot, [(0, None)])

    def build(self, bounds=(-100, -100, 200, 200)):
        return self.s, self.art.images, bounds


# --- images ------------------------------------------------------------------------------------
def disc(color, r, soft=True):
    def d(ctx):
        if soft:
            ink.glow(ctx, 0, 0, r, color)
        else:
            ink.shape(ctx, ink.ellipse(0, 0, r * 0.9, r * 0.9), color, lw=1.2)
    return d


def droplet(color):
    def d(ctx):
        ink.shape(ctx, ink.poly([(-5, 0), (-1, 3.2), (6, 0), (-1, -3.2)], 0.6), color, lw=1.0,
                  ink=ink.darker(color, 0.6))
    return d


def streak(color, length, width):
    def d(ctx):
        ctx.save()
        ctx.scale(1, width / length)
        ink.glow(ctx, 0, 0, length, color, 0.7)
        ctx.restore()
        ink.shape(ctx, ink.poly([(-length * 0.85, 0), (0, width * 0.32), (length * 0.85, 0),
                                 (0, -width * 0.32)], 0.3), color, light=False, lw=1.0,
                  ink=ink.darker(color, 0.55))
        ink.fill(ctx, ink.ellipse(0, 0, length * 0.5, width * 0.1), "#ffffff", 0.9)
    return d


def ring(color, r, w):
    def d(ctx):
        import cairo
        c = ink.rgb(color)
        g = cairo.RadialGradient(0, 0, r - w, 0, 0, r + w)
        g.add_color_stop_rgba(0, c[0], c[1], c[2], 0)
        g.add_color_stop_rgba(0.5, c[0], c[1], c[2], 0.95)
        g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
        ctx.set_source(g)
        ctx.arc(0, 0, r + w, 0, 2 * math.pi)
        ctx.fill()
    return d


def sparkle(color, r):
    def d(ctx):
        ink.glow(ctx, 0, 0, r * 0.7, color, 0.8)
        ink.shape(ctx, ink.star(0, 0, r * 0.92, r * 0.22, 4), ink.lighter(color, 0.5), light=False,
                  lw=max(0.6, r * 0.1), ink=ink.darker(color, 0.5))
    return d


def bolt(color, length, seed, width=4.0):
    """A jagged lightning bolt filling its image: from the sky at (0, length / 2) down to the
    struck point at (0, -length / 2), with a few short forks."""
    rng = random.Random(seed)
    top, bottom = length / 2, -length / 2
    pts = [(rng.uniform(-4, 4), top)]
    y = top
    while y > bottom:
        y = max(bottom, y - rng.uniform(14, 30))
        pts.append((rng.uniform(-13, 13) if y > bottom + 20 else 0.0, y))
    forks = []
    for i in rng.sample(range(1, len(pts) - 2), min(3, len(pts) - 3)):
        x, fy = pts[i]
        side = 1 if x < 0 else -1
        forks.append([(x, fy), (x + side * rng.uniform(5, 9), fy - rng.uniform(10, 16)),
                      (x + side * rng.uniform(8, 13), fy - rng.uniform(22, 30))])

    def d(ctx):
        for lw, col, al in ((width * 4, color, 0.3), (width * 2.2, ink.darker(color, 0.45), 0.9),
                            (width * 1.4, color, 1), (width * 0.6, "#ffffff", 1)):
            ink.stroke(ctx, ink.line(pts), col, lw, al)
            for f in forks:
                ink.stroke(ctx, ink.line(f), col, lw * 0.5, al)
    return d


def swirl(color, rx, ry, width):
    """A flattened ring of wind seen from the side, open at the back."""
    def d(ctx):
        ctx.save()
        ctx.scale(1, ry / rx)
        for lw, col, al in ((width * 2.2, ink.darker(color, 0.4), 0.8), (width, color, 1.0),
                            (width * 0.35, "#ffffff", 0.9)):
            ink.stroke(ctx, lambda c: c.arc(0, 0, rx, -2.6, 0.9), col, lw, al)
        ctx.restore()
    return d


def crescent(color, r, thick):
    def d(ctx):
        def p(c):
            c.arc(0, 0, r, -1.2, 1.2)
            c.arc_negative(-thick, 0, r - thick * 0.4, 1.1, -1.1)
            c.close_path()
        ctx.save()
        ink.glow(ctx, r * 0.6, 0, r * 0.8, color, 0.5)
        ctx.restore()
        ink.shape(ctx, p, color, light=False, lw=1.2, ink=ink.darker(color, 0.5))
        ink.stroke(ctx, lambda c: c.arc(0, 0, r - thick * 0.3, -1.0, 1.0), "#ffffff", thick * 0.3,
                   0.9)
    return d


def smoke(color, r, seed):
    rng = random.Random(seed)
    blobs = [(rng.uniform(-r * 0.4, r * 0.4), rng.uniform(-r * 0.3, r * 0.3), rng.uniform(0.4, 0.6) * r)
             for _ in range(5)]

    def d(ctx):
        for x, y, rr in blobs:
            ink.shape(ctx, ink.ellipse(x, y, rr, rr * 0.9), color, lw=1.2,
                      ink=ink.darker(color, 0.35))
    return d
