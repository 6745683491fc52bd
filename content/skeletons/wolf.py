"""Four-legged enemies: the wolves ("wolf": grey and snow; "cyanwolf": cyan, dark and the wolf
king). A lean body, a ruffed neck, a long tail; they trot, pounce, bite and claw."""
import math

import ink
from ink import capsule, ellipse, poly, shape, stroke, line, darker, lighter
from humanoid import P, flip_keys, hold_impact, strike_events
from spine import Curve, Skeleton

OUT, IN, SNAP, IO = Curve.OUT, Curve.IN, Curve.SNAP, Curve.INOUT
ROT = ["body", "chest", "neck", "head", "jaw", "tail", "tail2", "fua", "fla", "fpa", "fub", "flb",
       "fpb", "bua", "bla", "bpa", "bub", "blb", "bpb"]
H = 40


def rig(s, k=1.0):
    s.bone("root")
    s.bone("body", "root", 0, H * k, 0, 16 * k)
    s.bone("chest", "body", 14 * k, H * k + 2, 0, 10 * k)
    s.bone("neck", "chest", 22 * k, (H + 8) * k, 45, 12 * k)
    s.bone("head", "neck", 30 * k, (H + 17) * k, 0, 20 * k)
    s.bone("jaw", "head", 33 * k, (H + 13) * k, -10, 14 * k)
    s.bone("tail", "body", -24 * k, (H + 6) * k, 160, 14 * k)
    s.bone("tail2", "tail", -37 * k, (H + 11) * k, 170, 14 * k)
    for side, x, par in (("a", 18, "chest"), ("b", 13, "chest")):
        s.bone("fu" + side, par, x * k, (H - 2) * k, -90, 18 * k)
        s.bone("fl" + side, "fu" + side, x * k, (H - 20) * k, -90, 16 * k)
        s.bone("fp" + side, "fl" + side, x * k, 3 * k, 0, 6 * k)
    for side, x in (("a", -14), ("b", -19)):
        s.bone("bu" + side, "body", x * k, (H - 2) * k, -70, 18 * k)
        s.bone("bl" + side, "bu" + side, (x + 6) * k, (H - 19) * k, -110, 17 * k)
        s.bone("bp" + side, "bl" + side, x * k, 3 * k, 0, 6 * k)
    s.bone("htgr", "root", 0, (H + 6) * k)
    s.bone("fx", "root", 0, H * k)


ORDER = ["tail2", "tail", "bub", "blb", "bpb", "fub", "flb", "fpb", "body", "bua", "bla", "bpa",
         "chest", "neck", "jaw", "head", "fua", "fla", "fpa", "bd", "ba"]
BONE_OF = {"bd": "root", "ba": "root"}


