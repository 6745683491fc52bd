"""Straw archers ("scarecrow"): rooted, they draw the bow and shoot."""
import humanoid as hu
from ink import capsule, ellipse, poly, shape, stroke, line
from humanoid import P, strike, anim
from hero import draw_limb
from biped import IN, OUT, SNAP, _back, build_kind


SC_B = hu.Build(torso=30, arm=19, fore=18)
SC_READY = P(aub=80, alb=0, auf=86, alf=0, hf=0, weapon=0, torso=-2)


def scarecrow_parts(b, c):
    N = b.neck_y
    H = b.hip_y
    cy = N + 11

    def head(ctx):
        shape(ctx, ellipse(1, cy, 10, 10.5), c["sack"], light=False)
        for x in (4, 9):
            stroke(ctx, line([(x - 1.5, cy + 2.5), (x + 1.5, cy - 0.5)]), "#1a1212", 1.3)
            stroke(ctx, line([(x - 1.5, cy - 0.5), (x + 1.5, cy + 2.5)]), "#1a1212", 1.3)
        stroke(ctx, line([(3, cy - 5), (5, cy - 6), (7, cy - 5), (9, cy - 6)]), "#1a1212", 1.1)
        shape(ctx, poly([(-17, cy + 6), (19, cy + 7), (6, cy + 20), (-4, cy + 19)], 0.3), c["hat"])

    def torso(ctx):
        shape(ctx, poly([(-10, H - 6), (11, H - 6), (12, N - 3), (-11, N - 3)], 0.2), c["shirt"])
        for k in range(4):
            stroke(ctx, line([(-9 + 6 * k, H - 6), (-11 + 6 * k, H - 11)]), c["straw"], 1.4)
        shape(ctx, poly([(-4, N - 10), (3, N - 10), (2, N - 16), (-3, N - 16)]), c["patch"], lw=1.0)

    def pole(ctx):
        shape(ctx, capsule(0, H + 6, 0, 0, 2.6), "#7a5232", lw=1.4)
        shape(ctx, poly([(-9, 0), (9, 0), (4, 4), (-4, 4)]), "#5a3a22", lw=1.2)

    def arm(ctx):
        pass

    parts = {"head": ((-20, N - 2, 22, N + 34), head), "torso": ((-14, H - 13, 15, N), torso),
             "luf": ((-6, -2, 6, H + 10), pole)}
    S = b.shoulder_y
    for side, dx in (("b", -2.5), ("f", 2.5)):
        col = c["shirt"] if side == "f" else _back(c["shirt"])
        parts["au" + side] = draw_limb(dx, S, dx, S - b.arm, 4.6, 4.0, col)
        parts["al" + side] = draw_limb(dx, S - b.arm, dx, S - b.arm - b.fore, 2.2, 2.0, "#8a6038")
        parts["h" + side] = ((dx - 6, S - b.arm - b.fore - 9, dx + 6, S - b.arm - b.fore + 1),
                             _straw_hand(dx, S - b.arm - b.fore - 3, c["straw"]))
    return parts


def _straw_hand(x, y, col):
    def d(ctx):
        for a in (-0.6, 0, 0.6):
            stroke(ctx, line([(x, y + 3), (x + 4 * a, y - 4)]), col, 1.8)
    return d


def bow(ctx):
    stroke(ctx, curve_path(), "#5a3a22", 2.6)
    stroke(ctx, line([(-2, 24), (-2, -24)]), "#f0f0e0", 0.8)


def curve_path():
    def p(ctx):
        ctx.move_to(-2, 24)
        ctx.curve_to(10, 16, 10, -16, -2, -24)
    return p


def scarecrow_anims(s):
    R = SC_READY
    sway = P(R, torso=3, head=5, hy=0)
    anim(s, "idle", [(0, R), (0.8, sway), (1.6, R)])
    hu.hit_head(s, R)
    hu.hit_body(s, R)
    # provoke: the head lolls from side to side and the straw arms rattle
    loll = P(R, torso=4, head=22, aub=95, auf=70)
    anim(s, "provoke", [(0, R), (0.15, loll, OUT), (0.3, P(R, head=-18, aub=70, auf=100), OUT),
                        (0.45, loll, OUT), (0.6, P(R, head=-10)), (0.8, R)])
    droop = P(R, torso=-35, head=-30, aub=-40, auf=-40, alf=10, hy=-10)
    anim(s, "die", [(0, R, OUT), (0.15, P(R, torso=15, head=20)), (0.6, droop, IN),
                    (0.8, P(droop, torso=-40)), (1.2, droop)])
    drawn = P(R, aub=90, alb=100, hb=0, auf=90, alf=0, torso=4)
    a = strike(s, "shoot", [(0, R, IN), (0.35, drawn), (0.6, drawn), (0.64, P(R, aub=60, alb=20),
                                                                        SNAP), (0.9, R)], [], 0.7)
    a.event(0.62, "projectile", int_value=0)


SCARECROW = {"straw": dict(sack="#e6d2a2", hat="#c9a45a", shirt="#6a7a4a", straw="#e2c15a",
                           patch="#a84a3a")}


def scarecrow():
    s, images, bounds = build_kind("scarecrow", SC_B, SCARECROW, scarecrow_parts, scarecrow_anims,
                                   (-40, 0, 90, 125), weapon=("bow", (-6, -27, 11, 27), bow),
                                   weapon_rot=90.0)
    return s, images, bounds
