"""The two-legged enemies: hopping corpses, bandits and palace guards, imps, witches, paper
soldiers, the bandit chief and the straw archers. Each kind has its own head, body and acts
on the shared rig; colour variants are skins."""
import ink
from ink import capsule, ellipse, poly, shape, stroke, line, darker, lighter
import humanoid as hu
from humanoid import P, READY, CROUCH, strike, anim
from hero import draw_limb, draw_hand, draw_foot, STEEL
from spine import Curve, Skeleton

OUT, IN, SNAP = Curve.OUT, Curve.IN, Curve.SNAP
HAIR = "#231b1b"


def _back(c):
    return ink.mix(c, "#2a2030", 0.22)


def limbs(b, c, bare_arms=False, arm_col=None, leg_col=None, shoe=None, wraps=3, r=1.0):
    """Arms, hands, legs and feet of a build in the costume's colours."""
    S, H = b.shoulder_y, b.hip_y
    parts = {}
    for side, dx in (("b", -2.5), ("f", 2.5)):
        dk = (lambda x: x) if side == "f" else _back
        arm = dk(c["skin"] if bare_arms else (arm_col or c["robe"]))
        parts["au" + side] = draw_limb(dx, S, dx, S - b.arm, 5.2 * r, 4.8 * r, arm)
        parts["al" + side] = draw_limb(dx, S - b.arm, dx, S - b.arm - b.fore + 1, 4.8 * r, 4.3 * r,
                                       dk(c["skin"]) if bare_arms else arm,
                                       cuff=c.get("trim"))
        parts["h" + side] = draw_hand(dx, S - b.arm - b.fore - 3, dk(c["skin"]))
        lx = -b.hips if side == "b" else b.hips
        leg = dk(leg_col or c["trousers"])
        parts["lu" + side] = draw_limb(lx, H, lx, H - b.leg, 6.2 * r, 5.3 * r, leg)
        parts["ll" + side] = draw_limb(lx, H - b.leg, lx, 5, 5.3 * r, 4.3 * r, leg, wraps=wraps)
        parts["f" + side] = draw_foot(lx, dk(shoe or c.get("shoes", "#2b2220")))
    return parts


def robe_torso(b, c, badge=None, armour=None, vest=False, belly=0.0, w=1.0):
    H, N = b.hip_y, b.neck_y

    def d(ctx):
        body = poly([(-9 * w, H - 3), (9.5 * w + belly, H - 3), (10.5 * w + belly, N - 6),
                     (6 * w, N + 1), (-6 * w, N + 1), (-10.5 * w, N - 5)], 0.35)
        shape(ctx, body, c["robe"], shade_dir=(-1, -0.4))
        if vest:
            shape(ctx, poly([(1, N), (7 * w, N), (9 * w + belly, H + 6), (3, H + 4)], 0.3),
                  c["skin"], lw=1.3)
        if armour:
            shape(ctx, poly([(-8 * w, H + 6), (9 * w + belly, H + 6), (9.5 * w, N - 7),
                             (-8.5 * w, N - 7)], 0.3), armour, lw=1.4)
            for k in range(3):
                yy = H + 10 + k * (N - H - 18) / 2.5
                stroke(ctx, line([(-7 * w, yy), (8.5 * w, yy)]), darker(armour, 0.45), 1.0)
        if badge:
            shape(ctx, poly([(-4, N - 20), (6, N - 20), (6, N - 10), (-4, N - 10)]), badge,
                  lw=1.3)
            stroke(ctx, line([(-2, N - 15), (4, N - 15)]), darker(badge, 0.5), 1.0)
        if c.get("trim"):
            stroke(ctx, line([(-4, N + 0.5), (6, H + 8)]), c["trim"], 2.2)
        shape(ctx, poly([(-9.5 * w, H - 3), (10 * w + belly, H - 3), (10 * w + belly, H + 4),
                         (-9.5 * w, H + 4)]), c["sash"], lw=1.4)
    return (-14 * w, H - 6, 14 * w + belly, N + 3), d


