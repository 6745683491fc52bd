#!/usr/bin/python3
"""Tests of the asset lint on small asset folders made here, packed by the content sheet packer."""
import io
import json
import os
import shutil
import sys
import tempfile
import unittest
import zipfile

SOURCE = os.environ.get("ZOL_SOURCE_DIR") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "assetlint"))
sys.path.insert(0, os.path.join(SOURCE, "content", "common"))

import assetlint  # noqa: E402
import sheets  # noqa: E402
from PIL import Image  # noqa: E402


def png(w, h, colour=(200, 40, 30, 255)):
    buf = io.BytesIO()
    Image.new("RGBA", (w, h), colour).save(buf, "PNG")
    return buf.getvalue()


class Fixture:
    """An asset folder, a source tree and a names list in one temporary folder."""

    def __init__(self):
        self.base = tempfile.mkdtemp(prefix="assetlint")
        self.assets = os.path.join(self.base, "assets")
        self.source = os.path.join(self.base, "src")
        self.names = os.path.join(self.base, "names.txt")
        for folder in assetlint.SEARCH_FOLDERS:
            os.makedirs(os.path.join(self.assets, folder))
        os.makedirs(os.path.join(self.source, "game"))
        self.write_names({})

    def close(self):
        shutil.rmtree(self.base)

    def generator(self, area):
        path = os.path.join(self.source, "content", area, "generate.py")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w").close()

    def file(self, rel, data=b"x"):
        path = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))

    def code(self, rel, text):
        path = os.path.join(self.source, "game", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def write_names(self, by_area):
        with open(self.names, "w") as f:
            for area, names in by_area.items():
                f.write("[%s]\n%s\n" % (area, "\n".join(names)))

    def zip(self, rel, members):
        path = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with zipfile.ZipFile(path, "w") as z:
            for name, data in members.items():
                z.writestr(name, data)

    def run(self, strict=False):
        out = io.StringIO()
        rc = assetlint.lint(self.assets, self.source, self.names, strict, out)
        return rc, out.getvalue()


def sheet_members(stem, i, frames, size=(64, 64)):
    return {"%s%d.png" % (stem, i): png(*size),
            "%s%d.plist" % (stem, i): sheets.plist_text(frames, "%s%d.png" % (stem, i), size)}


class LintTest(unittest.TestCase):
    def setUp(self):
        self.fx = Fixture()
        self.fx.generator("ui")
        self.fx.generator("sound")

    def tearDown(self):
        self.fx.close()

    def test_names_found_as_frames_files_and_package_members(self):
        fx = self.fx
        images = [("Battle/f%d.png" % i, Image.new("RGBA", (40, 40), (i * 20, 0, 0, 255))) for i in range(12)]
        built = sheets.write_package(os.path.join(fx.assets, "ui", "uiTest.zol"), "uiTest", images, max_size=100)
        self.assertGreater(len(built), 1, "the small sheet size must force several sheets")
        fx.file("ui/Char/hero.png", png(8, 8))
        fx.file("sound/common/hit1.ogg")
        fx.zip("data/data.zol", {"skill.json": "[]"})
        fx.write_names({"ui": ["uiTest.zol", "Battle/f0.png", "Battle/f11.png", "Char/hero.png"],
                        "sound": ["hit1.ogg", "music/1"], "tables": ["skill.json"]})
        fx.file("music/1.ogg")
        rc, out = fx.run()
        self.assertEqual(rc, 0, out)
        self.assertIn("area ui        (generator present): 4 names, 0 missing", out)
        self.assertIn("assetlint: ok", out)

    def test_missing_names_fail_their_area_and_are_listed(self):
        fx = self.fx
        fx.write_names({"ui": ["Menu/nothing.png"], "sound": ["hit9.ogg"]})
        rc, out = fx.run()
        self.assertEqual(rc, 1)
        self.assertIn("missing Menu/nothing.png  (asked for by names.txt)", out)
        self.assertIn("missing hit9.ogg", out)

    def test_area_without_generator_is_pending_unless_strict(self):
        fx = self.fx
        fx.write_names({"maps": ["map_1.tmx"]})
        rc, out = fx.run()
        self.assertEqual(rc, 0, out)
        self.assertIn("(pending, not failing)", out)
        rc, out = fx.run(strict=True)
        self.assertEqual(rc, 1)
        self.assertIn("missing map_1.tmx", out)

    def test_broken_ui_packages(self):
        cases = [
            ("gap", {**sheet_members("p", 0, {"a.png": (0, 0, 8, 8)}), **sheet_members("p", 2, {"b.png": (0, 0, 8, 8)})},
             "have a gap (missing [1])"),
            ("no plist", {**sheet_members("p", 0, {"a.png": (0, 0, 8, 8)}), "p1.png": png(4, 4)}, "sheet 1 has no p1.plist"),
            ("outside", sheet_members("p", 0, {"a.png": (60, 0, 8, 8)}), "frame a.png lies outside its 64x64 sheet"),
            ("bad plist", {"p0.png": png(4, 4), "p0.plist": "<plist><dict>"}, "not a plist"),
        ]
        for label, members, message in cases:
            with self.subTest(label):
                self.fx.zip("ui/p.zol", members)
                rc, out = self.fx.run()
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)

    def test_gap_free_package_passes(self):
        self.fx.zip("ui/p.zol", {**sheet_members("p", 0, {"a.png": (0, 0, 8, 8)}),
                                 **sheet_members("p", 1, {"b.png": (56, 56, 8, 8)})})
        rc, out = self.fx.run()
        self.assertEqual(rc, 0, out)
        self.assertIn("packages: 1 UI packages checked", out)

    def test_loose_frame_animation_sheet(self):
        fx = self.fx
        frames = {"slash%d.png" % i: (i * 10, 0, 10, 10) for i in range(6)}
        fx.file("effect/slash.png", png(60, 10))
        fx.file("effect/slash.plist", sheets.plist_text(frames, "slash.png", (60, 10)))
        fx.write_names({"ui": ["slash.plist", "slash5.png"]})
        rc, out = fx.run()
        self.assertEqual(rc, 0, out)
        fx.file("effect/slash.png", png(50, 10))  # the last frame now hangs over the edge
        rc, out = fx.run()
        self.assertEqual(rc, 1)
        self.assertIn("frame slash5.png lies outside", out)

    def test_code_literals_whole_names_only(self):
        fx = self.fx
        fx.code("ui/Hud.cpp", '\n'.join([
            'auto* a = Sprite::createWithSpriteFrameName("Battle/pause.png");',
            'auto b = std::string("Icon/") + name + ".png";',
            'auto c = format("%s.json", name);',
            '// "Old/commented.png"',
            'load(path + "/main.json");',
            'play("music/title_loop.ogg"); std::string d = "not an asset";',
        ]))
        names = [n for n, _ in assetlint.code_names(fx.source)]
        self.assertEqual(names, ["Battle/pause.png", "music/title_loop.ogg"])
        rc, out = fx.run()
        self.assertEqual(rc, 1)
        self.assertIn("missing Battle/pause.png  (asked for by game/ui/Hud.cpp:1)", out)

    def test_table_names_with_skeleton_and_map_contents(self):
        fx = self.fx
        fx.generator("skeletons")
        fx.generator("maps")
        fx.file(".names/tables.json", json.dumps({
            "skeletons": {"wolf": {"animations": ["idle", "walk", "attack1"], "skins": ["grey", "snow"],
                                   "events": {"attack1": ["attack_begin", "stun_end"]}}},
            "maps": {"map_1.tmx": {"mobSpawnPoints": 3, "itemSpawnPoints": 1, "heroSpawn": True}},
            "images": ["Icon/money.png"], "music": ["music/1"], "notes": ["free text, not a name"]}))
        skeleton = {"skins": [{"name": "grey"}], "animations": {
            "idle": {}, "attack1": {"events": [{"time": 0.1, "name": "attack_begin"}]}}}
        fx.zip("mob/wolf.zol", {"wolf.json": json.dumps(skeleton), "wolf.atlas": ""})
        fx.file("map/map_1.tmx", '<map><objectgroup name="spawnInfo"><object name="heroSpawn"/><object/>'
                                 '<object/></objectgroup><objectgroup name="actArea"><object name="actArea"/>'
                                 '</objectgroup></map>')
        rc, out = fx.run()
        self.assertEqual(rc, 1)
        for message in ["missing Icon/money.png", "missing music/1.ogg", "wolf.zol: no animation 'walk'",
                        "wolf.zol: no skin 'snow'", "wolf.zol: animation 'attack1' sends no 'stun_end' event",
                        "map_1.tmx: 2 mob spawn points in 'spawnInfo', the levels use 3",
                        "map_1.tmx: 0 item points in 'item', the levels use 1"]:
            self.assertIn(message, out)
        self.assertNotIn("free text", out)

    def test_preload_entries_name_packages(self):
        fx = self.fx
        fx.file("data/preLoad.json", json.dumps([{"id": 3, "file": "uiA|uiB"}, {"id": 0, "file": ""}]))
        fx.zip("ui/uiA.zol", sheet_members("uiA", 0, {"a.png": (0, 0, 8, 8)}))
        rc, out = fx.run()
        self.assertEqual(rc, 1)
        self.assertIn("missing uiB.zol  (asked for by preLoad.json entry 3)", out)
        self.assertNotIn("missing uiA.zol", out)

    def test_frames_count_only_in_packages_the_game_loads(self):
        fx = self.fx
        fx.zip("ui/uiLost.zol", sheet_members("uiLost", 0, {"Menu/a.png": (0, 0, 8, 8)}))
        fx.write_names({"ui": ["Menu/a.png"]})
        rc, out = fx.run()
        self.assertEqual(rc, 1, out)
        self.assertIn("missing Menu/a.png  (asked for by names.txt; only in uiLost.zol, which nothing loads)", out)
        fx.file("data/preLoad.json", json.dumps([{"id": k, "file": "x"} for k in range(3)] +
                                                [{"id": 3, "file": "uiLost"}]))
        fx.zip("data/data.zol", {"x.json": "[]"})
        fx.zip("effect/x.zol", {})
        rc, out = fx.run()
        self.assertEqual(rc, 0, out)

    def test_a_frame_in_two_loaded_packages_is_reported(self):
        fx = self.fx
        fx.zip("ui/uiA.zol", sheet_members("uiA", 0, {"Icon/x.png": (0, 0, 8, 8)}))
        fx.zip("ui/uiB.zol", sheet_members("uiB", 0, {"Icon/x.png": (8, 8, 8, 8)}))
        fx.zip("ui/uiC.zol", sheet_members("uiC", 0, {"Icon/x.png": (0, 8, 8, 8)}))  # never loaded
        fx.write_names({"ui": ["uiA.zol", "uiB.zol", "Icon/x.png"]})
        rc, out = fx.run()
        self.assertEqual(rc, 1, out)
        self.assertIn("frame Icon/x.png is in uiA.zol and uiB.zol: the later package replaces it", out)

    def test_skeleton_sound_events_name_sounds(self):
        fx = self.fx
        fx.generator("skeletons")
        skeleton = {"events": {"sound": {"string": "thud"}}, "animations": {
            "attack1": {"events": [{"time": 0.1, "name": "sound", "string": "swing1"}, {"time": 0.2, "name": "sound"},
                                   {"time": 0.3, "name": "attack_begin", "string": "a"}]},
            "die": {"events": [{"time": 0.0, "name": "sound", "string": "wolf_die"}]}}}
        fx.zip("mob/wolf.zol", {"wolf.json": json.dumps(skeleton), "wolf.atlas": ""})
        fx.file("sound/common/swing1.ogg")
        rc, out = fx.run()
        self.assertEqual(rc, 1, out)
        self.assertIn("missing thud.ogg  (asked for by wolf.zol:attack1 sound event)", out)
        self.assertIn("missing wolf_die.ogg  (asked for by wolf.zol:die sound event)", out)
        self.assertNotIn("swing1", out)
        self.assertNotIn("a.ogg", out)

    def test_search_folders_and_preload_entries(self):
        fx = self.fx
        os.rmdir(os.path.join(fx.assets, "frame"))
        fx.file("data/preLoad.json", json.dumps([{"id": 0, "file": "skill"}, {"id": 1, "file": ""},
                                                 {"id": 1, "file": "blood"}, {"id": 3, "file": "uiA"}]))
        rc, out = fx.run()
        self.assertEqual(rc, 1, out)
        self.assertIn("search folder 'frame' is missing", out)
        self.assertNotIn("search folder 'sound/ui'", out)
        # the first element of an id wins, so an empty one is not filled by a later one
        self.assertIn("preLoad.json: entry 1 (effect skeletons) is empty", out)
        self.assertIn("preLoad.json: entry 2 (mob skeletons) is empty", out)
        self.assertNotIn("entry 0 (tables) is empty", out)
        self.assertNotIn("entry 3 (menu UI packages) is empty", out)

    def test_no_assets_gives_the_skip_code(self):
        empty = os.path.join(self.fx.base, "empty")
        os.makedirs(empty)
        self.assertEqual(assetlint.main(["--assets", empty, "--skip-code", "77"]), 77)
        self.assertEqual(assetlint.main(["--assets", os.path.join(self.fx.base, "none"), "--skip-code", "77"]), 77)


if __name__ == "__main__":
    unittest.main()
