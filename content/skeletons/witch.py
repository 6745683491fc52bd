"""Witches ("witch"): purple robes, the witch queen as a boss skin; they cast curse bolts and summon
paper soldiers."""
import humanoid as hu
from ink import capsule, ellipse, poly, shape
from humanoid import P, READY, strike
from biped import IN, OUT, SNAP, build_kind, face, limbs, robe_torso, skirt, states


WT_B = hu.Build(torso=33)
WT_READY = P(READY, torso=-2, head=6, aub=20, alb=40, auf=35, alf=60, hf=20, lub=-6, luf=8, llf=-6)


def witch_parts(b, c):
    N = b.neck_y
    cy = N + 12

    def head(ctx):
        shape(ctx, ellipse(-3, cy + 2, 10.5, 10.5), c["hair"])
        face(ctx, 2.5, cy - 1, 9, 10, c["skin"], eye="#3a1030", brow=c["hair"], mouth="#b0203a")
        shape(ctx, poly([(-10, cy + 9), (5, cy + 12), (0, cy + 5), (-4, cy - 9), (-11, cy - 3)], 0.4),
              c["hair"], light=False)
        if c.get("crown"):
            shape(ctx, poly([(-9, cy + 8), (-6, cy + 20), (-1, cy + 12), (3, cy + 22), (6, cy + 12),
                             (10, cy + 17), (10, cy + 7)]), c["crown"], lw=1.3)
        else:
            shape(ctx, capsule(-6, cy + 10, 8, cy + 13, 1.5), "#e2c15a", lw=1.0)  # hairpin
        shape(ctx, ellipse(-9, cy + 11, 3, 3), c["accent"], lw=1.0)

    def hair(ctx):
        shape(ctx, poly([(-4, N + 20), (-14, N + 10), (-18, N - 18), (-11, N - 30), (-8, N - 12),
                         (-2, N + 4)], 0.5), c["hair"], lw=1.5)
    parts = {"head": ((-17, N - 3, 15, N + 36), head), "hair": ((-21, N - 34, 0, N + 23), hair),
             "torso": robe_torso(b, c), "skirt": skirt(b, c, 2, 1.3, split=False)}
    parts.update(limbs(b, c, wraps=0))
    del parts["lub"], parts["luf"]
    return parts


def witch_anims(s):
    R = WT_READY
    states(s, R, provoke=True)
    draw = P(R, torso=8, auf=130, alf=60, hf=40, aub=-20)
    send = P(R, hx=4, torso=-12, auf=90, alf=0, hf=30, aub=-40, luf=15, llf=-15)
    a = strike(s, "cast1", [(0, R, IN), (0.28, draw), (0.36, send, SNAP), (0.6, send), (0.8, R)],
               [], 0.6)
    a.event(0.36, "projectile", int_value=0)
    sky = P(R, torso=14, head=25, auf=170, alf=10, aub=160, alb=10, hf=30, hb=30, hy=3)
    a = strike(s, "cast2", [(0, R, IN), (0.35, sky), (0.45, P(sky, hy=6), SNAP), (0.8, sky),
                            (1.0, R)], [], 0.8)
    a.event(0.45, "projectile", int_value=0)
    wide = P(R, torso=6, head=15, auf=100, alf=30, aub=120, alb=20, hf=40, hb=40)
    strike(s, "summon", [(0, R, IN), (0.3, P(R, hy=-6, torso=-20, auf=20, aub=10)),
                         (0.6, wide, OUT), (1.2, wide), (1.45, R)], [], 1.2)


WITCH = {
    "purple": dict(robe="#6a3a8a", trim="#e2c15a", sash="#2e1a3e", trousers="#3a2a4a",
                   shoes="#1a1020", skin="#f3d9c8", hair="#1a1020", accent="#c9302a"),
    "queen": dict(robe="#f0ece2", trim="#b01c2c", sash="#b01c2c", trousers="#8a1a24",
                  shoes="#3a0a10", skin="#f6e6dc", hair="#e8e8f0", accent="#b01c2c",
                  crown="#f0c040"),
}


def witch():
    return build_kind("witch", WT_B, WITCH, witch_parts, witch_anims, (-45, 0, 100, 125))
