"""The bandit chief ("chief"), a boss and the largest unit: bald, bearded, a spiked mace; he charges
and slams the ground."""
import humanoid as hu
import ink
from ink import capsule, ellipse, poly, shape, stroke, line, darker
from humanoid import P, READY, CROUCH, strike, anim
from biped import HAIR, IN, OUT, SNAP, build_kind, limbs, skirt, states


CH_B = hu.Build(leg=29, shin=28, torso=42, head=27, arm=25, fore=24, hips=7)
CH_READY = P(READY, hy=-5, torso=-10, weapon=30, lub=-20, luf=25, llf=-30)


def chief_parts(b, c):
    N = b.neck_y
    H = b.hip_y
    cy = N + 13

    def head(ctx):
        shape(ctx, ellipse(2, cy, 12, 12.5), c["skin"], shade_dir=(-1, -0.6))
        shape(ctx, poly([(-2, cy - 3), (14, cy - 3), (12, cy - 14), (4, cy - 22), (-3, cy - 12)], 0.4),
              HAIR)  # beard
        ink.fill(ctx, ellipse(9, cy + 3, 1.8, 2.3), "#1a1212")
        stroke(ctx, line([(5, cy + 7), (13, cy + 5.5)]), HAIR, 2.6)
        stroke(ctx, line([(6, cy + 10), (9, cy + 1)]), "#8a3a2a", 1.2)  # scar
        shape(ctx, ellipse(-2, cy + 1, 3, 3.8), c["skin"], lw=1.2)
        shape(ctx, ellipse(-3, cy - 4, 2.5, 2.5), "#e2c15a", lw=1.1)  # ear ring

    def torso(ctx):
        shape(ctx, poly([(-13, H - 3), (14, H - 3), (17, N - 8), (9, N + 2), (-9, N + 2), (-15, N - 6)],
                        0.35), c["skin"], shade_dir=(-1, -0.4))
        stroke(ctx, line([(0, N - 10), (13, N - 10)]), darker(c["skin"], 0.35), 1.3)
        stroke(ctx, line([(3, N - 20), (7, N - 30), (11, N - 20)]), c["tattoo"], 1.6)
        shape(ctx, poly([(-17, N - 4), (-3, N + 4), (16, N + 2), (18, N - 10), (4, N - 6),
                         (-15, N - 14)], 0.3), c["fur"])  # fur cape over the shoulders
        shape(ctx, poly([(-13, H - 3), (14, H - 3), (14, H + 6), (-13, H + 6)]), c["sash"], lw=1.5)
        shape(ctx, ellipse(2, H + 1.5, 5, 4.5), "#e2c15a", lw=1.3)  # belt buckle
    parts = {"head": ((-16, N - 12, 18, N + 29), head), "torso": ((-20, H - 6, 21, N + 7), torso),
             "skirt": skirt(b, dict(robe=c["trousers"], trim=c["sash"]), H - 26, 1.3)}
    parts.update(limbs(b, c, bare_arms=True, wraps=2, r=1.35))
    return parts


def mace(ctx):
    shape(ctx, capsule(-10, 0, 34, 0, 2.6), "#6a4428", lw=1.4)
    shape(ctx, ellipse(42, 0, 10, 9), "#5a5e66", shade_dir=(-0.5, -1))
    for a in range(0, 360, 60):
        import math
        x, y = 42 + 11 * math.cos(math.radians(a)), 11 * math.sin(math.radians(a))
        shape(ctx, ellipse(x, y, 2.6, 2.6), "#c9ccd2", lw=1.0)


def chief_anims(s):
    R = CH_READY
    states(s, R, provoke=False)
    # provoke: beats his chest twice
    beat = P(R, torso=8, head=15, auf=60, alf=120, hf=30)
    anim(s, "provoke", [(0, R), (0.2, beat), (0.3, P(beat, alf=90)), (0.4, beat),
                        (0.5, P(beat, alf=90)), (0.75, R)])
    over = P(R, hx=-6, torso=20, head=10, auf=170, alf=40, weapon=90, aub=150, alb=30)
    smash = P(R, hx=10, hy=-10, torso=-35, auf=70, alf=-10, hf=-30, weapon=-50, aub=60,
              lub=-35, llb=-10, fb=25, luf=45, llf=-45)
    strike(s, "attack1", [(0, R, IN), (0.3, over, SNAP), (0.38, smash, OUT), (0.62, smash),
                          (0.9, R)], [(0.36, 0.48, "attack1", (10, 0, 110, 130))], 0.7,
           shake=[("camera_shake_medium_y", 0.38, 0.3)])
    low = P(R, hy=-12, torso=-40, head=10, auf=30, alf=40, aub=-30, weapon=-40,
            lub=-50, llb=-10, fb=30, luf=55, llf=-60)
    keys = [(0, R, IN), (0.25, P(low, hx=-6), SNAP)]
    for k in range(4):
        keys.append((0.32 + 0.12 * k, P(low, hx=4, luf=55 - 40 * (k % 2), lub=-50 + 40 * (k % 2))))
    keys += [(0.9, P(low, torso=-20), OUT), (1.15, R)]
    strike(s, "charge", keys, [(0.32, 0.84, "charge", (0, 10, 75, 120))], 0.95,
           shake=[("camera_shake_light_x", 0.4, 0.4)])
    jump = P(over, hy=25, weapon=40, lub=20, llb=-90, luf=60, llf=-100)  # mace raised high
    pound = P(CROUCH, hy=-20, torso=-45, auf=60, alf=-20, weapon=-80, aub=50)
    a = strike(s, "slam", [(0, R, IN), (0.2, P(CROUCH, torso=-20)), (0.45, jump, OUT),
                           (0.55, pound, SNAP), (0.9, pound), (1.2, R)],
               [(0.55, 0.65, "slam", (-60, 0, 120, 70))], 1.0,
               shake=[("camera_shake_heavy_y", 0.55, 0.6)])
    a.event(0.56, "projectile", int_value=0)


CHIEF = {"chief": dict(skin="#c48a5a", trousers="#2a2630", shoes="#1a1418", sash="#b01c2c",
                       fur="#8a6a4a", tattoo="#2a4a7a", robe="#2a2630")}


def chief():
    return build_kind("chief", CH_B, CHIEF, chief_parts, chief_anims, (-60, 0, 140, 160),
                      weapon=("mace", (-13, -13, 56, 13), mace), weapon_rot=0.0,
                      box=(-20, 0, 20, 150))
