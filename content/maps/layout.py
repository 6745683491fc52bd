"""Where things are on every level map: size, walkable area, spawn and prop points.

Map coordinates here are the game's: origin bottom-left, y up. A floor point (x, y) is drawn at
height y, and the walkable depth runs from the act area's bottom to its top.
"""

TILE = 32
SECTION = 896
SECTIONS = 3
WIDTH = SECTION * SECTIONS  # 2688
HEIGHT = 480  # the design height: the camera never moves vertically
COLUMNS = WIDTH // TILE
ROWS = HEIGHT // TILE

# The walkable floor strip (x, y, width, height).
ACT_AREA = (0, 40, WIDTH, 150)
# Where the painted ground meets the scenery, as a height above the map's bottom.
GROUND_TOP = 208

EDGE_INSET = 70  # mobs walk in from just inside a section's edge
BACK_Y = 165
FRONT_Y = 65
CENTRE_Y = 115
HERO_SPAWN = (150, 110)


def mob_spawn_points():
    """Five points per section k, indices 5k..5k+4: right back, right front, left back, left front,
    centre (where mobs drop in)."""
    points = []
    for k in range(SECTIONS):
        left, right = k * SECTION + EDGE_INSET, (k + 1) * SECTION - EDGE_INSET
        points += [(right, BACK_Y), (right, FRONT_Y), (left, BACK_Y), (left, FRONT_Y),
                   (k * SECTION + SECTION // 2, CENTRE_Y)]
    return points


def item_points():
    """Two prop points per section, at a third and two thirds of its width."""
    points = []
    for k in range(SECTIONS):
        points += [(k * SECTION + SECTION // 3, 140), (k * SECTION + 2 * SECTION // 3, 90)]
    return points


def check():
    """Every point stands inside the walkable area."""
    x, y, w, h = ACT_AREA
    for px, py in mob_spawn_points() + item_points() + [HERO_SPAWN]:
        assert x <= px <= x + w and y <= py <= y + h, (px, py)
    assert GROUND_TOP > y + h, "the painted ground must reach past the walkable area"
