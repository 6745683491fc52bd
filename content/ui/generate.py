#!/usr/bin/python3
"""Builds the UI pictures: the sprite-sheet packages (NAME.zol), the "slash" frame animation and
the loose images (digit strips, menu backdrop and bars, warning overlay, portraits, icons,
projectile images, the studio logo). Also makes every asset folder the game searches.

Usage: generate.py --out DIR (previews.py draws contact sheets of the result)
"""
import argparse
import json
import math
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))

import draw as D  # noqa: E402
import glyphs as G  # noqa: E402
import menuback  # noqa: E402
import palette as P  # noqa: E402
import portraits  # noqa: E402
import sheets  # noqa: E402

SEARCH_FOLDERS = ["welcome", "map", "ui", "data", "player", "effect", "shader", "mob", "frame", "fonts",
                  "sound", "sound/common", "sound/ui", "reactor"]

# Menu packages, loaded before the first menu or battle, in this order.
MENU_PACKAGES = ["uiIcon", "uiMenu", "uiBattle", "uiChar"]

_frames = {}  # package -> list of (name, maker)


def frame(package, name, w, h):
    def wrap(fn):
        _frames.setdefault(package, []).append((name, lambda: _render(fn, w, h)))
        return fn
    return wrap


def add(package, name, w, h, fn):
    frame(package, name, w, h)(fn)


def _render(fn, w, h):
    pic = D.Pic(w, h)
    fn(pic.ctx, w, h)
    return pic.image()


# ============================================================================ start (welcome)

@frame("start", "welStartBack.png", 220, 220)
def _wel_back(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.glow(ctx, cx, cy, 108, P.GOLD, 0.45)
    D.circle(ctx, cx, cy, 88)
    D.fill_stroke(ctx, None, P.INK, 9)
    D.circle(ctx, cx, cy, 88)
    D.fill_stroke(ctx, None, P.GOLD, 5)
    for i in range(12):  # brush ticks, every third red, so the turn is visible
        a = i * math.pi / 6
        ctx.save()
        ctx.translate(cx + 98 * math.cos(a), cy + 98 * math.sin(a))
        ctx.rotate(a)
        D.poly(ctx, [(-7, -5), (8, 0), (-7, 5)])
        D.fill_stroke(ctx, P.RED if i % 3 == 0 else P.GOLD, P.INK, 1.8)
        ctx.restore()
    ctx.set_line_width(3)
    for i in range(3):
        a0 = i * 2 * math.pi / 3
        ctx.arc(cx, cy, 76, a0, a0 + 1.5)
        ctx.set_source_rgb(*P.RED)
        ctx.stroke()


@frame("start", "welStart.png", 140, 140)
def _wel_start(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.disc(ctx, cx, cy, 62, P.RED)
    D.text(ctx, "开始", cx, cy - 4, 44, P.PAPER_LIGHT, P.RED_DARK, 5)
    D.text(ctx, "START", cx, cy + 34, 13, P.GOLD, P.INK, 2.5, face=D.SANS, bold=True)


# ============================================================================ icons

def icon_disc(colour, glyph, r=None):
    def fn(ctx, w, h):
        rr = r or min(w, h) / 2 - 2
        D.disc(ctx, w / 2, h / 2, rr, colour)
        glyph(ctx, w / 2, h / 2, rr * 1.5)
    return fn


SKILLS = [(P.INDIGO, G.whirl), (P.JADE, G.qiwave), (P.PURPLE, G.thunder)]
for i, (col, gl) in enumerate(SKILLS):
    add("uiIcon", "Icon/sk%d.png" % (i + 1), 64, 64, icon_disc(col, gl))

WEAPONS = [lambda c, x, y, s: G.sword(c, x, y, s), G.broadsword, G.staff]
for i, gl in enumerate(WEAPONS):
    add("uiIcon", "Icon/wp%ds.png" % (i + 1), 60, 60, icon_disc((P.RED, P.INDIGO, P.JADE)[i], gl))

    def big_weapon(ctx, w, h, gl=gl, i=i):
        cx, cy = w / 2, h / 2
        D.poly(ctx, [(cx, 6), (w - 6, cy), (cx, h - 6), (6, cy)])
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        D.poly(ctx, [(cx, 14), (w - 14, cy), (cx, h - 14), (14, cy)])
        D.fill_stroke(ctx, None, (P.RED, P.INDIGO, P.JADE)[i], 2.5)
        gl(ctx, cx, cy, w * 0.72)
    add("uiIcon", "Icon/wp%d.png" % (i + 1), 120, 120, big_weapon)

ROBES = [(P.JADE, None), (P.RED, "flame"), (P.STEEL_DARK, "armour")]
for i, (col, extra) in enumerate(ROBES):
    def fs(ctx, w, h, col=col, extra=extra):
        D.rrect(ctx, 5, 5, w - 10, h - 10, 10)
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        G.robe(ctx, w / 2, h / 2 + 2, w * 0.86, col, extra=extra)
    add("uiIcon", "Icon/fs%d.png" % (i + 1), 90, 90, fs)

for i, col in enumerate((P.INDIGO, P.JADE, P.PURPLE)):
    def sk_up(ctx, w, h, col=col):
        D.circle(ctx, w / 2, h / 2, w / 2 - 3)
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        D.circle(ctx, w / 2, h / 2, w / 2 - 9)
        D.fill_stroke(ctx, None, col, 3)
    add("uiIcon", "Icon/skillIconUp%d.png" % i, 100, 100, sk_up)

    def wp_up(ctx, w, h, col=col):
        D.rrect(ctx, 3, 3, w - 6, h - 6, 12)
        D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 3)
        D.rrect(ctx, 9, 9, w - 18, h - 18, 8)
        D.fill_stroke(ctx, None, (P.JADE, P.RED, P.STEEL_DARK)[[P.INDIGO, P.JADE, P.PURPLE].index(col)], 3)
    add("uiIcon", "Icon/weaponIconUp%d.png" % i, 100, 100, wp_up)


@frame("uiIcon", "Icon/weaponIconUp.png", 90, 90)
def _slot(ctx, w, h):
    D.rrect(ctx, 4, 4, w - 8, h - 8, 12)
    D.fill_stroke(ctx, (0.1, 0.08, 0.07, 0.55), P.GOLD, 3)
    D.rrect(ctx, 10, 10, w - 20, h - 20, 8)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 1.5)


def light(shape):
    def fn(ctx, w, h):
        cx, cy = w / 2, h / 2
        for width, alpha in ((14, 0.25), (8, 0.5), (4, 1.0)):
            shape(ctx, w, h)
            ctx.set_source_rgba(*P.GOLD, alpha)
            ctx.set_line_width(width)
            ctx.stroke()
        shape(ctx, w, h)
        ctx.set_source_rgba(*P.PAPER_LIGHT, 0.9)
        ctx.set_line_width(1.5)
        ctx.stroke()
        D.glow(ctx, cx, cy, w / 2, P.GOLD, 0.18)
    return fn


add("uiIcon", "Icon/lightDiamond.png", 128, 128,
    light(lambda c, w, h: D.poly(c, [(w / 2, 8), (w - 8, h / 2), (w / 2, h - 8), (8, h / 2)])))
