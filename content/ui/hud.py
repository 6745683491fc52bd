"""The battle HUD and the touch controls: health bars, hero panel, pad, attack and skill buttons,
banners."""

import math

import draw as D
import glyphs as G
import palette as P
from registry import add, frame


@frame("uiBattle", "Battle/ring.png", 128, 128)
def _ring(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.circle(ctx, cx, cy, 54)
    D.fill_stroke(ctx, None, (0.9, 0.2, 0.15, 0.85), 5)
    for i in range(8):
        a = i * math.pi / 4
        ctx.arc(cx, cy, 60, a, a + 0.45)
        ctx.set_source_rgba(1.0, 0.75, 0.3, 0.9)
        ctx.set_line_width(4)
        ctx.stroke()
    D.circle(ctx, cx, cy, 46)
    D.fill_stroke(ctx, None, (1, 0.9, 0.6, 0.5), 2)


@frame("uiBattle", "Battle/shadow.png", 96, 30)
def _shadow(ctx, w, h):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1, h / w)
    D.circle(ctx, 0, 0, w / 2)
    ctx.set_source(D.rgrad(0, 0, w / 2, [(0, P.INK, 0.6), (0.6, P.INK, 0.4), (1, P.INK, 0)]))
    ctx.fill()
    ctx.restore()


@frame("uiBattle", "Battle/pause.png", 60, 60)
def _pause(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 27, P.INK_SOFT)
    for dx in (-8, 8):
        D.rrect(ctx, w / 2 + dx - 4, h / 2 - 12, 8, 24, 2)
        D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 1.5)


@frame("uiBattle", "Battle/mobBloodBack.png", 386, 36)
def _mob_blood(ctx, w, h):
    # Bar slot 355 x 21 centred 17 right of the middle. The HUD puts the middle 193 left of the
    # screen's right edge, so the bar runs into the edge: the frame is open (cut) on the right.
    sx = w / 2 + 17 - 355 / 2
    D.rrect(ctx, sx - 5, h / 2 - 14, w - sx + 20, 28, 6)
    D.fill_stroke(ctx, P.INK, P.GOLD_DARK, 2)
    D.rrect(ctx, sx - 1, h / 2 - 11, 357, 22, 3)
    D.fill_stroke(ctx, (0.25, 0.05, 0.05), None)
    D.disc(ctx, 18, h / 2, 16, P.RED_DARK)
    # skull mark
    D.circle(ctx, 18, h / 2 - 2, 7)
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 1.2)
    for dx in (-3, 3):
        D.circle(ctx, 18 + dx, h / 2 - 2, 1.8)
        ctx.set_source_rgb(*P.INK)
        ctx.fill()
    D.rrect(ctx, 14, h / 2 + 3, 8, 5, 1)
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 1)


HERO_PANEL = (264, 92)


@frame("uiBattle", "Battle/heroInfoBack.png", *HERO_PANEL)
def _hero_info(ctx, w, h):
    ox, oy = w / 2, h / 2  # panel origin; y grows down here, up in the game

    def g(x, y):
        return ox + x, oy - y
    # bars window (transparent): HP (28, -8) 178 x 16, SP (11, -20.5) 174 x 10
    ctx.save()
    ctx.set_fill_rule(1)  # even-odd: plate minus window
    x0, y0 = g(-80, 8)
    D.rrect(ctx, x0, y0, 214, 36, 8)
    x1, y1 = g(-63, 0.5)
    D.rrect(ctx, x1, y1, 182, 27, 3)
    D.paint(ctx, D.vgrad(y0, y0 + 36, P.shade(P.INK_SOFT, 0.1), P.INK))
    ctx.fill()
    ctx.restore()
    x0, y0 = g(-80, 8)
    D.rrect(ctx, x0, y0, 214, 36, 8)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 2)
    # name tab above the bars
    D.rrect(ctx, *g(-60, 30), 120, 20, 6)
    D.fill_stroke(ctx, P.RED_DARK, P.INK, 2)
    D.text(ctx, "侠客", *g(0, 20), 14, P.GOLD, P.INK, 2)
    # portrait medallion with the level badge at (-70, -32)
    D.disc(ctx, *g(-96, 4), 36, P.JADE)
    D.text(ctx, "侠", *g(-96, 8), 38, P.PAPER_LIGHT, P.JADE_DARK, 4)
    D.circle(ctx, *g(-70, -32), 13)
    D.fill_stroke(ctx, P.RED, P.INK, 2.2)


@frame("uiBattle", "Battle/heroBloodBack.png", 200, 32)
def _hero_blood(ctx, w, h):
    D.rrect(ctx, 1, 1, w - 2, h - 2, 6)
    D.fill_stroke(ctx, (0.16, 0.08, 0.07), P.INK, 2)


