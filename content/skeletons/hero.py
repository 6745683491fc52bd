"""The hero ("main"): a young swordsman in a robe with a red headband whose long tails fly behind
him; costumes are skins, the three weapons swap in the weapon slots. Hero-like enemies use the
same skeleton with their own skins."""
import ink
from ink import capsule, ellipse, poly, shape, stroke, line, darker, lighter
import humanoid as hu
from humanoid import P, READY, CROUCH, strike
from spine import Curve, Skeleton

B = hu.Build()
SKIN = "#f1c9a0"
HAIR = "#231b1b"

COSTUMES = {
    # robe, trim, sash, trousers, shoes, headband, skin, armour
    "cloth1": dict(robe=ink.shared("JADE", "#4e8b5c"), trim="#efe3c6", sash="#c9392c",
                   trousers="#e3d6b8", shoes="#2d2422", band="#d8322a", skin=SKIN, armour=None),
    "cloth2": dict(robe=ink.shared("VERMILION", "#c73e2c"), trim="#f3c350", sash="#2c2a3a",
                   trousers="#5b2b25", shoes="#2a1d1b", band="#f3c350", skin=SKIN, armour=None),
    "cloth3": dict(robe="#6c7884", trim="#d2a852", sash="#3b404a", trousers="#3e4552",
                   shoes="#22252b", band="#d8322a", skin=SKIN, armour="#9aa6b2"),
    "shadow": dict(robe="#2b2233", trim="#8a2438", sash="#b01c2c", trousers="#1e1924",
                   shoes="#120e14", band="#6a1424", skin="#9b90a6", armour=None, eyes="#ff3030"),
}
WEAPONS = ["80000", "80001", "80002"]


def _back(c):
    return ink.mix(c, "#2a2030", 0.2)


def draw_head(c, hat=None):
    cy = B.neck_y + 12

    def d(ctx):
        shape(ctx, ellipse(-3, cy + 14, 4.5, 4), HAIR)                 # topknot
        shape(ctx, ellipse(-3, cy + 2.5, 10, 9.5), HAIR)
        shape(ctx, ellipse(2.5, cy - 1, 9.5, 10.2), c["skin"], shade_dir=(-1, -0.6))
        shape(ctx, poly([(-10, cy + 8), (4, cy + 11), (-1, cy + 4), (-4, cy - 8), (-11, cy - 2)],
                        0.4), HAIR, light=False)                     # hair over the temple
        shape(ctx, ellipse(-1, cy - 1.5, 2.6, 3.3), c["skin"], lw=1.2)  # ear
        ink.fill(ctx, ellipse(8, cy + 0.5, 1.5, 2.1), c.get("eyes", "#1a1212"))
        stroke(ctx, line([(5.5, cy + 4.2), (10.8, cy + 3.4)]), HAIR, 1.6)
        stroke(ctx, line([(8, cy - 6), (10.5, cy - 5.6)]), "#8a4a3a", 1.0)
        shape(ctx, poly([(-12, cy + 3), (11.8, cy + 5.5), (11.8, cy + 9), (-12, cy + 7.5)]),
              c["band"], lw=1.4)                                     # headband
    return (-16, B.neck_y - 3, 15, B.neck_y + 32), d


def draw_tails(c):
    y = B.neck_y + 18

    def d(ctx):
        # two long tails, the signature that tells the hero apart in a crowd
        for dy, ln, w in ((0, 38, 4.4), (-4, 30, 3.6)):
            shape(ctx, poly([(-5, y + 1 + dy), (-5 - ln * 0.45, y + 4 + dy), (-5 - ln, y - 3 + dy),
                             (-5 - ln + 3, y - 4 - w + dy), (-5 - ln * 0.5, y - 1 - w + dy),
                             (-5, y - 2.5 + dy)], 0.5), c["band"], lw=1.4)
            stroke(ctx, line([(-7, y - 0.5 + dy), (-5 - ln * 0.7, y - 0.5 + dy - w * 0.3)]),
                   lighter(c["band"], 0.45), 0.9, 0.8)
    return (-48, y - 16, -2, y + 10), d


