"""The two-legged rig shared by the hero and the human-like enemies: bones, slots, the pose
vocabulary and the state animations, all as keyframe tables of full poses."""
from spine import Curve

# Bones whose rotation every pose sets (angles are offsets from the setup pose, counter-clockwise,
# the figure facing right): torso < 0 leans forward, upper limbs > 0 swing forward, lower legs
# < 0 bend the knee, forearms > 0 bend the elbow.
ROT_BONES = ["hip", "torso", "head", "aub", "alb", "hb", "auf", "alf", "hf", "weapon",
             "lub", "llb", "fb", "luf", "llf", "ff", "hair"]


class Build:
    """Body measures of one kind (design units; a unit stands about 120 high)."""

    def __init__(self, leg=25, shin=25, torso=32, head=24, arm=20, fore=19, width=1.0, hips=4):
        self.leg, self.shin, self.torso, self.headlen = leg, shin, torso, head
        self.arm, self.fore, self.width, self.hips = arm, fore, width, hips
        self.hip_y = leg + shin + 4
        self.shoulder_y = self.hip_y + torso - 3
        self.neck_y = self.hip_y + torso

    def height(self):
        return self.neck_y + self.headlen


def add_rig(s, b, weapon_rot=0.0, hair=True):
    """Bones and slots of the rig; returns the joint positions in the setup pose."""
    H = b.hip_y
    S = b.shoulder_y
    s.bone("root")
    s.bone("hip", "root", 0, H, 0)
    s.bone("torso", "hip", 0, H, 90, b.torso)
    s.bone("head", "torso", 0, b.neck_y, 90, b.headlen)
    if hair:
        s.bone("hair", "head", -6, b.neck_y + b.headlen * 0.75, 180, 14)
    for side, dx in (("b", -2.5), ("f", 2.5)):
        s.bone("au" + side, "torso", dx, S, -90, b.arm)
        s.bone("al" + side, "au" + side, dx, S - b.arm, -90, b.fore)
        s.bone("h" + side, "al" + side, dx, S - b.arm - b.fore, -90, 6)
    s.bone("weapon", "hf", 2.5, S - b.arm - b.fore - 3, weapon_rot, 40)
    for side, dx in (("b", -b.hips), ("f", b.hips)):
        s.bone("lu" + side, "hip", dx, H, -90, b.leg)
        s.bone("ll" + side, "lu" + side, dx, H - b.leg, -90, b.shin)
        s.bone("f" + side, "ll" + side, dx, 3, 0, 8)
    s.bone("htgr", "root", 0, H + b.torso * 0.55)
    s.bone("fx", "root", 0, H)
    return b


SLOT_ORDER = ["wqq", "hair", "aub", "alb", "hb", "lub", "llb", "fb", "luf", "llf", "ff", "skirt",
              "torso", "wqd", "head", "hat", "wsc", "auf", "alf", "hf", "bd", "ba"]
SLOT_BONES = {"wqq": "torso", "hair": "hair", "skirt": "hip", "torso": "torso", "wqd": "weapon",
              "head": "head", "hat": "head", "wsc": "weapon", "bd": "root", "ba": "root"}


def add_slots(s, present):
    """Slots in draw order (back to front); `present` maps slot -> setup attachment (or None)."""
    for name in SLOT_ORDER:
        if name in present:
            s.slot(name, SLOT_BONES.get(name, name), present[name])


# --- poses -----------------------------------------------------------------------------------
def P(base=None, **kw):
    """A pose: a copy of base with the given bone angles; 'hx', 'hy' move the hip, 'rx', 'ry'
    the root, 'sy' stretches the torso, 'fl' flips the hip (x scale)."""
    out = dict(base or {})
    out.update(kw)
    return out


STAND = P()
READY = P(hy=-3, torso=-6, head=4, aub=25, alb=55, hb=0, auf=45, alf=50, hf=-10, weapon=20,
          lub=-14, llb=-8, fb=10, luf=18, llf=-22, ff=4)
CROUCH = P(READY, hy=-14, torso=-18, head=14, lub=-30, llb=-55, fb=35, luf=55, llf=-95, ff=40)
LIE = P(hip=90, hx=-8, hy=-42, torso=-4, head=10, aub=-40, alb=20, auf=-70, alf=30, weapon=40,
        lub=14, llb=-10, luf=6, llf=-4, ff=-20, fb=-10, hair=30)


def _mirror_walk(p):
    """The half-cycle later pose of a walk: the legs and arms swap."""
    q = dict(p)
    for a, b in (("lub", "luf"), ("llb", "llf"), ("fb", "ff"), ("aub", "auf"), ("alb", "alf")):
        q[a], q[b] = p.get(b, 0), p.get(a, 0)
    return q