def parts(c, k=1.0):
    """Parts in the setup pose for one coat."""
    out = {}

    def sc(pts):
        return [(x * k, y * k) for x, y in pts]

    def body(ctx):
        shape(ctx, poly(sc([(-30, H + 5), (-22, H + 11), (-4, H + 12), (12, H + 14), (20, H + 8),
                            (19, H - 8), (10, H - 12), (0, H - 9), (-10, H - 7), (-16, H - 9),
                            (-24, H - 8), (-31, H - 2)]), 0.55), c["coat"], shade_dir=(0, -1))
        for i in range(5):
            x = -14 + 6 * i
            stroke(ctx, line(sc([(x, H - 7 - (i % 2)), (x - 2, H - 11 - (i % 2))])),
                   c["belly"], 1.6 * k)
        stroke(ctx, line(sc([(-20, H + 8), (-8, H + 9)])), lighter(c["coat"], 0.3), 1.4 * k)

    def chest(ctx):
        pts = []
        for i in range(12):
            a = math.pi * 2 * i / 12
            r = 13 if i % 2 == 0 else 9.5
            pts.append((17 + r * math.cos(a) * 0.9, H + 2 + r * math.sin(a) * 1.15))
        shape(ctx, poly(sc(pts), 0.25), c["ruff"], shade_dir=(-0.5, -1))

    def neck(ctx):
        shape(ctx, poly(sc([(16, H + 2), (22, H + 22), (32, H + 23), (34, H + 14), (28, H + 2)]),
                        0.5), c["ruff"])
        for y in (H + 8, H + 14):
            stroke(ctx, line(sc([(20, y), (16, y - 2)])), darker(c["ruff"], 0.3), 1.2 * k)

    def head(ctx):
        hy = H + 17
        shape(ctx, poly(sc([(21, hy + 3), (25, hy + 10), (34, hy + 9), (40, hy + 5), (53, hy + 2),
                            (54, hy - 2), (40, hy - 4), (27, hy - 6), (21, hy - 3)]), 0.4),
              c["coat"], shade_dir=(-0.3, -1))
        shape(ctx, poly(sc([(24, hy + 7), (25, hy + 21), (33, hy + 8)])), c["coat"], lw=1.4 * k)
        ink.fill(ctx, poly(sc([(26, hy + 9), (26.5, hy + 17), (30.5, hy + 9)])),
                 darker(c["coat"], 0.5))
        shape(ctx, ellipse(53.5 * k, (hy + 0.5) * k, 2.4 * k, 2.1 * k), "#1a1212", lw=1.0)
        ink.fill(ctx, poly(sc([(33, hy + 4.5), (39.5, hy + 3.5), (34.5, hy + 1.8)])), c["eye"])
        stroke(ctx, line(sc([(32, hy + 5.5), (40, hy + 4)])), "#1a1212", 1.4 * k)
        stroke(ctx, line(sc([(40, hy - 3), (48, hy - 1.5)])), darker(c["coat"], 0.45), 1.0 * k)
        if c.get("mane"):
            shape(ctx, poly(sc([(22, hy + 6), (16, hy + 15), (25, hy + 13), (22, hy + 21),
                                (30, hy + 11), (27, hy - 3)]), 0.3), c["mane"], lw=1.4 * k)
            stroke(ctx, line(sc([(34, hy + 9), (38, hy + 1)])), "#8a2a2a", 1.3 * k)  # scar

    def jaw(ctx):
        hy = H + 13
        shape(ctx, poly(sc([(29, hy + 1), (49, hy - 0.5), (48, hy - 3.5), (31, hy - 3.5)]), 0.3),
              c["belly"], lw=1.4 * k)
        for x in (39, 44):
            ink.fill(ctx, poly(sc([(x, hy), (x + 1.2, hy + 2.8), (x + 2.4, hy)])), "#ffffff")

    def tail(ctx):
        shape(ctx, poly(sc([(-22, H + 8), (-30, H + 14), (-39, H + 15), (-41, H + 7), (-30, H + 2),
                            (-23, H + 1)]), 0.5), c["coat"])

    def tail2(ctx):
        shape(ctx, poly(sc([(-36, H + 15), (-47, H + 17), (-58, H + 11), (-47, H + 6),
                            (-37, H + 6)]), 0.5), c["tip"])
    out["body"] = ((-34 * k, (H - 15) * k, 23 * k, (H + 17) * k), body)
    out["chest"] = ((3 * k, (H - 15) * k, 31 * k, (H + 19) * k), chest)
    out["neck"] = ((13 * k, (H - 1) * k, 37 * k, (H + 26) * k), neck)
    out["head"] = ((13 * k, (H + 8) * k, 58 * k, (H + 41) * k), head)
    out["jaw"] = ((26 * k, (H + 7) * k, 52 * k, (H + 18) * k), jaw)
    out["tail"] = ((-44 * k, (H - 2) * k, -19 * k, (H + 18) * k), tail)
    out["tail2"] = ((-61 * k, (H + 3) * k, -33 * k, (H + 20) * k), tail2)
    for front, side, x in ((True, "a", 18), (True, "b", 13), (False, "a", -14), (False, "b", -19)):
        col = c["coat"] if side == "a" else ink.mix(c["coat"], "#2a2030", 0.25)
        pre = "f" if front else "b"
        if front:
            up = ((x, H - 2), (x, H - 20), 5.2, 3.4)
            lo = ((x, H - 20), (x, 4), 3.2, 2.4)
        else:
            up = ((x, H - 2), (x + 6, H - 19), 8.0, 3.6)
            lo = ((x + 6, H - 19), (x, 4), 3.4, 2.6)
        for key, (p0, p1, r0, r1) in (("u", up), ("l", lo)):
            x0, y0 = p0[0] * k, p0[1] * k
            x1, y1 = p1[0] * k, p1[1] * k
            m = (max(r0, r1) + 2) * k
            out[pre + key + side] = ((min(x0, x1) - m, min(y0, y1) - m, max(x0, x1) + m,
                                      max(y0, y1) + m),
                                     (lambda a, b, c_, d_, e, f, col=col: lambda ctx: shape(
                                         ctx, capsule(a, b, c_, d_, e, f), col, shade_dir=(-1, 0),
                                         lw=1.6))(x0, y0, x1, y1, r0 * k, r1 * k))
        out[pre + "p" + side] = (((x - 5) * k, -1 * k, (x + 8) * k, 7 * k),
                                 (lambda xx, col=col: lambda ctx: shape(
                                     ctx, ellipse((xx + 1.5) * k, 2.3 * k, 4.5 * k, 2.6 * k), col,
                                     lw=1.5))(x))
    return out


