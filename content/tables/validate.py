"""Cross-reference and behaviour check of the generated tables; returns a list of problems.

An empty list means the tables are sound. The build refuses to write a package otherwise.
Besides ids that must resolve, it checks the rules the game code relies on: behaviours that only
work with certain skills, dungeon waves that must fit under their cap, props that must break to
drop their loot, texts that must carry the placeholders the screens fill in, loot pools that
the game's rules can actually draw (rewards.py).
"""
import rewards
from common import bitset, parse_spawns, pool_items

# Language texts the program shows (chapter titles, subtitles, tiers, days and every fixed id).
CODE_TEXT_IDS = sorted(set(
    list(range(0, 5)) + [5, 7, 8, 10, 11] + list(range(12, 24)) + [26, 29, 42, 43, 44, 45, 46, 47,
                                                                    48, 49, 50, 52]
    + list(range(53, 60)) + list(range(61, 66)) + [68, 70, 71, 74] + list(range(81, 91))
    + [93] + list(range(94, 99)) + [99, 100, 102, 103, 108, 111, 117, 118, 119, 123, 128]
    + list(range(132, 141)) + [142, 143, 145, 149]))
# Texts whose users replace "|0|".
PLACEHOLDER_TEXTS = [26, 42, 52]

SPEAKERS = {"hero", "girl", "heroine", "boss1", "boss2", "boss3", "boss4"}
STEP_KEYS = ["s1-1", "s1-2", "s2-1", "s2-2", "s3-1", "s3-2"]
MOB_POINTS, ITEM_POINTS, DUNGEON_POINTS = 15, 6, 5
SECTION_OF_STEP = {"s1-1": 0, "s1-2": 0, "s2-1": 1, "s2-2": 1, "s3-1": 2, "s3-2": 2}
GUIDES_STARTED = [1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 21, 101, 102, 104]
BATTLE_GUIDES = [1, 2, 3, 4, 11, 21]
MAX_TEXT_BYTES = 255
GUIDE_TEXT_BYTES = 39 * 4
TEMPLATES = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}
HERO_CHAINS = (10100, 10200, 10300)
CYAN_WOLF_SKILLS = set(range(20010, 20016))
CURRENCIES = {2000, 2100, 2101, 2110, 2111}
PICKUP_ITEMS = CURRENCIES | {2200, 2210}


