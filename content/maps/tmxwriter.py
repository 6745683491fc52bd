"""Cuts painted layers into one tileset per map and writes the map files as the Tiled editor does.

Tiles that are fully transparent become gid 0; cells a layer above covers with opaque pixels are
dropped from the layers below; identical tiles are stored once. The sheet keeps a 1 px margin and
2 px spacing filled with each tile's own edge pixels, so a scaled map never samples a neighbour.
"""
import base64
import math
import os
import zlib
from xml.sax.saxutils import quoteattr

import numpy
from PIL import Image

MARGIN = 1
SPACING = 2
MAX_SHEET = 2048
TILED_VERSION = "1.10.2"
FORMAT_VERSION = "1.10"


def surface_to_rgba(surface):
    """cairo ARGB32 (premultiplied, native byte order) -> straight RGBA uint8 array (H, W, 4)."""
    surface.flush()
    h, w, stride = surface.get_height(), surface.get_width(), surface.get_stride()
    raw = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(h, stride)[:, :w * 4]
    bgra = raw.reshape(h, w, 4).astype(numpy.float32)
    alpha = bgra[:, :, 3:4]
    safe = numpy.where(alpha > 0, alpha, 1.0)
    rgb = numpy.clip(bgra[:, :, [2, 1, 0]] * 255.0 / safe, 0, 255)
    rgb = numpy.where(alpha > 0, rgb, 0)
    return numpy.concatenate([rgb, alpha], axis=2).round().astype(numpy.uint8)


class Tileset:
    def __init__(self, tile):
        self.tile = tile
        self.tiles = []
        self._index = {}

    def add(self, pixels):
        key = pixels.tobytes()
        gid = self._index.get(key)
        if gid is None:
            self.tiles.append(pixels)
            gid = len(self.tiles)
            self._index[key] = gid
        return gid

    def sheet(self):
        """The sheet image and its column count."""
        t, n = self.tile, len(self.tiles)
        pitch = t + SPACING
        columns = max(1, min(n, (MAX_SHEET - 2 * MARGIN + SPACING) // pitch))
        rows = int(math.ceil(n / float(columns)))
        width = 2 * MARGIN + columns * pitch - SPACING
        height = 2 * MARGIN + rows * pitch - SPACING
        if height > MAX_SHEET:
            raise ValueError("%d tiles do not fit a %d px sheet" % (n, MAX_SHEET))
        out = numpy.zeros((height, width, 4), dtype=numpy.uint8)
        for i, pixels in enumerate(self.tiles):
            x = MARGIN + (i % columns) * pitch
            y = MARGIN + (i // columns) * pitch
            # Edge-extruded copy one pixel wider on each side, then the tile itself.
            padded = numpy.pad(pixels, ((1, 1), (1, 1), (0, 0)), mode="edge")
            out[y - 1:y + t + 1, x - 1:x + t + 1] = padded
        return Image.fromarray(out, "RGBA"), columns


def cut_layers(layers, tile):
    """layers: list of (name, rgba array), bottom first. Returns the tileset and, per layer, its
    name and gids (row-major from the top)."""
    h, w = layers[0][1].shape[:2]
    rows, cols = h // tile, w // tile
    cells = []
    for _, rgba in layers:
        a = rgba[:, :, 3].reshape(rows, tile, cols, tile)
        cells.append((a.max(axis=(1, 3)) > 0, a.min(axis=(1, 3)) == 255))
    tileset = Tileset(tile)
    out = []
    for index, (name, rgba) in enumerate(layers):
        visible, _ = cells[index]
        covered = numpy.zeros((rows, cols), dtype=bool)
        for _, opaque in cells[index + 1:]:
            covered |= opaque
        gids = []
        for r in range(rows):
            for c in range(cols):
                if not visible[r, c] or covered[r, c]:
                    gids.append(0)
                    continue
                gids.append(tileset.add(rgba[r * tile:(r + 1) * tile, c * tile:(c + 1) * tile].copy()))
        out.append((name, gids))
    return tileset, out


def encode_layer(gids):
    data = numpy.asarray(gids, dtype="<u4").tobytes()
    return base64.b64encode(zlib.compress(data, 9)).decode("ascii")


def write_tileset(folder, name, tileset):
    image, columns = tileset.sheet()
    image.save(os.path.join(folder, name + ".png"), optimize=False, compress_level=6)
    t = tileset.tile
    with open(os.path.join(folder, name + ".tsx"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write('<tileset version="%s" tiledversion="%s" name=%s tilewidth="%d" tileheight="%d" '
                'spacing="%d" margin="%d" tilecount="%d" columns="%d">\n'
                % (FORMAT_VERSION, TILED_VERSION, quoteattr(name), t, t, SPACING, MARGIN,
                   len(tileset.tiles), columns))
        f.write(' <image source=%s width="%d" height="%d"/>\n'
                % (quoteattr(name + ".png"), image.width, image.height))
        f.write('</tileset>\n')
    return image.size


def _properties(props, indent):
    if not props:
        return ""
    pad = " " * indent
    lines = [pad + "<properties>\n"]
    for key, value in props:
        kind = "int" if isinstance(value, int) and not isinstance(value, bool) else \
            "float" if isinstance(value, float) else "bool" if isinstance(value, bool) else None
        text = str(value).lower() if isinstance(value, bool) else str(value)
        attr = ' type="%s"' % kind if kind else ""
        lines.append('%s <property name=%s%s value=%s/>\n' % (pad, quoteattr(key), attr, quoteattr(text)))
    lines.append(pad + "</properties>\n")
    return "".join(lines)


def write_map(path, cols, rows, tile, tileset_name, layers, object_groups, properties):
    """object_groups: list of (group name, [object dicts]); an object has name, x, y (editor space,
    y down) and either width/height (rectangle) or point=True."""
    next_layer = 1
    next_object = 1
    body = []
    for name, gids in layers:
        body.append(' <layer id="%d" name=%s width="%d" height="%d">\n'
                    '  <data encoding="base64" compression="zlib">\n   %s\n  </data>\n </layer>\n'
                    % (next_layer, quoteattr(name), cols, rows, encode_layer(gids)))
        next_layer += 1
    for group, objects in object_groups:
        lines = [' <objectgroup id="%d" name=%s>\n' % (next_layer, quoteattr(group))]
        next_layer += 1
        for obj in objects:
            attrs = 'id="%d" name=%s x="%s" y="%s"' % (next_object, quoteattr(obj["name"]),
                                                      _num(obj["x"]), _num(obj["y"]))
            next_object += 1
            if obj.get("point"):
                lines.append('  <object %s>\n   <point/>\n  </object>\n' % attrs)
            else:
                lines.append('  <object %s width="%s" height="%s"/>\n'
                             % (attrs, _num(obj["width"]), _num(obj["height"])))
        lines.append(' </objectgroup>\n')
        body.append("".join(lines))
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write('<map version="%s" tiledversion="%s" orientation="orthogonal" renderorder="right-down" '
                'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" '
                'nextlayerid="%d" nextobjectid="%d">\n'
                % (FORMAT_VERSION, TILED_VERSION, cols, rows, tile, tile, next_layer, next_object))
        f.write(_properties(properties, 1))
        f.write(' <tileset firstgid="1" source=%s/>\n' % quoteattr(tileset_name + ".tsx"))
        f.write("".join(body))
        f.write('</map>\n')


def _num(v):
    return str(int(v)) if float(v).is_integer() else ("%.3f" % v).rstrip("0")
