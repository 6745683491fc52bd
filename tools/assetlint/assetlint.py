#!/usr/bin/python3
"""Asset lint: every asset name the game asks for must be in the built assets.

Names come from four places: string literals in the game's code that end in an asset extension,
the name lists the table generator writes (ASSETS/.names/*.json), the fixed names in names.txt
beside this file, and the "sound" events of the built skeletons. A name is found when it is a
file under the asset root or one of the search folders, a member of a package (NAME.zol), or a
sprite frame of a loose plist sheet or of a UI package the game loads (preload entry 3 or a
package named in the lists). UI packages must number their sheets 0, 1, 2, ... without gaps,
each sheet a PNG with its plist, and every frame must lie inside its sheet. Every search folder
must exist, and preLoad.json must fill its entries 0 to 3.

Names are reported by area (ui, maps, sound, ...). An area fails the lint only when its
generator exists (content/AREA/generate.py), so areas still being written show up as pending;
--strict fails every area.

Exit status: 0 clean, 1 missing names or broken packages, --skip-code when there are no assets.
"""
import argparse
import json
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

AREAS = ["tables", "fonts", "shaders", "ui", "maps", "sound", "skeletons"]
SEARCH_FOLDERS = ["welcome", "map", "ui", "data", "player", "effect", "shader", "mob", "frame", "fonts",
                  "sound", "sound/common", "sound/ui", "reactor"]
ASSET_EXTENSIONS = (".png", ".jpg", ".plist", ".json", ".tmx", ".ogg", ".zol", ".atlas", ".ttf", ".fsh", ".vsh",
                    ".tsx")
CODE_EXTENSIONS = (".cpp", ".cc", ".h", ".hpp")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SHEET = re.compile(r"^(.*?)(\d+)\.(png|plist)$")
PRELOAD_ENTRIES = [(0, "tables"), (1, "effect skeletons"), (2, "mob skeletons"), (3, "menu UI packages")]


# ------------------------------------------------------------------------------------ name sources

def code_names(source_root, folders=("game",)):
    """(name, origin) for every whole asset name quoted in the code.

    Literals that are only part of a name ("Icon/" + icon + ".png") cannot be checked and are
    left out: pure extensions, leading slashes, trailing slashes, format patterns.
    """
    found = []
    for folder in folders:
        base = os.path.join(source_root, folder)
        for dirpath, _, files in sorted(os.walk(base)):
            for fname in sorted(files):
                if not fname.endswith(CODE_EXTENSIONS):
                    continue
                path = os.path.join(dirpath, fname)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for lineno, line in enumerate(f, 1):
                        stripped = line.lstrip()
                        if stripped.startswith("//") or stripped.startswith("*"):
                            continue
                        for literal in LITERAL.findall(line):
                            if is_whole_name(literal):
                                rel = os.path.relpath(path, source_root)
                                found.append((literal, "%s:%d" % (rel, lineno)))
    return found


def is_whole_name(text):
    if not text.endswith(ASSET_EXTENSIONS):
        return False
    if text.startswith((".", "/")) or "%" in text or "\\" in text or " " in text or ".." in text:
        return False
    stem = text.rsplit(".", 1)[0]
    return bool(stem) and not stem.endswith("/")


def list_names(path):
    """(area, name) pairs of a names.txt file: '[area]' starts a group; '#' comments."""
    pairs = []
    area = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                area = line[1:-1].strip()
                continue
            pairs.append((area, line))
    return pairs


KEY_AREAS = {"skeletons": "skeletons", "images": "ui", "maps": "maps", "music": "sound", "sounds": "sound"}
KEY_AREAS.update({a: a for a in AREAS})
SKIPPED_KEYS = {"notes", "suggestedPreload"}


