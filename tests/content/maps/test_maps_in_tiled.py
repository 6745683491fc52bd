#!/usr/bin/python3
"""The built maps as the Tiled editor sees them: its command-line tools open every map, find the
object groups the game reads, and draw the painted layers pixel for pixel as our map node does.

Usage: test_maps_in_tiled.py MAPPREVIEW_BINARY. Exits 77 (skipped) without Tiled's tools
(Debian package "tiled") or without built maps.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy
from PIL import Image

ASSETS = os.environ.get("ZOL_ASSET_DIR", "")
MAP_DIR = os.path.join(ASSETS, "map")
OBJECT_GROUPS = ["actArea", "spawnInfo", "item"]
QT = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tempfile.gettempdir())


def built_maps():
    if not os.path.isdir(MAP_DIR):
        return []
    return sorted(n for n in os.listdir(MAP_DIR) if n.startswith("map_") and n.endswith(".tmx"))


class MapsInTiled(unittest.TestCase):
    preview = None

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tiledmaps")
        subprocess.run([cls.preview, "--assets", ASSETS, "--out", cls.tmp], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_tiled_reads_every_map_with_the_object_groups_the_game_uses(self):
        for name in built_maps():
            with self.subTest(name):
                out = os.path.join(self.tmp, name + ".json")
                subprocess.run(["tiled", "--export-map", "json", os.path.join(MAP_DIR, name), out],
                               check=True, capture_output=True, env=QT, timeout=120)
                with open(out, encoding="utf-8") as f:
                    data = json.load(f)
                self.assertEqual(data["width"] * data["tilewidth"] % 896, 0, "whole 896-wide sections")
                groups = {layer["name"]: layer for layer in data["layers"] if layer["type"] == "objectgroup"}
                self.assertEqual(sorted(groups), sorted(OBJECT_GROUPS))
                self.assertEqual([o["name"] for o in groups["actArea"]["objects"]], ["actArea"])
                spawn = [o["name"] for o in groups["spawnInfo"]["objects"]]
                self.assertIn("heroSpawn", spawn)
                self.assertEqual(len(spawn), 16)
                self.assertEqual(len(groups["item"]["objects"]), 6)
                tiles = [layer for layer in data["layers"] if layer["type"] == "tilelayer"]
                self.assertGreaterEqual(len(tiles), 2)
                self.assertEqual(len(data["tilesets"]), 1, "the map's own tileset, found beside it")

    def test_tiled_draws_the_painted_layers_as_our_map_node_does(self):
        for name in built_maps():
            with self.subTest(name):
                stem = name[:-4]
                theirs = os.path.join(self.tmp, stem + "_tiled.png")
                hidden = [arg for group in OBJECT_GROUPS for arg in ("--hide-layer", group)]
                subprocess.run(["tmxrasterizer"] + hidden + [os.path.join(MAP_DIR, name), theirs],
                               check=True, capture_output=True, env=QT, timeout=120)
                a = numpy.asarray(Image.open(theirs).convert("RGB"), dtype=numpy.int16)
                b = numpy.asarray(Image.open(os.path.join(self.tmp, stem + ".png")).convert("RGB"),
                                  dtype=numpy.int16)
                self.assertEqual(a.shape, b.shape)
                differ = (numpy.abs(a - b).max(axis=2) > 3).mean()
                self.assertLess(differ, 0.001, "%.2f %% of the pixels differ" % (100 * differ))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_maps_in_tiled.py MAPPREVIEW_BINARY")
    MapsInTiled.preview = sys.argv.pop(1)
    if not (shutil.which("tiled") and shutil.which("tmxrasterizer")):
        print("Tiled's command-line tools are not installed (Debian package tiled)")
        sys.exit(77)
    if not built_maps():
        print("level maps are not built (ZOL_ASSET_DIR/map is missing)")
        sys.exit(77)
    unittest.main()
