#!/usr/bin/python3
"""Checks that the generated tables are sound and that validate() catches broken ones.

Run: /usr/bin/python3 content/tables/test_tables.py
"""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import generate  # noqa: E402
import names  # noqa: E402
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