def draw_torso(c):
    H, N = B.hip_y, B.neck_y

    def d(ctx):
        body = poly([(-9, H - 3), (9.5, H - 3), (10.5, N - 5), (6, N + 1), (-6, N + 1),
                     (-10.5, N - 5)], 0.35)
        shape(ctx, body, c["robe"], shade_dir=(-1, -0.4))
        if c.get("armour"):
            shape(ctx, poly([(-8, H + 8), (9, H + 8), (9.5, N - 8), (-8.5, N - 8)], 0.3),
                  c["armour"], lw=1.4)
            for yy in (H + 13, H + 19):
                stroke(ctx, line([(-7, yy), (8.5, yy)]), darker(c["armour"], 0.4), 1.0)
        # crossed collar
        stroke(ctx, line([(-4, N + 0.5), (6, H + 8)]), c["trim"], 2.6)
        stroke(ctx, line([(5, N + 0.5), (1, N - 10)]), c["trim"], 2.2)
        # sash with its knot
        shape(ctx, poly([(-9.5, H - 3), (10, H - 3), (10, H + 4.5), (-9.5, H + 4.5)]), c["sash"],
              lw=1.4)
        shape(ctx, ellipse(8, H + 0.5, 3, 2.6), c["sash"], lw=1.2)
    return (-13, H - 6, 13, N + 3), d


def draw_skirt(c):
    H = B.hip_y

    def d(ctx):
        shape(ctx, poly([(-10, H - 2), (-13, H - 24), (-2, H - 22), (1, H - 10), (3, H - 21),
                         (13, H - 19), (10.5, H - 2)], 0.2), c["robe"], shade_dir=(-1, 0.3))
        stroke(ctx, line([(-13, H - 23), (-2, H - 21)]), c["trim"], 1.8)
        stroke(ctx, line([(3, H - 20), (12.5, H - 18)]), c["trim"], 1.8)
    return (-16, H - 27, 15, H + 1), d


def draw_limb(x0, y0, x1, y1, r0, r1, color, cuff=None, wraps=0, pad=(0, 0)):
    def d(ctx):
        shape(ctx, capsule(x0, y0, x1, y1, r0, r1), color, shade_dir=(-1, 0))
        if cuff:
            stroke(ctx, line([(x1 - r1, y1 + 2), (x1 + r1, y1 + 2)]), cuff, 2.0)
        for i in range(wraps):
            yy = y1 + (y0 - y1) * (0.2 + 0.2 * i)
            stroke(ctx, line([(x0 - r1, yy - 1), (x0 + r1, yy + 1)]), darker(color, 0.35), 1.0)
    m = max(r0, r1) + 2
    return (min(x0, x1) - m - pad[0], min(y0, y1) - m, max(x0, x1) + m + pad[1], max(y0, y1) + m), d


def draw_hand(x, y, color):
    def d(ctx):
        shape(ctx, ellipse(x + 0.5, y, 4.2, 4.6), color, lw=1.5)
        stroke(ctx, line([(x + 2, y + 2), (x + 3.5, y - 1.5)]), darker(color, 0.4), 0.9)
    return (x - 6, y - 7, x + 7, y + 7), d


def draw_foot(x, color):
    def d(ctx):
        shape(ctx, poly([(x - 4.5, 0), (x + 9.5, 0), (x + 8.5, 4), (x + 2, 7), (x - 4.5, 7.5)], 0.4),
              color, lw=1.5)
    return (x - 7, -2, x + 12, 10), d


