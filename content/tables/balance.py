#!/usr/bin/python3
"""Writes the economy figures of content/DESIGN.md from the tables (test_tables.py checks that
the page holds exactly what this computes).

The pay of a run follows the game's rules (rewards.py). The story table assumes a first pass
that fells every mob before the level's leader, breaks every barrel, opens one chest per level
and spends money greedily on the cheapest next upgrade step.

Run: balance.py (prints the sections), balance.py --write (rewrites them in the page).
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate  # noqa: E402
import hero  # noqa: E402
import rewards  # noqa: E402

MONEY, SOUL1, SOUL2, IRON1, IRON2 = 2000, 2100, 2101, 2110, 2111
PAGE = os.path.join(os.path.dirname(HERE), "DESIGN.md")
BEGIN, END = "<!-- balance.py: %s -->", "<!-- end of balance.py: %s -->"


def add(bag, more, times=1.0):
    for k, v in more.items():
        bag[k] = bag.get(k, 0) + v * times


def total(income):
    """One bag from run_income's per-source bags."""
    bag = {}
    for part in income.values():
        add(bag, part)
    return bag


def story_runs(t):
    return {run.played: run for run in rewards.runs(t) if run.played < rewards.SECOND_CHEST_BELOW}


def kind_of(run):
    """The page's name for the kind of a level."""
    cls = rewards.level_class(run.record.get("id", 0))
    if cls == "story":
        return "boss" if run.record.get("arg1", 0) // 100 == 112 else "story"
    return cls


def story_section(t):
    mob_rows = {r["id"]: r for r in t["mob"]}
    props = hero.player_props()
    weapons = {r["id"]: r for r in t["weapon"]}
    costs = []
    for s in range(1, 20):
        costs.append((hero.weapon_cost(s), "weapon", s))
        costs.append((hero.skill_cost(s), "skill", s))
    for s in range(2, 21):
        costs.append((hero.fashion_cost(s), "costume", s))
    mats = {"weapon": (IRON1, IRON2), "skill": (SOUL1, SOUL2), "costume": (IRON2, SOUL2)}
    level, exp = 1, 0
    bag = {}
    owned = {"weapon": [0, 0, 0], "skill": [0, 0, 0], "costume": [1, 1, 1]}
    out = ["| level | mobs | par time s | hero level after | money earned | bag money "
           "| next step cost | grunt / leader s |", "|---|---|---|---|---|---|---|---|"]
    total_time = 0.0
    runs = story_runs(t)
    for n in range(1, 26):
        run = runs[n]
        data = run.record
        cls = rewards.level_class(data["id"])
        spawned = rewards.spawned_mobs(data, cls)
        entry_level = level
        for mid in spawned:
            exp += mob_rows[mid]["exp"]
            while level < 100 and exp > props[level - 1]["exp"]:
                exp -= props[level - 1]["exp"]
                level += 1
        earned = total(rewards.run_income(t, run))
        add(bag, earned)
        par = data["gradePassTime"]
        total_time += par
        bought = 0
        while True:
            best = None
            for (money, m1, m2), kind, step in costs:
                a, b = mats[kind]
                if step != min(owned[kind]) + 1:
                    continue
                if bag.get(MONEY, 0) >= money and bag.get(a, 0) >= m1 and bag.get(b, 0) >= m2:
                    if best is None or money < best[0][0]:
                        best = ((money, m1, m2), kind, a, b)
            if best is None:
                break
            (money, m1, m2), kind, a, b = best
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
        leader = data.get("arg1") or max((mob_rows[mid]["HP"], mid) for mid in spawned)[1]
        out.append("| %d | %d | %d | %d | %d | %d | %d (%d bought) | %.1f / %.0f |" % (
            n, len(spawned), par, level, earned.get(MONEY, 0), bag.get(MONEY, 0), nxt, bought,
            mob_rows[spawned[0]]["HP"] / dps, mob_rows[leader]["HP"] / dps))
    names = {IRON1: "iron1", IRON2: "iron2", SOUL1: "soul1", SOUL2: "soul2"}
    out.append("")
    out.append("After the story (%.0f min at par): materials left %s; steps owned: weapons %s, "
               "skills %s, costumes %s." % (
                   total_time / 60, ", ".join("%s %d" % (names[k], bag.get(k, 0)) for k in
                                              (IRON1, IRON2, SOUL1, SOUL2)),
                   ", ".join(map(str, owned["weapon"])), ", ".join(map(str, owned["skill"])),
                   ", ".join(map(str, owned["costume"]))))
    return out