def by_id(rows, key="id"):
    return {r[key]: r for r in rows}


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
    weapons = by_id(t["weapon"])
    fashions = by_id(t["fashion"])
    scenes = {}
    for r in t["cutScene"]:
        scenes.setdefault(r["sceneId"], []).append(r)
    guides = by_id(t["guide"])
    story = by_id(t["level"])
    levels = by_id(t["level"] + t["dungeon"])

    def lotto_ok(pid, where):
        check(pid == 0 or pid in lottos, "%s names lotto pool %d, which no row defines" % (where, pid))

    # Skills and projectiles.
    for s in t["skill"]:
        sid = s["id"]
        flags = bitset(s.get("flags"))
        acts = [j for j in range(4) if "act%d" % j in s]
        check(acts and all(s["act%d" % j] for j in acts), "skill %d has no act" % sid)
        for j in range(4):
            p = s.get("projectile%d" % j, 0)
            check(p == 0 or p in projectiles, "skill %d names projectile %d" % (sid, p))
            if p and 2 in flags:
                # Projectile skills fire at the origin; only a self-placing projectile works.
                check(4 in bitset(projectiles.get(p, {}).get("flags")),
                      "skill %d fires projectile %d from the origin" % (sid, p))
            for k in range(4):
                if "act%deff%d" % (j, k) in s:
                    check(s.get("act%dani%d" % (j, k)), "skill %d effect %d.%d has no animation"
                          % (sid, j, k))
    for p in t["projectile"]:
        pid, flags = p["id"], bitset(p.get("flags"))
        check(p["type"] in (0, 1, 2), "projectile %d type %d" % (pid, p["type"]))
        if p["type"] == 1:
            check("/" in p.get("state1", ""), "sky strike %d lacks state1" % pid)
            check(not p.get("state0") or "/" in p["state0"], "sky strike %d state0" % pid)
            check(2 in flags, "sky strike %d cannot count its strikes (flag 2)" % pid)
        else:
            check(p.get("sprite"), "projectile %d has no sprite" % pid)
            check(p.get("hitTimes", 0) >= 1, "projectile %d deals no damage (hitTimes)" % pid)
            check(p.get("speed", 100) > 0 and p.get("range", 200) > 0,
                  "projectile %d never flies" % pid)
    for c in t["comboAction"]:
        for k in range(1, 6):
            sid = c.get("skill%d" % k)
            check(sid is None or sid in skills, "combo %d names skill %s" % (c["id"], sid))
            check(sid is None or skills.get(sid, {}).get("type") == 0,
                  "combo %d step %d is not a normal attack" % (c["id"], k))
    for w in t["weapon"]:
        check(w["combo"] in combos, "weapon %d names combo %d" % (w["id"], w["combo"]))

    # Upgrade chains: complete, and each step dearer than the one before.
    def chain(rows, base, first, steps, cost_keys, what):
        ids = [base + first + s for s in range(steps)]
        check(all(i in rows for i in ids), "%s chain %d incomplete" % (what, base + first))
        costs = [rows[i].get(cost_keys[0], 0) for i in ids if i in rows]
        check(all(a < b for a, b in zip(costs[1:], costs[2:])) and costs[1:2] and costs[1] > 0,
              "%s chain %d: upgrade prices do not rise" % (what, base + first))
    for base in (8000000, 8000100, 8000200):
        chain(weapons, base, 0, 20, ["reqMoney"], "weapon")
    for base in HERO_CHAINS:
        chain(skills, base, 0, 20, ["reqMoney"], "skill")
        check(all(skills.get(base + s, {}).get("type") != 0 for s in range(20)),
              "skill chain %d holds a normal attack" % base)
    for first in (92001, 91001, 90001):
        chain(fashions, first - 1, 1, 20, ["reqMoney"], "costume")
        check(all(fashions.get(first + k, {}).get("skin") for k in range(20)),
              "costume chain %d lacks skins" % first)
    check(10400 in skills, "revival skill 10400 missing")
    for sid in range(10001, 10013):
        check(skills.get(sid, {}).get("type") == 0, "normal attack %d missing" % sid)

    # Mobs and the behaviours they drive.
    bosses = {lv.get("arg1") for lv in t["level"] if lv.get("condType") == 1}
    for m in t["mob"]:
        mid, tpl = m["id"], m["templateID"]
        where = "mob %d" % mid
        ids = [int(x) for x in m["skillId"].split(",") if x]
        check(m["AILevel"] >= 1, "%s has AILevel below 1" % where)
        check(tpl in TEMPLATES, "%s has behaviour %d, which drives nothing" % (where, tpl))
        check(ids, "%s has no skill" % where)
        for sid in ids:
            check(sid in skills, "%s names skill %d" % (where, sid))
        check(m.get("avatar"), "%s has no avatar" % where)
        check(m["HP"] > 0 and m["ATK"] > 0, "%s has no HP or attack" % where)
        rooted = 0 in bitset(m.get("flags"))
        if tpl == 2 and 20020 in ids:
            check(20021 in skills, "%s: the far choice 20021 is missing" % where)
        if tpl == 6:
            # Any other skill makes the cyan-wolf behaviour back away for ever.
            check(set(ids) <= CYAN_WOLF_SKILLS, "%s: behaviour 6 only uses 20010..20015" % where)
            if mid in bosses:
                check(20015 in skills, "%s: boss counter 20015 missing" % where)
        if tpl == 4 and mid in bosses:
            check(20257 in skills, "%s: boss counter 20257 missing" % where)
        if tpl == 10:
            check(m.get("avatar") == "main" and m.get("weapon"), "hero-like %s needs main and a "
                  "weapon" % where)
            check(any(i - i % 100 in HERO_CHAINS for i in ids), "hero-like %s has no chain skill"
                  % where)
        if tpl == 11:
            check(rooted, "turret %s is not rooted" % where)
        if 20047 in ids:
            for fam in (11300, 11400):
                check(fam + mid % 100 in mob_rows,
                      "%s summons %d, which no row defines" % (where, fam + mid % 100))
        lotto_ok(m["lottoId"], where)

    for r in t["reactor"]:
        lotto_ok(r["lottoId"], "reactor %d" % r["id"])
        check(r["type"] in (0, 1) and r.get("sprite"), "reactor %d" % r["id"])
        check(0 <= r["initState"] < max(1, r["stateNum"]), "reactor %d initState" % r["id"])
        if 3 in bitset(r.get("flags")) and r["type"] == 1:
            # A breakable prop can take hits only until its toughness runs out once, so it
            # reaches its drop only when that happens in its last state.
            check(r["stateNum"] == 1, "reactor %d never breaks" % r["id"])

    # Story levels.
    modes = set()
    for n in range(1, 26):
        check(n in story, "story level %d missing" % n)
    for lv in t["level"]:
        where = "level %d" % lv["id"]
        check(lv.get("name"), "%s has no name" % where)
        if lv.get("link"):
            check(lv["link"] in levels, "%s links to %d, which no row defines" % (where, lv["link"]))
            check(1300 <= lv["link"] < 1400, "%s links to %d, not a bonus dungeon" %
                  (where, lv["link"]))
            continue
        check(1 <= lv.get("mapID", 0) <= 5 and lv.get("bgm", 0) > 0, "%s map or music" % where)
        spawned = set()
        for key in STEP_KEYS:
            check(key in lv, "%s lacks %s" % (where, key))
            section = SECTION_OF_STEP[key]
            for mid, point, mode, time, fields in parse_spawns(lv.get(key, "")):
                spawned.add(mid)
                modes.add(mode)
                check(mid in mob_rows, "%s %s spawns mob %d" % (where, key, mid))
                check(5 * section <= point < 5 * section + 5,
                      "%s %s uses spawn point %d outside its section" % (where, key, point))
                check(len(fields) in (4, 6), "%s %s line has %d fields" % (where, key, len(fields)))
                m = mob_rows.get(mid, {})
                if m.get("templateID") == 11:
                    check(len(fields) == 6 and fields[4] != "0" and 0 <= int(fields[5]) <= 3,
                          "%s %s turret %d needs a facing and a fire second 0..3" %
                          (where, key, mid))
        for k in range(1, 5):
            cs = lv.get("cutScene%d" % k, 0)
            check(cs == 0 or cs in scenes, "%s plays cut scene %d" % (where, cs))
        check(lv.get("condType") == 1 and lv.get("arg1") in spawned and lv.get("arg2", 0) >= 1,
              "%s finishes on mob %s, which it never spawns" % (where, lv.get("arg1")))
        if lv["id"] % 5 == 0:
            check(lv.get("arg1", 0) // 100 == 112, "%s: a chapter must end on its boss" % where)
        check(lv.get("arg1") in {e[0] for e in parse_spawns(lv.get("s3-2", ""))},
              "%s: its leader must come in the last step" % where)
        check(not any(lv.get("arg1") == e[0] for key in STEP_KEYS[:-1]
                      for e in parse_spawns(lv.get(key, ""))),
              "%s: its leader comes early and would end the level there" % where)
        check(lv.get("timeLimit", 0) == 0 or lv["timeLimit"] > lv["gradePassTime"],
              "%s: time limit below par" % where)
        lotto_ok(lv.get("lotto", 0), where)
        lotto_ok(lv.get("lottoS", 0), where)
        for line in lv.get("reactors", "").split("\n"):
            if line:
                rid, point, lotto = (int(x) for x in line.split(","))
                check(rid in reactors, "%s places reactor %d" % (where, rid))
                check(0 <= point < ITEM_POINTS, "%s uses item point %d" % (where, point))
                if lotto > 0:
                    lotto_ok(lotto, where)
    check({0, 1, 2, 3} <= modes, "story levels use spawn modes %s only" % sorted(modes))
    check(any(lv.get("timeLimit") for lv in t["level"]), "no story level has a time limit")

    # Dungeons.
    for d in t["dungeon"]:
        did = d["id"]
        where = "dungeon %d" % did
        check(did not in story, "%s overlaps a story level id" % where)
        check(1000 <= did < 1400, "%s is of no dungeon class" % where)
        check(1 <= d.get("mapID", 0) <= 5 and d.get("bgm", 0) > 0, "%s map or music" % where)
        cs = d.get("cutScene1", 0)
        check(cs == 0 or cs in scenes, "%s plays cut scene %d" % (where, cs))
        lotto_ok(d.get("lottoId", 0), where)
        lotto_ok(d.get("lottoS", 0), where)
        check("group0" in d, "%s has no group" % where)
        groups = []
        while "group%d" % len(groups) in d:
            groups.append(parse_spawns(d["group%d" % len(groups)]))
        check(len(groups) <= 20, "%s has more than 20 groups" % where)
        check(not any("group%d" % g in d for g in range(len(groups) + 1, 20)),
              "%s has a gap in its groups" % where)
        for g, entries in enumerate(groups):
            check(entries, "%s group %d is empty" % (where, g))
            for mid, point, mode, time, fields in entries:
                check(mid in mob_rows, "%s group %d spawns mob %d" % (where, g, mid))
                check(0 <= point < DUNGEON_POINTS, "%s spawns outside section 0" % where)
                m = mob_rows.get(mid, {})
                # Inside dungeons only the dungeon pools (or flag 1) drop anything.
                check(7010 <= m.get("lottoId", 0) <= 7100 or 1 in bitset(m.get("flags"))
                      or m.get("lottoId", 0) == 0, "%s mob %d drops nothing there" % (where, mid))
        kind = did // 100
        if kind == 10:
            cap = d.get("maxMobNum", 0)
            check(all(len(g) <= cap for g in groups), "%s has a wave above its cap %d" % (where, cap))
        if kind in (11, 12):
            check(len(groups) == 1, "%s fights only its first group" % where)
        if kind == 12:
            check(all(mob_rows.get(e[0], {}).get("templateID") == 10 for e in groups[0]),
                  "%s opponent does not fight like the hero" % where)
    for k in range(5):
        check(1000 + k in levels and 1100 + k in levels and 1200 + k in levels,
              "dungeon column %d incomplete" % k)
    check(1300 in levels, "no bonus dungeon")

    # Dialogue and texts.
    for sid, lines in scenes.items():
        numbers = sorted(r["linesId"] for r in lines)
        check(numbers == list(range(1, len(numbers) + 1)), "cut scene %d line numbers" % sid)
        for r in lines:
            check(r["charName"] in SPEAKERS, "cut scene %d speaker %s" % (sid, r["charName"]))
            check(r["position"] in (0, 1), "cut scene %d position" % sid)
            check(0 < len(r["lines"].encode("utf-8")) <= MAX_TEXT_BYTES,
                  "cut scene %d line too long" % sid)
    for tid in CODE_TEXT_IDS:
        check(tid in langs, "language text %d missing" % tid)
    for tid in PLACEHOLDER_TEXTS:
        check("|0|" in langs.get(tid, {}).get("content", ""), "text %d lacks |0|" % tid)
    for text in langs.values():
        check(isinstance(text.get("content"), str) and text["content"], "empty text %d" % text["id"])

    # Guides.
    for gid in GUIDES_STARTED:
        check(gid in guides, "guide step %d missing" % gid)
    for gid in BATTLE_GUIDES:
        check(guides.get(gid, {}).get("type") == 0, "battle guide %d is not of type 0" % gid)
    for g in t["guide"]:
        seen, cur = set(), g["id"]
        while cur:
            if cur in seen or cur not in guides:
                problems.append("guide chain from %d does not end (at %d)" % (g["id"], cur))
                break
            seen.add(cur)
            cur = guides[cur]["nextId"]
        check(len(g.get("content", "").encode("utf-8")) <= GUIDE_TEXT_BYTES, "guide %d text" % g["id"])
        if g["type"] != 0 and g.get("handType", 0) != -1:
            check(g["width"] > 0 and g["height"] > 0, "menu guide %d has no target" % g["id"])

    # Rewards.
    for pid, p in lottos.items():
        items = pool_items(p)
        check(items, "lotto %d has no item" % pid)
        for item, num, chance in items:
            check(item in PICKUP_ITEMS and num > 0 and 0 < chance <= 100,
                  "lotto %d item %d x%d at %d%%" % (pid, item, num, chance))
    for lv in t["level"] + t["dungeon"]:
        for key in ("lotto", "lottoId", "lottoS"):
            pool = lottos.get(lv.get(key, 0))
            if pool:
                # The result chest pays through the hero state, which ignores potions.
                check(all(i in CURRENCIES for i, _, _ in pool_items(pool)),
                      "level %d chest %d holds a non-currency" % (lv["id"], pool["id"]))
    # Every pool must be one the game's rules can draw, and no row may count on one they never do.
    for pid in rewards.undrawn_pools(t):
        problems.append("lotto %d is never drawn: no chest, drop, prop or gift reaches it" % pid)
    for where, key, pid in rewards.dead_references(t):
        problems.append("%s %s names pool %d, which the game never draws there" % (where, key, pid))
    check(7000 in lottos, "daily gift draw pool 7000 missing")
    check(sorted(r["id"] for r in t["dailyGift"]) == [0, 1, 2, 3, 4], "daily gifts 0..4")
    check(all(r["itemId"] in CURRENCIES and r["num"] > 0 for r in t["dailyGift"]), "daily gift items")
    check(sorted(r["id"] for r in t["achievement"]) == list(range(1, 25)), "achievements 1..24")
    for a in t["achievement"]:
        check(0 < a["level1"] < a["level2"] < a["level3"], "achievement %d targets" % a["id"])
        check("{0}" in a.get("desc", "") and a.get("name"), "achievement %d text" % a["id"])
        check(1 <= a["type"] <= 5, "achievement %d mark" % a["id"])
    ranks = sorted(t["rank"], key=lambda r: r["id"])
    check([r["id"] for r in ranks] == list(range(5)), "rank tiers 0..4")
    check(all(a["base"] < b["base"] for a, b in zip(ranks, ranks[1:])), "rank bases must rise")
    check(all(r["tuner"] > 0 for r in ranks), "rank tuner 0")
    fake = sorted(t["fakeRank"], key=lambda r: r["rank"])
    check([r["rank"] for r in fake] == list(range(1, 51)), "listed ranks 1..50")
    check(all(a["baseValue"] > b["baseValue"] for a, b in zip(fake, fake[1:])),
          "listed scores must fall with the rank")
    check(len({r["charName"] for r in fake}) == 50, "listed names repeat")
    props = t["playerProps"]
    check([p["level"] for p in props] == list(range(1, 101)), "hero levels 1..100")
    check(all(a["exp"] < b["exp"] for a, b in zip(props, props[1:-1])), "experience curve")
    check(t["option"] and t["option"][0].get("spRefillRate") == 10, "SP refill rate")
    check(t["option"] and all(v == 0 for k, v in t["option"][0].items() if k != "spRefillRate"),
          "developer options must be off")
    return problems
