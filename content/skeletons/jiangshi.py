"""The hopping corpse ("jiangshi"): green and white skins; it hops with both feet together, arms
stiffly forward."""
import humanoid as hu
from ink import capsule, ellipse, poly, shape, stroke, line
from humanoid import P, strike, anim
from biped import IN, OUT, SNAP, build_kind, face, limbs, robe_torso, skirt, states


JS_B = hu.Build(torso=33)
JS_READY = P(torso=-3, head=-4, aub=86, alb=0, hb=-10, auf=92, alf=0, hf=-10, lub=0, luf=2,
             llf=0, hair=-10)


def jiangshi_parts(b, c):
    N = b.neck_y
    cy = N + 12

    def head(ctx):
        face(ctx, 2, cy - 1, 9.5, 10.5, c["skin"], eye="#c23030", brow="#3a3a3a", mouth="#5a2a2a")
        shape(ctx, poly([(-11, cy + 4), (12, cy + 6), (12, cy + 10), (-11, cy + 9)]), "#1d1d24")
        shape(ctx, poly([(-9, cy + 9), (10, cy + 10), (8, cy + 17), (-7, cy + 17)], 0.3), "#2a2a36")
        shape(ctx, ellipse(1, cy + 19, 2.5, 2.2), "#c9342a", lw=1.2)
        # the yellow talisman over the face
        shape(ctx, poly([(6, cy + 6), (12.5, cy + 6), (13.5, cy - 12), (7.5, cy - 12)]), "#f2d34a",
              lw=1.2)
        stroke(ctx, line([(10, cy + 3), (10.3, cy - 3), (9, cy - 6), (11, cy - 9)]), "#c23030", 1.0)

    def tail(ctx):
        shape(ctx, capsule(-6, N + 16, -12, N - 8, 2.4, 1.5), c["hair"], lw=1.2)
    parts = {"head": ((-15, N - 3, 16, N + 33), head), "hair": ((-17, N - 12, -2, N + 20), tail),
             "torso": robe_torso(b, c, badge=c["badge"]), "skirt": skirt(b, c, 12, 1.1)}
    parts.update(limbs(b, c, arm_col=c["robe"], leg_col=c["trousers"], wraps=0))
    return parts


def jiangshi_walk(s):
    """Hops with both feet together, arms stiffly forward."""
    up = P(JS_READY, hy=12, fb=-20, ff=-20, torso=-6, head=-8)
    land = P(JS_READY, hy=-5, lub=8, llb=-14, luf=10, llf=-14, head=2)
    anim(s, "walk", [(0, land, OUT), (0.12, up, IN), (0.26, P(JS_READY, hy=-2)), (0.34, land),
                     (0.55, land)])


def jiangshi_anims(s):
    R = JS_READY
    states(s, R, walk=jiangshi_walk, provoke=True)
    raise_ = P(R, torso=10, head=10, aub=150, auf=160, hy=2)
    claw = P(R, hx=8, torso=-20, head=-10, aub=60, auf=70, alf=-10, hf=-30, hb=-30, luf=20, llf=-20)
    strike(s, "attack1", [(0, R, IN), (0.18, raise_, SNAP), (0.26, claw, OUT), (0.45, claw),
                          (0.7, R)], [(0.24, 0.36, "attack1", (5, 40, 60, 100))], 0.5)
    crouch = P(R, hy=-10, lub=20, llb=-40, luf=25, llf=-40, torso=-10)
    fly = P(R, hy=14, hx=10, torso=-25, head=-10, aub=95, auf=100, fb=-30, ff=-30)
    strike(s, "attack2", [(0, R, IN), (0.2, crouch, SNAP), (0.3, fly, OUT), (0.5, fly),
                          (0.62, P(R, hy=-6)), (0.8, R)],
           [(0.3, 0.52, "attack2", (0, 30, 70, 105))], 0.65)


JIANGSHI = {
    "green": dict(robe="#2e4a66", trim="#c9a24a", sash="#1d2b3a", trousers="#1d2b3a",
                  shoes="#151515", skin="#a7c79a", hair="#1a1a1a", badge="#c9a24a"),
    "white": dict(robe="#d8d4c8", trim="#8a8a9a", sash="#6a6a7a", trousers="#5c5c6c",
                  shoes="#2a2a2a", skin="#e4e8dc", hair="#f0f0f0", badge="#c23030"),
}


def jiangshi():
    return build_kind("jiangshi", JS_B, JIANGSHI, jiangshi_parts, jiangshi_anims, (-40, 0, 90, 125))
