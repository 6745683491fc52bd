#!/usr/bin/python3
"""Checks that the generated tables are sound and that validate() catches broken ones.

Run: /usr/bin/python3 content/tables/test_tables.py
"""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import balance  # noqa: E402
import generate  # noqa: E402
import names  # noqa: E402
import rewards  # noqa: E402
from validate import validate  # noqa: E402

TABLES = generate.build_tables()


def row(t, table, rid, key="id"):
    return next(r for r in t[table] if r.get(key) == rid)


def set_field(table, rid, field, value):
    def mutate(t):
        row(t, table, rid)[field] = value
    return mutate


def drop_row(table, rid, key="id"):
    def mutate(t):
        t[table] = [r for r in t[table] if r.get(key) != rid]
    return mutate


def append_line(level, key, line):
    def mutate(t):
        row(t, "level", level)[key] += line + "\n"
    return mutate


def dungeon_field(did, field, value):
    def mutate(t):
        row(t, "dungeon", did)[field] = value
    return mutate


# Each case breaks one rule the game relies on; validate() must report it.
BROKEN = [
    ("skill names a missing projectile", set_field("skill", 10200, "projectile0", 39999)),
    ("mob names a missing skill", set_field("mob", 10101, "skillId", "20001,29999")),
    ("mob with AILevel 0", set_field("mob", 10101, "AILevel", 0)),
    ("cyan wolf with a foreign skill", set_field("mob", 10707, "skillId", "20010,20001")),
    ("behaviour 9 drives nothing", set_field("mob", 10101, "templateID", 9)),
    ("turret that can walk", set_field("mob", 10908, "flags", "")),
    ("level spawns a missing mob", append_line(2, "s1-1", "99999,0,0,1")),
    ("spawn point outside the step's section", append_line(2, "s1-1", "10102,7,0,1")),
    ("turret without facing line", append_line(8, "s2-1", "10908,5,0,0")),
    ("level finishes on a mob it never spawns", set_field("level", 3, "arg1", 10101)),
    ("missing cut scene", set_field("level", 2, "cutScene1", 9999)),
    ("missing reward pool", set_field("level", 2, "lotto", 7999)),
    ("missing language text", drop_row("lang", 49)),
    ("text without its placeholder", set_field("lang", 26, "content", "级")),
    ("missing guide step", drop_row("guide", 21)),
    ("guide chain that loops", set_field("guide", 11, "nextId", 1)),
    ("weapon with a missing combo", set_field("weapon", 8000003, "combo", 999)),
    ("combo step that is a special skill", set_field("comboAction", 101, "skill2", 10100)),
    ("skill chain with a hole", drop_row("skill", 10207)),
    ("costume chain with a hole", drop_row("fashion", 91005)),
    ("dungeon wave above its cap", dungeon_field(1000, "maxMobNum", 3)),
    ("dungeon with a group gap", dungeon_field(1001, "group12", "10101,0,0,0\n")),
    ("sky strike that cannot hit", set_field("projectile", 30004, "flags", "")),
    ("straight projectile without damage", set_field("projectile", 30001, "hitTimes", 0)),
    ("prop that never breaks", set_field("reactor", 1, "stateNum", 2)),
    ("chest that pays a potion", set_field("lotto", 7401, "itemId0", 2200)),
    ("unknown pickup item", set_field("lotto", 7311, "itemId1", 2999)),
    ("achievement targets out of order", set_field("achievement", 3, "level2", 5)),
    ("developer option left on", lambda t: t["option"][0].update(disableCD=1)),
    ("listed scores out of order", set_field("fakeRank", 10, "baseValue", 99999)),
    ("dungeon counts on a best-grade chest", dungeon_field(1000, "lottoS", 7401)),
    ("rank duel counts on a chest", dungeon_field(1200, "lottoId", 7600)),
    ("boss carries loot its fall never drops", set_field("mob", 11205, "lottoId", 7311)),
    ("pool that nothing draws", lambda t: t["lotto"].append(dict(row(t, "lotto", 7401), id=7499))),
]


