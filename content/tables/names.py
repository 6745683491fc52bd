#!/usr/bin/python3
"""Every asset name the tables ask for: the contract with the skeletons, UI, maps and sounds.

collect(tables) gives a JSON-ready dict; the build writes it to DIR/.names/tables.json for the
asset lint. `generate.py --names` prints the same list (--names --json for the raw file).

Animation lists include what the game code plays on a unit of that kind (state animations by
behaviour and flags), not only the acts the skill rows name; "events" say which animation must
send which event ("attack_begin" boxes live in slot "ba", body boxes in slot "bd").
"""

# Played by the unit code on every hero-skeleton unit, and on every other unit.
HERO_STATES = ["idle", "walk", "hit", "fell", "lie", "rise", "die"]
MOB_STATES = ["idle", "walk", "hit0", "hit1", "fell", "lie", "rise", "die"]
ROOTED_STATES = ["idle", "hit0", "hit1", "die"]
JUMP_STATES = ["jump_pre", "jump_up", "jump_down", "land"]
# Behaviours whose give-up roll makes the mob provoke; a skeleton without "provoke" simply
# skips it, so the animation is asked for only where achievements count hits on provokers.
PROVOKING_TEMPLATES = {1, 2, 3, 4, 5, 6, 7, 8}
PROVOKE_COUNTED_FAMILIES = {101, 102, 113, 114}
WEAPON_SLOTS = ["wsc", "wqd", "wqq"]
HERO_WEAPON_CHAINS = [8000000, 8000100, 8000200]

# Effect skeletons the code itself plays (blood sizes, potions, level-up, spawn smoke).
CODE_EFFECTS = {
    "blood": ["tiny0", "tiny1", "small0", "small1", "mid0", "mid1", "big0", "big1"],
    "heal": ["hp", "sp"],
    "upgrade": ["animation"],
    "afi_smoke": ["normal"],
}
ITEM_ICONS = {2000: "money", 2100: "soul1", 2101: "soul2", 2110: "iron1", 2111: "iron2",
              2200: "hpPotion", 2210: "spPotion"}
BLINK_CHAINS = (10300,)
BLINK_SKILLS = (10400,)
STEP_KEYS = ["s1-1", "s1-2", "s2-1", "s2-2", "s3-1", "s3-2"]


def _acts(skill):
    return [(j, skill["act%d" % j]) for j in range(4) if "act%d" % j in skill]


class _Skeleton:
    def __init__(self, kind):
        self.kind = kind
        self.skins = set()
        self.animations = set()
        self.events = {}
        self.attachments = {}
        self.users = set()

    def need_event(self, anim, event):
        self.events.setdefault(anim, set()).add(event)

    def as_dict(self):
        out = {"kind": self.kind, "animations": sorted(self.animations)}
        if self.skins:
            out["skins"] = sorted(self.skins)
        if self.events:
            out["events"] = {a: sorted(e) for a, e in sorted(self.events.items())}
        if self.attachments:
            out["attachments"] = {s: sorted(a) for s, a in sorted(self.attachments.items())}
        if self.users:
            out["usedBy"] = sorted(self.users)
        return out


