"""Imps ("imp"): small red devils, the imp king as a boss skin; they keep away and cast ghost
fire."""
import humanoid as hu
import ink
from ink import ellipse, poly, shape, stroke, line, darker, lighter
from humanoid import P, READY, strike, anim
from biped import IN, OUT, SNAP, build_kind, limbs, skirt, states


IMP_B = hu.Build(leg=15, shin=15, torso=24, head=31, arm=15, fore=14, hips=4)
IMP_READY = P(READY, hy=-3, torso=-12, head=10)


def imp_parts(b, c):
    N = b.neck_y
    cy = N + 14

    def head(ctx):
        for dx in (-6, 5):
            shape(ctx, poly([(dx - 3, cy + 9), (dx + 3, cy + 10), (dx - 2 + (dx > 0) * 6, cy + 22)]),
                  c["horn"], lw=1.3)
        shape(ctx, ellipse(1, cy, 13, 12.5), c["skin"], shade_dir=(-1, -0.6))
        shape(ctx, ellipse(8, cy + 2, 4.2, 4.5), "#ffe27a", lw=1.3)
        ink.fill(ctx, ellipse(9.2, cy + 2, 1.6, 2.6), "#1a1212")
        stroke(ctx, line([(4, cy + 8), (12, cy + 6)]), "#1a1212", 2.0)
        shape(ctx, poly([(5, cy - 7), (14, cy - 5), (11, cy - 9)]), "#ffffff", lw=1.0)  # fang
        stroke(ctx, line([(4, cy - 6), (13, cy - 5)]), "#1a1212", 1.5)
        shape(ctx, poly([(-12, cy + 1), (-19, cy + 5), (-13, cy - 4)]), c["skin"], lw=1.3)  # ear
        if c.get("crown"):
            shape(ctx, poly([(-9, cy + 10), (-7, cy + 19), (-3, cy + 13), (1, cy + 21), (5, cy + 13),
                             (9, cy + 19), (10, cy + 10)]), c["crown"], lw=1.3)

    def torso(ctx):
        H = b.hip_y
        shape(ctx, poly([(-8, H - 2), (11, H - 2), (9, N - 2), (-7, N - 1)], 0.5), c["skin"])
        shape(ctx, ellipse(4, H + 6, 8, 7), lighter(c["skin"], 0.25), lw=1.2)
        shape(ctx, poly([(-9, H - 3), (11, H - 3), (11, H + 3), (-9, H + 3)]), c["cloth"], lw=1.3)
    parts = {"head": ((-22, N - 3, 18, N + 40), head), "torso": ((-11, b.hip_y - 6, 14, N + 2), torso),
             "skirt": skirt(b, dict(robe=c["cloth"], trim=c["trim"]), b.hip_y - 12, 0.9)}
    parts.update(limbs(b, dict(c, trousers=c["skin"]), bare_arms=True, wraps=0, r=0.8,
                       shoe=darker(c["skin"], 0.3)))
    return parts


def imp_anims(s):
    R = IMP_READY
    states(s, R)
    # provoke: hops on the spot waving both arms over its horns
    jeer = P(R, hy=8, torso=6, head=14, aub=160, alb=30, auf=150, alf=40, lub=20, llb=-40,
             luf=30, llf=-50)
    down = P(R, hy=-6, torso=-14, head=-4, aub=120, auf=110, lub=-20, llb=-30, luf=25, llf=-40)
    anim(s, "provoke", [(0, R, IN), (0.15, down, SNAP), (0.28, jeer, OUT), (0.42, down, IN),
                        (0.55, jeer, OUT), (0.7, down), (0.9, R)])
    gather = P(R, hx=-4, torso=10, auf=40, alf=100, aub=50, alb=100, hy=-4)
    shoot = P(R, hx=5, torso=-20, auf=95, alf=0, hf=40, aub=85, alb=0, luf=25, llf=-30)
    a = strike(s, "cast", [(0, R, IN), (0.3, gather), (0.38, shoot, SNAP), (0.6, shoot),
                           (0.8, R)], [], 0.6)
    a.event(0.38, "projectile", int_value=0)
    out = P(R, auf=95, alf=0, aub=95, alb=0, hy=-6, **{"lub": -20, "luf": 20})
    keys = [(0, R, IN), (0.12, P(out, hy=-10))]
    for k in range(6):
        keys.append((0.2 + 0.09 * k, P(out, fl=-1 if k % 2 == 0 else 1, hy=6 + (k % 2) * 4)))
    keys += [(0.8, P(R, hy=-8), OUT), (1.0, R)]
    strike(s, "spin", keys, [(0.2, 0.36, "spina", (-55, 0, 60, 80)),
                             (0.38, 0.54, "spinb", (-55, 0, 60, 80)),
                             (0.56, 0.74, "spinc", (-60, 0, 65, 85))], 0.85,
           shake=[("camera_shake_light", 0.6, 0.25)])


IMP = {
    "red": dict(skin="#d2472e", horn="#efe0c0", cloth="#4a3a2a", trim="#e2c15a"),
    "king": dict(skin="#7fb2d8", horn="#f6f2ea", cloth="#2a3050", trim="#f3dc8a", crown="#f0c040"),
}


def imp():
    return build_kind("imp", IMP_B, IMP, imp_parts, imp_anims, (-40, 0, 80, 105),
                      box=(-13, 0, 13, 88))