add("uiIcon", "Icon/lightCircle.png", 112, 112, light(lambda c, w, h: D.circle(c, w / 2, h / 2, w / 2 - 8)))
add("uiIcon", "Icon/lightSqure.png", 112, 112, light(lambda c, w, h: D.rrect(c, 7, 7, w - 14, h - 14, 12)))

CURRENCY = {
    "money": lambda c, w, h: G.coin(c, w / 2, h / 2, w),
    "iron1": lambda c, w, h: G.ingot(c, w / 2, h / 2 + 3, w, P.STEEL),
    "iron2": lambda c, w, h: G.ingot(c, w / 2, h / 2 + 3, w, P.GOLD),
    "soul1": lambda c, w, h: G.soul(c, w / 2, h / 2, w, P.SKY),
    "soul2": lambda c, w, h: G.soul(c, w / 2, h / 2, w, P.PURPLE),
    "hpPotion": lambda c, w, h: G.potion(c, w / 2, h / 2 + 2, w, P.RED),
    "spPotion": lambda c, w, h: G.potion(c, w / 2, h / 2 + 2, w, P.INDIGO),
}
for key, fn in CURRENCY.items():
    add("uiIcon", "Icon/%s.png" % key, 48, 48, fn)


def boost(colour, factor, glyph):
    """The HUD shows these at 0.4 (about 22 points): the factor carries the meaning, large, over
    the boost's emblem; the disc colour tells the boosts apart."""
    def fn(ctx, w, h):
        D.disc(ctx, w / 2, h / 2, w / 2 - 2, colour, lw=3.5)
        glyph(ctx, w / 2 - 8, h / 2 - 6, w * 0.55)
        D.text(ctx, "\u00d7", w / 2 + 3, h / 2 + 9, 20, P.GOLD, P.INK, 5, face=D.SANS, bold=True)
        D.text(ctx, factor, w / 2 + 15, h / 2 + 6, 34, P.GOLD, P.INK, 6, face=D.SANS, bold=True)
    return fn


add("uiIcon", "Icon/tExp.png", 56, 56, boost(P.JADE, "3", lambda c, x, y, s: D.text(c, "经", x, y, s * 0.75)))
add("uiIcon", "Icon/dAttack.png", 56, 56, boost(P.RED, "2", lambda c, x, y, s: G.sword(c, x, y, s)))
add("uiIcon", "Icon/dRecover.png", 56, 56, boost(P.INDIGO, "2", lambda c, x, y, s: G.soul(c, x, y, s * 0.9, P.SKY)))


# Portrait frames too, for screens that show them as sprite frames.
for key in portraits.CAST:
    _frames.setdefault("uiChar", []).append(("Char/%s.png" % key, lambda key=key: portraits.portrait(key)))


# ============================================================================ battle HUD and input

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


# ============================================================================ result

def banner(colour, seed):
    def fn(ctx, w, h):
        D.brush_band(ctx, 2, 4, w - 4, h - 8, colour, seed, 0.95)
        D.brush_band(ctx, 30, h - 14, w - 60, 5, P.GOLD, seed + 1, 0.7)
        D.brush_band(ctx, 60, 9, w - 120, 3, P.GOLD, seed + 2, 0.5)
    return fn


add("uiBattle", "Result/blackBack.png", 400, 64, banner(P.INK, 21))
add("uiBattle", "Result/redBack.png", 400, 64, banner(P.RED_DARK, 22))


@frame("uiBattle", "Result/titleSuccess.png", 220, 90)
def _win(ctx, w, h):
    D.text(ctx, "胜利", w / 2, h / 2, 72, D.vgrad(10, 80, P.shade(P.GOLD, 0.5), P.GOLD_DARK), P.INK, 7)


@frame("uiBattle", "Result/titleFailed.png", 220, 90)
def _lose(ctx, w, h):
    D.text(ctx, "失败", w / 2, h / 2, 72, D.vgrad(10, 80, P.STEEL, P.STEEL_DARK), P.INK, 7)


GRADES = ["S", "A", "B", "C"]
GRADE_COLOURS = [P.RED, P.GOLD_DARK, P.JADE, P.INDIGO]
for gi, (letter, col) in enumerate(zip(GRADES, GRADE_COLOURS)):
    def stamp(ctx, w, h, letter=letter, col=col, gi=gi):
        cx, cy = w / 2, h / 2
        r = w / 2 - 4
        D.circle(ctx, cx, cy, r)
        D.fill_stroke(ctx, None, col, max(3, w / 22))
        D.circle(ctx, cx, cy, r * 0.8)
        D.fill_stroke(ctx, None, col, max(1.5, w / 60))
        D.text(ctx, letter, cx, cy, w * 0.58, col, P.PAPER_LIGHT, max(2, w / 30), face=D.SANS, bold=True)
    add("uiBattle", "Result/%d.png" % gi, 130, 130, stamp)
    add("uiMenu", "Menu/Battle/Grade/%d.png" % gi, 56, 56, stamp)


@frame("uiBattle", "Result/scoreBack.png", 170, 170)
def _score_back(ctx, w, h):
    D.glow(ctx, w / 2, h / 2, w / 2, P.GOLD, 0.5)
    D.circle(ctx, w / 2, h / 2, 68)
    D.fill_stroke(ctx, D.rgrad(w / 2, h / 2, 70, [(0, P.PAPER_LIGHT, 0.95), (1, P.PAPER_DARK, 0.95)]), P.INK, 3)
    D.circle(ctx, w / 2, h / 2, 62)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 1.5)


@frame("uiBattle", "Result/labelBack.png", 260, 34)
def _label_back(ctx, w, h):
    D.brush_band(ctx, 0, 2, w, h - 4, P.INK, 31, 0.7)
    ctx.move_to(14, h - 4)
    ctx.line_to(w - 14, h - 4)
    D.fill_stroke(ctx, None, (*P.GOLD, 0.7), 1.2)


def chest(opened):
    def fn(ctx, w, h):
        body = (0.62, 0.32, 0.14)
        D.rrect(ctx, 8, 30, w - 16, h - 36, 4)
        D.fill_stroke(ctx, D.vgrad(30, h, P.shade(body, 0.2), P.shade(body, -0.3)), P.INK, 2.5)
        if opened:
            D.glow(ctx, w / 2, 30, 34, P.GOLD, 0.95)
            D.poly(ctx, [(10, 30), (w - 10, 30), (w - 2, 4), (18, 8)])
            D.fill_stroke(ctx, P.shade(body, 0.1), P.INK, 2.5)
            G.coin(ctx, w / 2 - 10, 30, 18)
            G.coin(ctx, w / 2 + 8, 28, 16)
        else:
            D.rrect(ctx, 6, 12, w - 12, 22, 8)
            D.fill_stroke(ctx, D.vgrad(12, 34, P.shade(body, 0.3), body), P.INK, 2.5)
        for x in (16, w - 22):
            ctx.rectangle(x, 30, 6, h - 36)
            D.fill_stroke(ctx, P.GOLD, P.INK, 1.5)
        D.rrect(ctx, w / 2 - 7, 26, 14, 16, 3)
        D.fill_stroke(ctx, P.GOLD, P.INK, 2)
    return fn


add("uiBattle", "Result/tClose.png", 84, 72, chest(False))
add("uiBattle", "Result/tOpen.png", 84, 72, chest(True))


# ============================================================================ menus

