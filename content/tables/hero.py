"""Hero tables: properties per level, the hero's skills, combos, weapons and costumes."""
from common import bits, r50

MAX_LEVEL = 100


def exp_next(level):
    """Experience needed to leave a level."""
    return int(round(80 + 40 * level + 6 * level * level))


def player_props():
    rows = []
    for level in range(1, MAX_LEVEL + 1):
        k = level - 1
        rows.append({
            "level": level,
            "exp": exp_next(level) if level < MAX_LEVEL else 0,
            "maxHp": int(round(400 + 40 * k + 0.2 * k * k)),
            "maxSp": 100 + 2 * k,
            "attack": int(round(20 + 3 * k + 0.02 * k * k)),
            "armor": int(round(5 + k + 0.005 * k * k)),
            "crtRate": 5 + k // 10,
        })
    return rows


def act(name, **extra):
    """One action slot; keys follow the skill table's per-action names."""
    out = {"act": name}
    out.update(extra)
    return out


def skill_row(sid, name, stype, acts, **fields):
    row = {"id": sid, "name": name, "type": stype}
    row.update(fields)
    for j, a in enumerate(acts):
        for key, value in a.items():
            if key == "act":
                row["act%d" % j] = value
            elif key == "effects":
                for k, (eff, ani, etype) in enumerate(value):
                    row["act%deff%d" % (j, k)] = eff
                    row["act%dani%d" % (j, k)] = ani
                    row["act%dtype%d" % (j, k)] = etype
            elif key == "hitdir":
                row["hit%ddir" % j] = value
            else:
                row["%s%d" % (key, j)] = value
    return row


# Normal attacks (type 0). Three weapon styles, four strikes each plus a finisher that the
# upgraded weapons (step 10 and up) add to their combo.
NORMAL_ATTACKS = [
    # id, animation, attackPct, xforce, yforce, moveType, xmove, hit, blood, camshake, range
    (10001, "sword1", 0.60, 40, 0, 2, 60, "hit_slash", 1, -1, 90),
    (10002, "sword2", 0.60, 40, 0, 2, 60, "hit_slash", 1, -1, 90),
    (10003, "sword3", 0.80, 60, 0, 2, 80, "hit_slash", 1, -1, 95),
    (10004, "sword4", 1.20, 160, 0, 2, 120, "hit_slash", 2, 0, 100),
    (10013, "sword5", 1.60, 60, 420, 0, 0, "hit_slash", 2, 3, 100),
    (10005, "blade1", 0.80, 60, 0, 2, 50, "hit_heavy", 1, -1, 95),
    (10006, "blade2", 0.90, 60, 0, 2, 50, "hit_heavy", 1, -1, 95),
    (10007, "blade3", 1.10, 90, 0, 2, 70, "hit_heavy", 2, 0, 100),
    (10008, "blade4", 1.50, 80, 400, 0, 0, "hit_heavy", 2, 3, 105),
    (10014, "blade5", 2.00, 280, 0, 2, 160, "hit_heavy", 3, 6, 110),
    (10009, "staff1", 0.70, 50, 0, 2, 40, "hit_heavy", 1, -1, 120),
    (10010, "staff2", 0.70, 50, 0, 2, 40, "hit_heavy", 1, -1, 120),
    (10011, "staff3", 1.00, 80, 0, 0, 0, "hit_heavy", 1, 0, 125),
    (10012, "staff4", 1.30, 60, 380, 0, 0, "hit_heavy", 2, 3, 130),
    (10015, "staff5", 1.80, 220, 300, 2, 120, "hit_heavy", 3, 6, 130),
]

COMBOS = {
    101: [10001, 10002, 10003, 10004],
    102: [10001, 10002, 10003, 10004, 10013],
    201: [10005, 10006, 10007, 10008],
    202: [10005, 10006, 10007, 10008, 10014],
    301: [10009, 10010, 10011, 10012],
    302: [10009, 10010, 10011, 10012, 10015],
}

SKILL_CHAINS = [10100, 10200, 10300]
STEPS = 20


def skill_cost(step):
    """Upgrade cost into a skill step (1..19): money, soul1, soul2."""
    if step == 0:
        return 0, 0, 0
    return r50(300 * 1.2 ** (step - 1)), 2 + step, max(0, step - 5)


