"""The "slash" frame animation the effect caster plays."""

import math

import draw as D
import palette as P


def slash_frame(i, n=6):
    def fn(ctx, w, h):
        t = (i + 1) / n
        cx, cy = w / 2, h / 2
        fade = 1.0 if i < n - 2 else (n - i) / 3
        D.glow(ctx, cx, cy, 20 + 50 * t, P.GOLD, 0.5 * fade)
        for k in range(3):  # three brush arcs sweeping open
            a0 = -2.4 + k * 2.1
            sweep = 0.4 + 2.0 * t
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(a0)
            r = 28 + 36 * t
            ctx.arc(0, 0, r, 0, sweep)
            ctx.arc_negative(0, 0, r - 10 * (1 - t) - 3, sweep, 0)
            ctx.close_path()
            ctx.set_source_rgba(*P.PAPER_LIGHT, fade)
            ctx.fill_preserve()
            ctx.set_source_rgba(*P.GOLD, fade)
            ctx.set_line_width(2)
            ctx.stroke()
            ctx.restore()
        for k in range(8):  # sparks
            a = k * math.pi / 4 + i * 0.2
            r = 20 + 52 * t
            D.star_path(ctx, cx + r * math.cos(a), cy + r * math.sin(a), 5 * fade + 1, 2, 4)
            ctx.set_source_rgba(1, 0.95, 0.7, fade)
            ctx.fill()
    return fn