def table_names(asset_root):
    """(area or None, name, origin, details) from ASSETS/.names/*.json.

    A file is an object whose keys name a kind of asset: "skeletons" and "maps" map each name to
    what it must hold (animations, skins and events; spawn and item points), "images", "music"
    and "sounds" list names. A plain list, or lists under other keys, are names as they stand.
    """
    out = []
    folder = os.path.join(asset_root, ".names")
    if not os.path.isdir(folder):
        return out
    for fname in sorted(os.listdir(folder)):
        if not fname.endswith(".json"):
            continue
        origin = ".names/" + fname
        with open(os.path.join(folder, fname), encoding="utf-8") as f:
            try:
                data = json.load(f)
            except ValueError as e:
                out.append((None, "", "%s: unreadable (%s)" % (origin, e), None))
                continue
        groups = data.items() if isinstance(data, dict) else [(None, data)]
        for key, value in groups:
            if key in SKIPPED_KEYS:
                continue
            area = KEY_AREAS.get(key)
            if key == "skeletons" and isinstance(value, dict):
                for name, details in value.items():
                    out.append(("skeletons", name + ".zol", origin, details if isinstance(details, dict) else None))
            elif key == "maps" and isinstance(value, dict):
                for name, details in value.items():
                    out.append(("maps", name, origin, details if isinstance(details, dict) else None))
            else:
                for name in _strings(value):
                    if area == "sound" and not name.endswith(".ogg"):
                        name += ".ogg"
                    out.append((area, name, origin, None))
    return out


def _strings(node):
    if isinstance(node, str):
        return [node] if node else []
    if isinstance(node, list):
        return [s for item in node for s in _strings(item)]
    if isinstance(node, dict):
        return [s for item in node.values() for s in _strings(item)]
    return []


def classify(name, table_files=()):
    """The area that makes an asset of this name."""
    low = name.lower()
    base = os.path.basename(name)
    if low.endswith(".ogg") or low.startswith("music/"):
        return "sound"
    if low.endswith((".tmx", ".tsx")) or base.startswith("map_"):
        return "maps"
    if low.endswith(".ttf"):
        return "fonts"
    if low.endswith((".fsh", ".vsh")):
        return "shaders"
    if low.endswith(".json"):
        return "tables" if base in table_files or base == "preLoad.json" else "skeletons"
    if low.endswith(".atlas"):
        return "skeletons"
    if low.endswith(".zol"):
        return "tables" if base == "data.zol" else "skeletons"
    if low.endswith((".png", ".jpg", ".plist")):
        return "ui"
    return "skeletons"


# ------------------------------------------------------------------------------------ built assets

