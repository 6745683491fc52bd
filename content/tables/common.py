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