@frame("uiMenu", "Menu/hand.png", 64, 76)
def _hand(ctx, w, h):
    # points down-left: the tip is the picture's lower left
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.pi * 1.15)
    D.rrect(ctx, -7, -34, 14, 34, 7)  # index finger
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2.5)
    D.rrect(ctx, -16, -6, 34, 36, 12)  # palm
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2.5)
    for i in range(3):
        ctx.move_to(-2 + i * 7, -4)
        ctx.line_to(-2 + i * 7, 8)
        D.fill_stroke(ctx, None, P.PAPER_SHADE, 1.5)
    D.rrect(ctx, -14, 28, 30, 10, 3)
    D.fill_stroke(ctx, P.RED, P.INK, 2)
    ctx.restore()


@frame("uiMenu", "Menu/help.png", 56, 56)
def _help(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 24, P.INDIGO)
    D.text(ctx, "?", w / 2, h / 2, 30, P.PAPER_LIGHT, P.INK, 3, face=D.SANS, bold=True)


def big_arrow(left):
    def fn(ctx, w, h):
        D.chevron(ctx, w / 2, h / 2, w - 10, h - 10, P.GOLD, left=left, lw=3)
    return fn


add("uiMenu", "Menu/right.png", 50, 90, big_arrow(False))
add("uiMenu", "Menu/left.png", 50, 90, big_arrow(True))

MAIN_TABS = [("Battle", "战斗", P.RED), ("Level", "修炼", P.JADE), ("Jianghu", "江湖", P.INDIGO),
             ("Char", "角色", P.PURPLE)]


def main_tab(colour, emblem):
    def fn(ctx, w, h):
        D.button(ctx, 4, 8, w - 8, h - 12, colour, r=14)
        emblem(ctx, w / 2, h / 2 - 4, 34)
    return fn


EMBLEMS = {
    "Battle": lambda c, x, y, s: G.sword(c, x, y, s),
    "Level": lambda c, x, y, s: G.whirl(c, x, y, s),
    "Jianghu": lambda c, x, y, s: D.text(c, "侠", x, y, s * 0.9, P.PAPER_LIGHT, P.INK, 3),
    "Char": lambda c, x, y, s: G.robe(c, x, y, s, P.PAPER_LIGHT, P.RED),
}
for key, word, col in MAIN_TABS:
    add("uiMenu", "Menu/tab%s.png" % key, 130, 72, main_tab(col, EMBLEMS[key]))
    add("uiMenu", "Menu/label%s.png" % key, 96, 34,
        lambda c, w, h, word=word: D.text(c, word, w / 2, h / 2, 26, P.PAPER_LIGHT, P.INK, 4))


def selection_halo(ctx, w, h, body_w, body_h, r, pointer=None, dy=0.0):
    """The selected look of a select button: drawn behind the normal picture (both centred on the
    button; the normal picture's body is body_w x body_h, dy below the middle), so only what lies
    outside the body shows: a glow, a gold rim hugging the body and, when asked, a pointer on
    the "left" or at the "top"."""
    cx, cy = w / 2, h / 2 + dy
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(w / 2, h / 2)
    D.circle(ctx, 0, 0, 1)
    ctx.restore()
    ctx.set_source(D.rgrad(cx, cy, w / 2, [(0, P.GOLD, 0.0), (0.55, P.GOLD, 0.65), (1, P.GOLD, 0.0)]))
    ctx.fill()
    x, y = cx - body_w / 2 - 5, cy - body_h / 2 - 5
    for colour, width in ((P.INK, 7.5), (P.GOLD, 4.0), (P.PAPER_LIGHT, 1.2)):
        D.rrect(ctx, x, y, body_w + 10, body_h + 10, r + 5)
        D.fill_stroke(ctx, None, colour, width)
    if pointer == "left":
        D.poly(ctx, [(x - 2, cy - 9), (x - 13, cy), (x - 2, cy + 9)])
        D.fill_stroke(ctx, P.GOLD, P.INK, 2)
    elif pointer == "top":
        D.poly(ctx, [(cx - 9, y - 1), (cx, y - 10), (cx + 9, y - 1)])
        D.fill_stroke(ctx, P.RED, P.INK, 2)


# the tab body is 122 x 60 of its 130 x 72 picture, 2 below its middle; the halo adds 10 a side
add("uiMenu", "Menu/tabBack.png", 150, 92, lambda c, w, h: selection_halo(c, w, h, 122, 60, 14, "top", dy=2))


@frame("uiMenu", "Menu/frame.png", 60, 60)
def _frame9(ctx, w, h):
    # a nine-slice border: corners 20 x 20, clear centre
    D.rrect(ctx, 3, 3, w - 6, h - 6, 8)
    D.fill_stroke(ctx, None, P.INK, 6)
    D.rrect(ctx, 3, 3, w - 6, h - 6, 8)
    D.fill_stroke(ctx, None, P.GOLD, 3)
    D.rrect(ctx, 8, 8, w - 16, h - 16, 5)
    D.fill_stroke(ctx, None, P.RED, 1.5)
    for cx, cy in ((8, 8), (w - 8, 8), (8, h - 8), (w - 8, h - 8)):
        D.poly(ctx, [(cx, cy - 5), (cx + 5, cy), (cx, cy + 5), (cx - 5, cy)])
        D.fill_stroke(ctx, P.RED, P.INK, 1.5)


@frame("uiMenu", "Menu/Sales/close.png", 48, 48)
def _close(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 21, P.RED)
    for a in (1, -1):
        ctx.move_to(w / 2 - 8, h / 2 - 8 * a)
        ctx.line_to(w / 2 + 8, h / 2 + 8 * a)
        D.fill_stroke(ctx, None, P.PAPER_LIGHT, 4)


@frame("uiMenu", "sound.png", 72, 72)
def _sound(ctx, w, h):
    D.disc(ctx, w / 2, h / 2, 32, P.JADE)
    D.poly(ctx, [(20, 30), (28, 30), (38, 20), (38, 52), (28, 42), (20, 42)])
    D.fill_stroke(ctx, P.PAPER_LIGHT, P.INK, 2)
    for r in (8, 14):
        ctx.arc(40, 36, r, -0.8, 0.8)
        D.fill_stroke(ctx, None, P.PAPER_LIGHT, 2.5)


@frame("uiMenu", "cross.png", 36, 36)
def _cross(ctx, w, h):
    for a in (1, -1):
        ctx.move_to(6, h / 2 - 12 * a)
        ctx.line_to(w - 6, h / 2 + 12 * a)
        D.fill_stroke(ctx, None, P.INK, 8)
        ctx.move_to(6, h / 2 - 12 * a)
        ctx.line_to(w - 6, h / 2 + 12 * a)
        D.fill_stroke(ctx, None, P.RED, 4.5)


# --- battle (level select) -----------------------------------------------------------------------

SCENES = ["bamboo", "village", "temple", "snow", "palace"]


