#!/usr/bin/python3
"""Builds the level maps: DIR/map/map_<id>.tmx with its tileset map_<id>.tsx and sheet map_<id>.png
for every map id the level table names.

Each map is painted (chapters.py) as three layers, cut into 32 px tiles and written as the Tiled
editor saves it, with the object groups the game reads: "actArea" (the walkable floor),
"spawnInfo" ("heroSpawn" and the mob points in index order) and "item" (prop points).
"""
import argparse
import os
import random
import sys
import time

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))

import chapters  # noqa: E402
import layout  # noqa: E402
import tmxwriter  # noqa: E402
from table_names import table_names  # noqa: E402
from themes import theme_for_map, THEMES  # noqa: E402

LAYERS = ["back", "ground", "decor"]


def editor_y(y, height=0):
    """Game space (y up, box bottom) -> the editor's (y down, box top)."""
    return layout.HEIGHT - y - height


def object_groups():
    ax, ay, aw, ah = layout.ACT_AREA
    act = [{"name": "actArea", "x": ax, "y": editor_y(ay, ah), "width": aw, "height": ah}]
    hx, hy = layout.HERO_SPAWN
    spawns = [{"name": "heroSpawn", "x": hx, "y": editor_y(hy), "point": True}]
    spawns += [{"name": "mob%d" % i, "x": x, "y": editor_y(y), "point": True}
               for i, (x, y) in enumerate(layout.mob_spawn_points())]
    items = [{"name": "item%d" % i, "x": x, "y": editor_y(y), "point": True}
             for i, (x, y) in enumerate(layout.item_points())]
    return [("actArea", act), ("spawnInfo", spawns), ("item", items)]


def paint_layers(map_id):
    theme = theme_for_map(map_id)
    surfaces = [cairo.ImageSurface(cairo.FORMAT_ARGB32, layout.WIDTH, layout.HEIGHT) for _ in LAYERS]
    contexts = [cairo.Context(s) for s in surfaces]
    rng = random.Random(7919 * int(map_id))
    chapters.PAINTERS[theme](*contexts, rng, THEMES[theme])
    return theme, [(name, tmxwriter.surface_to_rgba(s)) for name, s in zip(LAYERS, surfaces)]


def build_map(map_id, folder):
    theme, layers = paint_layers(map_id)
    back = layers[0][1]
    if back[:, :, 3].min() != 255:
        raise ValueError("map %s: the back layer leaves holes" % map_id)
    tileset, cut = tmxwriter.cut_layers(layers, layout.TILE)
    name = "map_%s" % map_id
    sheet = tmxwriter.write_tileset(folder, name, tileset)
    tmxwriter.write_map(os.path.join(folder, name + ".tmx"), layout.COLUMNS, layout.ROWS, layout.TILE,
                        name, cut, object_groups(), [("theme", theme), ("sections", layout.SECTIONS),
                                                     ("sectionWidth", layout.SECTION)])
    return theme, len(tileset.tiles), sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--maps", nargs="*", type=int, help="only these map ids")
    args = parser.parse_args()
    layout.check()
    out = os.path.abspath(args.out)
    folder = os.path.join(out, "map")
    os.makedirs(folder, exist_ok=True)
    ids = args.maps or table_names(out)["maps"]
    for map_id in ids:
        start = time.time()
        theme, tiles, sheet = build_map(map_id, folder)
        print("maps: map_%s (%s) %d tiles, sheet %dx%d, %.1f s"
              % (map_id, theme, tiles, sheet[0], sheet[1], time.time() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