def add_pool(pid, money):
    def mutate(t):
        t["lotto"].append({"id": pid, "type": 1, "itemId0": 2000, "itemNum0": money,
                           "itemChance0": 100})
    return mutate


def both(*mutations):
    def mutate(t):
        for m in mutations:
            m(t)
    return mutate


def barrel_pool(level, pool):
    """Every barrel line of a level names the pool."""
    def mutate(t):
        lines = [line.rsplit(",", 1)[0] + ",%d" % pool if line else line
                 for line in row(t, "level", level)["reactors"].split("\n")]
        row(t, "level", level)["reactors"] = "\n".join(lines)
    return mutate


# Where the game's rules can or cannot draw a pool: (what, mutation, pool, drawn?, dead reference
# that must be reported or None).
REACH = [
    ("a hard dungeon's best-grade chest",
     both(add_pool(7650, 500), dungeon_field(1000, "lottoS", 7650)),
     7650, False, ("dungeon 1000", "lottoS", 7650)),
    ("a bonus level's best-grade chest", lambda t: None, 7670, True, None),
    ("a rank duel's chest", both(add_pool(7680, 500), dungeon_field(1200, "lottoId", 7680)),
     7680, False, ("dungeon 1200", "lottoId", 7680)),
    ("a rank duelist's drop", both(add_pool(7681, 500), set_field("mob", 11650, "lottoId", 7681)),
     7681, False, ("mob 11650", "lottoId", 7681)),
    ("a leader's drop", both(add_pool(7312, 50), set_field("mob", 11701, "lottoId", 7312)),
     7312, False, ("mob 11701", "lottoId", 7312)),
    ("a chest on a level that borrows a bonus dungeon",
     both(add_pool(7404, 500), set_field("level", 4, "lotto", 7404)),
     7404, False, ("level 4", "lotto", 7404)),
    ("a hard-dungeon mob with a story pool", both(add_pool(7399, 50),
                                                  set_field("mob", 10130, "lottoId", 7399)),
     7399, False, ("mob 10130", "lottoId", 7399)),
    ("the same mob allowed to drop in dungeons (flag 1)",
     both(add_pool(7399, 50), set_field("mob", 10130, "lottoId", 7399),
          set_field("mob", 10130, "flags", "1")), 7399, True, None),
    ("a level's barrel line naming a pool", both(add_pool(7299, 50), barrel_pool(2, 7299)), 7299,
     True, None),
    ("a barrel line of 0 silences the barrel's own pool",
     lambda t: [barrel_pool(n, 0)(t) for n in range(1, 26) if "reactors" in row(t, "level", n)],
     7201, False, None),
]