def scene_picture(kind, seed):
    """A chapter vignette on a hanging-scroll card, 128 x 240."""
    def fn(ctx, w, h):
        rnd = random.Random(seed)
        D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
        sky = {"bamboo": (0.85, 0.92, 0.8), "village": (0.98, 0.86, 0.7), "temple": (0.75, 0.7, 0.8),
               "snow": (0.86, 0.92, 0.98), "palace": (0.98, 0.78, 0.6)}[kind]
        D.paint(ctx, D.vgrad(0, h, P.shade(sky, 0.3), P.shade(sky, -0.15)))
        ctx.fill()
        ctx.save()
        D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
        ctx.clip()
        if kind == "snow":
            for i, col in enumerate((P.STEEL, P.STEEL_DARK)):
                D.poly(ctx, [(-20, h), (w * 0.3 + i * 30, 70 + i * 40), (w + 20, h)])
                D.fill_stroke(ctx, col, None)
                D.poly(ctx, [(w * 0.3 + i * 30 - 16, 100 + i * 40), (w * 0.3 + i * 30, 70 + i * 40),
                             (w * 0.3 + i * 30 + 16, 100 + i * 40)])
                D.fill_stroke(ctx, P.WHITE, None)
            for _ in range(40):
                D.circle(ctx, rnd.random() * w, rnd.random() * h, 1 + rnd.random() * 1.5)
                ctx.set_source_rgba(1, 1, 1, 0.9)
                ctx.fill()
        else:
            for i in range(3):  # layered hills
                col = P.mix(sky, P.INK_SOFT, 0.25 + 0.25 * i)
                ctx.move_to(0, h)
                y = 120 + i * 30
                ctx.line_to(0, y)
                for k in range(5):
                    ctx.curve_to(k * w / 4 + 10, y - 20 - rnd.random() * 30, k * w / 4 + 20, y, (k + 1) * w / 4, y)
                ctx.line_to(w, h)
                ctx.close_path()
                D.fill_stroke(ctx, col, None)
        if kind == "bamboo":
            for i in range(6):
                x = 10 + i * 22 + rnd.random() * 6
                ctx.rectangle(x, 0, 5, h)
                D.fill_stroke(ctx, P.mix(P.JADE, P.JADE_DARK, rnd.random()), P.INK, 1.2)
                for y in range(20, h, 40):
                    ctx.move_to(x - 1, y)
                    ctx.line_to(x + 6, y)
                    D.fill_stroke(ctx, None, P.INK, 1.5)
                    ctx.move_to(x + 5, y)
                    ctx.curve_to(x + 12, y - 6, x + 18, y - 4, x + 22, y - 2)
                    D.fill_stroke(ctx, None, P.JADE_DARK, 2.5)
        elif kind == "village":
            for i, x in enumerate((20, 70)):
                ctx.rectangle(x, 150 - i * 12, 40, 40)
                D.fill_stroke(ctx, P.PAPER_DARK, P.INK, 1.8)
                D.poly(ctx, [(x - 8, 152 - i * 12), (x + 20, 128 - i * 12), (x + 48, 152 - i * 12)])
                D.fill_stroke(ctx, P.INK_SOFT, P.INK, 1.8)
        elif kind == "temple":
            ctx.rectangle(34, 120, 60, 70)
            D.fill_stroke(ctx, P.RED_DARK, P.INK, 2)
            for y in (120, 90):
                D.poly(ctx, [(18, y), (w / 2, y - 26), (w - 18, y)])
                D.fill_stroke(ctx, P.INK_SOFT, P.INK, 2)
            D.circle(ctx, 96, 50, 14)
            ctx.set_source_rgba(0.9, 0.9, 0.75, 0.9)
            ctx.fill()
        elif kind == "palace":
            ctx.rectangle(20, 130, 88, 60)
            D.fill_stroke(ctx, P.RED, P.INK, 2)
            for y, ww in ((130, 110), (96, 80)):
                D.poly(ctx, [(w / 2 - ww / 2, y), (w / 2 - ww / 2 + 12, y - 18), (w / 2 + ww / 2 - 12, y - 18),
                             (w / 2 + ww / 2, y)])
                D.fill_stroke(ctx, P.GOLD, P.INK, 2)
            D.circle(ctx, 30, 40, 16)
            ctx.set_source_rgba(*P.RED, 0.8)
            ctx.fill()
        # a lone swordsman silhouette on the path
        fx, fy = w / 2 + rnd.uniform(-20, 20), h - 40
        ctx.set_source_rgb(*P.INK)
        D.circle(ctx, fx, fy - 34, 5)
        ctx.fill()
        D.poly(ctx, [(fx - 8, fy), (fx - 5, fy - 28), (fx + 5, fy - 28), (fx + 9, fy)])
        ctx.fill()
        ctx.move_to(fx + 4, fy - 26)
        ctx.line_to(fx + 22, fy - 44)
        ctx.set_line_width(1.8)
        ctx.stroke()
        ctx.restore()
        D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
        D.fill_stroke(ctx, None, P.INK, 3)
    return fn


for i, kind in enumerate(SCENES):
    add("uiMenu", "Menu/Battle/%d.png" % i, 128, 240, scene_picture(kind, 40 + i))


@frame("uiMenu", "Menu/Battle/low.png", 132, 150)
def _low(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 6)
    D.paint(ctx, D.vgrad(0, h, P.PAPER_SHADE, P.INK_SOFT))
    ctx.fill_preserve()
    D.fill_stroke(ctx, None, P.INK, 2.5)
    for y in (16, h - 16):
        ctx.move_to(10, y)
        ctx.line_to(w - 10, y)
        D.fill_stroke(ctx, None, P.GOLD_DARK, 2)


@frame("uiMenu", "Menu/Battle/labelBack.png", 34, 140)
def _level_name_back(ctx, w, h):
    D.rrect(ctx, 3, 6, w - 6, h - 12, 3)
    D.fill_stroke(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK), P.INK, 2)
    for y in (4, h - 8):
        D.rrect(ctx, 0, y, w, 4, 2)
        D.fill_stroke(ctx, P.RED_DARK, P.INK, 1.2)


@frame("uiMenu", "Menu/Battle/storyBack.png", 280, 48)
def _story_back(ctx, w, h):
    D.brush_band(ctx, 0, 4, w, h - 8, P.PAPER_LIGHT, 51, 0.95)
    ctx.move_to(30, h - 8)
    ctx.line_to(w - 30, h - 8)
    D.fill_stroke(ctx, None, P.RED, 2)


@frame("uiMenu", "Menu/Battle/normal.png", 132, 370)
def _sel_front(ctx, w, h):
    D.rrect(ctx, 3, 3, w - 6, h - 6, 6)
    D.fill_stroke(ctx, None, P.GOLD, 4)
    for cx, cy in ((6, 6), (w - 6, 6), (6, h - 6), (w - 6, h - 6)):
        D.poly(ctx, [(cx, cy - 7), (cx + 7, cy), (cx, cy + 7), (cx - 7, cy)])
        D.fill_stroke(ctx, P.RED, P.INK, 1.5)


@frame("uiMenu", "Menu/Battle/down.png", 132, 370)
def _sel_back(ctx, w, h):
    for inset, alpha in ((2, 0.25), (6, 0.45), (9, 0.8)):
        D.rrect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, 8)
        D.fill_stroke(ctx, None, (*P.GOLD, alpha), 6)


@frame("uiMenu", "Menu/Battle/verLine.png", 8, 370)
def _ver_line(ctx, w, h):
    ctx.rectangle(1, 0, w - 2, h)
    D.paint(ctx, D.vgrad(0, h, P.GOLD, P.GOLD, 0.0, 0.0))
    g = D.vgrad(0, h, P.GOLD, P.GOLD)
    import cairo
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, *P.GOLD, 0)
    g.add_color_stop_rgba(0.5, *P.PAPER_LIGHT, 1)
    g.add_color_stop_rgba(1, *P.GOLD, 0)
    ctx.set_source(g)
    ctx.fill()


