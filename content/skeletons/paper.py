"""Paper soldiers and talisman throwers ("paper"): flat paper cut-outs with paper blades."""
import humanoid as hu
import ink
from ink import capsule, ellipse, poly, shape, stroke, line
from humanoid import P, READY, strike
from biped import IN, OUT, SNAP, build_kind, limbs, skirt, states


PP_B = hu.Build(torso=32)
PP_READY = P(READY, weapon=10)


def paper_parts(b, c):
    N = b.neck_y
    cy = N + 12

    def head(ctx):
        shape(ctx, ellipse(1.5, cy, 10, 11), c["paper"], light=False, lw=1.4)
        ink.fill(ctx, ellipse(7, cy + 1, 1.3, 1.3), "#1a1212")
        ink.fill(ctx, ellipse(7.5, cy - 5, 2.5, 1.6), c["mark"], 0.8)
        stroke(ctx, line([(4, cy + 5), (10, cy + 4)]), "#1a1212", 1.2)
        shape(ctx, poly([(-11, cy + 6), (12, cy + 7), (3, cy + 17)]), c["mark"], light=False,
              lw=1.3)

    def torso(ctx):
        H = b.hip_y
        shape(ctx, poly([(-9, H - 4), (10, H - 4), (11, N - 4), (-10, N - 4)]), c["paper"],
              light=False, lw=1.4)
        shape(ctx, poly([(-3, N - 8), (5, N - 8), (5, H + 6), (-3, H + 6)]), c["mark"], light=False,
              lw=1.0)
        stroke(ctx, line([(1, N - 11), (-1, N - 16), (2, N - 20), (0, H + 9)]), c["paper"], 1.2)
    parts = {"head": ((-14, N - 3, 15, N + 32), head), "torso": ((-13, b.hip_y - 7, 14, N), torso),
             "skirt": skirt(b, dict(robe=c["paper"], trim=c["mark"]), b.hip_y - 20, 1.0,
                            split=False)}
    parts.update(limbs(b, dict(robe=c["paper"], trousers=c["paper"], skin=c["paper"],
                               shoes=c["mark"]), wraps=0, r=0.8))
    return parts


def paper_blade(ctx):
    shape(ctx, poly([(2, -2), (32, -1), (38, 2), (2, 3)]), "#f4eee0", light=False, lw=1.2)
    stroke(ctx, line([(8, 0.5), (30, 0.5)]), "#c9302a", 1.0)
    shape(ctx, capsule(-5, 0.5, 2, 0.5, 1.8), "#c9302a", lw=1.0)


def paper_anims(s):
    R = PP_READY
    states(s, R, provoke=True)
    up = P(R, torso=10, auf=150, alf=30, weapon=50)
    cut = P(R, hx=6, torso=-20, auf=60, alf=0, hf=-20, weapon=-40, luf=30, llf=-30, lub=-25)
    strike(s, "attack1", [(0, R, IN), (0.18, up, SNAP), (0.25, cut, OUT), (0.42, cut), (0.62, R)],
           [(0.23, 0.34, "attack1", (5, 25, 70, 100))], 0.45)
    flick = P(R, hx=4, torso=-10, aub=120, alb=20, hb=30, auf=40, weapon=20)
    a = strike(s, "cast", [(0, R, IN), (0.25, P(R, aub=-30, alb=90, torso=10)), (0.33, flick, SNAP),
                           (0.55, flick), (0.75, R)], [], 0.55)
    a.event(0.33, "projectile", int_value=0)


PAPER = {
    "soldier": dict(paper="#f4eee0", mark="#c9302a"),
    "talisman": dict(paper="#f2d34a", mark="#b01c2c"),
}


def paper():
    return build_kind("paper", PP_B, PAPER, paper_parts, paper_anims, (-40, 0, 90, 120),
                      weapon=("blade", (-8, -4, 40, 5), paper_blade))