def body_parts(art, c, skin, prefix, build=B, hair_tails=True, skirt=True, armour_pads=True):
    """Adds the body attachments of one costume to `skin`."""
    b = build
    S, H = b.shoulder_y, b.hip_y
    parts = {"head": draw_head(c), "torso": draw_torso(c)}
    if hair_tails:
        parts["hair"] = draw_tails(c)
    if skirt:
        parts["skirt"] = draw_skirt(c)
    for side, dx in (("b", -2.5), ("f", 2.5)):
        robe = c["robe"] if side == "f" else _back(c["robe"])
        trou = c["trousers"] if side == "f" else _back(c["trousers"])
        skn = c["skin"] if side == "f" else _back(c["skin"])
        parts["au" + side] = draw_limb(dx, S, dx, S - b.arm, 5.2, 4.8,
                                       c["armour"] if (c.get("armour") and armour_pads) else robe)
        parts["al" + side] = draw_limb(dx, S - b.arm, dx, S - b.arm - b.fore + 1, 4.8, 4.4, robe,
                                       cuff=c["trim"])
        parts["h" + side] = draw_hand(dx, S - b.arm - b.fore - 3, skn)
        lx = -b.hips if side == "b" else b.hips
        parts["lu" + side] = draw_limb(lx, H, lx, H - b.leg, 6.2, 5.2, trou)
        parts["ll" + side] = draw_limb(lx, H - b.leg, lx, 5, 5.2, 4.2, trou, wraps=3)
        parts["f" + side] = draw_foot(lx, c["shoes"] if side == "f" else _back(c["shoes"]))
    for slot, (bounds, d) in parts.items():
        art.part(slot, slot, prefix + slot, bounds, d, skin=skin)


# --- weapons ---------------------------------------------------------------------------------
STEEL = "#d9dee4"


def draw_weapon(num):
    def sword(ctx):
        shape(ctx, poly([(4, -2.3), (44, -2.1), (51, 0), (44, 2.3), (4, 2.5)]), STEEL,
              shade_dir=(0, -1), lw=1.4)
        stroke(ctx, line([(6, 0.3), (43, 0.3)]), "#ffffff", 0.9, 0.85)
        shape(ctx, poly([(2, -4.5), (5, -4.5), (5, 4.5), (2, 4.5)]), "#c9a24a", lw=1.2)
        shape(ctx, capsule(-7, 0, 2, 0, 1.8), "#5a2a1f", lw=1.2)

    def broad(ctx):
        shape(ctx, poly([(4, -2.4), (38, -3.5), (46, 1), (44, 6.5), (30, 8), (4, 4.5)], 0.2),
              STEEL, shade_dir=(0, -1), lw=1.4)
        stroke(ctx, line([(6, -0.8), (38, -1.8)]), "#ffffff", 0.8, 0.8)
        shape(ctx, ellipse(3.5, 1, 2.2, 5.5), "#b58a3a", lw=1.2)
        shape(ctx, capsule(-8, 0, 1.5, 0.5, 2.1), "#3a2a22", lw=1.2)

    def staff(ctx):
        shape(ctx, capsule(-34, 0, 54, 0, 2.3), "#9c5a2e", shade_dir=(0, -1), lw=1.3)
        for x in (-33, 52):
            shape(ctx, capsule(x - 3, 0, x + 3, 0, 2.9), "#c9a24a", lw=1.2)
        for x in (-4, 4):
            stroke(ctx, line([(x, -2.3), (x + 1.5, 2.3)]), "#5a2a1f", 1.2)
    return {"80000": ((-10, -6, 52, 6), sword), "80001": ((-11, -6, 48, 10), broad),
            "80002": ((-39, -5, 59, 5), staff)}[num]


def draw_trinket(num):
    """The weapon's tassel or wrap, seen at the grip (slot "wqd")."""
    col = {"80000": "#d8322a", "80001": "#3b6fb0", "80002": "#e2c15a"}[num]

    def d(ctx):
        shape(ctx, poly([(-7, 0.5), (-8.5, -3), (-10.5, -8), (-8, -8.5), (-7, -3.5), (-6, 0)]),
              col, lw=1.0)
        shape(ctx, ellipse(-7, 0, 1.8, 1.8), "#c9a24a", lw=1.0)
    return (-14, -15, -4, 3), d


def draw_sheath(num):
    """What the hero carries on the back for each weapon (slot "wqq")."""
    N = B.neck_y
    if num == "80002":
        def d(ctx):  # a wine gourd on a cord
            shape(ctx, ellipse(-10, N - 22, 4.5, 5.5), "#d6a444")
            shape(ctx, ellipse(-10, N - 14, 3, 3.5), "#d6a444")
            stroke(ctx, line([(-10, N - 10.5), (-6, N - 4)]), "#7a3a22", 1.2)
        return (-16, N - 30, -3, N - 2), d
    col, w = ("#6e2a22", 2.6) if num == "80000" else ("#4a3426", 4.2)

    def d(ctx):
        shape(ctx, capsule(-13, N - 30, 1, N + 4, w, w * 0.9), col, lw=1.3)
        stroke(ctx, line([(-11, N - 25), (-8, N - 24)]), "#c9a24a", 1.3)
        shape(ctx, capsule(1, N + 4, 3, N + 8, 1.8), "#c9a24a", lw=1.0)
    return (-19, N - 36, 8, N + 12), d