def keyed(s, name, keys):
    a = s.animation(name)
    for bone in ROT:
        a.rotate(bone, [(t, p.get(bone, 0), cv) for t, p, cv in _norm(keys)])
    a.translate("body", [(t, p.get("bx", 0), p.get("by", 0), cv) for t, p, cv in _norm(keys)])
    a.translate("root", [(t, p.get("rx", 0), p.get("ry", 0), cv) for t, p, cv in _norm(keys)])
    a.scale("body", flip_keys(_norm(keys)))
    a.attachment("ba", [(0, None)])
    return a


def _norm(keys):
    return [(k[0], k[1], k[2] if len(k) > 2 else IO) for k in keys]


def strike(s, name, keys, hits, stun, shake=None, extra=None):
    """As the two-legged strike, on the wolf's bones."""
    if shake and hits:
        keys = hold_impact(keys, hits[-1][0])
    a = keyed(s, name, keys)
    strike_events(s, a, hits, stun, shake=shake)
    for t, n, f in extra or []:
        a.event(t, n, **f)
    return a


STAND = P(tail=-10, tail2=-5)
CROUCH = P(by=-10, body=3, chest=-4, neck=-15, head=5, fua=25, fla=-40, fpa=15, fub=25, flb=-40,
           fpb=15, bua=30, bla=-30, bpa=0, bub=30, blb=-30, bpb=0, tail=10)
# Lying on its side: the body flat on the floor, the legs stretched out level (the near pair
# lifted a little off the far pair), the head laid down and the tail along the ground.
SIDE = P(by=-27, body=-2, chest=-2, neck=-60, head=46, jaw=-4, fua=84, fla=6, fpa=-10, fub=76,
         flb=4, fpb=-10, bua=-100, bla=40, bpa=10, bub=-108, blb=44, bpb=10, tail=22, tail2=-4)


def gait(period, samples, pose, t0=0.0, cycles=1):
    """Keys of a looping gait: pose(phase) for phase 0..1 sampled evenly and joined linearly,
    so every bone keeps its own timing (a tail lags the spine, a paw folds only in its swing)."""
    n = samples * cycles
    return [(t0 + period * cycles * i / n, pose((i / samples) % 1.0), Curve.LINEAR)
            for i in range(n + 1)]


def _swing(p):
    """How far a leg is off the ground at phase p: only in the back half of its cycle."""
    return max(0.0, math.sin(2 * math.pi * (p - 0.5)))


def trot(p, base=STAND, reach=1.0):
    """A trot: diagonal legs move together, the spine flexes twice a stride and the tail
    follows a beat late with the tip later still."""
    w = 2 * math.pi
    q = dict(base)
    for front, back, ph in (("a", "b", p), ("b", "a", (p + 0.5) % 1.0)):
        c, lift = math.cos(w * ph), _swing(ph)
        q["fu" + front] = base.get("fu" + front, 0) + 30 * reach * c + 6 * lift
        q["fl" + front] = base.get("fl" + front, 0) - 62 * lift
        q["fp" + front] = base.get("fp" + front, 0) - 25 * lift + 8 * max(0.0, -c)
        q["bu" + back] = base.get("bu" + back, 0) + 26 * reach * c
        q["bl" + back] = base.get("bl" + back, 0) - 34 * lift + 6 * max(0.0, c)
        q["bp" + back] = base.get("bp" + back, 0) + 30 * lift
    s2 = math.sin(2 * w * p)
    q["by"] = base.get("by", 0) + 1.6 * math.cos(2 * w * p)
    q["body"] = base.get("body", 0) + 2.5 * s2
    q["chest"] = base.get("chest", 0) - 3.5 * s2
    q["neck"] = base.get("neck", 0) + 3 * math.sin(2 * w * p - 0.7)
    q["head"] = base.get("head", 0) - 2.5 * math.sin(2 * w * p - 0.7)
    q["tail"] = base.get("tail", 0) - 4 + 9 * math.sin(2 * w * p - 1.3)
    q["tail2"] = base.get("tail2", 0) + 13 * math.sin(2 * w * p - 2.4)
    return q