def png_size(data):
    if len(data) < 24 or data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def plist_frames(text):
    """{frame name: (x, y, w, h, rotated)} of a sprite-frame plist; raises ValueError when broken."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        raise ValueError("not a plist (%s)" % e)
    top = root.find("dict")
    if top is None:
        raise ValueError("no top dictionary")
    frames = _dict_value(top, "frames")
    if frames is None or frames.tag != "dict":
        raise ValueError("no frames")
    out = {}
    children = list(frames)
    for key, entry in zip(children[0::2], children[1::2]):
        if key.tag != "key" or entry.tag != "dict":
            raise ValueError("broken frame entry")
        rect = _dict_value(entry, "frame")
        if rect is None:
            rect = _dict_value(entry, "textureRect")
        numbers = re.findall(r"-?\d+(?:\.\d+)?", rect.text or "") if rect is not None else []
        if len(numbers) != 4:
            raise ValueError("frame %s has no rectangle" % key.text)
        rot = _dict_value(entry, "rotated")
        if rot is None:
            rot = _dict_value(entry, "textureRotated")
        out[key.text] = tuple(float(n) for n in numbers) + (rot is not None and rot.tag == "true",)
    return out


def _dict_value(d, name):
    children = list(d)
    for i, child in enumerate(children[:-1]):
        if child.tag == "key" and child.text == name:
            return children[i + 1]
    return None


def check_frames(frames, size, where):
    problems = []
    if size is None:
        return ["%s: sheet image is not a PNG" % where]
    tw, th = size
    for name, (x, y, w, h, rotated) in sorted(frames.items()):
        fw, fh = (h, w) if rotated else (w, h)
        if x < 0 or y < 0 or w <= 0 or h <= 0 or x + fw > tw or y + fh > th:
            problems.append("%s: frame %s lies outside its %dx%d sheet" % (where, name, tw, th))
    return problems


class Assets:
    """What the asset folder holds: files, package members and sprite frames."""

    def __init__(self, root):
        self.root = root
        self.files = set()
        self.members = {}  # member name -> package path
        self.frames = {}  # frame name -> loose sheet
        self.package_frames = {}  # frame name -> [(UI package stem, sheet)]
        self.loaded_packages = set()  # stems of the UI packages the game asks for
        self.sound_events = []  # (sound name, "package:animation") of skeleton "sound" events
        self.ui_packages = []
        self.problems = []
        folders = set()
        for dirpath, dirs, files in os.walk(root):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            folders.add(os.path.relpath(dirpath, root).replace(os.sep, "/"))
            for fname in files:
                rel = os.path.relpath(os.path.join(dirpath, fname), root).replace(os.sep, "/")
                self.files.add(rel)
        self.problems += ["search folder '%s' is missing" % f for f in SEARCH_FOLDERS if f not in folders]
        for rel in sorted(self.files):
            if rel.endswith(".zol"):
                self._read_package(rel)
            elif rel.endswith(".plist"):
                self._read_loose_plist(rel)

    def _read_package(self, rel):
        path = os.path.join(self.root, rel)
        try:
            with zipfile.ZipFile(path) as z:
                contents = {n: z.read(n) for n in z.namelist() if not n.endswith("/")}
        except (zipfile.BadZipFile, OSError) as e:
            self.problems.append("%s: not a readable package (%s)" % (rel, e))
            return
        for member in contents:
            self.members.setdefault(member, rel)
        stem = os.path.basename(rel)[:-4]
        if stem + ".json" in contents:
            self._read_sound_events(rel, stem, contents[stem + ".json"])
        sheets = {}
        for member in contents:
            m = SHEET.match(member)
            if m and m.group(1) == stem:
                sheets.setdefault(int(m.group(2)), set()).add(m.group(3))
        if not sheets:
            return
        self.ui_packages.append(rel)
        numbers = sorted(sheets)
        expected = list(range(len(numbers)))
        if numbers != expected:
            missing = sorted(set(range(numbers[-1] + 1)) - set(numbers))
            self.problems.append("%s: sheet numbers %s have a gap (missing %s); sheets after the gap never load"
                                 % (rel, numbers, missing))
        for i in numbers:
            if sheets[i] != {"png", "plist"}:
                lacking = ({"png", "plist"} - sheets[i]).pop()
                self.problems.append("%s: sheet %d has no %s%d.%s" % (rel, i, stem, i, lacking))
                continue
            where = "%s:%s%d.plist" % (rel, stem, i)
            try:
                frames = plist_frames(contents["%s%d.plist" % (stem, i)])
            except ValueError as e:
                self.problems.append("%s: %s" % (where, e))
                continue
            self.problems += check_frames(frames, png_size(contents["%s%d.png" % (stem, i)]), where)
            for name in frames:
                self.package_frames.setdefault(name, []).append((stem, where))

    def _read_sound_events(self, rel, stem, text):
        """The sound names a skeleton's "sound" events play (the event's string or its default)."""
        try:
            data = json.loads(text.decode("utf-8"))
        except ValueError:
            return  # not skeleton data; skeleton_problems reports the ones the tables use
        if not isinstance(data, dict):
            return
        definition = (data.get("events") or {}).get("sound") or {}
        default = definition.get("string", "") if isinstance(definition, dict) else ""
        for anim, body in sorted((data.get("animations") or {}).items()):
            for event in (body.get("events") or []) if isinstance(body, dict) else []:
                if isinstance(event, dict) and event.get("name") == "sound":
                    name = event.get("string", default)
                    if isinstance(name, str) and name:
                        self.sound_events.append((name, "%s:%s" % (os.path.basename(rel), anim)))

    def _read_loose_plist(self, rel):
        path = os.path.join(self.root, rel)
        with open(path, "rb") as f:
            text = f.read()
        try:
            frames = plist_frames(text)
        except ValueError:
            return  # not a sprite sheet (other plists may exist)
        texture = os.path.join(os.path.dirname(path), os.path.basename(rel)[:-6] + ".png")
        try:
            meta = ET.fromstring(text).find("dict")
            name = _dict_value(_dict_value(meta, "metadata"), "textureFileName").text
            texture = os.path.join(os.path.dirname(path), name)
        except (AttributeError, TypeError, ET.ParseError):
            pass
        size = None
        if os.path.exists(texture):
            with open(texture, "rb") as f:
                size = png_size(f.read(32))
        self.problems += check_frames(frames, size, rel)
        for name in frames:
            self.frames.setdefault(name, rel)

    def locate(self, name):
        """The asset-root relative path of a file name through the search folders, or None."""
        for folder in [""] + SEARCH_FOLDERS:
            rel = folder + "/" + name if folder else name
            if rel in self.files:
                return rel
        return None

    def skeleton_problems(self, package, details):
        """What a skeleton package lacks of the animations, skins and events the tables use."""
        rel = self.locate(package)
        if rel is None:
            return []
        stem = os.path.basename(package)[:-4]
        try:
            with zipfile.ZipFile(os.path.join(self.root, rel)) as z:
                data = json.loads(z.read(stem + ".json").decode("utf-8"))
        except (KeyError, ValueError, zipfile.BadZipFile, OSError) as e:
            return ["%s: no readable %s.json (%s)" % (package, stem, e)]
        animations = data.get("animations") or {}
        skins = data.get("skins") or {}
        skin_names = {s.get("name") for s in skins} if isinstance(skins, list) else set(skins)
        problems = ["%s: no animation '%s'" % (package, a) for a in details.get("animations", [])
                    if a not in animations]
        problems += ["%s: no skin '%s'" % (package, k) for k in details.get("skins", []) if k not in skin_names]
        for anim, events in sorted((details.get("events") or {}).items()):
            if anim not in animations:
                continue
            have = {e.get("name") for e in animations[anim].get("events", []) if isinstance(e, dict)}
            problems += ["%s: animation '%s' sends no '%s' event" % (package, anim, e) for e in events
                         if e not in have]
        return problems

    def map_problems(self, name, details):
        """What a map lacks of the object groups and points the levels use."""
        rel = self.locate(name)
        if rel is None:
            return []
        try:
            root = ET.parse(os.path.join(self.root, rel)).getroot()
        except ET.ParseError as e:
            return ["%s: not readable XML (%s)" % (name, e)]
        groups = {g.get("name"): [o.get("name") or "" for o in g.findall("object")]
                  for g in root.findall("objectgroup")}
        problems = []
        if "actArea" not in groups.get("actArea", []):
            problems.append("%s: no object 'actArea' in group 'actArea'" % name)
        spawns = groups.get("spawnInfo", [])
        mobs = len([n for n in spawns if n != "heroSpawn"])
        if mobs < int(details.get("mobSpawnPoints", 0)):
            problems.append("%s: %d mob spawn points in 'spawnInfo', the levels use %d"
                            % (name, mobs, details["mobSpawnPoints"]))
        if details.get("heroSpawn") and "heroSpawn" not in spawns:
            problems.append("%s: no 'heroSpawn' in 'spawnInfo'" % name)
        items = len(groups.get("item", []))
        if items < int(details.get("itemSpawnPoints", 0)):
            problems.append("%s: %d item points in 'item', the levels use %d" % (name, items, details["itemSpawnPoints"]))
        return problems

    def shared_frames(self):
        """Frames that two loaded UI packages both define: the one loaded last replaces the other."""
        out = []
        for name, places in sorted(self.package_frames.items()):
            stems = sorted({stem for stem, _ in places if stem in self.loaded_packages})
            if len(stems) > 1:
                out.append("frame %s is in %s: the later package replaces it"
                           % (name, " and ".join(s + ".zol" for s in stems)))
        return out

    def unloaded_package_of(self, name):
        """The UI package holding frame `name` when none that holds it is loaded, else None."""
        places = self.package_frames.get(name, [])
        if places and not any(stem in self.loaded_packages for stem, _ in places):
            return places[0][0] + ".zol"
        return None

    def has(self, name):
        if name in self.frames or name in self.members:
            return True
        if any(stem in self.loaded_packages for stem, _ in self.package_frames.get(name, [])):
            return True
        for folder in [""] + SEARCH_FOLDERS:
            if (folder + "/" + name if folder else name) in self.files:
                return True
        if not os.path.splitext(os.path.basename(name))[1]:
            return any(self.has(name + ext) for ext in (".zol", ".ogg"))
        return False

    def preload_names(self):
        """(area, name, origin) asked for by preLoad.json: tables, effect, mob and menu packages."""
        out = []
        for folder in [""] + SEARCH_FOLDERS:
            path = os.path.join(self.root, folder, "preLoad.json")
            if os.path.exists(path):
                break
        else:
            return out
        try:
            with open(path, encoding="utf-8") as f:
                entries = json.load(f)
        except ValueError as e:
            self.problems.append("preLoad.json: unreadable (%s)" % e)
            return out
        seen, filled = set(), set()
        for entry in entries[:100] if isinstance(entries, list) else []:
            if not isinstance(entry, dict):
                continue
            key, text = entry.get("id"), entry.get("file", "")
            if key in seen:
                continue  # the game keeps the first entry of an id
            seen.add(key)
            names = [n for n in str(text).split("|") if n]
            if names:
                filled.add(key)
            for n in names:
                if key == 0:
                    out.append(("tables", n + ".json", "preLoad.json entry 0"))
                elif key in (1, 2):
                    out.append(("skeletons", n + ".zol", "preLoad.json entry %d" % key))
                elif key == 3:
                    out.append(("ui", n + ".zol", "preLoad.json entry 3"))
        self.problems += ["preLoad.json: entry %d (%s) is empty" % (k, what) for k, what in PRELOAD_ENTRIES
                          if k not in filled]
        return out


# ------------------------------------------------------------------------------------ the lint

def lint(asset_root, source_root, names_file, strict=False, out=sys.stdout):
    assets = Assets(asset_root)
    listed = list_names(names_file) if names_file else []
    table_files = {n for a, n in listed if a == "tables" and n.endswith(".json")}
    wanted = {}  # name -> (area, origin)
    shortfalls = []  # (area, what is lacking, origin): assets that exist without what the tables use

    def want(area, name, origin):
        if name and name not in wanted:
            wanted[name] = (area or classify(name, table_files), origin)

    for area, name in listed:
        want(area, name, "names.txt")
    for area, name, origin, details in table_names(asset_root):
        if not name:
            assets.problems.append(origin)
            continue
        want(area, name, origin)
        if details and area == "skeletons":
            shortfalls += [("skeletons", p, origin) for p in assets.skeleton_problems(name, details)]
        elif details and area == "maps":
            shortfalls += [("maps", p, origin) for p in assets.map_problems(name, details)]
    for area, name, origin in assets.preload_names():
        want(area, name, origin)
    for name, origin in code_names(source_root):
        want(None, name, origin)
    for name, origin in assets.sound_events:
        want("sound", name if name.endswith(".ogg") else name + ".ogg", origin + " sound event")
    assets.loaded_packages = {os.path.basename(n)[:-4] for n in wanted if n.endswith(".zol")}
    assets.problems += assets.shared_frames()

    generators = {a for a in AREAS if os.path.exists(os.path.join(source_root, "content", a, "generate.py"))}
    failing = False
    by_area = {}
    for name, (area, origin) in wanted.items():
        by_area.setdefault(area, []).append((name, origin))
    lacking = {}
    for area, what, origin in shortfalls:
        lacking.setdefault(area, []).append((what, origin))
    for area in AREAS + sorted((set(by_area) | set(lacking)) - set(AREAS)):
        names = by_area.get(area, [])
        missing = sorted((n, o) for n, o in names if not assets.has(n)) + lacking.get(area, [])
        missing = [(n, o if not assets.unloaded_package_of(n) else
                    "%s; only in %s, which nothing loads" % (o, assets.unloaded_package_of(n)))
                   for n, o in missing]
        active = strict or area in generators
        state = "generator present" if area in generators else "no generator yet"
        print("area %-9s (%s): %d names, %d missing%s" % (
            area, state, len(names), len(missing), "" if active or not missing else " (pending, not failing)"),
            file=out)
        shown = missing if active else missing[:12]
        for name, origin in shown:
            print("  missing %s  (asked for by %s)" % (name, origin), file=out)
        if len(shown) < len(missing):
            print("  ... and %d more" % (len(missing) - len(shown)), file=out)
        if active and missing:
            failing = True
    print("packages: %d UI packages checked" % len(assets.ui_packages), file=out)
    for problem in assets.problems:
        print("  broken: %s" % problem, file=out)
    if assets.problems:
        failing = True
    print("assetlint: %s" % ("FAILED" if failing else "ok"), file=out)
    return 1 if failing else 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", required=True, help="the built asset folder")
    parser.add_argument("--source", default=os.path.normpath(os.path.join(HERE, "..", "..")),
                        help="the source tree (game code and content generators)")
    parser.add_argument("--names", default=os.path.join(HERE, "names.txt"), help="fixed names by area")
    parser.add_argument("--strict", action="store_true", help="fail every area, generator or not")
    parser.add_argument("--skip-code", type=int, default=None,
                        help="exit with this code when the asset folder is missing or empty")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.assets) or not any(os.scandir(args.assets)):
        print("assetlint: no assets at %s" % args.assets)
        return args.skip_code if args.skip_code is not None else 1
    return lint(args.assets, args.source, args.names, args.strict)


if __name__ == "__main__":
    sys.exit(main())