@frame("uiBattle", "Battle/levelUp.png", 200, 70)
def _levelup(ctx, w, h):
    D.brush_band(ctx, 6, 12, w - 12, 46, P.RED, 7, 0.9)
    D.text(ctx, "升级", w / 2 - 26, h / 2, 40, P.GOLD, P.INK, 5)
    D.text(ctx, "UP!", w / 2 + 50, h / 2 + 4, 24, P.PAPER_LIGHT, P.INK, 4, face=D.SANS, bold=True)


@frame("uiBattle", "Battle/go.png", 84, 50)
def _go(ctx, w, h):
    D.text(ctx, "GO", w / 2, h / 2, 36, P.GOLD, P.INK, 6, face=D.SANS, bold=True)


def arrow_left(ctx, w, h):
    D.chevron(ctx, w / 2 - 10, h / 2, w * 0.45, h * 0.8, P.GOLD, left=True)
    D.chevron(ctx, w / 2 + 14, h / 2, w * 0.45, h * 0.8, P.RED, left=True)


add("uiBattle", "Battle/arrow.png", 72, 60, arrow_left)


@frame("uiBattle", "Battle/continue.png", 92, 62)
def _continue(ctx, w, h):
    D.button(ctx, 4, 6, w - 8, h - 12, P.JADE, r=18)
    D.poly(ctx, [(w / 2 - 12, h / 2 - 15), (w / 2 + 18, h / 2 - 1), (w / 2 - 12, h / 2 + 13)])
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2.5)


@frame("uiBattle", "Battle/forward.png", 30, 26)
def _forward(ctx, w, h):
    D.poly(ctx, [(4, 5), (w - 4, 5), (w / 2, h - 4)])
    D.fill_stroke(ctx, P.GOLD, P.INK, 2.2)


@frame("uiBattle", "Battle/dgnDoubleBack.png", 84, 84)
def _dgn_glow(ctx, w, h):
    D.glow(ctx, w / 2, h / 2, w / 2, P.GOLD, 0.9)
    for i in range(12):
        a = i * math.pi / 6
        ctx.move_to(w / 2 + 16 * math.cos(a), h / 2 + 16 * math.sin(a))
        ctx.line_to(w / 2 + 40 * math.cos(a), h / 2 + 40 * math.sin(a))
        ctx.set_source_rgba(1, 0.95, 0.7, 0.45)
        ctx.set_line_width(3)
        ctx.stroke()


@frame("uiBattle", "Battle/bossWarning.png", 440, 96)
def _boss_warning(ctx, w, h):
    D.brush_band(ctx, 4, 10, w - 8, h - 20, P.INK, 11, 0.92)
    D.brush_band(ctx, 30, 18, w - 60, h - 36, P.RED_DARK, 12, 0.9)
    D.text(ctx, "强敌来袭", w / 2 + 30, h / 2, 46, P.GOLD, P.INK, 5)
    D.text(ctx, "BOSS", 70, h / 2, 30, P.PAPER_LIGHT, P.RED, 5, face=D.SANS, bold=True)


@frame("uiBattle", "Input/padBack.png", 150, 150)
def _pad_back(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.circle(ctx, cx, cy, 70)
    D.fill_stroke(ctx, (0.1, 0.08, 0.07, 0.55), P.PAPER_LIGHT, 3)
    D.circle(ctx, cx, cy, 62)
    D.fill_stroke(ctx, None, (1, 1, 1, 0.4), 1.5)
    for i in range(4):
        a = i * math.pi / 2
        ctx.save()
        ctx.translate(cx + 56 * math.cos(a), cy + 56 * math.sin(a))
        ctx.rotate(a)
        D.poly(ctx, [(-5, -7), (5, 0), (-5, 7)])
        D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 1.5)
        ctx.restore()


@frame("uiBattle", "Input/padStick.png", 72, 72)
def _pad_stick(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 32, P.PAPER_DARK, rim=P.GOLD_DARK)
    D.circle(ctx, w / 2, h / 2, 14)
    D.fill_stroke(ctx, None, P.PAPER_SHADE, 3)


@frame("uiBattle", "Input/btnAttack.png", 104, 104)
def _btn_attack(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 48, P.RED)
    G.sword(ctx, w / 2 - 6, h / 2 + 4, 58)
    G.sword(ctx, w / 2 + 8, h / 2 + 4, 58, blade=P.GOLD)


@frame("uiBattle", "Input/btnSkill.png", 80, 80)
def _btn_skill(ctx, w, h):
    D.circle(ctx, w / 2, h / 2, 36)
    D.fill_stroke(ctx, None, P.INK, 8)
    D.circle(ctx, w / 2, h / 2, 36)
    D.fill_stroke(ctx, None, P.GOLD, 4)
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        D.circle(ctx, w / 2 + 36 * math.cos(a), h / 2 + 36 * math.sin(a), 3.5)
        D.fill_stroke(ctx, P.RED, P.INK, 1.2)