def gallop(p, base):
    """A run: the forelegs land one just after the other, then the hind legs; the spine
    gathers (hind feet under the chest) and stretches out once a stride, the tail streams."""
    w = 2 * math.pi
    q = dict(base)
    for leg, ph in (("a", p), ("b", (p + 0.1) % 1.0)):
        c, lift = math.cos(w * ph), _swing(ph)
        q["fu" + leg] = base.get("fu" + leg, 0) + 48 * c + 10 * lift
        q["fl" + leg] = base.get("fl" + leg, 0) - 70 * lift - 5
        q["fp" + leg] = base.get("fp" + leg, 0) - 30 * lift
    for leg, ph in (("a", (p + 0.5) % 1.0), ("b", (p + 0.58) % 1.0)):
        c, lift = math.cos(w * ph), _swing(ph)
        q["bu" + leg] = base.get("bu" + leg, 0) + 44 * c
        q["bl" + leg] = base.get("bl" + leg, 0) - 40 * lift + 10 * max(0.0, c)
        q["bp" + leg] = base.get("bp" + leg, 0) + 35 * lift
    gather = math.cos(w * p)  # 1 stretched out, -1 gathered up
    q["by"] = base.get("by", 0) + 3 * math.sin(w * p)
    q["body"] = base.get("body", 0) - 5 * math.sin(w * p)
    q["chest"] = base.get("chest", 0) + 8 * gather
    q["neck"] = base.get("neck", 0) + 6 * math.sin(w * p - 0.8)
    q["head"] = base.get("head", 0) - 4 * math.sin(w * p - 0.8)
    q["tail"] = base.get("tail", 0) - 8 + 10 * math.sin(w * p - 1.4)
    q["tail2"] = base.get("tail2", 0) + 14 * math.sin(w * p - 2.5)
    return q


def states(s, jumps=False):
    keyed(s, "idle", [(0, STAND), (0.6, P(STAND, by=1, chest=2, neck=3, tail=-18, tail2=-12)),
                      (1.2, STAND)])
    keyed(s, "walk", gait(0.5, 10, trot))
    keyed(s, "hit0", [(0, STAND, OUT), (0.06, P(STAND, neck=25, head=20, jaw=-25, bx=-4)),
                      (0.35, STAND)])
    keyed(s, "hit1", [(0, STAND, OUT), (0.06, P(CROUCH, body=8, bx=-6, by=-4)), (0.4, STAND)])
    # knocked off its feet: flung up with the legs kicking, down onto its side, one bounce
    flung = P(STAND, ry=9, by=-4, body=14, chest=4, neck=18, head=12, jaw=-25, fua=55, fla=-35,
              fub=45, flb=-50, bua=-35, bla=20, bub=-20, blb=10, tail=25, tail2=15)
    landed = P(SIDE, by=-29, body=-5, neck=-52, head=40, fua=92, fub=84, bua=-110, bub=-116,
               tail=28)
    bounce = P(SIDE, by=-23, body=2, neck=-48, fua=78, fub=70, bua=-94, bub=-100, tail=14)
    keyed(s, "fell", [(0, STAND, OUT), (0.1, flung, IN), (0.28, landed, OUT), (0.4, bounce, IO),
                      (0.6, SIDE)])
    keyed(s, "lie", [(0, SIDE), (0.5, P(SIDE, by=-26.3, chest=1, body=-1.5, tail=26, tail2=-8)),
                     (1.0, SIDE)])
    # gets up: lifts its head, plants the forelegs, then the hind legs, and shakes off
    prop_up = P(SIDE, by=-20, body=10, chest=4, neck=-10, head=8, fua=30, fla=-55, fpa=20,
                fub=26, flb=-60, fpb=20, bua=-60, bla=20, bub=-70, blb=24, tail=15)
    keyed(s, "rise", [(0, SIDE, IO), (0.16, prop_up, OUT), (0.32, P(CROUCH, by=-12, body=6), OUT),
                      (0.42, P(STAND, by=1, neck=6, head=-4, tail=-20)), (0.5, STAND)])
    keyed(s, "die", [(0, STAND, OUT), (0.12, P(STAND, neck=30, head=20, jaw=-30, bx=-4), IO),
                     (0.32, P(CROUCH, by=-16, body=-6, neck=-20, fla=-55, flb=-55, tail=15), IN),
                     (0.5, P(SIDE, by=-30, body=-4, fua=90, bua=-110), OUT),
                     (0.62, P(SIDE, by=-25, body=1)), (0.8, P(SIDE, jaw=-18, tail=26)),
                     (1.0, P(SIDE, jaw=-18, tail=26))])
    # provoke: lowers the head, bares the teeth and snaps twice with the tail up
    snarl = P(CROUCH, by=-4, body=-6, chest=-4, neck=-28, head=12, jaw=-8, tail=-45, tail2=-20)
    snap = P(snarl, jaw=-38, head=4, bx=3)
    keyed(s, "provoke", [(0, STAND, IN), (0.2, snarl, OUT), (0.32, snap, SNAP), (0.42, snarl),
                         (0.54, snap, SNAP), (0.66, snarl), (0.95, STAND)])
    if jumps:
        stretch = P(STAND, by=4, body=12, neck=10, fua=60, fla=10, fub=50, flb=20, bua=-40, bla=-10,
                    bub=-50, blb=-10, tail=-25)
        reach = P(STAND, body=-12, neck=-5, fua=20, fla=-10, fub=30, flb=-5, bua=-10, bub=0,
                  tail=10)
        keyed(s, "jump_pre", [(0, STAND, IN), (0.15, CROUCH)])
        keyed(s, "jump_up", [(0, CROUCH, OUT), (0.15, stretch), (0.35, P(stretch, body=5))])
        keyed(s, "jump_down", [(0, P(stretch, body=5)), (0.3, reach)])
        keyed(s, "land", [(0, reach, OUT), (0.08, CROUCH), (0.3, STAND)])