class TablesTest(unittest.TestCase):
    def test_generated_tables_are_sound(self):
        self.assertEqual(validate(TABLES), [])

    def test_validate_catches_broken_tables(self):
        for what, mutate in BROKEN:
            with self.subTest(what):
                t = copy.deepcopy(TABLES)
                mutate(t)
                self.assertNotEqual(validate(t), [], what)

    def test_every_pool_is_drawn_and_every_named_pool_can_be(self):
        self.assertEqual(rewards.undrawn_pools(TABLES), [])
        self.assertEqual(rewards.dead_references(TABLES), [])

    def test_reach_follows_the_rules(self):
        for what, mutate, pool, drawn, dead in REACH:
            with self.subTest(what):
                t = copy.deepcopy(TABLES)
                mutate(t)
                self.assertEqual(pool in rewards.drawn_pools(t), drawn, what)
                if dead:
                    self.assertIn(dead, rewards.dead_references(t), what)

    def test_draw_odds(self):
        def one(kind, *chances):
            p = {"id": 1, "type": kind}
            for k, c in enumerate(chances):
                p.update({"itemId%d" % k: 2000 + k, "itemNum%d" % k: 1, "itemChance%d" % k: c})
            return p
        cases = [  # pool, (probability of each item), expected items of a chest
            (one(1, 10, 30, 60), [0.1, 0.3, 0.6], {2000: 0.1, 2001: 0.3, 2002: 0.6}),
            (one(1, 1, 1, 1), [0.33, 0.33, 0.34], {2000: 0.33, 2001: 0.33, 2002: 0.34}),
            (one(0, 100, 1), [0.99, 0.0], {2000: 0.99 + 100 * 0.01, 2001: 0.0}),
            (one(0, 51, 51), [0.5, 0.5], {2000: 0.5 + 100 * 0.25, 2001: 0.25}),
        ]
        for pool, probabilities, chest in cases:
            with self.subTest(pool=pool):
                got = [p for _, _, p in rewards.odds(pool)]
                for a, b in zip(got, probabilities):
                    self.assertAlmostEqual(a, b)
                for item, n in chest.items():
                    self.assertAlmostEqual(rewards.expected_chest(pool).get(item, 0), n)
        self.assertEqual(rewards.expected_chest(None), {2000: 100})

    def test_what_a_run_pays(self):
        runs = {r.played: r for r in rewards.runs(TABLES)}
        lottos = {r["id"]: r for r in TABLES["lotto"]}
        money = {pid: rewards.expected(p).get(2000, 0) for pid, p in lottos.items()}
        boss = rewards.draws(TABLES, runs[5])
        # The boss's fall ends the level: no draw of his; the potion barrel draws its line's pool.
        self.assertNotIn(row(TABLES, "level", 5)["arg1"], [d.by for d in boss if d.source == "mob"])
        self.assertEqual(sorted(d.pool for d in boss if d.source == "prop"), [7201, 7201, 7203])
        self.assertAlmostEqual(rewards.run_income(TABLES, runs[5], ("prop",))["prop"][2000],
                               2 * money[7201] + money[7203])
        self.assertEqual([d.pool for d in boss if "chest" in d.source], [7405, 7505])
        # A dungeon gives one chest; a rank duel nothing at all.
        self.assertEqual([d.pool for d in rewards.draws(TABLES, runs[1000]) if "chest" in d.source],
                         [7600])
        self.assertEqual(rewards.draws(TABLES, runs[1200]), [])
        self.assertEqual(rewards.run_income(TABLES, runs[1200]), {})
        # A hard dungeon loses the drop of the last mob to fall.
        drops = [d for d in rewards.draws(TABLES, runs[1000]) if d.source == "mob"]
        self.assertEqual(len(drops), 38)

    def test_design_page_holds_the_figures_the_tables_give(self):
        with open(balance.PAGE, encoding="utf-8") as f:
            page = f.read()
        rendered = balance.render(page, balance.sections(TABLES))
        self.assertIsNotNone(rendered, "a generated section's markers are missing from the page")
        self.assertEqual(page, rendered, "content/DESIGN.md is stale: run balance.py --write")

    def test_content_counts(self):
        self.assertEqual(len(TABLES["playerProps"]), 100)
        self.assertEqual(len([r for r in TABLES["level"] if 1 <= r["id"] <= 25]), 25)
        self.assertEqual(sorted(r["id"] for r in TABLES["dailyGift"]), [0, 1, 2, 3, 4])
        self.assertEqual(len(TABLES["fakeRank"]), 50)

    def test_names_cover_every_avatar_and_map(self):
        n = names.collect(TABLES)
        for m in TABLES["mob"]:
            self.assertIn(m["avatar"], n["skeletons"])
            self.assertIn(m["skin"], n["skeletons"][m["avatar"]]["skins"])
        for lv in TABLES["level"] + TABLES["dungeon"]:
            if "mapID" in lv:
                self.assertIn("map_%d.tmx" % lv["mapID"], n["maps"])
        self.assertIn("sword1", n["skeletons"]["main"]["animations"])
        self.assertEqual(n["skeletons"]["main"]["attachments"]["wsc"], ["80000", "80001", "80002"])


if __name__ == "__main__":
    unittest.main()
