#!/usr/bin/python3
"""Builds the game's data package: every table as NAME.json inside DIR/data/data.zol.

Hand-authored tables live in src/; formula tables (hero levels, upgrade chains, mobs, levels,
loot) are written by the modules beside this script. A broken cross reference between the
tables fails the build.
"""
import argparse
import json
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import economy  # noqa: E402
import hero  # noqa: E402
import levels  # noqa: E402
import mobs  # noqa: E402
import names  # noqa: E402
from validate import validate  # noqa: E402

# Load order of the launch sequence (physics is two files, fonts and shaders have none).
TABLES = ["skill", "comboAction", "level", "achievement", "dungeon", "mob", "cutScene",
          "physicsCombat", "physicsEnv", "option", "playerProps", "projectile", "lang", "weapon",
          "lotto", "dailyGift", "guide", "reactor", "rank", "fakeRank", "fashion"]


def source(name):
    with open(os.path.join(HERE, "src", name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def cut_scene_rows(scenes):
    rows = []
    for scene_id, entries in scenes.items():
        if scene_id.startswith("_"):
            continue
        for i, (speaker, position, emotion, text) in enumerate(entries):
            rows.append({"sceneId": int(scene_id), "linesId": i + 1, "charName": speaker,
                         "position": position, "emotion": emotion, "lines": text})
    return rows


def build_tables():
    mob_table = mobs.MobTable()
    story = levels.story_levels(mob_table)
    dungeons = levels.dungeons(mob_table)
    return {
        "skill": hero.hero_skills() + mobs.mob_skills(),
        "comboAction": hero.combo_rows(),
        "level": story,
        "achievement": source("achievement"),
        "dungeon": dungeons,
        "mob": mob_table.all_rows(),
        "cutScene": cut_scene_rows(source("cutScene")),
        "physicsCombat": source("physicsCombat"),
        "physicsEnv": source("physicsEnv"),
        "option": source("option"),
        "playerProps": hero.player_props(),
        "projectile": source("projectile"),
        "lang": source("lang"),
        "weapon": hero.weapon_rows(),
        "lotto": economy.lotto_rows(),
        "dailyGift": economy.daily_rows(),
        "guide": source("guide"),
        "reactor": source("reactor"),
        "rank": economy.rank_rows(),
        "fakeRank": economy.fake_rank_rows(),
        "fashion": hero.fashion_rows(),
    }


def write_package(tables, out):
    data_dir = os.path.join(out, "data")
    os.makedirs(data_dir, exist_ok=True)
    path = os.path.join(data_dir, "data.zol")
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        for name in TABLES:
            text = json.dumps(tables[name], ensure_ascii=False, indent=0, separators=(",", ":"))
            z.writestr(name + ".json", text.encode("utf-8"))
    os.replace(tmp, path)
    preload = os.path.join(out, ".preload")
    os.makedirs(preload, exist_ok=True)
    with open(os.path.join(preload, "tables.json"), "w", encoding="utf-8") as f:
        json.dump({"0": TABLES}, f, ensure_ascii=False)
    return path


def write_names(tables, out):
    """The asset names the rows ask for, for the asset lint and the other content makers."""
    folder = os.path.join(out, ".names")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "tables.json"), "w", encoding="utf-8") as f:
        json.dump(names.collect(tables), f, ensure_ascii=False, indent=1)


def print_names(as_json):
    """Every asset name the tables ask for, as text or as the raw JSON file."""
    listed = names.collect(build_tables())
    if as_json:
        json.dump(listed, sys.stdout, ensure_ascii=False, indent=1)
        print()
        return
    for name, s in listed["skeletons"].items():
        print("skeleton %s (%s)" % (name, s["kind"]))
        for key in ("skins", "animations"):
            if key in s:
                print("  %s: %s" % (key, ", ".join(s[key])))
        for anim, events in s.get("events", {}).items():
            print("  %s sends %s" % (anim, ", ".join(events)))
        for slot, att in s.get("attachments", {}).items():
            print("  slot %s attachments: %s" % (slot, ", ".join(att)))
    print("images:", ", ".join(listed["images"]))
    for name, m in listed["maps"].items():
        print("map %s: %d mob spawn points, %d item points, levels %s" % (
            name, m["mobSpawnPoints"], m["itemSpawnPoints"], m["levels"]))
    print("music:", ", ".join(listed["music"]))
    print("sounds:", ", ".join(listed["sounds"]))
    for k, v in listed["suggestedPreload"].items():
        print("preload entry %s: %s" % (k, "|".join(v)))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", help="folder the table package and its names go to")
    parser.add_argument("--names", action="store_true", help="print the asset names the tables ask for")
    parser.add_argument("--json", action="store_true", help="with --names: the raw names file")
    args = parser.parse_args()
    if args.names:
        print_names(args.json)
        return 0
    if not args.out:
        parser.error("--out is needed to write the package")
    tables = build_tables()
    problems = validate(tables)
    if problems:
        for p in problems:
            print("tables: " + p, file=sys.stderr)
        print("tables: %d broken reference(s), package not written" % len(problems),
              file=sys.stderr)
        return 1
    path = write_package(tables, os.path.abspath(args.out))
    write_names(tables, os.path.abspath(args.out))
    print("tables: %d tables, %d rows -> %s" % (len(TABLES), sum(len(t) for t in tables.values()),
                                               path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
