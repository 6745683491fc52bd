"""Cross-reference check of the generated tables; returns a list of problems (empty = sound)."""

# Language texts the program shows (chapter titles, subtitles, tiers, days and every fixed id).
CODE_TEXT_IDS = sorted(set(
    list(range(0, 5)) + [5, 7, 8, 10, 11] + list(range(12, 24)) + [26, 29, 42, 43, 44, 45, 46, 47,
                                                                    48, 49, 50, 52]
    + list(range(53, 60)) + list(range(61, 66)) + [68, 70, 71, 74] + list(range(81, 91))
    + [93] + list(range(94, 99)) + [99, 100, 102, 103, 108, 111, 117, 118, 119, 123, 128]
    + list(range(132, 141)) + [142, 143, 145, 149]))

SPEAKERS = {"hero", "girl", "heroine", "boss1", "boss2", "boss3", "boss4"}
STEP_KEYS = ["s1-1", "s1-2", "s2-1", "s2-2", "s3-1", "s3-2"]
MOB_POINTS, ITEM_POINTS, DUNGEON_POINTS = 15, 6, 5
GUIDES_STARTED = [1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 21, 101, 102, 104]
MAX_TEXT_BYTES = 255


def by_id(rows, key="id"):
    return {r[key]: r for r in rows}


def parse_spawns(text):
    out = []
    for line in text.split("\n"):
        if not line:
            continue
        fields = line.split(",")
        out.append((int(fields[0]), int(fields[1]), int(fields[2]), float(fields[3]), fields))
    return out