def bite_set(s):
    cr = P(CROUCH, neck=-10, head=5)
    bite = P(STAND, bx=8, body=-6, neck=-25, head=-10, jaw=-35, fua=40, fla=-10, bua=-25)
    strike(s, "attack1", [(0, STAND, IN), (0.16, cr, SNAP), (0.22, bite, OUT),
                          (0.3, P(bite, jaw=0)), (0.5, STAND)],
           [(0.2, 0.3, "attack1", (20, 20, 80, 75))], 0.36)
    fly = P(STAND, by=14, bx=10, body=-10, neck=-10, jaw=-35, fua=90, fla=20, fub=80, flb=30,
            bua=-50, bub=-60, tail=-30)
    strike(s, "attack2", [(0, STAND, IN), (0.2, CROUCH, SNAP), (0.3, fly, OUT), (0.5, fly),
                          (0.62, P(CROUCH, by=-6)), (0.8, STAND)],
           [(0.3, 0.52, "attack2", (0, 15, 85, 85))], 0.65)


def claw_set(s, k):
    rear = P(STAND, by=8, body=25, neck=10, fua=120, fla=40, fub=100, flb=60, bua=-20, bub=-15)
    swipe = P(STAND, bx=6, body=-8, neck=-15, jaw=-20, fua=40, fla=-30, fub=70, flb=-10)
    strike(s, "attack1", [(0, STAND, IN), (0.18, rear, SNAP), (0.25, swipe, OUT), (0.42, swipe),
                          (0.6, STAND)], [(0.23, 0.33, "attack1", (15 * k, 0, 80 * k, 80 * k))],
           0.45)
    swipe2 = P(swipe, fua=70, fub=40, fla=-10)
    strike(s, "attack2", [(0, STAND, IN), (0.16, rear, SNAP), (0.22, swipe, OUT),
                          (0.32, P(rear, by=4), SNAP), (0.4, swipe2, OUT), (0.56, swipe2),
                          (0.75, STAND)],
           [(0.2, 0.28, "attack2a", (15 * k, 0, 80 * k, 80 * k)),
            (0.38, 0.46, "attack2b", (15 * k, 0, 85 * k, 80 * k))], 0.58)
    low = P(CROUCH, by=-6, body=-6, neck=-20, head=-5, tail=-30)
    run = P(STAND, by=-4, neck=-18, head=-4, jaw=-12, tail=-25)
    strike(s, "dash", [(0, STAND, IN), (0.15, low, SNAP)] +
           gait(0.18, 6, lambda p: gallop(p, run), t0=0.2, cycles=2) +
           [(0.62, P(low, jaw=-30), OUT), (0.85, STAND)],
           [(0.2, 0.6, "dash", (0, 0, 75 * k, 70 * k))], 0.68)
    fly = P(STAND, body=-10, neck=-10, jaw=-35, fua=90, fla=20, fub=80, flb=30, bua=-50, bub=-60)
    strike(s, "leap", [(0, STAND, IN), (0.18, CROUCH, SNAP), (0.3, P(fly, rx=60, ry=50), OUT),
                       (0.45, P(fly, rx=130, ry=30), IN), (0.55, P(CROUCH, rx=160)),
                       (0.8, P(STAND, rx=160))],
           [(0.4, 0.56, "leap", (10 * k, 0, 90 * k, 85 * k))], 0.62,
           shake=[("camera_shake_light_y", 0.55, 0.25)])
    howl = P(STAND, by=4, body=15, chest=5, neck=45, head=20, jaw=-30, fua=20, fub=10, tail=-30)
    a = strike(s, "howl", [(0, STAND, IN), (0.3, P(CROUCH, neck=-20)), (0.45, howl, OUT),
                           (1.0, howl), (1.2, STAND)], [], 1.05)
    a.event(0.5, "projectile", int_value=0)
    spin = P(CROUCH, by=6, body=-10, fua=90, fla=0, fub=90, bua=-60, bub=-60, jaw=-30)
    keys = [(0, STAND, IN), (0.15, CROUCH)]
    for i in range(6):
        keys.append((0.22 + 0.09 * i, P(spin, fl=-1 if i % 2 == 0 else 1, by=8 + 6 * (i % 2))))
    keys += [(0.8, P(CROUCH, by=-4), OUT), (1.05, STAND)]
    strike(s, "whirl", keys, [(0.22, 0.38, "whirla", (-75 * k, 0, 75 * k, 90 * k)),
                              (0.4, 0.56, "whirlb", (-75 * k, 0, 75 * k, 90 * k)),
                              (0.58, 0.76, "whirlc", (-80 * k, 0, 80 * k, 95 * k))], 0.85,
           shake=[("camera_shake_heavy", 0.58, 0.5)])


