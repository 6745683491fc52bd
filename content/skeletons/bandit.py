"""Bandits and palace guards ("bandit"): sabres, a swaggering walk and slashes; guard and leader
skins."""
import humanoid as hu
import ink
from ink import capsule, ellipse, poly, shape, stroke, line
from humanoid import P, READY, strike
from hero import STEEL
from biped import HAIR, IN, OUT, SNAP, build_kind, face, limbs, robe_torso, skirt, states


BD_B = hu.Build(torso=33, width=1.1)


def bandit_parts(b, c):
    N = b.neck_y
    cy = N + 12

    def head(ctx):
        if c.get("helmet"):
            shape(ctx, ellipse(-1, cy + 2, 10.5, 10), c["helmet"])
        else:
            shape(ctx, ellipse(-2, cy + 2, 10, 9.5), HAIR)
        face(ctx, 2.5, cy - 1.5, 9.5, 10, c["skin"], mouth="#5a2a2a")
        stroke(ctx, line([(3, cy - 8), (7, cy - 11), (11, cy - 8)]), HAIR, 2.2)  # beard line
        if c.get("patch"):
            ink.fill(ctx, ellipse(8.3, cy + 0.6, 2.8, 2.6), "#111111")
            stroke(ctx, line([(-9, cy + 6), (10, cy + 2)]), "#111111", 1.0)
        if c.get("helmet"):
            shape(ctx, poly([(-12, cy + 4), (13, cy + 5), (10, cy + 14), (0, cy + 18), (-10, cy + 13)],
                            0.3), c["helmet"])
            shape(ctx, poly([(-1, cy + 17), (2, cy + 26), (4, cy + 17)]), c["plume"], lw=1.2)
        else:
            shape(ctx, poly([(-11, cy + 4), (11, cy + 7), (9, cy + 14), (-8, cy + 13)], 0.4),
                  c["band"])
            shape(ctx, poly([(-10, cy + 6), (-19, cy + 2), (-17, cy - 2), (-10, cy + 3)]), c["band"],
                  lw=1.2)
    parts = {"head": ((-21, N - 3, 16, N + 40), head),
             "torso": robe_torso(b, c, armour=c.get("armour"), vest=not c.get("armour"), w=1.1),
             "skirt": skirt(b, c, b.hip_y - 20, 1.0, col=c.get("skirtc"))}
    parts.update(limbs(b, c, bare_arms=not c.get("armour"), arm_col=c.get("armour"), wraps=2))
    return parts


def saber(ctx):
    shape(ctx, poly([(4, -2.5), (34, -4), (42, 2), (38, 6), (22, 6), (4, 3.5)], 0.2), STEEL,
          shade_dir=(0, -1), lw=1.4)
    shape(ctx, ellipse(3, 0.5, 2, 5), "#8a6a3a", lw=1.2)
    shape(ctx, capsule(-7, 0.5, 1.5, 0.5, 2), "#3a2a22", lw=1.2)


BD_READY = P(READY, weapon=25)


def bandit_anims(s):
    R = BD_READY
    states(s, R, provoke=True)
    over = P(R, torso=15, auf=160, alf=40, weapon=70, aub=-10)
    cut = P(R, hx=8, hy=-6, torso=-28, auf=70, alf=0, hf=-25, weapon=-40, aub=-30,
            lub=-35, llb=-10, fb=25, luf=40, llf=-40)
    strike(s, "attack1", [(0, R, IN), (0.2, over, SNAP), (0.28, cut, OUT), (0.45, cut),
                          (0.7, R)], [(0.26, 0.38, "attack1", (5, 20, 75, 100))], 0.5)
    wind = P(R, hx=-6, torso=20, auf=-30, alf=60, weapon=160, aub=70, lub=-25, luf=15)
    sweep = P(cut, torso=-15, auf=95, alf=0, weapon=-85, aub=-80, fl=-1)
    strike(s, "attack2", [(0, R, IN), (0.3, wind, SNAP), (0.38, P(sweep, fl=1), OUT),
                          (0.6, P(sweep, fl=1)), (0.9, R)],
           [(0.36, 0.5, "attack2", (-10, 20, 100, 95))], 0.68,
           shake=[("camera_shake_light", 0.38, 0.2)])
    back = P(R, hx=-4, torso=12, aub=40, alb=60, auf=150, alf=60, hf=30, weapon=60)
    throw = P(R, hx=6, torso=-18, auf=80, alf=0, hf=-10, weapon=-10, aub=-40, luf=30, llf=-30)
    a = strike(s, "throw", [(0, R, IN), (0.22, back, SNAP), (0.3, throw, OUT), (0.5, throw),
                            (0.7, R)], [], 0.5)
    a.event(0.3, "projectile", int_value=0)


BANDIT = {
    "brown": dict(robe="#7a5232", sash="#b8432f", trousers="#4a3a30", shoes="#2a201a",
                  skin="#d9a77a", band="#a8402e", skirtc="#5a3c28"),
    "guard": dict(robe="#8a2a22", sash="#d6a83a", trousers="#5a2420", shoes="#2a1a12",
                  skin="#e8bf96", armour="#d6a83a", helmet="#d6a83a", plume="#c9302a",
                  trim="#f3dc8a", skirtc="#8a2a22"),
    "leader": dict(robe="#2e2a30", sash="#c9302a", trousers="#222026", shoes="#141214",
                   skin="#c99a70", band="#1a1a1e", patch=True, skirtc="#2a2430"),
}


def bandit():
    return build_kind("bandit", BD_B, BANDIT, bandit_parts, bandit_anims, (-45, 0, 100, 130),
                      weapon=("saber", (-10, -7, 44, 8), saber))
