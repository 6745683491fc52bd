"""Story levels and dungeons. Spawn lists are written from compact wave descriptions."""
from common import item_point, spawn_point

# Music numbers ("music/<n>"): chapter themes 1..5, boss fight 6, dungeon 7, duel 8, bonus 9.
BOSS_BGM, DUNGEON_BGM, DUEL_BGM, BONUS_BGM = 6, 7, 8, 9
# The potion barrel's pool (economy.py), given to a sturdier barrel before each boss.
POTION_POOL = 7203

CHAPTERS = {
    1: dict(grunts=["jiangshi", "wolf", "bandit"], elite="whitejiangshi", turret="scarecrow"),
    2: dict(grunts=["bandit", "jiangshi", "cyanwolf"], elite="swordsman", turret="scarecrow"),
    3: dict(grunts=["imp", "witch", "whitejiangshi"], elite="blademaster", turret="scarecrow"),
    4: dict(grunts=["snowwolf", "imp", "cyanwolf"], elite="elderwolf", turret="firecrow"),
    5: dict(grunts=["guard", "witch", "cyanwolf"], elite="blademaster", turret="firecrow"),
}

# Story levels: name, leader (the mob whose fall ends the level), options.
STORY = {
    1: ("竹林初醒", "jiangshilord", {}),
    2: ("夜路惊魂", "jiangshilord", {"turret": False, "twist": "rain"}),
    3: ("山贼拦道", "banditleader", {"twist": "ambush"}),
    4: ("林间宝藏", None, {"link": 1300}),
    5: ("狼王月夜", "wolfking", {"boss": True}),
    6: ("风雨山村", "banditleader", {"twist": "horde"}),
    7: ("村口火光", "banditleader", {"time": True}),
    8: ("浪人挡路", "wolfalpha", {"twist": "elite"}),
    9: ("黑风山道", "banditleader", {"twist": "gauntlet"}),
    10: ("黑风寨", "chief", {"boss": True}),
    11: ("古寺钟声", "impleader", {"twist": "rain"}),
    12: ("鬼火回廊", "impleader", {"time": True}),
    13: ("藏经秘宝", None, {"link": 1301}),
    14: ("妖女夜舞", "witchelder", {"twist": "ambush"}),
    15: ("千面鬼母", "queen", {"boss": True}),
    16: ("雪岭寒风", "wolfalpha", {"twist": "horde"}),
    17: ("冰河狼群", "wolfalpha", {"time": True}),
    18: ("鬼火雪原", "impleader", {"twist": "rain"}),
    19: ("断崖苍狼", "wolfalpha", {"twist": "elite"}),
    20: ("雪山鬼王", "impking", {"boss": True}),
    21: ("宫门夜闯", "guardcaptain", {"twist": "gauntlet"}),
    22: ("御苑金库", None, {"link": 1302}),
    23: ("金甲重围", "guardcaptain", {"time": True, "twist": "ambush"}),
    24: ("血影深宫", "witchelder", {"twist": "elite"}),
    25: ("血魔决战", "blooddemon", {"boss": True}),
}

# Cut scenes each level plays (slot numbers 1..4); ids are level id * 10 + slot.
CUTSCENES = {
    1: (1, 2, 4), 2: (1,), 3: (1, 4), 5: (1, 3, 4), 6: (1,), 7: (1,), 8: (1,), 9: (1, 4),
    10: (1, 3, 4), 11: (1,), 12: (1,), 14: (1, 4), 15: (1, 3, 4), 16: (1,), 17: (1,), 18: (1,),
    19: (1, 4), 20: (1, 3, 4), 21: (1,), 23: (1,), 24: (1, 4), 25: (1, 3, 4),
}


def lines(entries):
    return "\n".join(entries) + "\n"


def wave(mobs, section, kind, slot, count, side, t0=0.0, dt=2.0, mode=0):
    out = []
    for i in range(count):
        mid = mobs.mob(kind, slot)
        out.append("%d,%d,%d,%s" % (mid, spawn_point(section, side, i), mode, fmt(t0 + i * dt)))
    return out


def turrets(mobs, section, kind, slot, fire_seconds):
    out = []
    for i, fire in enumerate(fire_seconds):
        mid = mobs.mob(kind, slot)
        # Turrets stand at the right edge and shoot left; the fire second staggers their volleys.
        out.append("%d,%d,0,0,-1,%d" % (mid, spawn_point(section, "R", i), fire))
    return out


def fmt(t):
    return ("%.1f" % t).rstrip("0").rstrip(".")


def tutorial_level(mobs):
    """Level 1: every control arrives with its own fight, the foes are slow and few."""
    s = 1
    steps = {
        "s1-1": wave(mobs, 0, "jiangshi", s, 2, "R", 1, 6),
        "s1-2": wave(mobs, 0, "jiangshi", s, 3, "B", 0, 3),
        "s2-1": wave(mobs, 1, "jiangshi", s, 3, "R", 0, 3) + wave(mobs, 1, "jiangshi", s, 1, "C",
                                                                   6, 1, mode=1),
        "s2-2": wave(mobs, 1, "jiangshi", s, 2, "L", 0, 3) + wave(mobs, 1, "wolf", s, 1, "R", 4),
        "s3-1": wave(mobs, 2, "jiangshi", s, 3, "B", 0, 3),
        "s3-2": wave(mobs, 2, "jiangshilord", s, 1, "R", 0) + wave(mobs, 2, "jiangshi", s, 2, "L",
                                                                    3, 3),
    }
    return steps, mobs.mob("jiangshilord", s)


