"""Drawing helpers for the UI pictures: a 2x cairo canvas that comes out as a 1x RGBA image,
and the shapes every screen shares (ink-outlined panels, buttons, discs, glows, text).
"""
import math
import os
import random
import sys

import cairo
import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import palette as P  # noqa: E402

SCALE = 2
KAI = "AR PL UKai CN"  # brush-style CJK face from the Debian font package the build installs
SANS = "DejaVu Sans"


class Pic:
    """A w x h (design points) picture drawn at 2x."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * SCALE, h * SCALE)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(SCALE, SCALE)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def image(self, scale=1):
        """The picture at 1x (or 2x with scale=2), straight alpha."""
        self.surface.flush()
        data = numpy.ndarray((self.h * SCALE, self.w * SCALE, 4), numpy.uint8,
                             self.surface.get_data(), 0, (self.surface.get_stride(), 4, 1)).copy()
        bgra = data.astype(numpy.float32)
        alpha = bgra[:, :, 3:4]
        rgb = numpy.where(alpha > 0, bgra[:, :, :3] * 255.0 / numpy.maximum(alpha, 1), 0)
        rgba = numpy.concatenate([rgb[:, :, ::-1], alpha], axis=2).clip(0, 255).astype(numpy.uint8)
        img = Image.fromarray(rgba, "RGBA")
        if scale == SCALE:
            return img
        # Downsample in premultiplied form so clear pixels do not darken the edges.
        pre = img.convert("RGBa").resize((self.w * scale, self.h * scale), Image.LANCZOS)
        return pre.convert("RGBA")


# --- paths -------------------------------------------------------------------------------------

def rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def poly(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def star_path(ctx, cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        a = rot + i * math.pi / n
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    poly(ctx, pts)


# --- paint -------------------------------------------------------------------------------------

def vgrad(y0, y1, c0, c1, a0=1.0, a1=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *c0, a0)
    g.add_color_stop_rgba(1, *c1, a1)
    return g


def rgrad(cx, cy, r, stops):
    """stops: list of (t, colour, alpha)."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for t, c, a in stops:
        g.add_color_stop_rgba(t, *c, a)
    return g


def paint(ctx, src):
    if isinstance(src, tuple):
        if len(src) == 4:
            ctx.set_source_rgba(*src)
        else:
            ctx.set_source_rgb(*src)
    else:
        ctx.set_source(src)


def fill_stroke(ctx, fill, stroke=P.INK, lw=P.OUTLINE):
    if fill is not None:
        paint(ctx, fill)
        if stroke is not None:
            ctx.fill_preserve()
        else:
            ctx.fill()
    if stroke is not None:
        paint(ctx, stroke)
        ctx.set_line_width(lw)
        ctx.stroke()


def glow(ctx, cx, cy, r, colour, alpha=1.0):
    circle(ctx, cx, cy, r)
    ctx.set_source(rgrad(cx, cy, r, [(0, colour, alpha), (0.45, colour, alpha * 0.55), (1, colour, 0)]))
    ctx.fill()


def paper_fibres(ctx, x, y, w, h, seed, alpha=0.08):
    """Faint fibres so large paper areas do not look flat."""
    rnd = random.Random(seed)
    ctx.save()
    rrect(ctx, x, y, w, h, 2)
    ctx.clip()
    ctx.set_line_width(0.6)
    for _ in range(int(w * h / 90)):
        px, py = x + rnd.random() * w, y + rnd.random() * h
        a = rnd.random() * math.pi
        ln = 2 + rnd.random() * 6
        ctx.set_source_rgba(*P.PAPER_SHADE, alpha * rnd.random())
        ctx.move_to(px, py)
        ctx.line_to(px + ln * math.cos(a), py + ln * math.sin(a))
        ctx.stroke()
    ctx.restore()


# --- text --------------------------------------------------------------------------------------

