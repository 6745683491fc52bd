"""The welcome screen's package "start": the start button and its glowing back."""

import math

import draw as D
import palette as P
from registry import frame


# Sized so that the glow and the ticks stay on screen with the group 100 units from the corner.
@frame("start", "welStartBack.png", 200, 200)
def _wel_back(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.glow(ctx, cx, cy, 98, P.GOLD, 0.45)
    D.circle(ctx, cx, cy, 80)
    D.fill_stroke(ctx, None, P.INK, 9)
    D.circle(ctx, cx, cy, 80)
    D.fill_stroke(ctx, None, P.GOLD, 5)
    for i in range(12):  # brush ticks, every third red, so the turn is visible
        a = i * math.pi / 6
        ctx.save()
        ctx.translate(cx + 89 * math.cos(a), cy + 89 * math.sin(a))
        ctx.rotate(a)
        D.poly(ctx, [(-7, -5), (8, 0), (-7, 5)])
        D.fill_stroke(ctx, P.RED if i % 3 == 0 else P.GOLD, P.INK, 1.8)
        ctx.restore()
    ctx.set_line_width(3)
    for i in range(3):
        a0 = i * 2 * math.pi / 3
        ctx.arc(cx, cy, 69, a0, a0 + 1.5)
        ctx.set_source_rgb(*P.RED)
        ctx.stroke()


@frame("start", "welStart.png", 140, 140)
def _wel_start(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.disc(ctx, cx, cy, 62, P.RED)
    D.text(ctx, "开始", cx, cy - 4, 44, P.PAPER_LIGHT, P.RED_DARK, 5)
    D.text(ctx, "START", cx, cy + 34, 13, P.GOLD, P.INK, 2.5, face=D.SANS, bold=True)
