"""Packs region images into atlas pages and writes the page PNGs and the atlas text."""
import io

import cairo

PAD = 2


def _shelf(sizes, width):
    """Places (w, h) boxes on shelves of a page `width` wide; returns positions and the height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    pos = [None] * len(sizes)
    x = y = shelf_h = 0
    for i in order:
        w, h = sizes[i]
        if x + w + PAD > width:
            y += shelf_h + PAD
            x = shelf_h = 0
        pos[i] = (x + PAD, y + PAD)
        x += w + PAD
        shelf_h = max(shelf_h, h)
    return pos, y + shelf_h + 2 * PAD


def _pow2(n):
    p = 64
    while p < n:
        p *= 2
    return p


def pack(name, images, max_side=2048):
    """images: {region name: cairo.ImageSurface}. Returns (atlas text, {page file: PNG bytes})."""
    names = sorted(images)
    pages = []
    rest = names
    while rest:
        sizes = [(images[n].get_width(), images[n].get_height()) for n in rest]
        area = sum((w + PAD) * (h + PAD) for w, h in sizes)
        width = min(max_side, _pow2(max(max(w for w, _ in sizes) + 2 * PAD, int(area ** 0.5))))
        pos, height = _shelf(sizes, width)
        take = rest
        if height > max_side:
            take = [n for n, p in zip(rest, pos) if p[1] + images[n].get_height() <= max_side]
            pos = [p for n, p in zip(rest, pos) if n in take]
            height = max_side
        pages.append((take, pos, width, _pow2(height)))
        rest = [n for n in rest if n not in take]
    text = []
    files = {}
    for i, (take, pos, width, height) in enumerate(pages):
        page = name + (".png" if i == 0 else "%d.png" % (i + 1))
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        ctx = cairo.Context(surf)
        text += ["", page, "size: %d,%d" % (width, height), "format: RGBA8888",
                 "filter: Linear,Linear", "repeat: none"]
        for n, (x, y) in zip(take, pos):
            img = images[n]
            ctx.set_source_surface(img, x, y)
            ctx.paint()
            w, h = img.get_width(), img.get_height()
            text += [n, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                     "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
        buf = io.BytesIO()
        surf.write_to_png(buf)
        files[page] = buf.getvalue()
    return "\n".join(text) + "\n", files
