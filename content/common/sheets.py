"""Packs named images into sprite sheets and writes them as plist sheets and zip packages.

One packer serves UI packages (NAME.zol holding NAME0.png/NAME0.plist, NAME1...) and the loose
frame animations (NAME.png + NAME.plist). Frames are stored untrimmed and unrotated so a frame's
rectangle is its whole picture; 2 px of clear padding keeps linear filtering from bleeding.
"""
import io
import os
import zipfile

from PIL import Image

PAD = 2
# zlib level 6: within 3 % of the smallest files at a sixth of the time of level 9 with optimize
PNG_LEVEL = 6
FIXED_TIME = (2020, 1, 1, 0, 0, 0)  # reproducible archives


def _round4(n):
    # ES 2 samples non-power-of-two textures with clamping, which is all sheets need
    return max(4, (n + 3) // 4 * 4)


class Sheet:
    def __init__(self, image, frames):
        self.image = image  # PIL RGBA
        self.frames = frames  # name -> (x, y, w, h), in insertion order of packing


def pack(images, max_size=1024):
    """images: list of (name, PIL image). Returns a list of Sheets (shelf packing, tallest first).

    A picture larger than max_size gets a sheet of its own, sized to fit it.
    """
    order = sorted(images, key=lambda item: (-item[1].height, -item[1].width, item[0]))
    sheets = []
    pending = list(order)
    while pending:
        placed, rest = [], []
        x = y = shelf_h = used_w = 0
        for name, img in pending:
            w, h = img.width + PAD, img.height + PAD
            if x + w > max_size and x > 0:
                y += shelf_h
                x = shelf_h = 0
            if (x + w > max_size or y + h > max_size) and placed:
                rest.append((name, img))
                continue
            placed.append((name, img, x, y))
            x += w
            used_w = max(used_w, x)
            shelf_h = max(shelf_h, h)
        height = y + shelf_h
        sheet = Image.new("RGBA", (_round4(used_w), _round4(height)), (0, 0, 0, 0))
        frames = {}
        for name, img, fx, fy in sorted(placed, key=lambda p: p[0]):
            sheet.paste(img, (fx, fy))
            frames[name] = (fx, fy, img.width, img.height)
        sheets.append(Sheet(sheet, frames))
        pending = rest
    return sheets


def plist_text(frames, texture_name, size):
    """Sprite-frame list, format 2, for the texture `texture_name` of `size` (w, h)."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '<key>frames</key>', '<dict>']
    for name in sorted(frames):
        x, y, w, h = frames[name]
        out += ['<key>%s</key>' % _xml(name), '<dict>',
                '<key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                '<key>offset</key><string>{0,0}</string>',
                '<key>rotated</key><false/>',
                '<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>' % (w, h),
                '<key>sourceSize</key><string>{%d,%d}</string>' % (w, h), '</dict>']
    out += ['</dict>', '<key>metadata</key>', '<dict>',
            '<key>format</key><integer>2</integer>',
            '<key>realTextureFileName</key><string>%s</string>' % _xml(texture_name),
            '<key>size</key><string>{%d,%d}</string>' % size,
            '<key>textureFileName</key><string>%s</string>' % _xml(texture_name),
            '</dict>', '</dict>', '</plist>', '']
    return "\n".join(out)


def _xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def png_bytes(image):
    buf = io.BytesIO()
    image.save(buf, "PNG", compress_level=PNG_LEVEL)
    return buf.getvalue()


def write_package(path, name, images, max_size=1024):
    """Writes NAME.zol at path with sheets NAME0.png/.plist, NAME1...; returns the Sheets."""
    sheets = pack(images, max_size)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with zipfile.ZipFile(path, "w") as z:
        for i, sheet in enumerate(sheets):
            png = "%s%d.png" % (name, i)
            _add(z, png, png_bytes(sheet.image), zipfile.ZIP_STORED)
            text = plist_text(sheet.frames, png, sheet.image.size)
            _add(z, "%s%d.plist" % (name, i), text.encode("utf-8"), zipfile.ZIP_DEFLATED)
    return sheets


def write_loose_sheet(folder, name, images, max_size=2048):
    """Writes NAME.png and NAME.plist into folder (one sheet; the frames must fit)."""
    sheets = pack(images, max_size)
    if len(sheets) != 1:
        raise ValueError("%s does not fit one %d sheet" % (name, max_size))
    sheet = sheets[0]
    sheet.image.save(os.path.join(folder, name + ".png"), "PNG", compress_level=PNG_LEVEL)
    with open(os.path.join(folder, name + ".plist"), "w", encoding="utf-8") as f:
        f.write(plist_text(sheet.frames, name + ".png", sheet.image.size))
    return sheet


def _add(z, name, data, method):
    info = zipfile.ZipInfo(name, FIXED_TIME)
    info.compress_type = method
    info.external_attr = 0o644 << 16
    z.writestr(info, data)