MODE_TABS = [("Story", "剧情", P.RED), ("Hard", "困难", P.INDIGO), ("Nightmare", "噩梦", P.PURPLE)]
for key, word, col in MODE_TABS:
    # Both pictures show when selected, the normal one on top (at full opacity then, faded to
    # 170 otherwise), so the normal one carries the colour and the selected one is a halo.
    def mode_tab(ctx, w, h, word=word, col=col):
        D.button(ctx, 8, 6, w - 16, h - 10, col, r=10)
        D.text(ctx, word, w / 2, h / 2 - 2, 22, P.PAPER_LIGHT, P.INK, 4, vertical=True)
    add("uiMenu", "Menu/Battle/tab%s.png" % key, 72, 92, mode_tab)
    # the body is 56 x 82 of the 72 x 92 picture, at its middle
    add("uiMenu", "Menu/Battle/tab%sBack.png" % key, 98, 110,
        lambda c, w, h: selection_halo(c, w, h, 56, 82, 10, "left"))


# --- upgrade ------------------------------------------------------------------------------------

for name, word in (("backBing", "兵"), ("backJI", "技"), ("backJia", "甲")):
    def page_bg(ctx, w, h, word=word, seed=len(name)):
        D.panel(ctx, 2, 2, w - 4, h - 4, 10, P.PAPER, seed=seed)
        D.text(ctx, word, w / 2, h / 2, 220, (*P.PAPER_SHADE, 0.35), None)
        ctx.save()
        ctx.translate(w - 40, 40)
        D.seal(ctx, 0, 0, 40, P.RED, word, 26, rot=0.1)
        ctx.restore()
    add("uiMenu", "Menu/Level/%s.png" % name, 300, 330, page_bg)


@frame("uiMenu", "Menu/Level/mainBack.png", 256, 176)
def _level_main(ctx, w, h):  # shown at scale 2
    D.panel(ctx, 1, 1, w - 2, h - 2, 6, P.PAPER_LIGHT, inner=P.GOLD_DARK, seed=5, lw=1.6)


@frame("uiMenu", "Menu/Level/tabBack.png", 58, 152)
def _level_tabs(ctx, w, h):  # shown at scale 2
    D.rrect(ctx, 1, 1, w - 2, h - 2, 5)
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.INK_SOFT, 0.2), P.INK), P.GOLD_DARK, 1.2)


@frame("uiMenu", "Menu/Level/nameBack.png", 220, 40)
def _name_back(ctx, w, h):
    D.brush_band(ctx, 0, 3, w, h - 6, P.RED_DARK, 61, 0.95)


@frame("uiMenu", "Menu/Level/btnBack.png", 196, 72)
def _btn_back(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 16)
    D.fill_stroke(ctx, (0.1, 0.08, 0.07, 0.6), P.GOLD_DARK, 2)


@frame("uiMenu", "Menu/Level/btnLevelUp.png", 160, 54)
def _btn_levelup(ctx, w, h):
    D.button(ctx, 3, 3, w - 6, h - 6, P.RED, r=16)
    for x in (16, w - 16):
        D.poly(ctx, [(x, h / 2 - 7), (x + 6, h / 2 - 1), (x, h / 2 + 5), (x - 6, h / 2 - 1)])
        D.fill_stroke(ctx, P.GOLD, P.INK, 1.4)


@frame("uiMenu", "Menu/Level/levelStamp.png", 130, 64)
def _max_stamp(ctx, w, h):
    D.rrect(ctx, 4, 4, w - 8, h - 8, 8)
    D.fill_stroke(ctx, None, P.RED, 4)
    D.text(ctx, "满级", w / 2, h / 2, 34, P.RED, P.PAPER_LIGHT, 3)


@frame("uiMenu", "Menu/Level/arrow.png", 44, 32)
def _level_arrow(ctx, w, h):
    D.chevron(ctx, w / 2, h / 2, w - 8, h - 6, P.JADE)


@frame("uiMenu", "Menu/Level/tabGuide.png", 60, 100)
def _tab_guide(ctx, w, h):
    # joins the upper tab to the panel: a bracket from the upper left down to the right middle
    for colour, width in ((P.INK, 8), (P.GOLD, 4)):
        ctx.move_to(4, 35)
        ctx.curve_to(34, 35, 24, h - 22, w - 12, h - 22)
        D.fill_stroke(ctx, None, colour, width)
    D.poly(ctx, [(w - 16, h - 31), (w - 2, h - 22), (w - 16, h - 13)])
    D.fill_stroke(ctx, P.GOLD, P.INK, 2)


@frame("uiMenu", "Menu/Level/tabGuideMid.png", 60, 24)
def _tab_guide_mid(ctx, w, h):
    for colour, width in ((P.INK, 8), (P.GOLD, 4)):
        ctx.move_to(4, h / 2)
        ctx.line_to(w - 12, h / 2)
        D.fill_stroke(ctx, None, colour, width)
    D.poly(ctx, [(w - 16, h / 2 - 9), (w - 2, h / 2), (w - 16, h / 2 + 9)])
    D.fill_stroke(ctx, P.GOLD, P.INK, 2)


LEVEL_TABS = [("Weapon", "兵器", P.RED, G.broadsword), ("Skill", "武学", P.INDIGO, G.qiwave),
              ("Fashion", "衣装", P.JADE, lambda c, x, y, s: G.robe(c, x, y, s, P.PAPER_LIGHT, P.RED))]
for key, word, col, gl in LEVEL_TABS:
    # These tabs always show the down picture behind the up one (the middle one sits between,
    # covered) and mark the chosen page by tinting the unchosen ones gray: so the up picture
    # carries the full colour and the down one is the plate it stands on.
    def page_tab(ctx, w, h, col=col, gl=gl, muted=False):
        D.button(ctx, 6, 4, w - 12, h - 8, P.mix(col, P.STEEL_DARK, 0.6) if muted else col, r=12)
        gl(ctx, w / 2, h / 2 - 8, 38)

    def page_plate(ctx, w, h):
        D.rrect(ctx, 2, 1, w - 4, h - 2, 15)
        D.fill_stroke(ctx, (*P.INK, 0.85), P.GOLD_DARK, 2)
    add("uiMenu", "Menu/Level/tab%sUp.png" % key, 96, 80, page_tab)
    add("uiMenu", "Menu/Level/tab%sDown.png" % key, 96, 80, page_plate)
    add("uiMenu", "Menu/Level/tab%sOut.png" % key, 96, 80, lambda c, w, h, f=page_tab: f(c, w, h, muted=True))
    add("uiMenu", "Menu/Level/tab%sLabel.png" % key, 70, 28,
        lambda c, w, h, word=word: D.text(c, word, w / 2, h / 2, 20, P.PAPER_LIGHT, P.INK, 3.5))


# --- character ----------------------------------------------------------------------------------