def validate(t):
    problems = []

    def check(cond, message):
        if not cond:
            problems.append(message)

    for name, rows in t.items():
        ids = [r.get("id") for r in rows if "id" in r]
        check(len(ids) == len(set(ids)), "%s: duplicate ids" % name)

    skills = by_id(t["skill"])
    projectiles = by_id(t["projectile"])
    mob_rows = by_id(t["mob"])
    lottos = by_id(t["lotto"])
    reactors = by_id(t["reactor"])
    langs = by_id(t["lang"])
    combos = by_id(t["comboAction"])
    scenes = {r["sceneId"] for r in t["cutScene"]}
    guides = by_id(t["guide"])
    levels = by_id(t["level"] + t["dungeon"])

    def lotto_ok(pid, where):
        check(pid == 0 or pid in lottos, "%s names lotto pool %d, which no row defines" % (where, pid))

    for s in t["skill"]:
        for j in range(4):
            p = s.get("projectile%d" % j, 0)
            check(p == 0 or p in projectiles, "skill %d names projectile %d" % (s["id"], p))
    for c in t["comboAction"]:
        for k in range(1, 6):
            sid = c.get("skill%d" % k)
            check(sid is None or sid in skills, "combo %d names skill %s" % (c["id"], sid))
    for w in t["weapon"]:
        check(w["combo"] in combos, "weapon %d names combo %d" % (w["id"], w["combo"]))
    for base in (8000000, 8000100, 8000200):
        check(all(base + s in by_id(t["weapon"]) for s in range(20)), "weapon chain %d" % base)
    for base in (10100, 10200, 10300):
        check(all(base + s in skills for s in range(20)), "skill chain %d" % base)
    check(10400 in skills, "revival skill 10400 missing")
    for sid in range(10001, 10013):
        check(sid in skills, "normal attack %d missing" % sid)
    fashions = by_id(t["fashion"])
    for first in (92001, 91001, 90001):
        check(all(first + k in fashions for k in range(20)), "costume chain %d" % first)

    for m in t["mob"]:
        check(m["AILevel"] >= 1, "mob %d has AILevel below 1" % m["id"])
        for piece in m["skillId"].split(","):
            if piece:
                check(int(piece) in skills, "mob %d names skill %s" % (m["id"], piece))
        if "20047" in m["skillId"].split(","):
            for fam in (11300, 11400):
                check(fam + m["id"] % 100 in mob_rows,
                      "mob %d summons %d, which no row defines" % (m["id"], fam + m["id"] % 100))
        lotto_ok(m["lottoId"], "mob %d" % m["id"])
        if m["templateID"] == 10:
            check(m.get("avatar") == "main" and m.get("weapon"), "hero-like mob %d" % m["id"])

    for r in t["reactor"]:
        lotto_ok(r["lottoId"], "reactor %d" % r["id"])

    for lv in t["level"]:
        where = "level %d" % lv["id"]
        if lv.get("link"):
            check(lv["link"] in levels, "%s links to %d, which no row defines" % (where, lv["link"]))
            continue
        spawned = set()
        for key in STEP_KEYS:
            check(key in lv, "%s lacks %s" % (where, key))
            for mid, point, mode, time, fields in parse_spawns(lv.get(key, "")):
                spawned.add(mid)
                check(mid in mob_rows, "%s %s spawns mob %d" % (where, key, mid))
                check(0 <= point < MOB_POINTS, "%s %s uses spawn point %d" % (where, key, point))
                check(len(fields) in (4, 6), "%s %s line has %d fields" % (where, key, len(fields)))
        for k in range(1, 5):
            cs = lv.get("cutScene%d" % k, 0)
            check(cs == 0 or cs in scenes, "%s plays cut scene %d" % (where, cs))
        check(lv.get("condType") == 1 and lv.get("arg1") in spawned,
              "%s finishes on mob %s, which it never spawns" % (where, lv.get("arg1")))
        lotto_ok(lv["lotto"], where)
        lotto_ok(lv["lottoS"], where)
        for line in lv.get("reactors", "").split("\n"):
            if line:
                rid, point, lotto = (int(x) for x in line.split(","))
                check(rid in reactors, "%s places reactor %d" % (where, rid))
                check(0 <= point < ITEM_POINTS, "%s uses item point %d" % (where, point))
                if lotto > 0:
                    lotto_ok(lotto, where)
    for d in t["dungeon"]:
        where = "dungeon %d" % d["id"]
        check(d["id"] not in by_id(t["level"]), "%s overlaps a story level id" % where)
        cs = d.get("cutScene1", 0)
        check(cs == 0 or cs in scenes, "%s plays cut scene %d" % (where, cs))
        lotto_ok(d["lottoId"], where)
        lotto_ok(d["lottoS"], where)
        check("group0" in d, "%s has no group" % where)
        g = 0
        while "group%d" % g in d:
            for mid, point, mode, time, fields in parse_spawns(d["group%d" % g]):
                check(mid in mob_rows, "%s group %d spawns mob %d" % (where, g, mid))
                check(0 <= point < DUNGEON_POINTS, "%s spawns outside section 0" % where)
            g += 1
        check(g <= 20, "%s has more than 20 groups" % where)
    for k in range(5):
        check(1000 + k in levels and 1100 + k in levels and 1200 + k in levels,
              "dungeon column %d incomplete" % k)

    for r in t["cutScene"]:
        check(r["charName"] in SPEAKERS, "cut scene %d speaker %s" % (r["sceneId"], r["charName"]))
        check(len(r["lines"].encode("utf-8")) <= MAX_TEXT_BYTES, "cut scene %d line too long" %
              r["sceneId"])
    for tid in CODE_TEXT_IDS:
        check(tid in langs, "language text %d missing" % tid)
    for text in langs.values():
        check(isinstance(text.get("content"), str) and text["content"], "empty text %d" % text["id"])

    for gid in GUIDES_STARTED:
        check(gid in guides, "guide step %d missing" % gid)
    for g in t["guide"]:
        seen, cur = set(), g["id"]
        while cur:
            if cur in seen or cur not in guides:
                problems.append("guide chain from %d does not end (at %d)" % (g["id"], cur))
                break
            seen.add(cur)
            cur = guides[cur]["nextId"]
        check(len(g.get("content", "").encode("utf-8")) <= MAX_TEXT_BYTES, "guide %d text" % g["id"])

    for pid, p in lottos.items():
        check("itemId0" in p and p["itemId0"], "lotto %d has no item" % pid)
    check(7000 in lottos, "daily gift draw pool 7000 missing")
    check(sorted(r["id"] for r in t["dailyGift"]) == [0, 1, 2, 3, 4], "daily gifts 0..4")
    check(sorted(r["id"] for r in t["achievement"]) == list(range(1, 25)), "achievements 1..24")
    for a in t["achievement"]:
        check(0 < a["level1"] < a["level2"] < a["level3"], "achievement %d targets" % a["id"])
    check(sorted(r["id"] for r in t["rank"]) == list(range(5)), "rank tiers 0..4")
    check(sorted(r["rank"] for r in t["fakeRank"]) == list(range(1, 51)), "listed ranks 1..50")
    check(len(t["playerProps"]) == 100, "hero levels")
    return problems
