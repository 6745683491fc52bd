"""Parts and state animations shared by the two-legged enemies on the humanoid rig: limbs, robe
torsos, skirts, faces, and the builder that makes one kind with its skins."""
import ink
from ink import ellipse, poly, shape, stroke, line, darker
import humanoid as hu
from hero import draw_limb, draw_hand, draw_foot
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