@frame("uiMenu", "Menu/Level/frameBack.png", 300, 400)
def _char_frame(ctx, w, h):
    # left column: the stat sheet on paper; right: a window where the hero portrait shows through
    ctx.save()
    ctx.set_fill_rule(1)
    D.rrect(ctx, 2, 2, w - 4, h - 4, 12)
    D.rrect(ctx, 118, 14, w - 132, 300, 10)
    D.paint(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK))
    ctx.fill()
    ctx.restore()
    D.paper_fibres(ctx, 2, 2, w - 4, h - 4, 9)
    D.rrect(ctx, 2, 2, w - 4, h - 4, 12)
    D.fill_stroke(ctx, None, P.INK, 3)
    D.rrect(ctx, 118, 14, w - 132, 300, 10)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 3)
    for y in range(60, 340, 36):
        ctx.move_to(16, y)
        ctx.line_to(106, y)
        D.fill_stroke(ctx, None, (*P.PAPER_SHADE, 0.8), 1)
    D.seal(ctx, 60, 30, 34, P.RED, "侠", 22, rot=-0.08)


@frame("uiMenu", "Menu/Level/tabBackLittle.png", 390, 120)
def _row_back(ctx, w, h):
    D.panel(ctx, 2, 2, w - 4, h - 4, 10, P.PAPER_DARK, seed=13)


for key, word in (("Wp", "兵器"), ("Fs", "衣装")):
    def row_title(ctx, w, h, word=word):
        D.rrect(ctx, 8, 10, 34, h - 20, 4)
        D.fill_stroke(ctx, P.RED_DARK, P.INK, 2)
        D.text(ctx, word, 25, h / 2, 20, P.GOLD, P.INK, 3, vertical=True)
    add("uiMenu", "Menu/Level/tab%s.png" % key, 390, 120, row_title)


# --- martial world ------------------------------------------------------------------------------

@frame("uiMenu", "Menu/Jianghu/middleLine.png", 10, 360)
def _middle_line(ctx, w, h):
    import cairo
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, *P.INK, 0)
    g.add_color_stop_rgba(0.5, *P.INK, 0.9)
    g.add_color_stop_rgba(1, *P.INK, 0)
    ctx.rectangle(3, 0, 4, h)
    ctx.set_source(g)
    ctx.fill()


for key, word in (("titleAchieve", "成就"), ("titleRank", "排行")):
    def title(ctx, w, h, word=word):
        D.brush_band(ctx, 0, 4, w, h - 8, P.RED_DARK, 71, 0.95)
        D.text(ctx, word, w / 2, h / 2, 28, P.GOLD, P.INK, 4)
    add("uiMenu", "Menu/Jianghu/%s.png" % key, 190, 46, title)


@frame("uiMenu", "Menu/Jianghu/turnArrow.png", 52, 36)
def _turn_arrow(ctx, w, h):  # points up; the lower copy is mirrored
    D.poly(ctx, [(w / 2, 4), (w - 6, h - 6), (6, h - 6)])
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.GOLD, 0.3), P.GOLD_DARK), P.INK, 2.5)


@frame("uiMenu", "Menu/Jianghu/selectedBack.png", 40, 24)
def _page_marker(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 8)
    D.fill_stroke(ctx, P.RED, P.GOLD, 2)


@frame("uiMenu", "Menu/Jianghu/rankMark.png", 84, 84)
def _rank_mark(ctx, w, h):
    D.seal(ctx, w / 2, h / 2, 68, P.RED, "榜", 42, rot=0.06)


@frame("uiMenu", "Menu/Jianghu/rankUpper.png", 300, 28)
def _rank_upper(ctx, w, h):
    ctx.move_to(10, h - 6)
    ctx.curve_to(w * 0.3, h - 6, w * 0.4, 6, w / 2, 6)
    ctx.curve_to(w * 0.6, 6, w * 0.7, h - 6, w - 10, h - 6)
    D.fill_stroke(ctx, None, P.INK, 5)
    ctx.move_to(10, h - 6)
    ctx.curve_to(w * 0.3, h - 6, w * 0.4, 6, w / 2, 6)
    ctx.curve_to(w * 0.6, 6, w * 0.7, h - 6, w - 10, h - 6)
    D.fill_stroke(ctx, None, P.GOLD, 2.5)
    D.poly(ctx, [(w / 2, 0), (w / 2 + 7, 7), (w / 2, 14), (w / 2 - 7, 7)])
    D.fill_stroke(ctx, P.RED, P.INK, 1.5)


@frame("uiMenu", "Menu/Jianghu/progressLine.png", 84, 10)
def _progress_line(ctx, w, h):
    D.rrect(ctx, 1, 2, w - 2, h - 4, 3)
    D.fill_stroke(ctx, P.GOLD, P.INK, 1.5)


@frame("uiMenu", "Menu/Jianghu/rankStartBack.png", 110, 110)
def _tier_back(ctx, w, h):
    cx, cy = w / 2, h / 2
    D.star_path(ctx, cx, cy, 52, 40, 8)
    D.fill_stroke(ctx, D.rgrad(cx, cy, 52, [(0, P.PAPER_LIGHT, 1), (1, P.PAPER_DARK, 1)]), P.INK, 2.5)
    D.circle(ctx, cx, cy, 34)
    D.fill_stroke(ctx, None, P.GOLD_DARK, 2)


@frame("uiMenu", "Menu/Jianghu/rankBattleFlash.png", 120, 120)
def _tier_flash(ctx, w, h):
    D.glow(ctx, w / 2, h / 2, w / 2, P.GOLD, 1.0)


TIERS = [("铜", (0.72, 0.45, 0.25)), ("银", P.STEEL), ("金", P.GOLD), ("玉", P.JADE), ("王", P.RED)]
for ti, (word, col) in enumerate(TIERS):
    def tier(ctx, w, h, word=word, col=col):
        D.disc(ctx, w / 2, h / 2, w / 2 - 3, col)
        D.text(ctx, word, w / 2, h / 2, 34, P.PAPER_LIGHT, P.INK, 4)
    add("uiMenu", "Menu/Jianghu/pvpLv/%d.png" % ti, 64, 64, tier)


@frame("uiMenu", "Menu/Jianghu/rankItemBack.png", 310, 40)
def _rank_item(ctx, w, h):
    D.rrect(ctx, 2, 2, w - 4, h - 4, 8)
    D.fill_stroke(ctx, (0.12, 0.09, 0.08, 0.7), P.GOLD_DARK, 1.5)
    D.circle(ctx, 30, h / 2, 15)
    D.fill_stroke(ctx, (0.3, 0.2, 0.15, 0.9), P.GOLD_DARK, 1.5)


@frame("uiMenu", "Menu/Jianghu/achieveItemBack.png", 300, 56)
def _achieve_item(ctx, w, h):  # tinted black by the game: only its shape matters
    D.rrect(ctx, 2, 2, w - 4, h - 4, 10)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()


@frame("uiMenu", "Menu/Jianghu/achieveProgressBack.png", 124, 12)
def _achieve_progress(ctx, w, h):
    D.rrect(ctx, 1, 1, w - 2, h - 2, 5)
    D.fill_stroke(ctx, (0.2, 0.15, 0.12), P.GOLD_DARK, 1.2)


@frame("uiMenu", "Menu/Jianghu/starBack.png", 84, 32)
def _star_back(ctx, w, h):
    for x, y in ((w / 2 - 25, h / 2 + 2), (w / 2, h / 2 - 2), (w / 2 + 24, h / 2 + 2)):
        D.star_path(ctx, x, y, 12, 5)
        D.fill_stroke(ctx, (0.25, 0.2, 0.18, 0.9), P.INK, 1.5)