def flip_keys(keys, curve=Curve.INOUT):
    """Scale keys of the facing flip ('fl'): a turn to the other side is instant (stepped), so a
    spin never shows the figure squashed to a sliver between its two sides."""
    out = []
    for i, k in enumerate(keys):
        fl = k[1].get("fl", 1)
        nxt = keys[i + 1][1].get("fl", 1) if i + 1 < len(keys) else fl
        c = Curve.STEPPED if fl * nxt < 0 else (k[2] if len(k) > 2 else curve)
        out.append((k[0], fl, 1, c))
    return out


def anim(s, name, keys, bones=None):
    """Writes an animation from a table of (time, pose[, curve]) keys of full poses."""
    a = s.animation(name)
    bones = [x for x in (bones or ROT_BONES) if x in s.world]

    def angle(pose, bone):
        if bone == "hair" and "hair" not in pose:
            # hair and headband tails keep streaming back while the body leans and bows
            return -0.6 * (pose.get("torso", 0) + pose.get("head", 0))
        return pose.get(bone, 0)
    for bone in bones:
        a.rotate(bone, [(k[0], angle(k[1], bone), k[2] if len(k) > 2 else Curve.INOUT)
                        for k in keys])
    a.translate("hip", [(k[0], k[1].get("hx", 0), k[1].get("hy", 0),
                         k[2] if len(k) > 2 else Curve.INOUT) for k in keys])
    a.translate("root", [(k[0], k[1].get("rx", 0), k[1].get("ry", 0),
                          k[2] if len(k) > 2 else Curve.INOUT) for k in keys])
    a.scale("torso", [(k[0], 1, k[1].get("sy", 1), k[2] if len(k) > 2 else Curve.INOUT)
                      for k in keys])
    a.scale("hip", flip_keys(keys))
    if s.has_slot("ba"):
        a.attachment("ba", [(0, None)])
    return a


def hold_impact(keys, t, hold=0.06):
    """Heavy blows stop for a beat on their impact pose (the first key at or after t), so the
    hit lands with weight before the follow-through."""
    keys = list(keys)
    for i, k in enumerate(keys):
        if k[0] < t - 1e-6:
            continue
        after = keys[i + 1][0] if i + 1 < len(keys) else None
        if after is None or k[0] + hold < after - 0.03:
            keys[i] = (k[0], k[1], Curve.LINEAR)
            keys.insert(i + 1, (k[0] + hold, k[1], k[2] if len(k) > 2 else Curve.INOUT))
        break
    return keys


def strike(s, name, keys, hits, stun, sound=None, shake=None, extra=None):
    """An attack act: the keyframe table plus, for each hit (begin, end, box name, rect), the
    "attack_begin"/"attack_end" events with the box attachment live between them, "stun_end"
    at `stun`, a "sound" event at the first wind-up and the camera shake (name, time, length)."""
    if shake and hits:
        keys = hold_impact(keys, hits[-1][0])
    a = anim(s, name, keys)
    strike_events(s, a, hits, stun, sound, shake)
    for e in extra or []:
        a.event(*e[:2], **e[2]) if len(e) > 2 else a.event(*e)
    return a


def strike_events(s, a, hits, stun, sound=None, shake=None):
    """The events and live boxes of an attack act, on any rig with a "ba" slot."""
    atts = [(0, None)]
    for t0, t1, box, rect in hits:
        if box not in s.skins["default"].get("ba", {}):
            s.rect_box("ba", box, *rect)
        a.event(t0, "attack_begin", string=box)
        a.event(t1, "attack_end", string=box)
        atts += [(t0, box), (t1, None)]
    a.attachment("ba", atts)
    a.event(stun, "stun_end")
    if sound:
        a.event(max(0.0, hits[0][0] - 0.05) if hits else 0.05, "sound", string=sound)
    for ev, t, dur in shake or []:
        a.event(t, ev, float_value=dur)


# --- state animations --------------------------------------------------------------------------
def idle(s, ready=READY, period=1.4, name="idle"):
    up = P(ready, hy=ready.get("hy", 0) + 1.2, sy=1.03, torso=ready.get("torso", 0) + 1.5,
           aub=ready.get("aub", 0) + 3, auf=ready.get("auf", 0) - 3, hair=ready.get("hair", 0) + 6)
    return anim(s, name, [(0, ready), (period / 2, up), (period, ready)])


def walk(s, ready=READY, period=0.8, arms=True, name="walk", bounce=2.5):
    step = P(ready, hy=ready.get("hy", 0) - 1, torso=ready.get("torso", 0) - 3,
             lub=-28, llb=-20, fb=15, luf=28, llf=-8, ff=-5)
    step["hair"] = ready.get("hair", 0) - 12  # the tails wave behind the stride
    if arms:
        step.update(aub=40, alb=40, auf=10, alf=60)
    passing = P(ready, hy=ready.get("hy", 0) + bounce, torso=ready.get("torso", 0) - 2,
                lub=-2, llb=-50, fb=20, luf=4, llf=-6, ff=0)
    passing["hair"] = ready.get("hair", 0) + 10
    if arms:
        passing.update(aub=25, alb=45, auf=25, alf=55)
    q = period / 4
    return anim(s, name, [(0, step), (q, passing), (2 * q, _mirror_walk(step)),
                          (3 * q, _mirror_walk(passing)), (period, step)])


