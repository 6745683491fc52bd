"""Skeleton builder: bones, slots, skins, attachments, events and animations, written as the
3.8 skeleton JSON (skins in the array form)."""
import json
import math


def _r(v, nd=3):
    v = round(float(v), nd)
    return int(v) if v == int(v) else v


class Curve:
    """A keyframe's easing towards the next key: 'linear', 'stepped' or a Bezier (cx1, cy1, cx2, cy2)."""
    LINEAR = None
    STEPPED = "stepped"
    IN = (0.55, 0.0, 1.0, 0.45)         # slow start, fast end: wind-ups, falls
    OUT = (0.0, 0.55, 0.45, 1.0)        # fast start, soft end: strikes, follow-through
    INOUT = (0.42, 0.0, 0.58, 1.0)      # breathing, swaying
    SNAP = (0.0, 0.9, 0.1, 1.0)         # near-instant strike


def _curve(key, curve):
    if curve is None or curve == "linear":
        return
    if curve == "stepped":
        key["curve"] = "stepped"
        return
    cx1, cy1, cx2, cy2 = curve
    key["curve"] = _r(cx1)
    if cy1:
        key["c2"] = _r(cy1)
    if cx2 != 1:
        key["c3"] = _r(cx2)
    if cy2 != 1:
        key["c4"] = _r(cy2)


class Animation:
    def __init__(self, name):
        self.name = name
        self.bones = {}      # bone -> {"rotate": [...], "translate": [...], "scale": [...]}
        self.slots = {}      # slot -> {"attachment": [...], "color": [...]}
        self.events = []     # (time, name, fields)
        self.draw_order = []

    def rotate(self, bone, keys):
        """keys: (time, angle[, curve]) with the angle relative to the setup pose."""
        out = []
        for k in keys:
            key = {"time": _r(k[0])}
            if k[1]:
                key["angle"] = _r(k[1], 2)
            _curve(key, k[2] if len(k) > 2 else None)
            out.append(key)
        self.bones.setdefault(bone, {})["rotate"] = out
        return self

    def _xy(self, bone, kind, keys, default):
        out = []
        for k in keys:
            key = {"time": _r(k[0])}
            if k[1] != default:
                key["x"] = _r(k[1], 2)
            if k[2] != default:
                key["y"] = _r(k[2], 2)
            _curve(key, k[3] if len(k) > 3 else None)
            out.append(key)
        self.bones.setdefault(bone, {})[kind] = out
        return self

    def translate(self, bone, keys):
        return self._xy(bone, "translate", keys, 0)

    def scale(self, bone, keys):
        return self._xy(bone, "scale", keys, 1)

    def attachment(self, slot, keys):
        """keys: (time, attachment name or None)."""
        self.slots.setdefault(slot, {})["attachment"] = [
            {"time": _r(t), "name": n} for t, n in keys]
        return self

    def color(self, slot, keys):
        """keys: (time, 'rrggbbaa'[, curve])."""
        out = []
        for k in keys:
            key = {"time": _r(k[0]), "color": k[1]}
            _curve(key, k[2] if len(k) > 2 else None)
            out.append(key)
        self.slots.setdefault(slot, {})["color"] = out
        return self

    def event(self, time, name, string=None, int_value=None, float_value=None):
        fields = {}
        if string is not None:
            fields["string"] = string
        if int_value is not None:
            fields["int"] = int_value
        if float_value is not None:
            fields["float"] = float_value
        self.events.append((time, name, fields))
        return self

    def duration(self):
        d = 0.0
        for tl in list(self.bones.values()) + list(self.slots.values()):
            for keys in tl.values():
                if keys:
                    d = max(d, keys[-1]["time"])
        for t, _, _ in self.events:
            d = max(d, t)
        return d

    def event_names(self):
        return [n for _, n, _ in self.events]

    def to_json(self):
        out = {}
        if self.slots:
            out["slots"] = self.slots
        if self.bones:
            out["bones"] = self.bones
        if self.events:
            evs = []
            for t, n, f in sorted(self.events, key=lambda e: e[0]):
                e = {"time": _r(t), "name": n}
                e.update(f)
                evs.append(e)
            out["events"] = evs
        return out