def skirt(b, c, bottom, flare=1.0, split=True, col=None):
    H = b.hip_y
    col = col or c["robe"]

    def d(ctx):
        if split:
            pts = [(-10, H - 2), (-13 * flare, bottom), (-1, bottom + 2), (1, H - 10), (3, bottom + 1),
                   (13 * flare, bottom + 3), (10.5, H - 2)]
        else:
            pts = [(-10, H - 2), (-15 * flare, bottom), (16 * flare, bottom), (10.5, H - 2)]
        shape(ctx, poly(pts, 0.2), col, shade_dir=(-1, 0.3))
        if c.get("trim"):
            stroke(ctx, line([(-13 * flare, bottom + 1), (13 * flare, bottom + 3)]), c["trim"], 1.8)
    return (-18 * flare, bottom - 3, 18 * flare, H + 1), d


def face(ctx, cx, cy, rx, ry, skin, eye="#1a1212", brow=HAIR, mouth=None):
    shape(ctx, ellipse(cx, cy, rx, ry), skin, shade_dir=(-1, -0.6))
    ink.fill(ctx, ellipse(cx + rx * 0.6, cy + ry * 0.05, 1.5, 2.1), eye)
    stroke(ctx, line([(cx + rx * 0.3, cy + ry * 0.4), (cx + rx * 0.95, cy + ry * 0.33)]), brow, 1.5)
    if mouth:
        stroke(ctx, line([(cx + rx * 0.55, cy - ry * 0.5), (cx + rx * 0.9, cy - ry * 0.45)]), mouth,
               1.2)


def build_kind(name, b, skins, parts_fn, anims_fn, bounds, weapon=None, weapon_rot=0.0, box=None):
    """One enemy skeleton: rig, per-skin parts (the first skin is also the default), boxes,
    state animations and acts."""
    s = Skeleton(name)
    hu.add_rig(s, b, weapon_rot=weapon_rot)
    first = next(iter(skins))
    sample = parts_fn(b, skins[first])
    present = {k: k for k in sample}
    if weapon:
        present["wsc"] = weapon[0]
    present["bd"] = "bd"
    present["ba"] = None
    hu.add_slots(s, present)
    art = ink.Art(s)
    for skin, c in skins.items():
        for slot, (bb, d) in parts_fn(b, c).items():
            art.part(slot, slot, skin + "/" + slot, bb, d, skin=skin)
            if skin == first:
                art.part(slot, slot, skin + "/" + slot, bb, d, skin="default")
    if weapon:
        key, wb, wd = weapon
        art.render("weapon/" + key, wb, wd)
        img = art.images["weapon/" + key]
        w, h = img.get_width() / ink.SCALE, img.get_height() / ink.SCALE
        s.region("wsc", key, "weapon/" + key, wb[0] + w / 2, wb[1] + h / 2, w, h, world=False)
    s.rect_box("bd", "bd", *(box or (-15, 0, 15, b.height() - 4)))
    anims_fn(s)
    return s, art.images, bounds


def states(s, ready, walk=None, rise=True, provoke=False):
    hu.idle(s, ready)
    if walk:
        walk(s)
    else:
        hu.walk(s, ready)
    hu.hit_head(s, ready)
    hu.hit_body(s, ready)
    hu.fell(s)
    hu.lie(s)
    if rise:
        hu.rise(s, ready)
    hu.die(s, ready)
    if provoke:
        hu.provoke(s, ready)


# --- hopping corpse ----------------------------------------------------------------------------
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


# --- bandits and palace guards -----------------------------------------------------------------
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


# --- imps ------------------------------------------------------------------------------------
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


# --- witches ---------------------------------------------------------------------------------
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


# --- paper soldiers --------------------------------------------------------------------------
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


# --- the bandit chief (a boss) ---------------------------------------------------------------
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


# --- straw archers (rooted) -------------------------------------------------------------------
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