@frame("uiMenu", "Menu/Jianghu/star.png", 28, 28)
def _star(ctx, w, h):
    D.star_path(ctx, w / 2, h / 2 + 1, 13, 5.5)
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.GOLD, 0.4), P.GOLD_DARK), P.INK, 1.8)


def up_arrow(ctx, cx, cy, s):
    D.poly(ctx, [(cx, cy - s * 0.4), (cx + s * 0.32, cy), (cx + s * 0.12, cy), (cx + s * 0.12, cy + s * 0.38),
                 (cx - s * 0.12, cy + s * 0.38), (cx - s * 0.12, cy), (cx - s * 0.32, cy)])
    D.fill_stroke(ctx, D.vgrad(cy - s / 2, cy + s / 2, P.shade(P.GOLD, 0.4), P.GOLD_DARK), P.INK, 1.8)


MARKS = [("kill", P.RED, lambda c, x, y, s: G.sword(c, x, y, s)),
         ("feat", P.INDIGO, lambda c, x, y, s: G.whirl(c, x, y, s)),
         ("pick", P.GOLD_DARK, lambda c, x, y, s: G.coin(c, x, y, s)),
         ("up", P.JADE, lambda c, x, y, s: up_arrow(c, x, y, s)),
         ("challenge", P.PURPLE, lambda c, x, y, s: G.thunder(c, x, y, s))]
for mi, (_, col, gl) in enumerate(MARKS):
    def mark(ctx, w, h, col=col, gl=gl):
        D.disc(ctx, w / 2, h / 2, w / 2 - 2, col)
        gl(ctx, w / 2, h / 2, w * 0.7)
    add("uiMenu", "Menu/Jianghu/achieveMark/%d.png" % (mi + 1), 44, 44, mark)


# --- daily gift ---------------------------------------------------------------------------------

add("uiMenu", "Menu/Daily/normalBack.png", 24, 32,
    lambda c, w, h: (c.rectangle(0, 0, w, h), D.paint(c, D.vgrad(0, h, (0.36, 0.22, 0.16), (0.16, 0.1, 0.08))), c.fill()))
add("uiMenu", "Menu/Daily/finalBack.png", 24, 32,
    lambda c, w, h: (c.rectangle(0, 0, w, h), D.paint(c, D.vgrad(0, h, P.RED, P.RED_DARK)), c.fill()))


def today_frame(colour):
    def fn(ctx, w, h):
        for inset, alpha in ((2, 0.3), (5, 0.6), (8, 1.0)):
            D.rrect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, 10)
            D.fill_stroke(ctx, None, (*colour, alpha), 4)
    return fn


add("uiMenu", "Menu/Daily/normalFrame.png", 124, 164, today_frame(P.GOLD))
add("uiMenu", "Menu/Daily/finalFrame.png", 124, 164, today_frame(P.shade(P.GOLD, 0.4)))
add("uiMenu", "Menu/Daily/plus.png", 26, 26,
    lambda c, w, h: D.text(c, "+", w / 2, h / 2, 28, P.GOLD, P.INK, 4, face=D.SANS, bold=True))
add("uiMenu", "Menu/Daily/question.png", 26, 30,
    lambda c, w, h: D.text(c, "?", w / 2, h / 2, 28, P.GOLD, P.INK, 4, face=D.SANS, bold=True))
add("uiMenu", "Menu/Daily/song.png", 40, 40, lambda c, w, h: D.seal(c, w / 2, h / 2, 34, P.RED, "送", 22, rot=-0.1))


# ============================================================================ frame animation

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


# ============================================================================ loose images

def digit_strip(chars, cw, chh, size, face=D.SANS):
    pic = D.Pic(cw * len(chars), chh)
    for i, ch in enumerate(chars):
        D.text(pic.ctx, ch, i * cw + cw / 2, chh / 2, size, P.WHITE, P.INK, size / 7, face=face, bold=True)
    return pic.image()


def loose_images(rendered):
    """rendered: package -> {frame name: image}; icons and portraits are also loose files."""
    out = {}
    out["ui/Number/damage.png"] = digit_strip("0123456789", 70, 90, 84)
    out["ui/Number/system.png"] = digit_strip("./0123456789", 16, 20, 19)
    pic = D.Pic(130, 64)
    D.text(pic.ctx, "连击", 65, 32, 50, D.vgrad(8, 56, P.shade(P.GOLD, 0.5), P.RED), P.INK, 6)
    out["ui/Number/combo.png"] = pic.image()
    out["ui/Main/mainBack.jpg"] = main_back().convert("RGB")
    out["ui/Main/upper.png"] = bar_image(800, 56, top=True)
    out["ui/Main/under.png"] = bar_image(800, 110, top=False)
    pic = D.Pic(800, 480)
    warning_full(pic.ctx, 800, 480)
    out["ui/Screen/warning.png"] = pic.image()
    for key in portraits.CAST:
        out["ui/Char/%s.png" % key] = rendered["uiChar"]["Char/%s.png" % key]
    for name, image in rendered["uiIcon"].items():
        out["ui/" + name] = image
    for name, fn, w, h in PROJECTILES:
        pic = D.Pic(w, h)
        fn(pic.ctx, w, h)
        out["effect/projectile/%s.png" % name] = pic.image()
    out["welcome/plumaLogo.png"] = logo()
    return out


def warning_full(ctx, w, h):
    import cairo
    for side in range(4):
        if side == 0:
            g = cairo.LinearGradient(0, 0, 0, 90)
        elif side == 1:
            g = cairo.LinearGradient(0, h, 0, h - 90)
        elif side == 2:
            g = cairo.LinearGradient(0, 0, 120, 0)
        else:
            g = cairo.LinearGradient(w, 0, w - 120, 0)
        g.add_color_stop_rgba(0, 0.85, 0.04, 0.04, 0.75)
        g.add_color_stop_rgba(1, 0.85, 0.04, 0.04, 0.0)
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(g)
        ctx.fill()


def main_back():
    w, h = 800, 480
    pic = D.Pic(w, h)
    ctx = pic.ctx
    ctx.rectangle(0, 0, w, h)
    D.paint(ctx, D.vgrad(0, h, P.PAPER_LIGHT, P.PAPER_DARK))
    ctx.fill()
    D.paper_fibres(ctx, 0, 0, w, h, 3, 0.12)
    rnd = random.Random(8)
    for layer in range(4):  # ink-wash ranges, lighter far away
        col = P.mix(P.PAPER_DARK, P.INK, 0.2 + 0.2 * layer)
        y = 200 + layer * 55
        ctx.move_to(0, h)
        ctx.line_to(0, y)
        x = 0
        while x < w:
            step = rnd.uniform(60, 140)
            peak = y - rnd.uniform(20, 110 - layer * 15)
            ctx.curve_to(x + step * 0.3, peak, x + step * 0.6, peak, x + step, y + rnd.uniform(-10, 20))
            x += step
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source_rgba(*col, 0.55 + 0.1 * layer)
        ctx.fill()
    for _ in range(5):  # birds
        bx, by = rnd.uniform(150, 500), rnd.uniform(60, 150)
        ctx.move_to(bx - 8, by)
        ctx.curve_to(bx - 4, by - 5, bx - 1, by - 3, bx, by)
        ctx.curve_to(bx + 1, by - 3, bx + 4, by - 5, bx + 8, by)
        D.fill_stroke(ctx, None, P.INK, 1.5)
    return pic.image()


