"""Shared helpers for the table generators."""


def r10(value):
    return int(round(value / 10.0)) * 10


def r50(value):
    return int(round(value / 50.0)) * 50


def bits(*numbers):
    """Bit-field text: the bit numbers joined by commas ("" for none)."""
    return ",".join(str(n) for n in numbers)


# Spawn-point layout every level map follows: five mob points per 896-wide section.
# Section k (0..2) owns indices 5k .. 5k+4: right-back, right-front, left-back, left-front, centre.
SECTION_POINTS = {"R": (0, 1), "L": (2, 3), "C": (4,), "B": (0, 3, 1, 2)}


def spawn_point(section, side, i):
    points = SECTION_POINTS[side]
    return 5 * section + points[i % len(points)]


# Item (prop) points: two per section, at one third and two thirds of its width.
def item_point(section, i):
    return 2 * section + (i % 2)


def bitset(text):
    """Bit numbers of a bit-field text; reading stops at the first piece that is not a number."""
    out = set()
    for piece in str(text or "").split(","):
        if not piece:
            continue
        if not piece.strip().isdigit():
            break
        out.add(int(piece))
    return out


def parse_spawns(text):
    """Spawn lines: (mob id, point, mode, time, all fields) per non-empty line."""
    out = []
    for line in text.split("\n"):
        if not line:
            continue
        fields = line.split(",")
        out.append((int(fields[0]), int(fields[1]), int(fields[2]), float(fields[3]), fields))
    return out


def pool_items(p):
    """Items (id, count, chance) of a lotto row as the game reads them: 0..3, up to an id 0."""
    items = []
    k = 0
    while k < 4 and p.get("itemId%d" % k):
        items.append((p["itemId%d" % k], p["itemNum%d" % k], p["itemChance%d" % k]))
        k += 1
    return items