def dungeon_section(t):
    out = ["| dungeon | mobs | par s | money | iron1 | iron2 | soul1 | soul2 |",
           "|---|---|---|---|---|---|---|---|"]
    runs = rewards.runs(t)
    shown = [r for r in runs if r.played >= rewards.SECOND_CHEST_BELOW] + \
        [r for r in runs if kind_of(r) == "bonus"]
    for run in shown:
        d = run.record
        earned = total(rewards.run_income(t, run))
        name = "%d %s" % (d["id"], d["name"])
        if run.played != d["id"]:
            name += " (level %d)" % run.played
        count = len(rewards.spawned_mobs(d, rewards.level_class(d["id"])))
        out.append("| %s | %d | %d | %d | %.1f | %.1f | %.1f | %.1f |" % (
            name, count, d["gradePassTime"], earned.get(MONEY, 0), earned.get(IRON1, 0),
            earned.get(IRON2, 0), earned.get(SOUL1, 0), earned.get(SOUL2, 0)))
    return out


KINDS = [("story", "story levels (a leader ends them)"), ("boss", "story boss levels"),
         ("bonus", "bonus levels 4, 13, 22"), ("hard", "hard dungeons"),
         ("nightmare", "nightmare dungeons"), ("duel", "rank duels")]
SOURCES = ["mob", "prop", "chest", "best chest"]
SOURCE_WORDS = {"mob": "drops", "summon": "summons", "prop": "barrels", "chest": "chest",
                "best chest": "best-grade chest"}


def span(values):
    lo, hi = int(min(values)), int(max(values))
    return "%d" % lo if lo == hi else "%d..%d" % (lo, hi)


def ranges(ids):
    """7401, 7402, 7403, 7405 -> 7401..7403, 7405."""
    ids = sorted(set(ids))
    parts, start = [], None
    for i, v in enumerate(ids):
        if start is None:
            start = v
        if i + 1 == len(ids) or ids[i + 1] != v + 1:
            parts.append(str(start) if start == v else "%d..%d" % (start, v))
            start = None
    return ", ".join(parts) or "none"


def kinds_section(t):
    """Money of one won run by level kind and source, and the pools each kind draws."""
    by_kind = {}
    for run in rewards.runs(t):
        by_kind.setdefault(kind_of(run), []).append(run)
    out = ["| kind | levels | mob drops | barrels | chest | best-grade chest (first win) | "
           "won run, one chest |", "|---|---|---|---|---|---|---|"]
    for kind, label in KINDS:
        runs = by_kind.get(kind, [])
        if not runs:
            continue
        cells = []
        for source in SOURCES:
            got = [rewards.run_income(t, r, (source,)).get(source, {}).get(MONEY, 0) for r in runs]
            has = any(d.source == source for r in runs for d in rewards.draws(t, r))
            cells.append(span(got) if has else "none")
        one = [total(rewards.run_income(t, r)).get(MONEY, 0) for r in runs]
        out.append("| %s | %s | %s | %s |" % (label, ranges(r.played for r in runs),
                                              " | ".join(cells), span(one)))
    out.append("")
    out.append("| kind | pools it can draw |")
    out.append("|---|---|")
    for kind, label in KINDS:
        runs = by_kind.get(kind, [])
        parts = []
        for source in SOURCE_WORDS:
            pools = [d.pool for r in runs for d in rewards.draws(t, r) if d.source == source
                     and d.pool]
            if pools:
                parts.append("%s %s" % (SOURCE_WORDS[source], ranges(pools)))
        if runs:
            out.append("| %s | %s |" % (label, "; ".join(parts) or "nothing"))
    out.append("| daily gift (fifth claim on) | %d |" % rewards.DAILY_POOL)
    return out


def sections(t):
    return {"story": story_section(t), "dungeons": dungeon_section(t), "kinds": kinds_section(t)}


def render(page, blocks):
    """The page with each generated section replaced; None when a section's markers are missing."""
    for name, lines in blocks.items():
        begin, end = BEGIN % name, END % name
        a, b = page.find(begin), page.find(end)
        if a < 0 or b < a:
            return None
        page = page[:a] + begin + "\n" + "\n".join(lines) + "\n" + page[b:]
    return page


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--write", action="store_true", help="rewrite the sections in the page")
    args = parser.parse_args()
    blocks = sections(generate.build_tables())
    if not args.write:
        for name, lines in blocks.items():
            print(BEGIN % name)
            print("\n".join(lines))
            print(END % name)
        return 0
    with open(PAGE, encoding="utf-8") as f:
        page = render(f.read(), blocks)
    if page is None:
        print("balance: %s lacks a section's markers" % PAGE, file=sys.stderr)
        return 1
    with open(PAGE, "w", encoding="utf-8") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