def story_steps(mobs, n, leader, opts):
    c = (n - 1) // 5 + 1
    ch = CHAPTERS[c]
    a, b, g3 = ch["grunts"]
    base = 3 + n // 6
    steps = {
        "s1-1": wave(mobs, 0, a, n, base, "R", 0, 2),
        "s1-2": wave(mobs, 0, b, n, base, "B", 0, 2) + wave(mobs, 0, a, n, 2, "C", 6, 1, mode=1),
        "s2-1": wave(mobs, 1, a, n, base, "B", 0, 1.5) + wave(mobs, 1, g3, n, 2, "L", 5, 2),
        "s2-2": wave(mobs, 1, ch["elite"], n, 1, "R", 0) + wave(mobs, 1, b, n, base, "B", 2, 2),
        "s3-1": wave(mobs, 2, g3, n, base, "B", 0, 1.5) + wave(mobs, 2, a, n, 2, "C", 4, 1, mode=3),
    }
    twist = opts.get("twist")
    if twist == "rain":
        # Foes keep dropping from above onto the section centres.
        steps["s1-2"] += wave(mobs, 0, b, n, 2, "C", 9, 2, mode=1)
        steps["s2-2"] += wave(mobs, 1, a, n, 3, "C", 4, 2, mode=1)
        steps["s3-1"] += wave(mobs, 2, b, n, 2, "C", 7, 2, mode=3)
    elif twist == "ambush":
        # The second section closes from both edges at once.
        steps["s2-1"] = wave(mobs, 1, a, n, base, "R", 0, 1) + wave(mobs, 1, b, n, base, "L", 0, 1)
    elif twist == "horde":
        # Many more of the weakest kind, coming fast.
        steps["s2-1"] += wave(mobs, 1, a, n, 4, "B", 7, 1)
        steps["s3-1"] += wave(mobs, 2, a, n, 4, "B", 6, 1)
    elif twist == "elite":
        steps["s2-2"] += wave(mobs, 1, ch["elite"], n, 1, "L", 6)
        steps["s3-1"] += wave(mobs, 2, ch["elite"], n, 1, "R", 5)
    elif twist == "gauntlet":
        # Archers on the last stretch too, volleys staggered against those of section 1.
        steps["s3-1"] += turrets(mobs, 2, ch["turret"], n, [1, 3])
    if opts.get("turret", True) and n % 2 == 0 or c >= 4:
        steps["s2-1"] += turrets(mobs, 1, ch["turret"], n, [0, 2])
    if opts.get("boss"):
        # The boss drops in; its guards come in two waves while the fight goes on.
        last = wave(mobs, 2, leader, n, 1, "C", 0, mode=2)
        last += wave(mobs, 2, b, n, 2, "B", 8, 3) + wave(mobs, 2, ch["elite"], n, 1, "L", 20)
    else:
        last = wave(mobs, 2, leader, n, 1, "R", 0) + wave(mobs, 2, a, n, 2, "L", 2, 3)
    steps["s3-2"] = last
    return steps, mobs.mob(leader, n)


def story_levels(mobs):
    rows = []
    for n in range(1, 26):
        name, leader, opts = STORY[n]
        c = (n - 1) // 5 + 1
        row = {"id": n, "name": name}
        if "link" in opts:
            row["link"] = opts["link"]
            rows.append(row)
            continue
        steps, finish_id = tutorial_level(mobs) if n == 1 else story_steps(mobs, n, leader, opts)
        count = sum(len(v) for v in steps.values())
        row.update({"mapID": c, "bgm": BOSS_BGM if opts.get("boss") else c})
        for slot in CUTSCENES.get(n, ()):
            row["cutScene%d" % slot] = n * 10 + slot
        for key in ("s1-1", "s1-2", "s2-1", "s2-2", "s3-1", "s3-2"):
            row[key] = lines(steps[key])
        props = [(1 if i < 2 else 2 if n % 3 else 3, item_point(i, i), -1) for i in range(3)]
        if opts.get("boss"):
            # Before a boss the sturdy barrel carries potions instead of materials.
            props[2] = (2, props[2][1], POTION_POOL)
        row["reactors"] = lines(["%d,%d,%d" % p for p in props])
        par = int(60 + 4.5 * count)
        if opts.get("time"):
            # Timed levels leave half the par time again as slack before the clock runs out.
            row["timeLimit"] = float(10 * round(par * 1.5 / 10))
        row.update({"gradeDieNum": 0, "gradePassTime": par,
                    "gradeComboNum": 12 + n, "gradeHpPct": 50, "condType": 1, "arg1": finish_id,
                    "arg2": 1, "lotto": 7400 + n, "lottoS": 7500 + n})
        rows.append(row)
    return rows


