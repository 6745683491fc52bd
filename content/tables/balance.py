#!/usr/bin/python3
"""Prints the progression and economy that the tables imply (the numbers in content/DESIGN.md).

Assumes a first pass of the story that kills every spawned mob, breaks every barrel, opens one
chest per level and spends money greedily on the cheapest next upgrade step.
"""
import generate
import hero
from validate import parse_spawns

MONEY, SOUL1, SOUL2, IRON1, IRON2 = 2000, 2100, 2101, 2110, 2111


def expected(pool, lottos):
    """Expected items of one draw of a pool."""
    p = lottos[pool]
    items = []
    k = 0
    while "itemId%d" % k in p and p["itemId%d" % k]:
        items.append((p["itemId%d" % k], p["itemNum%d" % k], p["itemChance%d" % k]))
        k += 1
    out = {}
    if p["type"] == 1:
        total = sum(c for _, _, c in items)
        for item, num, chance in items:
            out[item] = out.get(item, 0) + num * chance / total
    else:
        for item, num, chance in items:
            out[item] = out.get(item, 0) + num * max(0, chance - 1) / 100.0
    return out


def add(bag, more, times=1.0):
    for k, v in more.items():
        bag[k] = bag.get(k, 0) + v * times


def main():
    t = generate.build_tables()
    lottos = {r["id"]: r for r in t["lotto"]}
    mob_rows = {r["id"]: r for r in t["mob"]}
    levels = {r["id"]: r for r in t["level"] + t["dungeon"]}
    reactors = {r["id"]: r for r in t["reactor"]}
    props = hero.player_props()
    weapons = {r["id"]: r for r in t["weapon"]}
    costs = []
    for s in range(1, 20):
        costs.append((hero.weapon_cost(s), "weapon", s))
        costs.append((hero.skill_cost(s), "skill", s))
    for s in range(2, 21):
        costs.append((hero.fashion_cost(s), "costume", s))
    level, exp = 1, 0
    bag = {}
    owned = {"weapon": [0, 0, 0], "skill": [0, 0, 0], "costume": [1, 1, 1]}
    print("| level | mobs | par time s | hero level after | money earned | bag money | next step cost "
          "| grunt / leader s |")
    print("|---|---|---|---|---|---|---|---|")
    total_time = 0.0
    for n in range(1, 26):
        row = levels[n]
        data = levels[row["link"]] if row.get("link") else row
        keys = [k for k in data if k.startswith("s") and "-" in k] or \
            [k for k in data if k.startswith("group")]
        earned = {}
        count = 0
        entry_level = level
        for key in keys:
            for mid, _, _, _, _ in parse_spawns(data[key]):
                m = mob_rows[mid]
                count += 1
                exp += m["exp"]
                while level < 100 and exp > props[level - 1]["exp"]:
                    exp -= props[level - 1]["exp"]
                    level += 1
                if m["lottoId"]:
                    add(earned, expected(m["lottoId"], lottos))
        for line in data.get("reactors", "").split("\n"):
            if line:
                add(earned, expected(reactors[int(line.split(",")[0])]["lottoId"], lottos))
        pool = data.get("lotto") or data.get("lottoId")
        add(earned, expected(pool, lottos))
        add(bag, earned)
        par = data["gradePassTime"]
        total_time += par
        bought = 0
        while True:
            best = None
            for (money, m1, m2), kind, step in costs:
                mats = {"weapon": (IRON1, IRON2), "skill": (SOUL1, SOUL2), "costume": (IRON2, SOUL2)}
                a, b = mats[kind]
                cur = min(owned[kind])
                if step != cur + 1:
                    continue
                if bag.get(MONEY, 0) >= money and bag.get(a, 0) >= m1 and bag.get(b, 0) >= m2:
                    if best is None or money < best[0][0]:
                        best = ((money, m1, m2), kind, step, a, b)
            if best is None:
                break
            (money, m1, m2), kind, step, a, b = best
            bag[MONEY] -= money
            bag[a] = bag.get(a, 0) - m1
            bag[b] = bag.get(b, 0) - m2
            owned[kind][owned[kind].index(min(owned[kind]))] += 1
            bought += 1
        nxt = min(hero.weapon_cost(min(owned["weapon"]) + 1)[0], hero.skill_cost(
            min(owned["skill"]) + 1)[0], hero.fashion_cost(min(owned["costume"]) + 1)[0])
        # Seconds of plain sword combos (3.2 x attack over about 1.6 s) to fell the level's
        # first grunt and its leader, for the hero as he enters the level.
        sword = weapons[8000000 + min(owned["weapon"])]
        dps = 2.0 * (2 * props[entry_level - 1]["attack"] + sword["attack"])
        first = parse_spawns(data[keys[0]])[0][0]
        leader = data.get("arg1") or max((mob_rows[e[0]]["HP"], e[0]) for k in keys
                                         for e in parse_spawns(data[k]))[1]
        print("| %d | %d | %d | %d | %d | %d | %d (%d bought) | %.1f / %.0f |" % (
            n, count, par, level, earned.get(MONEY, 0), bag.get(MONEY, 0), nxt, bought,
            mob_rows[first]["HP"] / dps, mob_rows[leader]["HP"] / dps))
    print()
    print("story par time: %.0f min; materials left: %s" % (total_time / 60, {
        k: int(v) for k, v in bag.items() if k != MONEY}))
    print("upgrades owned after the story:", owned)
    print()
    print("| dungeon | mobs | par s | money | iron1 | iron2 | soul1 | soul2 |")
    print("|---|---|---|---|---|---|---|---|")
    for did in sorted(k for k in levels if k >= 1000):
        d = levels[did]
        earned, count = {}, 0
        g = 0
        while "group%d" % g in d:
            for mid, _, _, _, _ in parse_spawns(d["group%d" % g]):
                m = mob_rows[mid]
                count += 1
                # Dungeon mobs drop only from the dungeon pools (or with flag 1).
                if 7010 <= m["lottoId"] <= 7100:
                    add(earned, expected(m["lottoId"], lottos))
            g += 1
        if d.get("lottoId"):
            add(earned, expected(d["lottoId"], lottos))
        print("| %d %s | %d | %d | %d | %.1f | %.1f | %.1f | %.1f |" % (
            did, d["name"], count, d["gradePassTime"], earned.get(MONEY, 0), earned.get(IRON1, 0),
            earned.get(IRON2, 0), earned.get(SOUL1, 0), earned.get(SOUL2, 0)))


if __name__ == "__main__":
    main()