def hit_head(s, ready=READY, name="hit0"):
    back = P(ready, hx=-4, torso=18, head=25, aub=-10, auf=-20, alf=20, lub=-5, luf=8, hair=-25)
    return anim(s, name, [(0, ready, Curve.OUT), (0.06, back, Curve.INOUT),
                          (0.22, P(back, torso=8, head=10)), (0.4, ready)])


def hit_body(s, ready=READY, name="hit1"):
    fold = P(ready, hx=-6, hy=-6, torso=-28, head=-15, aub=30, alb=70, auf=50, alf=80,
             lub=-25, llb=-30, luf=30, llf=-40, hair=20)
    return anim(s, name, [(0, ready, Curve.OUT), (0.07, fold, Curve.INOUT),
                          (0.25, P(fold, torso=-14)), (0.42, ready)])


def fell(s, name="fell"):
    up = P(LIE, hip=40, hx=-4, hy=-20, torso=10, head=20, aub=120, alb=20, auf=150, alf=10,
           lub=30, llb=-60, luf=50, llf=-70, hair=60)
    flat = P(LIE, hip=95, hy=-36)
    return anim(s, name, [(0, P(READY, torso=15, head=20), Curve.OUT), (0.18, up),
                          (0.45, flat), (0.6, P(flat, hip=92))])


def lie(s, name="lie"):
    return anim(s, name, [(0, LIE), (0.5, P(LIE, torso=-2, sy=1.02)), (1.0, LIE)])


def rise(s, ready=READY, name="rise"):
    sit = P(hip=35, hx=-6, hy=-38, torso=-10, head=-5, aub=-60, alb=30, auf=-50, alf=40,
            lub=70, llb=-110, fb=30, luf=80, llf=-120, ff=30)
    kneel = P(CROUCH, hy=-22, torso=-30, aub=-20, auf=30)
    return anim(s, name, [(0, LIE, Curve.IN), (0.18, sit, Curve.INOUT), (0.38, kneel, Curve.OUT),
                          (0.6, ready)])


def die(s, ready=READY, name="die"):
    stagger = P(ready, hx=-6, torso=22, head=30, aub=60, auf=80, alf=10, lub=-10, luf=25,
                llf=-40, hair=-30)
    knees = P(hip=20, hx=-10, hy=-22, torso=15, head=25, aub=100, alb=10, auf=120, alf=10,
              lub=50, llb=-100, luf=60, llf=-100, ff=20)
    return anim(s, name, [(0, ready, Curve.OUT), (0.12, stagger), (0.35, knees, Curve.IN),
                          (0.6, P(LIE, hy=-40), Curve.OUT), (0.75, LIE), (1.1, LIE)])


def jump_set(s, ready=READY):
    tuck = P(ready, hy=6, torso=-12, aub=80, alb=60, auf=100, alf=40, lub=40, llb=-90, fb=20,
             luf=70, llf=-110, ff=20, hair=40)
    reach = P(ready, hy=-2, torso=-4, aub=40, auf=60, lub=-10, llb=-10, luf=20, llf=-20, hair=-10)
    anim(s, "jump_pre", [(0, ready, Curve.IN), (0.15, CROUCH)])
    anim(s, "jump_up", [(0, CROUCH, Curve.OUT), (0.12, P(reach, hy=4)), (0.35, tuck)])
    anim(s, "jump_down", [(0, tuck), (0.3, reach)])
    anim(s, "land", [(0, reach, Curve.OUT), (0.08, CROUCH), (0.3, ready)])


def provoke(s, ready=READY, name="provoke"):
    """A taunt: stands tall and beckons twice with the front hand."""
    tall = P(ready, hy=0, torso=6, head=12, aub=-10, alb=40, auf=75, alf=20, hf=20, lub=-8,
             luf=10, llf=-8)
    beck = P(tall, alf=110, hf=60)
    return anim(s, name, [(0, ready), (0.2, tall), (0.35, beck), (0.5, tall), (0.65, beck),
                          (0.8, tall), (1.0, ready)])


def blink(s, ready=READY, name="blink"):
    """Vanishes in a crouch, moves ("relocate") and stands up where it arrived."""
    a = anim(s, name, [(0, ready, Curve.IN), (0.15, P(CROUCH, fl=0.05)), (0.25, P(CROUCH, fl=0.05)),
                       (0.4, ready)])
    a.event(0.2, "relocate")
    return a