def group(mobs, kinds, slot, times, points, modes=(0,)):
    entries = []
    for i, t in enumerate(times):
        kind = kinds[i % len(kinds)]
        entries.append("%d,%d,%d,%s" % (mobs.mob(kind, slot), points[i % len(points)],
                                         modes[i % len(modes)], fmt(t)))
    return lines(entries)


# Hard dungeons: wave sizes swell and ebb so the cap is hit now and then; the last wave brings
# the chapter's elite. The cap rises with the dungeon (6 to 10 alive at once).
HARD_WAVES = [2, 3, 3, 4, 3, 4, 5, 4, 5, 6]
# Drop-ins (mode 1) come down on the centre point, the rest walk in from the edges with smoke.
HARD_POINTS = [0, 3, 1, 2, 4, 0]
HARD_MODES = [0, 0, 0, 0, 1, 0]


HARD = ["荒村夜袭", "山寨余孽", "古寺群妖", "雪原狼踪", "宫墙血战"]
NIGHTMARE = ["狼王再临", "寨主复仇", "鬼母归来", "鬼王之怒", "血魔真身"]
BOSSES = ["wolfking", "chief", "queen", "impking", "blooddemon"]
DUELS = ["初试锋芒", "以武会友", "剑气纵横", "群雄逐鹿", "天下第一"]
BONUS = [("林间宝藏", ["jiangshi", "bandit"], 1), ("藏经秘宝", ["imp", "paper"], 3),
         ("御苑金库", ["guard", "talisman"], 5)]


def dungeons(mobs):
    rows = []
    for i, name in enumerate(HARD):
        slot = 30 + i
        ch = CHAPTERS[min(5, i + 1)]
        nxt = CHAPTERS[min(5, i + 2)]
        kinds = ch["grunts"] + nxt["grunts"][:1]
        count = sum(HARD_WAVES)
        row = {"id": 1000 + i, "name": name, "mapID": min(5, i + 1), "bgm": DUNGEON_BGM,
               "maxMobNum": 6 + i, "timeLimit": float(10 * round((80 + 6 * count) / 10)),
               "gradeDieNum": 0, "gradePassTime": 50 + 4 * count, "gradeComboNum": 30 + 5 * i,
               "gradeHpPct": 40, "lottoId": 7600 + i}
        if i == 0:
            row["cutScene1"] = 10001
        for g, size in enumerate(HARD_WAVES[:-1]):
            order = kinds[g % 4:] + kinds[:g % 4]
            row["group%d" % g] = group(mobs, order, slot, [0] * size, HARD_POINTS, HARD_MODES)
        last = [ch["elite"]] + kinds * 2
        row["group%d" % (len(HARD_WAVES) - 1)] = group(mobs, last, slot, [0] * HARD_WAVES[-1],
                                                        [4, 0, 3, 1, 2, 0], [1, 0, 0, 0, 0, 0])
        rows.append(row)
    for i, name in enumerate(NIGHTMARE):
        slot = 40 + i
        ch = CHAPTERS[i + 1]
        row = {"id": 1100 + i, "name": name, "mapID": i + 1, "bgm": BOSS_BGM, "timeLimit": 300.0,
               "gradeDieNum": 0, "gradePassTime": 150, "gradeComboNum": 40 + 5 * i,
               "gradeHpPct": 40, "lottoId": 7610 + i}
        boss = mobs.mob(BOSSES[i], slot)
        escort = mobs.mob(ch["elite"], slot)
        row["group0"] = lines(["%d,4,2,0" % boss, "%d,0,0,0" % escort, "%d,3,0,0" % escort])
        rows.append(row)
    for t, name in enumerate(DUELS):
        slot = 50 + t
        row = {"id": 1200 + t, "name": name, "mapID": 3 if t < 3 else 5, "bgm": DUEL_BGM,
               "timeLimit": 180.0, "gradeDieNum": 0, "gradePassTime": 90, "gradeComboNum": 30,
               "gradeHpPct": 50}
        row["group0"] = lines(["%d,0,0,0" % mobs.mob("duel%d" % t, slot)])
        rows.append(row)
    for j, (name, kinds, chapter) in enumerate(BONUS):
        slot = 60 + j
        row = {"id": 1300 + j, "name": name, "mapID": chapter, "bgm": BONUS_BGM,
               "timeLimit": 120.0, "gradeDieNum": 0, "gradePassTime": 90, "gradeComboNum": 25,
               "gradeHpPct": 60, "lottoId": 7620 + j, "lottoS": 7670 + j, "cutScene1": 13001 + j}
        # Five waves of 4 to 12 coin carriers; the last one is big enough to juggle ten at once.
        for g in range(5):
            n = 4 + 2 * g
            row["group%d" % g] = group(mobs, kinds, slot, [0.4 * k for k in range(n)],
                                       [0, 1, 2, 3, 4], (0, 0, 0, 0, 1))
        rows.append(row)
    return rows


def bonus_links():
    return {n: opts["link"] for n, (_, _, opts) in STORY.items() if "link" in opts}