def text(ctx, s, cx, cy, size, fill=P.PAPER_LIGHT, outline=P.INK, ow=None, face=KAI, bold=False,
         vertical=False, spacing=1.0):
    """Centred text; vertical writes one character per line, top to bottom."""
    if vertical:
        n = len(s)
        top = cy - (n - 1) * size * spacing / 2
        for i, ch in enumerate(s):
            text(ctx, ch, cx, top + i * size * spacing, size, fill, outline, ow, face, bold)
        return
    ctx.save()
    ctx.select_font_face(face, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, xa, ya = ctx.text_extents(s)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(s)
    if outline is not None:
        paint(ctx, outline)
        ctx.set_line_width(ow if ow is not None else max(2.0, size / 7))
        ctx.stroke_preserve()
    paint(ctx, fill)
    ctx.fill()
    ctx.restore()


# --- shared shapes -----------------------------------------------------------------------------

def panel(ctx, x, y, w, h, r=8, fill=P.PAPER, border=P.INK, inner=P.GOLD_DARK, seed=1, lw=P.OUTLINE):
    """Paper panel: two-tone fill, fibres, ink outline and a thin inner rule."""
    rrect(ctx, x, y, w, h, r)
    paint(ctx, vgrad(y, y + h, P.shade(fill, 0.25), P.shade(fill, -0.08)))
    ctx.fill()
    paper_fibres(ctx, x, y, w, h, seed)
    rrect(ctx, x, y, w, h, r)
    fill_stroke(ctx, None, border, lw)
    if inner is not None and w > 16 and h > 16:
        rrect(ctx, x + 4, y + 4, w - 8, h - 8, max(1, r - 3))
        fill_stroke(ctx, None, inner, 1.0)


def button(ctx, x, y, w, h, colour, r=None):
    """Lacquered button body: dark rim, two-tone face, highlight band."""
    r = h / 2.4 if r is None else r
    rrect(ctx, x, y + 2, w, h - 2, r)
    paint(ctx, P.shade(colour, -0.55))
    ctx.fill()
    rrect(ctx, x, y, w, h - 3, r)
    paint(ctx, vgrad(y, y + h, P.shade(colour, 0.25), P.shade(colour, -0.25)))
    ctx.fill_preserve()
    fill_stroke(ctx, None, P.INK, P.OUTLINE)
    rrect(ctx, x + 5, y + 3, w - 10, (h - 3) * 0.38, r * 0.6)
    ctx.set_source_rgba(1, 1, 1, 0.28)
    ctx.fill()


def disc(ctx, cx, cy, r, colour, lw=P.OUTLINE, rim=P.GOLD):
    circle(ctx, cx, cy, r)
    paint(ctx, rgrad(cx - r * 0.3, cy - r * 0.35, r * 1.4,
                     [(0, P.shade(colour, 0.35), 1), (1, P.shade(colour, -0.35), 1)]))
    ctx.fill()
    if rim is not None:
        circle(ctx, cx, cy, r - 3)
        fill_stroke(ctx, None, rim, 1.6)
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, None, P.INK, lw)


def seal(ctx, cx, cy, s, colour=P.RED, label="", size=None, rot=0.0):
    """A square carved seal with text, slightly turned."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    rrect(ctx, -s / 2, -s / 2, s, s, s * 0.12)
    fill_stroke(ctx, colour, P.shade(colour, -0.5), 2.0)
    rrect(ctx, -s / 2 + 4, -s / 2 + 4, s - 8, s - 8, s * 0.08)
    fill_stroke(ctx, None, P.PAPER_LIGHT, 1.6)
    if label:
        text(ctx, label, 0, 0, size or s * 0.6, P.PAPER_LIGHT, None)
    ctx.restore()


def chevron(ctx, cx, cy, w, h, fill, left=False, lw=P.OUTLINE):
    """A fat arrow head pointing right (or left)."""
    d = -1 if left else 1
    t = w * 0.42
    pts = [(cx - d * w / 2, cy - h / 2), (cx - d * w / 2 + d * t, cy - h / 2), (cx + d * w / 2, cy),
           (cx - d * w / 2 + d * t, cy + h / 2), (cx - d * w / 2, cy + h / 2), (cx + d * (w / 2 - t), cy)]
    poly(ctx, pts)
    fill_stroke(ctx, vgrad(cy - h / 2, cy + h / 2, P.shade(fill, 0.3), P.shade(fill, -0.2)), P.INK, lw)


def brush_band(ctx, x, y, w, h, colour, seed, alpha=1.0):
    """A dry-brush stroke band, ragged at both ends (for banners)."""
    rnd = random.Random(seed)
    ctx.save()
    top, bot = [], []
    steps = 40
    for i in range(steps + 1):
        t = i / steps
        px = x + t * w
        edge = 1.0 - (abs(t - 0.5) * 2) ** 6
        top.append((px, y + h * 0.5 - h * 0.5 * edge + rnd.uniform(-1, 1) * h * 0.04))
        bot.append((px, y + h * 0.5 + h * 0.5 * edge + rnd.uniform(-1, 1) * h * 0.04))
    poly(ctx, top + bot[::-1])
    ctx.set_source_rgba(*colour, alpha)
    ctx.fill()
    # dry streaks
    ctx.set_line_width(0.8)
    for _ in range(int(w / 3)):
        py = y + rnd.uniform(0.1, 0.9) * h
        px = x + rnd.uniform(0, 0.9) * w
        ctx.set_source_rgba(*P.shade(colour, 0.2), 0.25 * alpha)
        ctx.move_to(px, py)
        ctx.line_to(px + rnd.uniform(8, 40), py + rnd.uniform(-0.5, 0.5))
        ctx.stroke()
    ctx.restore()