def weapons(art, s):
    for num in WEAPONS:
        bounds, d = draw_weapon(num)
        art.render("weapon/" + num, bounds, d)
        img = art.images["weapon/" + num]
        w, h = img.get_width() / ink.SCALE, img.get_height() / ink.SCALE
        s.region("wsc", num, "weapon/" + num, bounds[0] + w / 2, bounds[1] + h / 2, w, h,
                 world=False)
        bounds, d = draw_trinket(num)
        art.render("weapon/" + num + "t", bounds, d)
        img = art.images["weapon/" + num + "t"]
        w, h = img.get_width() / ink.SCALE, img.get_height() / ink.SCALE
        s.region("wqd", num, "weapon/" + num + "t", bounds[0] + w / 2, bounds[1] + h / 2, w, h,
                 world=False)
        bounds, d = draw_sheath(num)
        art.part("wqq", num, "weapon/" + num + "s", bounds, d)


# --- acts ------------------------------------------------------------------------------------
SHAKE_L, SHAKE_M, SHAKE_H = "camera_shake_light", "camera_shake_medium", "camera_shake_heavy"

LUNGE = dict(hx=8, hy=-7, lub=-40, llb=-10, fb=30, luf=45, llf=-45, ff=10)
WIDE = dict(hy=-9, lub=-35, llb=-20, fb=25, luf=38, llf=-40, ff=10)