class Skeleton:
    def __init__(self, name, images="./"):
        self.name = name
        self.images = images
        self.bones = []          # dicts in parent-first order
        self.world = {}          # bone -> (x, y, rotation in degrees) in the setup pose
        self.slots = []
        self.skins = {"default": {}}
        self.skin_order = ["default"]
        self.events = {}
        self.animations = {}

    # --- bones -------------------------------------------------------------------------------
    def bone(self, name, parent=None, x=0.0, y=0.0, rot=0.0, length=0.0, world=True, **extra):
        """Adds a bone. With world=True, x, y and rot are the setup pose in skeleton space and the
        local values are derived from the parent."""
        if world and parent is not None:
            px, py, pr = self.world[parent]
            a = math.radians(-pr)
            dx, dy = x - px, y - py
            lx = dx * math.cos(a) - dy * math.sin(a)
            ly = dx * math.sin(a) + dy * math.cos(a)
            lr = rot - pr
            wx, wy, wr = x, y, rot
        else:
            lx, ly, lr = x, y, rot
            if parent is None:
                wx, wy, wr = x, y, rot
            else:
                px, py, pr = self.world[parent]
                a = math.radians(pr)
                wx = px + x * math.cos(a) - y * math.sin(a)
                wy = py + x * math.sin(a) + y * math.cos(a)
                wr = pr + rot
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if length:
            b["length"] = _r(length, 2)
        if abs(lx) > 1e-4:
            b["x"] = _r(lx, 2)
        if abs(ly) > 1e-4:
            b["y"] = _r(ly, 2)
        lr = (lr + 180) % 360 - 180
        if abs(lr) > 1e-4:
            b["rotation"] = _r(lr, 2)
        b.update(extra)
        self.bones.append(b)
        self.world[name] = (wx, wy, wr)
        return name

    def to_local(self, bone, x, y):
        bx, by, br = self.world[bone]
        a = math.radians(-br)
        dx, dy = x - bx, y - by
        return dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)

    # --- slots and attachments ---------------------------------------------------------------
    def slot(self, name, bone, attachment=None, color=None, blend=None):
        s = {"name": name, "bone": bone}
        if color:
            s["color"] = color
        if attachment:
            s["attachment"] = attachment
        if blend:
            s["blend"] = blend
        self.slots.append(s)
        return name

    def has_slot(self, name):
        return any(s["name"] == name for s in self.slots)

    def slot_bone(self, name):
        for s in self.slots:
            if s["name"] == name:
                return s["bone"]
        raise KeyError(name)

    def _skin(self, skin):
        if skin not in self.skins:
            self.skins[skin] = {}
            self.skin_order.append(skin)
        return self.skins[skin]

    def region(self, slot, key, path, cx, cy, width, height, skin="default", world=True, rot=None,
               color=None):
        """A region attachment whose image centre sits at (cx, cy): in skeleton space when world is
        true (drawn upright in the setup pose), else in the slot bone's space."""
        bone = self.slot_bone(slot)
        if world:
            lx, ly = self.to_local(bone, cx, cy)
            r = -self.world[bone][2] if rot is None else rot
        else:
            lx, ly = cx, cy
            r = rot or 0.0
        a = {"x": _r(lx, 2), "y": _r(ly, 2), "width": _r(width, 2), "height": _r(height, 2)}
        r = (r + 180) % 360 - 180
        if abs(r) > 1e-4:
            a["rotation"] = _r(r, 2)
        if path != key:
            a["path"] = path
        if color:
            a["color"] = color
        self._skin(skin).setdefault(slot, {})[key] = a

    def bbox(self, slot, key, points, skin="default"):
        """A bounding box given by (x, y) points in skeleton space (the slot's bone must not be
        rotated or moved in the setup pose for these to mean the same in its space)."""
        bone = self.slot_bone(slot)
        verts = []
        for x, y in points:
            lx, ly = self.to_local(bone, x, y)
            verts += [_r(lx, 2), _r(ly, 2)]
        self._skin(skin).setdefault(slot, {})[key] = {
            "type": "boundingbox", "vertexCount": len(points), "vertices": verts}

    def rect_box(self, slot, key, x0, y0, x1, y1, skin="default"):
        self.bbox(slot, key, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], skin)

    def attachments(self, skin=None):
        """Every (skin, slot, key) there is."""
        out = []
        for s in self.skin_order:
            if skin and s != skin:
                continue
            for slot, atts in self.skins[s].items():
                for k in atts:
                    out.append((s, slot, k))
        return out

    # --- events and animations ---------------------------------------------------------------
    def event(self, name, **defaults):
        self.events.setdefault(name, defaults)

    def animation(self, name):
        a = Animation(name)
        self.animations[name] = a
        return a

    def to_json(self, bounds=(-60, 0, 120, 130)):
        for a in self.animations.values():
            for _, n, _ in a.events:
                self.event(n)
        doc = {
            "skeleton": {"hash": self.name, "spine": "3.8.99", "x": bounds[0], "y": bounds[1],
                         "width": bounds[2], "height": bounds[3], "images": self.images},
            "bones": self.bones,
            "slots": self.slots,
            "skins": [{"name": s, "attachments": self.skins[s]} for s in self.skin_order],
            "events": self.events,
            "animations": {n: a.to_json() for n, a in self.animations.items()},
        }
        return json.dumps(doc, ensure_ascii=False, separators=(",", ":"))