def collect(t):
    skills = {r["id"]: r for r in t["skill"]}
    skeletons = {}

    def skel(name, kind):
        if name not in skeletons:
            skeletons[name] = _Skeleton(kind)
        return skeletons[name]

    def add_skill(s, sid):
        sk = skills.get(sid)
        if not sk:
            return
        flags = {int(b) for b in str(sk.get("flags", "")).split(",") if b.strip().isdigit()}
        acts = _acts(sk)
        for j, anim in acts:
            s.animations.add(anim)
            if sk["type"] == 0 or sk.get("xforce%d" % j) or sk.get("hit%d" % j):
                s.need_event(anim, "attack_begin")
                s.need_event(anim, "stun_end")
            if sk.get("projectile%d" % j):
                s.need_event(anim, "projectile")
            if 2 in flags:
                s.need_event(anim, "projectile")
            # The blink starts with the cast; the first act lands it, later acts end it.
            if (sid - sid % 100 in BLINK_CHAINS or sid in BLINK_SKILLS) and j == acts[0][0]:
                s.need_event(anim, "relocate")
            for k in range(4):
                eff = sk.get("act%deff%d" % (j, k))
                if eff:
                    e = skel(eff, "effect")
                    e.animations.add(sk["act%dani%d" % (j, k)])
                    e.users.add("skill %d" % sid)
            hit = sk.get("hit%d" % j)
            if hit:
                h = skel(hit, "hit spark")
                h.animations.add("a0")

    hero = skel("main", "hero")
    hero.animations.update(HERO_STATES)
    hero.attachments = {slot: {str(c // 100) for c in HERO_WEAPON_CHAINS} for slot in WEAPON_SLOTS}
    hero.skins.update(f["skin"] for f in t["fashion"] if f.get("skin"))
    hero.users.add("hero")
    for s in t["skill"]:
        if s["id"] < 20000:
            add_skill(hero, s["id"])
    for c in t["comboAction"]:
        for k in range(1, 6):
            if "skill%d" % k in c:
                add_skill(hero, c["skill%d" % k])

    mob_families = {}
    for m in t["mob"]:
        avatar = m["avatar"]
        s = skel(avatar, "hero" if avatar == "main" else "mob")
        s.users.add("family %d" % (m["id"] // 100))
        mob_families.setdefault(avatar, set()).add(m["id"] // 100)
        if m.get("skin"):
            s.skins.add(m["skin"])
        rooted = "0" in str(m.get("flags", "")).split(",")
        if avatar == "main":
            s.animations.update(HERO_STATES)
            if m.get("weapon"):
                for slot in WEAPON_SLOTS:
                    s.attachments.setdefault(slot, set()).add(m["weapon"])
        else:
            s.animations.update(ROOTED_STATES if rooted else MOB_STATES)
            if (m["templateID"] in PROVOKING_TEMPLATES and not rooted
                    and m["id"] // 100 in PROVOKE_COUNTED_FAMILIES):
                s.animations.add("provoke")
            if m["templateID"] == 3:
                s.animations.update(JUMP_STATES)
        if m.get("walk"):
            s.animations.add(m["walk"])
        for piece in m["skillId"].split(","):
            if piece:
                add_skill(s, int(piece))
        if m["templateID"] == 10:
            # Hero-like fighters also walk a normal-attack span chosen by their AILevel.
            first = 10009 if m["AILevel"] >= 3 else 10001 if m["AILevel"] == 2 else 10005
            for sid in range(first, first + 4):
                add_skill(s, sid)
    for name, anims in CODE_EFFECTS.items():
        e = skel(name, "effect")
        e.animations.update(anims)
        e.users.add("game code")

    images = set()
    for p in t["projectile"]:
        if p["type"] == 0:
            images.add("projectile/%s.png" % p["sprite"])
        elif p["type"] == 2:
            s = skel(p["sprite"], "projectile")
            s.animations.update(["fly", "explode"])
            s.users.add("projectile %d" % p["id"])
            if "2" in str(p.get("flags", "")).split(","):
                s.need_event("fly", "attack_begin")
        elif p["type"] == 1:
            for key in ("state0", "state1"):
                if p.get(key):
                    name, anim = p[key].split("/", 1)
                    s = skel(name, "sky strike")
                    s.animations.add(anim)
                    s.users.add("projectile %d" % p["id"])
                    if key == "state1":
                        s.need_event(anim, "attack_begin")
        if p.get("hit"):
            skel(p["hit"], "hit spark").animations.add("a0")
    for r in t["reactor"]:
        s = skel(r["sprite"], "prop")
        s.users.add("reactor %d" % r["id"])
        for state in range(max(1, r["stateNum"])):
            s.animations.update(["%d-idle" % state, "%d-action" % state])

    speakers = {r["charName"] for r in t["cutScene"]}
    if any(g.get("introPos", 0) != 0 for g in t["guide"]):
        speakers.add("girl")
    images.update("Char/%s.png" % k for k in speakers)
    images.update("Menu/Jianghu/achieveMark/%d.png" % a["type"] for a in t["achievement"])
    items = set()
    for p in t["lotto"]:
        k = 0
        while p.get("itemId%d" % k):
            items.add(p["itemId%d" % k])
            k += 1
    items.update(d["itemId"] for d in t["dailyGift"])
    images.update("Icon/%s.png" % ITEM_ICONS[i] for i in items if i in ITEM_ICONS)

    maps = {}
    levels = t["level"] + t["dungeon"]
    for lv in levels:
        if "mapID" not in lv:
            continue
        entry = maps.setdefault("map_%d.tmx" % lv["mapID"],
                                {"mobSpawnPoints": 0, "itemSpawnPoints": 0, "levels": []})
        entry["levels"].append(lv["id"])
        for key in STEP_KEYS + ["group%d" % g for g in range(20)]:
            for line in lv.get(key, "").split("\n"):
                if line:
                    point = int(line.split(",")[1])
                    entry["mobSpawnPoints"] = max(entry["mobSpawnPoints"], point + 1)
        for line in lv.get("reactors", "").split("\n"):
            if line:
                point = int(line.split(",")[1])
                entry["itemSpawnPoints"] = max(entry["itemSpawnPoints"], point + 1)
    for entry in maps.values():
        entry["heroSpawn"] = True
        entry["levels"].sort()

    music = sorted({"music/%d" % lv["bgm"] for lv in levels if lv.get("bgm")})
    music += sorted({r["bgm"] for r in t["cutScene"] if r.get("bgm")})
    sounds = sorted({m[k] for m in t["mob"] for k in ("voice", "sound") if m.get(k)})
    mob_packages = sorted(a for a in skeletons if skeletons[a].kind == "mob")
    effect_packages = sorted(a for a in skeletons
                             if skeletons[a].kind in ("effect", "hit spark", "sky strike"))
    return {
        "skeletons": {n: s.as_dict() for n, s in sorted(skeletons.items())},
        "images": sorted(images),
        "maps": dict(sorted(maps.items())),
        "music": music,
        "sounds": sounds,
        "suggestedPreload": {"1": effect_packages, "2": mob_packages},
        "notes": [
            "skeleton animations named by a skill act send 'attack_begin' (box name in slot 'ba') "
            "for each strike and 'stun_end' after its follow-through",
            "acts with a projectile send 'projectile' where it leaves; blink acts send 'relocate'",
            "every unit skeleton has bone 'root', hit point bone 'htgr', body box slot 'bd' "
            "with bounding box 'bd'",
            "prop skeletons: '<state>-idle' loops, '<state>-action' plays once, body box 'bd'",
            "projectile skeletons: 'fly' loops, 'explode' plays once, body box 'bd'",
            "maps: spawn points in object group 'spawnInfo' (plus 'heroSpawn'), props in 'item', "
            "act area in group 'actArea'",
        ],
    }