def acts(s):
    R = READY
    f = Curve.OUT
    i = Curve.IN
    # sword: quick cuts, 4 strikes and a rising finisher
    up = P(R, torso=10, head=6, auf=150, alf=30, hf=10, weapon=40, aub=-20)
    cut = P(R, **LUNGE, torso=-22, head=-4, auf=75, alf=5, hf=-25, weapon=-20, aub=-30, alb=40)
    thru = P(cut, auf=25, alf=0, hf=-30, weapon=-50)
    strike(s, "sword1", [(0, R, i), (0.1, up, Curve.SNAP), (0.16, cut, f), (0.3, thru), (0.5, R)],
           [(0.14, 0.26, "sword1", (5, 35, 80, 100))], 0.32, "swing1")
    low = P(R, **WIDE, torso=-25, auf=20, alf=20, hf=-40, weapon=-60, aub=30)
    rise_cut = P(R, **LUNGE, torso=8, head=10, auf=165, alf=10, hf=20, weapon=-75, aub=-40)
    strike(s, "sword2", [(0, R, i), (0.09, low, Curve.SNAP), (0.16, rise_cut, f),
                         (0.3, P(rise_cut, auf=170, weapon=-45)), (0.5, R)],
           [(0.13, 0.26, "sword2", (5, 30, 78, 115))], 0.32, "swing2")
    draw = P(R, hx=-4, torso=6, auf=20, alf=110, hf=0, weapon=0, lub=-20, luf=30, llf=-30)
    thrust = P(R, hx=16, hy=-10, torso=-30, head=-10, auf=95, alf=0, hf=-5, weapon=-95, aub=-60,
               alb=10, lub=-60, llb=-5, fb=40, luf=60, llf=-50)
    strike(s, "sword3", [(0, R, i), (0.12, draw, Curve.SNAP), (0.18, thrust, f),
                         (0.36, P(thrust, torso=-26)), (0.56, R)],
           [(0.16, 0.3, "sword3", (10, 45, 100, 85))], 0.38, "swing3")
    spin1 = P(R, torso=-10, auf=90, alf=0, weapon=0, fl=-1, **WIDE)
    wide_cut = P(R, **LUNGE, torso=-18, auf=90, alf=0, hf=-10, weapon=-80, aub=-80)
    strike(s, "sword4", [(0, R, i), (0.1, P(up, torso=15), Curve.SNAP), (0.18, spin1, f),
                         (0.26, wide_cut, f), (0.45, P(wide_cut, auf=40, weapon=-50)), (0.66, R)],
           [(0.14, 0.2, "sword4a", (-45, 30, 60, 100)), (0.24, 0.34, "sword4b", (0, 30, 95, 100))],
           0.45, "swing4", shake=[(SHAKE_L, 0.25, 0.2)])
    crouch = P(CROUCH, auf=10, alf=20, hf=-50, weapon=-80, aub=40)
    sky = P(R, hy=8, torso=12, head=15, auf=175, alf=5, hf=10, weapon=-80, aub=-30, lub=-10,
            llb=-30, luf=60, llf=-80, ff=20)
    strike(s, "sword5", [(0, R, i), (0.12, crouch, Curve.SNAP), (0.2, sky, f),
                         (0.4, P(sky, hy=4)), (0.7, R)],
           [(0.17, 0.32, "sword5", (0, 20, 80, 140))], 0.5, "swing4",
           shake=[(SHAKE_M + "_y", 0.2, 0.3)])
    # broadsword: heavy chops with longer wind-ups
    over = P(R, hx=-4, torso=18, head=10, auf=170, alf=60, hf=30, weapon=80, aub=-10, lub=-10,
             luf=15)
    chop = P(R, **LUNGE, torso=-35, head=-10, auf=60, alf=0, hf=-30, weapon=-45, aub=-40)
    strike(s, "blade1", [(0, R, i), (0.16, over, Curve.SNAP), (0.23, chop, f),
                         (0.42, P(chop, torso=-30)), (0.64, R)],
           [(0.21, 0.34, "blade1", (5, 10, 85, 110))], 0.44, "swing2")
    side = P(R, hx=-4, torso=10, auf=-20, alf=60, hf=20, weapon=160, aub=60, **WIDE)
    sweep = P(R, **LUNGE, torso=-20, auf=95, alf=0, hf=0, weapon=-85, aub=-70)
    strike(s, "blade2", [(0, R, i), (0.15, side, Curve.SNAP), (0.22, sweep, f),
                         (0.4, P(sweep, auf=60, fl=0.7)), (0.62, R)],
           [(0.2, 0.32, "blade2", (0, 30, 90, 90))], 0.44, "swing3")
    strike(s, "blade3", [(0, R, i), (0.14, low, Curve.SNAP), (0.22, rise_cut, f),
                         (0.4, P(rise_cut, auf=175)), (0.64, R)],
           [(0.19, 0.32, "blade3", (5, 25, 90, 120))], 0.46, "swing1",
           shake=[(SHAKE_L, 0.21, 0.2)])
    leap = P(over, hy=22, lub=20, llb=-90, luf=70, llf=-100)
    slam = P(CROUCH, hx=12, torso=-40, auf=70, alf=-10, hf=-40, weapon=-60, aub=-60)
    strike(s, "blade4", [(0, R, i), (0.12, CROUCH), (0.26, leap, Curve.SNAP), (0.34, slam, f),
                         (0.56, slam), (0.8, R)],
           [(0.32, 0.46, "blade4", (0, 0, 95, 110))], 0.6, "swing4",
           shake=[(SHAKE_M + "_y", 0.33, 0.3)])
    wind = P(R, hx=-8, torso=25, head=10, auf=-40, alf=40, weapon=170, aub=80, lub=-25, luf=10)
    cleave = P(R, hx=18, hy=-10, torso=-30, auf=100, alf=0, weapon=-85, aub=-80, fl=-1,
               lub=-50, llb=-20, fb=30, luf=60, llf=-50)
    strike(s, "blade5", [(0, R, i), (0.2, wind, Curve.SNAP), (0.3, P(cleave, fl=-1)),
                         (0.4, P(cleave, fl=1), f), (0.62, P(cleave, torso=-35, fl=1)), (0.9, R)],
           [(0.27, 0.34, "blade5a", (-60, 10, 60, 110)), (0.37, 0.5, "blade5b", (0, 0, 115, 120))],
           0.66, "swing4", shake=[(SHAKE_H + "_x", 0.4, 0.4)])
    # staff: long reach, pokes and sweeps
    pull = P(R, hx=-6, torso=8, auf=20, alf=100, hf=-20, weapon=-80, aub=40, alb=90)
    poke = P(R, **LUNGE, torso=-20, auf=90, alf=0, hf=0, weapon=-90, aub=50, alb=50)
    strike(s, "staff1", [(0, R, i), (0.1, pull, Curve.SNAP), (0.16, poke, f), (0.3, poke),
                         (0.48, R)], [(0.14, 0.26, "staff1", (10, 45, 115, 85))], 0.32, "swing1")
    swing = P(R, **WIDE, torso=-15, auf=110, alf=0, hf=-20, weapon=-80, aub=90, alb=20)
    strike(s, "staff2", [(0, R, i), (0.1, P(swing, weapon=60, auf=40), Curve.SNAP),
                         (0.17, swing, f), (0.32, P(swing, weapon=-110)), (0.5, R)],
           [(0.15, 0.27, "staff2", (-10, 15, 110, 110))], 0.34, "swing2")
    lift = P(R, hx=-4, torso=15, auf=175, alf=10, weapon=90, aub=160, alb=10)
    smash = P(R, **LUNGE, torso=-35, auf=80, alf=0, hf=-20, weapon=-25, aub=60, alb=20)
    strike(s, "staff3", [(0, R, i), (0.14, lift, Curve.SNAP), (0.21, smash, f), (0.4, smash),
                         (0.6, R)], [(0.19, 0.3, "staff3", (20, 0, 125, 70))], 0.42, "swing3",
           shake=[(SHAKE_L + "_y", 0.2, 0.25)])
    scoop = P(CROUCH, auf=30, alf=10, hf=-30, weapon=-60, aub=20)
    vault = P(R, hy=6, torso=10, auf=170, alf=0, weapon=70, aub=150, luf=50, llf=-60)
    strike(s, "staff4", [(0, R, i), (0.12, scoop, Curve.SNAP), (0.2, vault, f),
                         (0.4, P(vault, hy=3)), (0.66, R)],
           [(0.17, 0.3, "staff4", (5, 10, 115, 130))], 0.46, "swing4",
           shake=[(SHAKE_M + "_y", 0.18, 0.3)])
    twirl_a = P(R, **WIDE, torso=-10, auf=90, alf=0, weapon=0, aub=90, alb=0)
    keys = [(0, R, i), (0.12, P(twirl_a, weapon=90))]
    for k in range(6):
        keys.append((0.18 + 0.08 * k, P(twirl_a, weapon=-90 * ((k % 2) * 2 - 1) + 45,
                                        fl=1 if k % 2 else -1, hx=3 * k)))
    keys += [(0.72, P(smash, hx=18), f), (0.95, R)]
    strike(s, "staff5", keys,
           [(0.2, 0.3, "staff5a", (-70, 10, 90, 110)), (0.36, 0.46, "staff5b", (-70, 10, 90, 110)),
            (0.62, 0.76, "staff5c", (0, 0, 130, 110))], 0.72, "swing4",
           shake=[(SHAKE_H + "_x", 0.66, 0.4)])

    # skill 1, whirlwind slash: three turns with the blade out, then a rising finish
    out = P(R, **WIDE, torso=-8, auf=90, alf=0, hf=0, weapon=-85, aub=100, alb=0)  # blade level
    keys = [(0, R, i), (0.12, P(out, fl=1, hy=-12), Curve.SNAP)]
    for k in range(6):
        keys.append((0.2 + 0.1 * k, P(out, fl=-1 if k % 2 == 0 else 1, hx=4 + 4 * k)))
    keys += [(0.9, P(out, hx=28), f), (1.1, R)]
    strike(s, "skill1", keys, [(0.18, 0.36, "skill1a", (-75, 5, 85, 110)),
                               (0.38, 0.56, "skill1b", (-75, 5, 85, 110)),
                               (0.58, 0.8, "skill1c", (-75, 5, 95, 110))], 0.9, "swing4",
           extra=[(0.4, "sound", {"string": "swing3"}), (0.6, "sound", {"string": "swing2"})])
    strike(s, "skill1_end", [(0, R, i), (0.1, crouch, Curve.SNAP), (0.2, P(sky, hy=14), f),
                             (0.45, P(sky, hy=8)), (0.75, R)],
           [(0.17, 0.34, "skill1_end", (-20, 10, 100, 160))], 0.55, "swing4",
           shake=[(SHAKE_M + "_y", 0.18, 0.3)])
    # skill 2, qi wave: gathers in both palms and pushes the wave out
    gather = P(R, hx=-6, hy=-6, torso=12, head=5, auf=30, alf=110, hf=20, aub=40, alb=100,
               weapon=60, lub=-20, luf=25, llf=-30)
    push = P(R, **LUNGE, torso=-15, auf=92, alf=0, hf=60, aub=88, alb=0, weapon=-70)
    a = strike(s, "skill2", [(0, R, i), (0.3, gather, Curve.INOUT), (0.38, P(gather, hx=-8)),
                             (0.46, push, Curve.SNAP), (0.7, push), (0.95, R)], [], 0.75, None,
               extra=[(0.46, "projectile", {"int_value": 0}), (0.44, "sound", {"string": "swing3"})])
    del a
    # skill 3, thunder art: appears at the centre, calls the lightning down, strikes the ground
    call = P(R, hy=0, torso=12, head=20, auf=175, alf=0, weapon=90, hf=0, aub=170, alb=0,
             lub=-10, luf=10, llf=-5)
    ground = P(CROUCH, hx=4, torso=-45, head=-10, auf=60, alf=-10, weapon=-70, aub=40)
    screen = (-420, 0, 420, 220)
    strike(s, "skill3", [(0, P(R, fl=0.05), Curve.OUT), (0.15, R), (0.45, call), (0.8, call),
                         (0.9, ground, Curve.SNAP), (1.3, ground), (1.5, R)],
           [(0.6, 0.7, "skill3a", screen), (0.9, 1.05, "skill3b", screen)], 1.25, "swing4",
           shake=[(SHAKE_M, 0.6, 0.3), (SHAKE_H, 0.9, 0.6)],
           extra=[(0.05, "relocate", {})])
    strike(s, "skill3_2", [(0, R, i), (0.2, call), (0.4, P(call, hy=10)), (0.5, ground, Curve.SNAP),
                           (0.9, ground), (1.1, R)],
           [(0.35, 0.45, "skill3c", screen), (0.5, 0.65, "skill3d", screen)], 0.85, "swing4",
           shake=[(SHAKE_H + "_y", 0.5, 0.6)])
    # revival burst: rises from a crouch in a blast
    strike(s, "revive", [(0, P(CROUCH, fl=0.05), Curve.OUT), (0.15, CROUCH), (0.5, P(CROUCH, hy=-18)),
                         (0.62, P(call, hy=6), Curve.SNAP), (1.0, call), (1.3, R)],
           [(0.62, 0.8, "revive", (-420, 0, 420, 260))], 1.0, "swing4",
           shake=[(SHAKE_H, 0.62, 0.6)], extra=[(0.02, "relocate", {})])


def state_anims(s, hero_hit=True, mob_hits=True):
    hu.idle(s)
    hu.walk(s)
    if hero_hit:
        hu.hit_head(s, name="hit")
    if mob_hits:
        hu.hit_head(s)
        hu.hit_body(s)
    hu.fell(s)
    hu.lie(s)
    hu.rise(s)
    hu.die(s)
    hu.jump_set(s)
    hu.provoke(s)
    hu.blink(s)


def build():
    s = Skeleton("main")
    hu.add_rig(s, B, weapon_rot=0.0)
    hu.add_slots(s, {k: k for k in hu.SLOT_ORDER if k not in ("wsc", "wqd", "wqq", "ba", "hat")}
                 | {"wsc": "80000", "wqd": "80000", "wqq": "80000", "ba": None})
    art = ink.Art(s)
    for name, c in COSTUMES.items():
        body_parts(art, c, name, name + "/")
        if name == "cloth1":
            body_parts(art, c, "default", name + "/")
    weapons(art, s)
    s.rect_box("bd", "bd", -15, 0, 15, 108)
    state_anims(s, hero_hit=True, mob_hits=False)
    acts(s)
    return s, art.images, (-40, 0, 80, 125)
