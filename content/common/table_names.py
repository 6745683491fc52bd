"""The asset names the built tables ask for, for the generators that make those assets.

Read, in order of preference, from DIR/.names/tables.json (written by the tables area), else
from the data package DIR/data/data.zol itself; absent both, the chapter layout of DESIGN.md.
"""
import json
import os
import zipfile

DEFAULT = {"maps": [1, 2, 3, 4, 5], "music": list(range(1, 10)),
           "sounds": ["jiangshi_atk", "jiangshi_die"]}


def _from_names_file(out):
    path = os.path.join(out, ".names", "tables.json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        names = json.load(f)
    found = {}
    for key, aliases in (("maps", ("maps", "map")), ("music", ("music", "bgm")),
                         ("sounds", ("sounds", "sound", "effects"))):
        for alias in aliases:
            if alias in names:
                found[key] = names[alias]
                break
    return found or None


def _from_package(out):
    path = os.path.join(out, "data", "data.zol")
    if not os.path.exists(path):
        return None
    rows = {}
    with zipfile.ZipFile(path) as z:
        for table in ("level", "dungeon", "mob"):
            try:
                rows[table] = json.loads(z.read(table + ".json").decode("utf-8"))
            except KeyError:
                rows[table] = []
    levels = rows["level"] + rows["dungeon"]
    return {"maps": [r["mapID"] for r in levels if r.get("mapID")],
            "music": [r["bgm"] for r in levels if r.get("bgm")],
            "sounds": [m[k] for m in rows["mob"] for k in ("voice", "sound") if m.get(k)]}


def _map_key(value):
    # Map ids and music numbers are integers in the tables; names may arrive as "music/3" or "map_3.tmx".
    text = str(value)
    for prefix in ("music/", "map_"):
        if text.startswith(prefix):
            text = text[len(prefix):]
    if text.endswith(".tmx"):
        text = text[:-4]
    return int(text)


def table_names(out):
    """{"maps": sorted map ids, "music": sorted bgm numbers, "sounds": sorted effect names}."""
    found = _from_names_file(out) or _from_package(out) or {}
    result = {}
    for key, default in DEFAULT.items():
        values = found.get(key) or default
        if key == "sounds":
            result[key] = sorted({str(v) for v in values})
        else:
            result[key] = sorted({_map_key(v) for v in values})
    return result