def bar_image(w, h, top):
    pic = D.Pic(w, h)
    ctx = pic.ctx
    y0 = 0 if top else 14
    body_h = h - 14
    ctx.rectangle(0, y0, w, body_h)
    D.paint(ctx, D.vgrad(y0, y0 + body_h, P.shade(P.INK_SOFT, 0.1), P.INK) if top
            else D.vgrad(y0, y0 + body_h, P.INK, P.shade(P.INK_SOFT, 0.1)))
    ctx.fill()
    edge = y0 + body_h if top else y0
    ctx.move_to(0, edge)
    ctx.line_to(w, edge)
    D.fill_stroke(ctx, None, P.GOLD, 3)
    # a cloud-scroll trim along the edge
    for x in range(20, w, 80):
        cy = edge + (6 if top else -6)
        ctx.arc(x, cy, 6, 0, 2 * math.pi)
        D.fill_stroke(ctx, P.RED_DARK, P.GOLD, 1.5)
    return pic.image()


def _knife(ctx, w, h):
    D.poly(ctx, [(4, h / 2 - 3), (w - 16, h / 2 - 4), (w - 2, h / 2), (w - 16, h / 2 + 4), (4, h / 2 + 3)])
    D.fill_stroke(ctx, D.vgrad(0, h, P.shade(P.STEEL, 0.4), P.STEEL_DARK), P.INK, 1.8)
    D.rrect(ctx, 1, h / 2 - 4, 12, 8, 2)
    D.fill_stroke(ctx, P.RED_DARK, P.INK, 1.5)


def _arrow(ctx, w, h, fire=False):
    if fire:
        for k, (col, a) in enumerate(((P.RED, 0.8), (P.GOLD, 0.9))):
            ctx.move_to(w - 20, h / 2)
            ctx.curve_to(w - 34, h / 2 - 9 + k * 3, 20, h / 2 - 6 + k * 2, 2, h / 2)
            ctx.curve_to(20, h / 2 + 6 - k * 2, w - 34, h / 2 + 9 - k * 3, w - 20, h / 2)
            ctx.set_source_rgba(*col, a)
            ctx.fill()
    ctx.move_to(8, h / 2)
    ctx.line_to(w - 12, h / 2)
    D.fill_stroke(ctx, None, P.INK, 3.5)
    ctx.move_to(8, h / 2)
    ctx.line_to(w - 12, h / 2)
    D.fill_stroke(ctx, None, (0.7, 0.5, 0.3), 1.8)
    D.poly(ctx, [(w - 14, h / 2 - 5), (w - 1, h / 2), (w - 14, h / 2 + 5)])
    D.fill_stroke(ctx, P.STEEL, P.INK, 1.5)
    for dy in (-1, 1):
        D.poly(ctx, [(3, h / 2), (12, h / 2), (7, h / 2 + dy * 6), (1, h / 2 + dy * 6)])
        D.fill_stroke(ctx, P.RED if not fire else P.GOLD, P.INK, 1.2)


def _talisman(ctx, w, h):
    D.rrect(ctx, 3, 3, w - 6, h - 6, 2)
    D.fill_stroke(ctx, (0.98, 0.86, 0.35), P.INK, 1.8)
    ctx.move_to(8, h / 2)
    for k in range(4):
        ctx.curve_to(10 + k * 7, h / 2 - 5, 13 + k * 7, h / 2 + 5, 15 + k * 7, h / 2)
    D.fill_stroke(ctx, None, P.RED, 1.8)


PROJECTILES = [("knife", _knife, 44, 14), ("arrow", _arrow, 56, 14),
               ("firearrow", lambda c, w, h: _arrow(c, w, h, True), 60, 22), ("talisman", _talisman, 44, 22)]


def logo():
    w, h = 400, 220
    pic = D.Pic(w, h)
    ctx = pic.ctx
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgb(*P.PAPER_LIGHT)
    ctx.fill()
    cx, cy = w / 2, 82
    ctx.move_to(cx - 120, cy + 40)
    ctx.curve_to(cx - 60, cy + 10, cx + 10, cy + 30, cx + 110, cy - 30)
    D.fill_stroke(ctx, None, P.INK, 5)
    for k, (px, py) in enumerate(((cx - 60, cy + 16), (cx + 10, cy + 12), (cx + 70, cy - 10))):
        for petal in range(5):
            a = petal * 2 * math.pi / 5 + k
            D.circle(ctx, px + 11 * math.cos(a), py + 11 * math.sin(a), 9)
            D.fill_stroke(ctx, (0.92, 0.45, 0.55), P.RED_DARK, 1.5)
        D.circle(ctx, px, py, 4)
        D.fill_stroke(ctx, P.GOLD, None)
    D.text(ctx, "PLUMA", cx, 160, 48, P.INK, None, face="DejaVu Serif", bold=True)
    D.text(ctx, "G A M E S", cx, 196, 16, P.RED_DARK, None, face="DejaVu Serif")
    return pic.image()


# ============================================================================ build

def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    start = time.time()
    for folder in SEARCH_FOLDERS:
        os.makedirs(os.path.join(out, folder), exist_ok=True)

    packages = {"start": "welcome"}
    packages.update({name: "ui" for name in MENU_PACKAGES})
    rendered = {}
    for package, folder in packages.items():
        images = [(name, maker()) for name, maker in _frames[package]]
        rendered[package] = dict(images)
        path = os.path.join(out, folder, package + ".zol")
        sheets.write_package(path, package, images)  # rewritten whole, so no stale sheet survives

    slash = []
    for i in range(6):
        pic = D.Pic(160, 160)
        slash_frame(i)(pic.ctx, 160, 160)
        slash.append(("slash%d.png" % i, pic.image()))
    # frame animations live in the "frame" search folder
    sheets.write_loose_sheet(os.path.join(out, "frame"), "slash", slash)

    loose = loose_images(rendered)
    for rel, img in loose.items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if rel.endswith(".jpg"):
            img.save(path, "JPEG", quality=90)
        else:
            img.save(path, "PNG", compress_level=sheets.PNG_LEVEL)

    # The menu's day/night skeleton; the page also sits at the ui root for loaders that look a page
    # up by its bare name rather than beside the atlas.
    text, atlas, page = menuback.build()
    with open(os.path.join(out, "ui", "Main", "back.json"), "w", encoding="utf-8") as f:
        f.write(text)
    with open(os.path.join(out, "ui", "Main", "back.atlas"), "w", encoding="utf-8") as f:
        f.write(atlas)
    page.save(os.path.join(out, "ui", "Main", menuback.PAGE), "PNG", compress_level=sheets.PNG_LEVEL)
    page.save(os.path.join(out, "ui", menuback.PAGE), "PNG", compress_level=sheets.PNG_LEVEL)

    os.makedirs(os.path.join(out, ".preload"), exist_ok=True)
    with open(os.path.join(out, ".preload", "ui.json"), "w", encoding="utf-8") as f:
        json.dump({"3": MENU_PACKAGES}, f)
    print("ui: %d packages, %d loose images in %.1f s" % (len(packages) + 1, len(loose), time.time() - start))


if __name__ == "__main__":
    main()