def build_wolf(name, coats, k, anims, box):
    s = Skeleton(name)
    rig(s, k)
    first = next(iter(coats))
    for slot in ORDER:
        if slot in ("bd", "ba"):
            s.slot(slot, "root", "bd" if slot == "bd" else None)
        else:
            s.slot(slot, slot, slot)
    art = ink.Art(s)
    for skin, c in coats.items():
        for slot, (bb, d) in parts(c, k).items():
            art.part(slot, slot, skin + "/" + slot, bb, d, skin=skin)
            if skin == first:
                art.part(slot, slot, skin + "/" + slot, bb, d, skin="default")
    s.rect_box("bd", "bd", *box)
    anims(s)
    return s, art.images, (-60 * k, 0, 120 * k, 80 * k)


WOLF = {
    "grey": dict(coat="#8a8a90", ruff="#a6a6aa", belly="#d6d2c8", tip="#eceae4", eye="#f2d34a"),
    "snow": dict(coat="#e8ecf0", ruff="#ffffff", belly="#cfd8e0", tip="#b8c8d8", eye="#7ac8f0"),
}
CYAN = {
    "cyan": dict(coat="#3f8f9a", ruff="#5fb0b8", belly="#cfe6e0", tip="#e6f4f0", eye="#f2d34a"),
    "dark": dict(coat="#3a3f4e", ruff="#535a6c", belly="#9aa0ae", tip="#c8ccd6", eye="#ff6040"),
    "king": dict(coat="#4a4450", ruff="#d6a83a", belly="#e8dcc0", tip="#f3dc8a", eye="#ff3030",
                 mane="#f0c040"),
}


def wolf():
    return build_wolf("wolf", WOLF, 1.0, lambda s: (states(s, jumps=True), bite_set(s)),
                      (-30, 0, 30, 62))


def cyanwolf():
    return build_wolf("cyanwolf", CYAN, 1.15, lambda s: (states(s), claw_set(s, 1.15)),
                      (-34, 0, 34, 72))