def chain_skill(base, s):
    money, soul1, soul2 = skill_cost(s)
    cost = {"reqMoney": money, "reqSoul1": soul1, "reqSoul2": soul2}
    strong = s >= 10
    if base == 10100:
        acts = [act("skill1", loop=1, xforce=120, yforce=0, moveType=2, xmove=80, hit="hit_slash",
                    blood=2, camshake=-1, effects=[("eff_whirl", "play", 0)])]
        if strong:
            acts.append(act("skill1_end", loop=1, xforce=80, yforce=420, hit="hit_slash", blood=3,
                            camshake=3, effects=[("eff_whirl", "end", 0)]))
        return skill_row(base + s, "旋风斩·极" if strong else "旋风斩", 1, acts,
                         flags=bits(1) if strong else "", range=130.0, zTolerance=60.0,
                         attack=20 + 12 * s, attackPct=round(1.6 + 0.08 * s, 2), crtRate=5 + s // 2,
                         conSp=30, cooldown=round(4.0 - 0.05 * s, 2), **cost)
    if base == 10200:
        acts = [act("skill2", loop=1, projectile=31002 if strong else 31001, projectilex=60,
                    projectiley=60, camshake=-1, effects=[("eff_qi", "charge", 1)])]
        return skill_row(base + s, "气劲波·极" if strong else "气劲波", 1, acts,
                         range=420.0, zTolerance=30.0, attack=30 + 15 * s,
                         attackPct=round(1.8 + 0.1 * s, 2), crtRate=5 + s // 2, conSp=45,
                         cooldown=6.0, **cost)
    acts = [act("skill3", loop=1, xforce=150, yforce=300, hit="hit_magic", blood=3, camshake=6,
                effects=[("eff_thunder", "play", 0)])]
    if strong:
        acts.append(act("skill3_2", loop=1, xforce=250, yforce=450, hit="hit_magic", blood=4,
                        camshake=6, effects=[("eff_thunder", "end", 0)]))
    return skill_row(base + s, "天雷诀·极" if strong else "天雷诀", 1, acts, flags=bits(1, 5),
                     range=600.0, zTolerance=220.0, attack=80 + 30 * s,
                     attackPct=round(3.0 + 0.15 * s, 2), crtRate=10 + s // 2, conSp=100,
                     cooldown=round(15.0 - 0.2 * s, 2), **cost)


def hero_skills():
    rows = []
    for sid, anim, pct, xf, yf, mt, xm, hit, blood, shake, rng in NORMAL_ATTACKS:
        rows.append(skill_row(sid, "普攻", 0, [act(anim, loop=1, xforce=xf, yforce=yf, moveType=mt,
                                                  xmove=xm, hit=hit, blood=blood, camshake=shake)],
                              range=float(rng), zTolerance=30.0, attackPct=pct, cooldown=0.0))
    for base in SKILL_CHAINS:
        for s in range(STEPS):
            rows.append(chain_skill(base, s))
    rows.append(skill_row(10400, "浴火重生", 1,
                          [act("revive", loop=1, xforce=300, yforce=400, hit="hit_magic", blood=3,
                               camshake=6, effects=[("eff_revive", "play", 0)])],
                          flags=bits(5), range=800.0, zTolerance=400.0, attack=200, attackPct=3.0,
                          crtRate=20, conSp=0, cooldown=1.0))
    return rows


def combo_rows():
    rows = []
    for cid, skills in sorted(COMBOS.items()):
        row = {"id": cid}
        for i, sid in enumerate(skills):
            row["skill%d" % (i + 1)] = sid
        rows.append(row)
    return rows


WEAPONS = [
    # base, name, style combo base, attack(s), armor(s), crtRate(s)
    (8000000, "青锋剑", 100, lambda s: 10 + 8 * s + round(0.4 * s * s), lambda s: s // 2,
     lambda s: 5 + s // 2),
    (8000100, "破军刀", 200, lambda s: 14 + 10 * s + round(0.5 * s * s), lambda s: 2 + s,
     lambda s: 2 + s // 4),
    (8000200, "盘龙棍", 300, lambda s: 8 + 7 * s + round(0.35 * s * s), lambda s: 4 + s,
     lambda s: 8 + s // 2),
]


def weapon_cost(step):
    if step == 0:
        return 0, 0, 0
    return r50(240 * 1.2 ** (step - 1)), 2 + step, max(0, step - 5)


def weapon_rows():
    rows = []
    for base, name, combo, atk, arm, crt in WEAPONS:
        for s in range(STEPS):
            money, iron1, iron2 = weapon_cost(s)
            rows.append({"id": base + s, "name": name + ("·极" if s >= 10 else ""),
                         "combo": combo + (2 if s >= 10 else 1), "attack": int(atk(s)),
                         "armor": int(arm(s)), "crtRate": int(crt(s)), "reqMoney": money,
                         "reqIron1": iron1, "reqIron2": iron2})
    return rows


FASHIONS = [
    # first id, name, skin, maxHp(k), maxSp(k), attack(k), armor(k), crtRate(k); k = step - 1
    (92001, "青布衣", "cloth1", lambda k: 40 + 30 * k, lambda k: 2 * k, lambda k: 2 * k,
     lambda k: 3 + 2 * k, lambda k: k // 4),
    (91001, "赤焰袍", "cloth2", lambda k: 30 + 25 * k, lambda k: 5 + 2 * k, lambda k: 5 + 4 * k,
     lambda k: 2 + round(1.5 * k), lambda k: 2 + k // 3),
    (90001, "玄铁甲", "cloth3", lambda k: 80 + 45 * k, lambda k: 10 + 3 * k, lambda k: 0,
     lambda k: 6 + 3 * k, lambda k: 0),
]


def fashion_cost(step):
    """Cost into a costume step (2..20): money, iron2, soul2."""
    if step <= 1:
        return 0, 0, 0
    return r50(300 * 1.2 ** (step - 2)), (step - 1) // 3, (step - 1) // 3


def fashion_rows():
    rows = []
    for first, name, skin, hp, sp, atk, arm, crt in FASHIONS:
        for step in range(1, STEPS + 1):
            k = step - 1
            money, iron2, soul2 = fashion_cost(step)
            rows.append({"id": first - 1 + step, "name": name + ("·极" if step > 10 else ""),
                         "skin": skin, "maxHp": int(hp(k)), "maxSp": int(sp(k)),
                         "attack": int(atk(k)), "armor": int(arm(k)), "crtRate": int(crt(k)),
                         "reqMoney": money, "reqIron2": iron2, "reqSoul2": soul2})
    return rows
